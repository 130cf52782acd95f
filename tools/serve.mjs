#!/usr/bin/env node
// Serves one folder over http on 127.0.0.1 for trying the web app and for the
// browser tests: `node tools/serve.mjs FOLDER [PORT]` (or PORT in the
// environment; 8720 by default, 0 for any free port). HOST=0.0.0.0 in the
// environment serves the local network too, for a phone on the same wifi.
// LOG=1 in the environment prints a line a request: the status, the path and
// the bytes of body sent (what a phone fetches, and whether twice).
// Only files inside the folder are served: no listings, no `..` or symlink
// escapes, and a redirect never leaves the host. As a real static host does,
// it sends text and the module compressed with brotli or gzip when the
// browser accepts it, and answers a browser that asks whether its copy is
// still current (If-None-Match) with 304. The compressed copies are the ones
// beside each file (NAME.br, NAME.gz: tools/precompress.mjs, which `make web`
// runs); a file without a current one is compressed here, once however many
// ask for it at a time, and kept in a cache of bounded size.
import { createReadStream } from 'node:fs';
import { lstat, readFile, realpath, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import path from 'node:path';
import { pipeline } from 'node:stream/promises';
import { codings, compressible } from './precompress.mjs';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
  '.pack': 'application/octet-stream', // a language's text and faces (tools/pack_language.mjs)
};

// The encodings the browser accepts, brotli first, from an Accept-Encoding
// header: none for none. A coding with q=0 is refused; "*" stands for any
// other.
function acceptedEncodings(header) {
  const q = new Map();
  for (const part of String(header ?? '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    if (!name) continue;
    const qp = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    const value = qp ? Number(qp.slice(2)) : 1;
    q.set(name, Number.isFinite(value) ? value : 0);
  }
  return Object.keys(codings).filter((coding) => (q.has(coding) ? q.get(coding) : q.get('*')) > 0);
}

// A file compressed, read and compressed a piece at a time.
async function compressFile(file, compressor) {
  const pieces = [];
  await pipeline(createReadStream(file), compressor, async (compressed) => {
    for await (const piece of compressed) pieces.push(piece);
  });
  return Buffer.concat(pieces);
}

// Compressed copies in memory, each made (or read) once per version however
// many requests want it meanwhile (they wait for the one compression), and
// kept up to a total size, the least recently sent going first: those
// compressed here, of files that have no current copy beside them, and
// those read from beside them. A file too large to keep is sent from disk
// (and without a copy beside it, as it is).
const cacheBytes = 64 * 1024 * 1024;
const largestKept = cacheBytes / 4;
const kept = new Map();  // what: { stamp, bytes }, oldest use first
let keptBytes = 0;
const making = new Map();  // what and stamp: the compression or read under way
function keptCopy(what, stamp, make) {
  const was = kept.get(what);
  if (was?.stamp === stamp) {
    kept.delete(what);
    kept.set(what, was);
    return Promise.resolve(was.bytes);
  }
  const flight = `${what}\0${stamp}`;
  let made = making.get(flight);
  if (!made) {
    made = (async () => {
      const bytes = await make();
      const old = kept.get(what);
      if (old) {
        kept.delete(what);
        keptBytes -= old.bytes.length;
      }
      kept.set(what, { stamp, bytes });
      keptBytes += bytes.length;
      for (const [k, v] of kept) {
        if (keptBytes <= cacheBytes) break;
        kept.delete(k);
        keptBytes -= v.bytes.length;
      }
      return bytes;
    })().finally(() => making.delete(flight));
    making.set(flight, made);
  }
  return made;
}

const [folder, portArg] = process.argv.slice(2);
if (!folder) {
  console.error('usage: node tools/serve.mjs FOLDER [PORT]');
  process.exit(2);
}
const port = Number(portArg ?? process.env.PORT ?? 8720);
const host = process.env.HOST || '127.0.0.1';
if (!Number.isInteger(port) || port < 0 || port > 65535) {
  console.error(`not a port: ${portArg ?? process.env.PORT}`);
  process.exit(2);
}

let root;
try {
  root = await realpath(folder);
  if (!(await stat(root)).isDirectory()) throw new Error('not a folder');
} catch (e) {
  console.error(`cannot serve ${folder}: ${e.message}`);
  process.exit(1);
}

const inside = (p) => p === root || p.startsWith(root + path.sep);

// What a request's target names: its path decoded and made plain (one slash
// between names, no `.` or `..`, which stop at the root), whether it ends
// with a slash as sent, and its query. Null when it names no path of the folder.
function target(url) {
  let raw = String(url).split('#')[0];
  if (!raw.startsWith('/')) {
    // The absolute form a proxy sends: http://host/path.
    try {
      const absolute = new URL(raw);
      raw = absolute.pathname + absolute.search;
    } catch {
      return null;
    }
  }
  const q = raw.indexOf('?');
  const pathname = q < 0 ? raw : raw.slice(0, q);
  let decoded;
  try {
    decoded = decodeURIComponent(pathname);
  } catch {
    return null;
  }
  if (decoded.includes('\0') || decoded.includes('\\')) return null;
  return {
    plain: path.posix.normalize('/' + decoded),
    slash: pathname.endsWith('/'),
    search: q < 0 ? '' : new URL('http://localhost/' + raw.slice(q)).search,
  };
}

// The real file or folder a plain path names, or null when it is missing or
// outside root.
async function resolve(plain) {
  const wanted = path.join(root, plain);
  if (!inside(wanted)) return null;
  try {
    const real = await realpath(wanted);
    if (!inside(real)) return null;
    return { real, info: await stat(real) };
  } catch {
    return null;
  }
}

// A current compressed copy of a file beside it (NAME.br, NAME.gz): a file
// inside root, not older than the file. Null when there is none. Beside a
// real file inside root, only a link can lead out.
async function copyOf(found, coding) {
  const beside = found.real + codings[coding].suffix;
  let copy;
  try {
    const info = await lstat(beside);
    copy = info.isSymbolicLink() ? await resolve(path.relative(root, beside)) : { real: beside, info };
  } catch {
    return null;
  }
  return copy?.info.isFile() && copy.info.mtimeMs >= found.info.mtimeMs ? copy : null;
}

// Whether an If-None-Match header names a tag, compared weakly as RFC 9110
// has it for this header (W/"x" is "x"): any tag of its list, or "*" for
// whatever the file is.
function named(header, tag) {
  if (header === undefined) return false;
  const asked = String(header).trim();
  if (asked === '*') return true;
  const opaque = tag.replace(/^W\//, '');
  return [...asked.matchAll(/(?:W\/)?("[^"]*")/g)].some((m) => m[1] === opaque);
}

// A version of a file: its size and modification time.
const version = (info) => `${info.size.toString(16)}-${Math.trunc(info.mtimeMs).toString(16)}`;

function send(res, code, text, headers = {}) {
  res.writeHead(code, { 'Content-Type': 'text/plain; charset=utf-8', ...headers });
  res.end(text + '\n');
}

// Sends a file's first size bytes, no more even if it grows meanwhile.
function stream(res, file, size) {
  if (size === 0) return res.end();
  createReadStream(file, { start: 0, end: size - 1 })
    .on('error', () => res.destroy())
    .pipe(res);
}

const log = process.env.LOG === '1';

async function answer(req, res) {
  if (req.method !== 'GET' && req.method !== 'HEAD')
    return send(res, 405, 'method not allowed', { Allow: 'GET, HEAD' });
  const wanted = target(req.url);
  let found = wanted && await resolve(wanted.plain);
  if (found?.info.isDirectory()) {
    // A folder is its index.html, reached through a trailing slash so that
    // the page's relative addresses work. The redirect names the plain path,
    // each name encoded: it starts with one slash, so it stays on this host
    // (never //host/ or a scheme).
    if (!wanted.slash) {
      const names = wanted.plain.split('/').map(encodeURIComponent).join('/');
      return send(res, 301, 'moved', { Location: names.replace(/\/$/, '') + '/' + wanted.search });
    }
    found = await resolve(path.posix.join(wanted.plain, 'index.html'));
  }
  if (!found || !found.info.isFile()) return send(res, 404, 'not found');
  const ext = path.extname(found.real).toLowerCase();
  const accepted = compressible.has(ext) ? acceptedEncodings(req.headers['accept-encoding']) : [];
  // The first accepted coding with a copy beside the file; else the first
  // accepted, compressed here, unless the file is too large to keep.
  let coding = null, copy = null;
  for (const c of accepted) {
    copy = await copyOf(found, c);
    if (copy) {
      coding = c;
      break;
    }
  }
  if (!copy && accepted.length > 0 && found.info.size <= largestKept) coding = accepted[0];
  // Each version of a file, in each encoding (and each version of a copy),
  // has its own tag; no-cache has the browser ask with it before each use,
  // so an edit shows at once.
  const tag = `"${version(found.info)}${coding ? '-' + coding : ''}` +
    `${copy ? '-' + version(copy.info) : ''}"`;
  const headers = {
    'Cache-Control': 'no-cache',
    ETag: tag,
    'Last-Modified': found.info.mtime.toUTCString(),
    'X-Content-Type-Options': 'nosniff',
  };
  if (compressible.has(ext)) headers.Vary = 'Accept-Encoding';
  if (named(req.headers['if-none-match'], tag)) {
    res.writeHead(304, headers);
    return res.end();
  }
  headers['Content-Type'] = types[ext] ?? 'application/octet-stream';
  let body = null;
  try {
    if (copy && copy.info.size <= largestKept)
      body = await keptCopy(copy.real, version(copy.info), () => readFile(copy.real));
    else if (coding && !copy)
      body = await keptCopy(`${found.real}\0${coding}`, version(found.info),
        () => compressFile(found.real, codings[coding].compressor()));
  } catch {
    return send(res, 500, 'cannot read the file');
  }
  if (coding) headers['Content-Encoding'] = coding;
  headers['Content-Length'] = body ? body.length : (copy ?? found).info.size;
  res.writeHead(200, headers);
  if (req.method === 'HEAD') return res.end();
  if (body) return res.end(body);
  stream(res, (copy ?? found).real, (copy ?? found).info.size);
}

const server = createServer(async (req, res) => {
  if (log) {
    let sent = 0;
    const write = res.write.bind(res), end = res.end.bind(res);
    const count = (chunk) => {
      if (chunk && typeof chunk !== 'function') sent += Buffer.byteLength(chunk);
    };
    res.write = (chunk, ...rest) => (count(chunk), write(chunk, ...rest));
    res.end = (chunk, ...rest) => (count(chunk), end(chunk, ...rest));
    res.on('finish', () => console.log(`${res.statusCode} ${req.method} ${req.url} ${sent}`));
  }
  try {
    await answer(req, res);
  } catch {
    // Whatever went wrong answers this request alone.
    if (!res.headersSent) send(res, 500, 'cannot answer');
    else res.destroy();
  }
});

server.on('error', (e) => {
  console.error(`cannot listen on ${host}:${port}: ${e.message}`);
  process.exit(1);
});
server.listen(port, host, () => {
  const shown = host === '0.0.0.0' ? '127.0.0.1' : host;
  console.log(`Serving ${root} at http://${shown}:${server.address().port}/`);
  if (host === '0.0.0.0') console.log('and on this machine\'s local network addresses');
});
