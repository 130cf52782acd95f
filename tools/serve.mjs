#!/usr/bin/env node
// Serves one folder over http on 127.0.0.1 for trying the web app and for the
// browser tests: `node tools/serve.mjs FOLDER [PORT]` (or PORT in the
// environment; 8720 by default, 0 for any free port). HOST=0.0.0.0 in the
// environment serves the local network too, for a phone on the same wifi.
// Only files inside the folder are served: no listings, no `..` or symlink
// escapes.
import { createReadStream } from 'node:fs';
import { realpath, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import path from 'node:path';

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

const server = createServer(async (req, res) => {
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
  res.writeHead(200, {
    'Content-Type': types[path.extname(found.real).toLowerCase()] ?? 'application/octet-stream',
    'Content-Length': found.info.size,
    'Cache-Control': 'no-cache',
    'X-Content-Type-Options': 'nosniff',
  });
  if (req.method === 'HEAD') return res.end();
  createReadStream(found.real)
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
