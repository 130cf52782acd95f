// tools/serve.mjs as a static host: compressed text and module for a browser
// that accepts it (the copies make web writes beside each file, else its own,
// made once however many ask at a time), the right headers for caches
// between, a 304 for a copy that is still current, and redirects that stay
// on the host.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { randomBytes } from 'node:crypto';
import {
  mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, symlinkSync, utimesSync, writeFileSync,
} from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import zlib from 'node:zlib';
import { codings, precompress } from '../../tools/precompress.mjs';
import { serve } from './browser.mjs';

// A GET of url (or of path on url's host, sent as it is written).
function get(url, headers = {}, path = undefined) {
  return new Promise((resolve, reject) => {
    request(url, { headers, ...(path ? { path } : {}) }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers,
        body: Buffer.concat(chunks) }));
    }).on('error', reject).end();
  });
}

const decode = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync, none: (b) => b };

test('serve.mjs compresses what the browser accepts and revalidates with ETags', async () => {
  const folder = mkdtempSync(join(tmpdir(), 'ft-serve-'));
  const text = 'const a = 1;\n'.repeat(500);
  const png = Buffer.alloc(4000, 7);
  writeFileSync(join(folder, 'main.js'), text);
  writeFileSync(join(folder, 'icon.png'), png);
  const server = await serve(folder);
  try {
    const cases = [
      { accept: 'gzip, deflate, br', file: 'main.js', encoding: 'br' },
      { accept: 'gzip', file: 'main.js', encoding: 'gzip' },
      { accept: 'br;q=0, gzip;q=0.5', file: 'main.js', encoding: 'gzip' },
      { accept: '*', file: 'main.js', encoding: 'br' },
      { accept: '', file: 'main.js', encoding: 'none' },
      { accept: 'identity', file: 'main.js', encoding: 'none' },
      { accept: 'gzip, br', file: 'icon.png', encoding: 'none' },  // compressed already
    ];
    const tags = new Set();
    for (const c of cases) {
      const r = await get(server.url + c.file, { 'Accept-Encoding': c.accept });
      const what = `${c.file} for "${c.accept}"`;
      assert.equal(r.status, 200, what);
      assert.equal(r.headers['content-encoding'] ?? 'none', c.encoding, what);
      assert.equal(Number(r.headers['content-length']), r.body.length, what);
      const plain = decode[c.encoding](r.body);
      assert.deepEqual(plain, c.file === 'main.js' ? Buffer.from(text) : png, what);
      if (c.encoding !== 'none') assert.ok(r.body.length < text.length / 10, `${what}: smaller`);
      if (c.file === 'main.js') assert.equal(r.headers.vary, 'Accept-Encoding', what);
      assert.equal(r.headers['cache-control'], 'no-cache', what);
      // A copy still current is confirmed without its body.
      const again = await get(server.url + c.file,
        { 'Accept-Encoding': c.accept, 'If-None-Match': r.headers.etag });
      assert.equal(again.status, 304, what);
      assert.equal(again.body.length, 0, what);
      tags.add(`${c.file} ${c.encoding} ${r.headers.etag}`);
    }
    // Each encoding of a file has a tag of its own.
    const byTag = new Map([...tags].map((t) => [t.split(' ')[2], t]));
    assert.equal(byTag.size, new Set([...tags].map((t) => t.split(' ').slice(0, 2).join())).size);
    // An edited file is a new version.
    const before = (await get(server.url + 'main.js')).headers.etag;
    writeFileSync(join(folder, 'main.js'), text + '// more\n');
    const edited = await get(server.url + 'main.js', { 'If-None-Match': before });
    assert.equal(edited.status, 200);
    assert.equal(String(edited.body), text + '// more\n');
  } finally {
    server.stop();
    rmSync(folder, { recursive: true, force: true });
  }
});

// As large as the module and as hard to compress: words of a vocabulary of
// random bytes, in a seeded random order.
function moduleLike(size) {
  let seed = 1;
  const next = () => {  // mulberry32
    seed = (seed + 0x6d2b79f5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const words = Array.from({ length: 4096 }, () =>
    Buffer.from(Array.from({ length: 2 + Math.floor(next() * 10) }, () => Math.floor(next() * 256))));
  const parts = [];
  for (let n = 0; n < size; n += parts.at(-1).length) parts.push(words[Math.floor(next() ** 2 * 4096)]);
  return Buffer.concat(parts).subarray(0, size);
}

// The most memory a process has held, in MB.
const peakMb = (pid) => Number(/VmHWM:\s+(\d+) kB/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))[1]) / 1024;

test('make web\'s copies beside a file are what serve.mjs sends, while they are current', async () => {
  const folder = mkdtempSync(join(tmpdir(), 'ft-serve-'));
  const outside = mkdtempSync(join(tmpdir(), 'ft-serve-outside-'));
  const text = 'const a = 1;\n'.repeat(500);
  writeFileSync(join(folder, 'main.js'), text);
  writeFileSync(join(folder, 'icon.png'), Buffer.alloc(4000, 7));
  mkdirSync(join(folder, 'sub'));
  writeFileSync(join(folder, 'sub', 'page.html'), '<p>a page</p>\n'.repeat(100));
  try {
    // What make web writes: a copy in each coding beside each compressible
    // file, at any depth; then none while they are current.
    assert.deepEqual((await precompress(folder)).sort(),
      ['main.js.br', 'main.js.gz', 'sub/page.html.br', 'sub/page.html.gz']);
    assert.deepEqual(zlib.brotliDecompressSync(readFileSync(join(folder, 'main.js.br'))), Buffer.from(text));
    assert.deepEqual(zlib.gunzipSync(readFileSync(join(folder, 'main.js.gz'))), Buffer.from(text));
    const made = statSync(join(folder, 'main.js.br')).mtimeMs;
    assert.deepEqual(await precompress(folder), [], 'current copies are left as they are');
    assert.equal(statSync(join(folder, 'main.js.br')).mtimeMs, made);

    // Copies made otherwise than the server would (a faster setting), so
    // that what it sends shows whose it is.
    const copies = {
      br: zlib.brotliCompressSync(text, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 1 } }),
      gzip: zlib.gzipSync(text, { level: 1 }),
    };
    for (const [coding, bytes] of Object.entries(copies))
      writeFileSync(join(folder, 'main.js' + codings[coding].suffix), bytes);
    const server = await serve(folder);
    try {
      const tags = new Set();
      for (const [accept, coding] of [['gzip, deflate, br', 'br'], ['gzip', 'gzip'], ['', null]]) {
        const r = await get(server.url + 'main.js', { 'Accept-Encoding': accept });
        assert.equal(r.status, 200, accept);
        assert.equal(r.headers['content-encoding'], coding ?? undefined, accept);
        assert.deepEqual(r.body, coding ? copies[coding] : Buffer.from(text), `the copy, for "${accept}"`);
        assert.equal(Number(r.headers['content-length']), r.body.length, accept);
        assert.equal(r.headers.vary, 'Accept-Encoding', accept);
        assert.equal(r.headers['content-type'], 'text/javascript; charset=utf-8', accept);
        tags.add(r.headers.etag);
        const again = await get(server.url + 'main.js',
          { 'Accept-Encoding': accept, 'If-None-Match': r.headers.etag });
        assert.equal(again.status, 304, accept);
      }
      assert.equal(tags.size, 3, 'a tag for each encoding');
      const deep = await get(server.url + 'sub/page.html', { 'Accept-Encoding': 'br' });
      assert.deepEqual(deep.body, readFileSync(join(folder, 'sub/page.html.br')));

      // A browser that takes brotli and gzip is sent the copy there is.
      rmSync(join(folder, 'main.js.br'));
      const gz = await get(server.url + 'main.js', { 'Accept-Encoding': 'br, gzip' });
      assert.equal(gz.headers['content-encoding'], 'gzip');
      assert.deepEqual(gz.body, copies.gzip);

      // A copy older than its file is not its file's: the file is compressed
      // anew, under a tag of its own.
      const edited = text + '// more\n';
      writeFileSync(join(folder, 'main.js'), edited);
      const old = new Date(Date.now() - 60000);
      utimesSync(join(folder, 'main.js.gz'), old, old);
      const fresh = await get(server.url + 'main.js', { 'Accept-Encoding': 'gzip' });
      assert.equal(fresh.headers['content-encoding'], 'gzip');
      assert.equal(String(zlib.gunzipSync(fresh.body)), edited);
      assert.ok(!tags.has(fresh.headers.etag));

      // Nor is a copy outside the folder, through a link.
      writeFileSync(join(outside, 'secret.br'), zlib.brotliCompressSync('a secret\n'));
      symlinkSync(join(outside, 'secret.br'), join(folder, 'main.js.br'));
      const linked = await get(server.url + 'main.js', { 'Accept-Encoding': 'br' });
      assert.equal(String(zlib.brotliDecompressSync(linked.body)), edited);
      rmSync(join(folder, 'main.js.br'));

      // An image is sent as it is, its copies or not.
      writeFileSync(join(folder, 'icon.png.gz'), zlib.gzipSync(Buffer.alloc(4000, 7)));
      const png = await get(server.url + 'icon.png', { 'Accept-Encoding': 'gzip' });
      assert.equal(png.headers['content-encoding'], undefined);
      assert.deepEqual(png.body, Buffer.alloc(4000, 7));
    } finally {
      server.stop();
    }
    // An edited file gets new copies at the next build.
    assert.deepEqual((await precompress(folder)).sort(), ['main.js.br', 'main.js.gz']);
    assert.equal(String(zlib.brotliDecompressSync(readFileSync(join(folder, 'main.js.br')))),
      text + '// more\n');
  } finally {
    rmSync(folder, { recursive: true, force: true });
    rmSync(outside, { recursive: true, force: true });
  }
});

// A phone on the wifi, many tabs, a test suite: requests for a file the
// server has not compressed yet arrive together. Each is answered, all
// within a few times one compression, and the server's memory stays that of
// one copy, with the copies make web writes and without.
test('500 requests at once on a fresh server: each file compressed once, memory bounded', async () => {
  const module = moduleLike(200000);
  const png = Buffer.alloc(2000, 7);
  const started = performance.now();
  await codings.br.compress(module);
  const once = performance.now() - started;
  const bound = 5 * once + 10000;
  for (const copies of [false, true]) {
    const folder = mkdtempSync(join(tmpdir(), 'ft-serve-'));
    writeFileSync(join(folder, 'flavour_tree.wasm'), module);
    writeFileSync(join(folder, 'icon.png'), png);
    if (copies) await precompress(folder);
    const server = await serve(folder);
    try {
      // Mostly brotli, as browsers ask; some gzip, some plain, a few images.
      const asked = Array.from({ length: 500 }, (_, i) => ({
        file: i % 50 === 7 ? 'icon.png' : 'flavour_tree.wasm',
        accept: i % 10 === 0 ? 'gzip' : i % 10 === 1 ? 'identity' : 'gzip, deflate, br',
      }));
      const t0 = performance.now();
      const answers = await Promise.all(asked.map(async (a) => {
        const r = await get(server.url + a.file, { 'Accept-Encoding': a.accept });
        return { ...a, ...r, ms: performance.now() - t0 };
      }));
      const all = performance.now() - t0;
      const peak = peakMb(server.pid);
      const slowestPng = Math.max(...answers.filter((a) => a.file === 'icon.png').map((a) => a.ms));
      console.log(`${copies ? 'with' : 'without'} copies: 500 requests in ${all.toFixed(0)} ms ` +
        `(the slowest image ${slowestPng.toFixed(0)} ms; one compression ${once.toFixed(0)} ms), ` +
        `the server's peak memory ${peak.toFixed(0)} MB`);
      for (const a of answers) {
        const what = `${a.file} for "${a.accept}"`;
        assert.equal(a.status, 200, what);
        assert.equal(Number(a.headers['content-length']), a.body.length, what);
        const coding = a.headers['content-encoding'] ?? 'none';
        assert.equal(coding, a.file === 'icon.png' || a.accept === 'identity' ? 'none'
          : a.accept === 'gzip' ? 'gzip' : 'br', what);
        assert.deepEqual(decode[coding](a.body), a.file === 'icon.png' ? png : module, what);
      }
      assert.ok(all < bound, `500 requests took ${all.toFixed(0)} ms, more than ${bound.toFixed(0)}`);
      assert.ok(peak < 200, `the server held ${peak.toFixed(0)} MB`);
    } finally {
      server.stop();
      rmSync(folder, { recursive: true, force: true });
    }
  }
});

// Without copies beside them, files the server compresses itself are kept
// in memory up to a bound (64 MB), not all of them: here 64 modules of 4 MB
// that compress to as much again. The process holds more than what it
// keeps (what it has let go of and not yet given back), well under all.
test('serve.mjs keeps the copies it compressed itself within a bound', async () => {
  const folder = mkdtempSync(join(tmpdir(), 'ft-serve-'));
  const files = Array.from({ length: 64 }, (_, i) => `m${i}.wasm`);
  for (const f of files) writeFileSync(join(folder, f), randomBytes(4000000));
  const server = await serve(folder);
  try {
    for (let i = 0; i < files.length; i += 4) {
      const answers = await Promise.all(files.slice(i, i + 4).map(async (f) =>
        [f, await get(server.url + f, { 'Accept-Encoding': 'gzip' })]));
      for (const [f, r] of answers) {
        assert.equal(r.headers['content-encoding'], 'gzip', f);
        assert.deepEqual(zlib.gunzipSync(r.body), readFileSync(join(folder, f)), f);
      }
    }
    const peak = peakMb(server.pid);
    console.log(`256 MB compressed by the server: its peak memory ${peak.toFixed(0)} MB`);
    assert.ok(peak < 280, `the server held ${peak.toFixed(0)} MB`);
  } finally {
    server.stop();
    rmSync(folder, { recursive: true, force: true });
  }
});

test('serve.mjs matches If-None-Match weakly, in a list and as *', async () => {
  const folder = mkdtempSync(join(tmpdir(), 'ft-serve-'));
  writeFileSync(join(folder, 'main.js'), 'const a = 1;\n'.repeat(500));
  writeFileSync(join(folder, 'icon.png'), Buffer.alloc(4000, 7));
  const server = await serve(folder);
  try {
    for (const file of ['main.js', 'icon.png']) {
      const br = (await get(server.url + file, { 'Accept-Encoding': 'br' })).headers.etag;
      const plain = (await get(server.url + file)).headers.etag;
      assert.match(br, /^"[^"]+"$/, 'a strong tag');
      const cases = [
        [br, 304],
        [`W/${br}`, 304],
        [`"other", ${br}`, 304],
        [`W/"other",W/${br}`, 304],
        [` "other" ,  W/${br} `, 304],
        ['*', 304],
        ['"other"', 200],
        ['W/"other"', 200],
        [br.slice(1, -1), 200],  // not quoted: not a tag
        [`W/${br.slice(1, -1)}`, 200],
        ['""', 200],
        ['', 200],
      ];
      // Another encoding's tag is another representation's, except for an
      // image, which is sent as it is whatever the browser accepts.
      if (file === 'main.js') cases.push([plain, 200], [`W/${plain}`, 200]);
      for (const [asked, status] of cases) {
        const r = await get(server.url + file, { 'Accept-Encoding': 'br', 'If-None-Match': asked });
        assert.equal(r.status, status, `${file}, If-None-Match: ${asked}`);
        if (status === 304) {
          assert.equal(r.body.length, 0, asked);
          assert.equal(r.headers.etag, br, asked);
        }
      }
    }
  } finally {
    server.stop();
    rmSync(folder, { recursive: true, force: true });
  }
});

test('serve.mjs redirects a folder to its slash on the same host, whatever the path says', async () => {
  const folder = mkdtempSync(join(tmpdir(), 'ft-serve-'));
  for (const f of ['sub', 'b', 'x', 'sp ace', 'sub/deeper'])
    mkdirSync(join(folder, f));
  for (const f of ['index.html', 'sub/index.html', 'b/index.html', 'x/index.html', 'sp ace/index.html'])
    writeFileSync(join(folder, f), `<p>${f}</p>\n`);
  const server = await serve(folder);
  try {
    const cases = [
      ['/sub', '/sub/'],
      ['/sub?q=1', '/sub/?q=1'],
      ['/.//sub', '/sub/'],
      ['//sub', '/sub/'],
      ['///sub', '/sub/'],
      ['//x', '/x/'],
      ['//x?//y', '/x/?//y'],
      ['/./x', '/x/'],
      ['/a/..//b', '/b/'],
      ['/a/../../b', '/b/'],
      ['/../..//b', '/b/'],
      ['/%2F%2Fsub', '/sub/'],
      ['/.%2F%2Fsub', '/sub/'],
      ['/%2e%2e//x', '/x/'],
      ['/sub/.', '/sub/'],
      ['/sub//deeper', '/sub/deeper/'],
      ['/sp%20ace', '/sp%20ace/'],
      ['/.', '/'],
      ['http://elsewhere.example//x', '/x/'],  // the absolute form a proxy sends
    ];
    for (const [path, location] of cases) {
      const r = await get(server.url, {}, path);
      assert.equal(r.status, 301, path);
      assert.equal(r.headers.location, location, path);
      const to = new URL(r.headers.location, server.url + path.replace(/^\/+/, ''));
      assert.equal(to.origin, new URL(server.url).origin, `${path}: stays on the host`);
    }
    // A folder's slash is its page; what is not there is not moved to.
    for (const [path, status] of [['/sub/', 200], ['//sub/', 200], ['/.//sub/', 200],
      ['//elsewhere.example', 404], ['//elsewhere.example/', 404], ['/%5Csub', 404],
      ['/%5C%5Celsewhere.example', 404], ['/index.html/', 404]]) {
      const r = await get(server.url, {}, path);
      assert.equal(r.status, status, path);
      assert.equal(r.headers.location, undefined, path);
    }
    assert.equal(String((await get(server.url, {}, '//sub/')).body), '<p>sub/index.html</p>\n');
  } finally {
    server.stop();
    rmSync(folder, { recursive: true, force: true });
  }
});
