#!/usr/bin/env node
// Writes a brotli copy (NAME.br) and a gzip copy (NAME.gz) beside every file
// of a folder worth compressing: `node tools/precompress.mjs FOLDER`. `make
// web` runs it over build/web/dist once the build is stamped, so that a file
// is compressed once, at build time: tools/serve.mjs sends these copies to a
// browser that accepts them, as a static host that serves precompressed
// files does (nginx's gzip_static and brotli_static, for one).
//
// A copy is current when it is not older than its file and holds its bytes;
// one that is current is left as it is (a server's tag for it stays), any
// other is written anew. The copies are not the app's files: the service
// worker's list and the build's number never name them.
import { readdir, readFile, rename, stat, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { promisify } from 'node:util';
import zlib from 'node:zlib';

// What is worth compressing; images that are compressed already are not.
export const compressible = new Set(['.html', '.css', '.js', '.mjs', '.json', '.webmanifest',
  '.wasm', '.svg', '.txt', '.pack']);

const brotliOptions = { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } };
const gzipOptions = { level: 9 };
// Each coding a browser may accept, brotli first: the suffix of its copy,
// how it compresses (the smallest output either makes) and decompresses,
// and a stream that compresses.
export const codings = {
  br: {
    suffix: '.br',
    compressor: () => zlib.createBrotliCompress(brotliOptions),
    compress: (bytes) => promisify(zlib.brotliCompress)(bytes, brotliOptions),
    decompress: promisify(zlib.brotliDecompress),
  },
  gzip: {
    suffix: '.gz',
    compressor: () => zlib.createGzip(gzipOptions),
    compress: (bytes) => promisify(zlib.gzip)(bytes, gzipOptions),
    decompress: promisify(zlib.gunzip),
  },
};
// Whether a file of this name is worth compressing.
export const isCompressible = (name) => compressible.has(path.extname(name).toLowerCase());

// Whether a name among a folder's names is another one's compressed copy.
export function isCopy(name, names) {
  return Object.values(codings).some(({ suffix }) => name.endsWith(suffix) &&
    names.includes(name.slice(0, -suffix.length)) && isCompressible(name.slice(0, -suffix.length)));
}

// Whether the copy holds the file's bytes, made after the file was.
async function current(copy, coding, bytes, info) {
  try {
    if ((await stat(copy)).mtimeMs < info.mtimeMs) return false;
    return (await codings[coding].decompress(await readFile(copy))).equals(bytes);
  } catch {
    return false;
  }
}

// The files under folder (not through links), at any depth.
async function filesUnder(folder) {
  const files = [];
  for (const entry of await readdir(folder, { withFileTypes: true })) {
    const file = path.join(folder, entry.name);
    if (entry.isDirectory()) files.push(...await filesUnder(file));
    else if (entry.isFile()) files.push(file);
  }
  return files;
}

// Brings the copies of every compressible file under folder up to date;
// the names of those written, from folder.
export async function precompress(folder) {
  const written = [];
  for (const file of await filesUnder(folder)) {
    if (!isCompressible(file)) continue;
    const info = await stat(file);
    const bytes = await readFile(file);
    for (const [coding, { suffix, compress }] of Object.entries(codings)) {
      const copy = file + suffix;
      if (await current(copy, coding, bytes, info)) continue;
      // Whole or not at all, for a server serving the folder meanwhile.
      const part = `${copy}.part`;
      await writeFile(part, await compress(bytes));
      await rename(part, copy);
      written.push(path.relative(folder, copy));
    }
  }
  return written;
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [folder] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node tools/precompress.mjs FOLDER');
    process.exit(2);
  }
  try {
    await precompress(folder);
  } catch (e) {
    console.error(`cannot compress the files of ${folder}: ${e.message}`);
    process.exit(1);
  }
}
