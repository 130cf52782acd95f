#!/usr/bin/env node
// Serves one folder over http on 127.0.0.1 for trying the web app and for the
// browser tests: `node tools/serve.mjs FOLDER [PORT]` (or PORT in the
// environment; 8720 by default, 0 for any free port). HOST=0.0.0.0 in the
// environment serves the local network too, for a phone on the same wifi.
// LOG=1 in the environment prints a line a request: the status, the path and
// the bytes of body sent (what a phone fetches, and whether twice).
// Only files inside the folder are served: no listings, no `..` or symlink
// escapes. As a real static host does, it compresses text and the module
// with brotli or gzip when the browser accepts it, and answers a browser
// that asks whether its copy is still current (If-None-Match) with 304.
import { createReadStream } from 'node:fs';
import { readFile, realpath, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import path from 'node:path';
import { promisify } from 'node:util';
import zlib from 'node:zlib';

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
};

// What is worth compressing; images that are compressed already are not.
const compressible = new Set(['.html', '.css', '.js', '.mjs', '.json', '.webmanifest', '.wasm',
  '.svg', '.txt']);
const encoders = {
  br: promisify(zlib.brotliCompress),
  gzip: promisify(zlib.gzip),
};
const encoderOptions = {
  br: { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } },
  gzip: { level: 9 },
};

// The encoding to send, brotli first, from an Accept-Encoding header: null
// for none. A coding with q=0 is refused; "*" stands for any other.
function chooseEncoding(header) {
  const q = new Map();
  for (const part of String(header ?? '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    if (!name) continue;
    const qp = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    const value = qp ? Number(qp.slice(2)) : 1;
    q.set(name, Number.isFinite(value) ? value : 0);
  }
  for (const coding of ['br', 'gzip']) {
    const value = q.has(coding) ? q.get(coding) : q.get('*');
    if (value > 0) return coding;
  }
  return null;
}

// Compressed copies, made once per version of a file.
const compressed = new Map();
async function compressedCopy(file, info, coding) {
  const key = `${file}\0${coding}`;
  const stamp = `${info.size}-${info.mtimeMs}`;
  const kept = compressed.get(key);
  if (kept?.stamp === stamp) return kept.bytes;
  const bytes = await encoders[coding](await readFile(file), encoderOptions[coding]);
  compressed.set(key, { stamp, bytes });
  return bytes;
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

// The real file a URL path names, or null when it is missing or outside root.
async function resolve(urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  if (decoded.includes('\0') || decoded.includes('\\')) return null;
  const wanted = path.join(root, path.normalize('/' + decoded));
  if (!inside(wanted)) return null;
  try {
    const real = await realpath(wanted);
    if (!inside(real)) return null;
    const info = await stat(real);
    return { real, info };
  } catch {
    return null;
  }
}

function send(res, code, text, headers = {}) {
  res.writeHead(code, { 'Content-Type': 'text/plain; charset=utf-8', ...headers });
  res.end(text + '\n');
}

const log = process.env.LOG === '1';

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
  if (req.method !== 'GET' && req.method !== 'HEAD')
    return send(res, 405, 'method not allowed', { Allow: 'GET, HEAD' });
  const url = new URL(req.url, 'http://localhost');
  let found = await resolve(url.pathname);
  if (found?.info.isDirectory()) {
    // A folder is its index.html, reached through a trailing slash so that
    // the page's relative addresses work.
    if (!url.pathname.endsWith('/'))
      return send(res, 301, 'moved', { Location: url.pathname + '/' + url.search });
    found = await resolve(url.pathname + 'index.html');
  }
  if (!found || !found.info.isFile()) return send(res, 404, 'not found');
  const ext = path.extname(found.real).toLowerCase();
  const coding = compressible.has(ext) ? chooseEncoding(req.headers['accept-encoding']) : null;
  // Each version of a file, in each encoding, has its own tag; no-cache has
  // the browser ask with it before each use, so an edit shows at once.
  const tag = `"${found.info.size.toString(16)}-${Math.trunc(found.info.mtimeMs).toString(16)}` +
    `${coding ? '-' + coding : ''}"`;
  const headers = {
    'Cache-Control': 'no-cache',
    ETag: tag,
    'Last-Modified': found.info.mtime.toUTCString(),
    'X-Content-Type-Options': 'nosniff',
  };
  if (compressible.has(ext)) headers.Vary = 'Accept-Encoding';
  const asked = String(req.headers['if-none-match'] ?? '').split(',').map((t) => t.trim());
  if (asked.includes(tag) || asked.includes('*')) {
    res.writeHead(304, headers);
    return res.end();
  }
  headers['Content-Type'] = types[ext] ?? 'application/octet-stream';
  let body = null;
  if (coding) {
    try {
      body = await compressedCopy(found.real, found.info, coding);
      headers['Content-Encoding'] = coding;
    } catch {
      return send(res, 500, 'cannot read the file');
    }
  }
  headers['Content-Length'] = body ? body.length : found.info.size;
  res.writeHead(200, headers);
  if (req.method === 'HEAD') return res.end();
  if (body) return res.end(body);
  // No more than the length sent, even if the file grows meanwhile.
  if (found.info.size === 0) return res.end();
  createReadStream(found.real, { start: 0, end: found.info.size - 1 })
    .on('error', () => res.destroy())
    .pipe(res);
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
