// tools/serve.mjs as a static host: compressed text and module for a browser
// that accepts it, the right headers for caches between, and a 304 for a copy
// that is still current.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import zlib from 'node:zlib';
import { serve } from './browser.mjs';

function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    request(url, { headers }, (res) => {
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
