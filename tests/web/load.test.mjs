// Loading the web app when things go wrong, and its first visit: every
// failure says in plain words what happened and offers a way to try again;
// a wheel image that does not arrive leaves the lists working; a GPU context
// that stays lost says so; the install icons; and a first visit that
// downloads each file once, the service worker keeping the same copies.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import {
  browserArgs, browserSuite, dismissDisclaimer, dist, drawList, engine, findChromium, frames, near,
  failsInFirefox, needsCdp, notesSeen, open, phone, pixel, root, tap,
} from './browser.mjs';
import { artIds } from './module.mjs';

const { sprites: art } = artIds();
const spr = { textbox: art.textbox, wheel: art.flavour_wheel_classic,
  toWheel: art.button_toggle_to_classic };
const floral = [218, 13, 104];
const suite = browserSuite();
const { skip } = suite;
const notChromium = engine !== 'chromium' && 'it launches Chromium itself, with WebGL switched off';
const sprites = (list, id) => list.cmds.filter((c) => c.type === 'sprite' && c.resource === id);

// The module with its first embedded PNG's signature spoiled: it compiles,
// but the core cannot decode that art and refuses to start.
function spoiledModule() {
  const bytes = readFileSync(join(dist, 'flavour_tree.wasm'));
  const at = bytes.indexOf(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]));
  assert.ok(at > 0, 'the module embeds PNG art');
  bytes[at + 1] = 0x58;
  return bytes;
}

// The page's message and its button, once shown.
async function message(page) {
  await page.locator('#message').waitFor({ state: 'visible' });
  const button = page.locator('#message-button');
  return {
    text: await page.locator('#message-text').textContent(),
    button: (await button.isVisible()) ? await button.textContent() : null,
    press: () => button.click(),
  };
}

// A page of the app whose first load meets a bad network or a bad file.
async function openFailing(browser, pattern, handler) {
  const ctx = await browser.newContext(phone);
  await notesSeen(ctx);
  const page = await ctx.newPage();
  await page.route(pattern, handler);
  await page.goto(suite.server.url);
  return { ctx, page };
}

const cases = [
  { what: 'the module cannot be downloaded', pattern: /\/flavour_tree\.wasm(\?|$)/,
    handler: (r) => r.abort('internetdisconnected'), says: /could not download its files/ },
  { what: 'the module arrives cut short', pattern: /\/flavour_tree\.wasm(\?|$)/,
    handler: (r) => r.fulfill({ contentType: 'application/wasm',
      body: readFileSync(join(dist, 'flavour_tree.wasm')).subarray(0, 50000) }),
    says: /arrived damaged/, firefox: 'a cut-short module is reported as a failed download' },
  { what: 'a script cannot be downloaded', pattern: /\/main\.js(\?|$)/,
    handler: (r) => r.abort('internetdisconnected'), says: /could not load all of its files/ },
  { what: 'the core refuses to start', pattern: /\/flavour_tree\.wasm(\?|$)/,
    handler: (r) => r.fulfill({ contentType: 'application/wasm', body: spoiledModule() }),
    says: /could not prepare its pictures/ },
];

for (const c of cases) {
  test(`${c.what}: a plain message, and Try again loads the app`,
    { skip: skip || (c.firefox && failsInFirefox(c.firefox)) }, async () => {
    const { ctx, page } = await openFailing(suite.browser, c.pattern, c.handler);
    const m = await message(page);
    assert.match(m.text, c.says);
    assert.doesNotMatch(m.text, /Error|undefined|\.js|\.wasm/, 'no raw error text');
    assert.equal(m.button, 'Try again');
    await page.unroute(c.pattern);
    await m.press();
    await page.waitForFunction(() => window.flavourTree?.frame() > 0);
    assert.ok(await page.locator('#message').isHidden(), 'the message has gone');
    await ctx.close();
  });
}

test('a browser without WebGL 2 says so plainly', { skip: skip || notChromium }, async () => {
  const browser = await chromium.launch({
    executablePath: findChromium(), headless: true, args: [...browserArgs, '--disable-webgl2'],
  });
  try {
    const page = await browser.newPage(phone);
    await page.goto(suite.server.url);
    const m = await message(page);
    assert.match(m.text, /needs WebGL 2/);
    assert.equal(m.button, 'Try again');
    const reloaded = page.waitForEvent('load');
    await m.press();
    await reloaded;
    assert.match((await message(page)).text, /needs WebGL 2/, 'tried again, with the same outcome');
  } finally {
    await browser.close();
  }
});

test('without the wheel image the lists work and the tab says the wheel is unavailable', { skip },
  async () => {
    const ctx = await suite.browser.newContext(phone);
    await notesSeen(ctx);
    await ctx.route(/\/spr_flavour_wheel_plain\.svg(\?|$)/, (r) => r.abort('internetdisconnected'));
    const { page } = await open(suite.browser, suite.server.url, { context: ctx });
    assert.equal(await page.evaluate(() => window.flavourTree.wheelReady), null, 'no wheel to wait for');
    await dismissDisclaimer(page);
    assert.ok(near(await pixel(page, 60, 160), floral), 'the root list');
    const [, tab] = sprites(await drawList(page), spr.toWheel);
    assert.ok(tab.colour.every((v) => v < 128), `the tab is dimmed: ${tab.colour}`);
    await tap(page, 12, (await drawList(page)).view.h / 2);
    await frames(page, 30);
    let list = await drawList(page);
    assert.equal(sprites(list, spr.wheel).length, 0, 'no wheel');
    assert.equal(sprites(list, spr.textbox).length, 2, 'a card and its shadow');
    assert.ok(list.cmds.some((c) => c.type === 'glyphs'), 'with its words');
    await page.keyboard.press('Escape');
    await frames(page, 30);
    list = await drawList(page);
    assert.equal(sprites(list, spr.textbox).length, 0, 'put away');
    await tap(page, 150, 288); // FRUITY
    await frames(page, 60);
    assert.ok(!near(await pixel(page, 60, 160), floral), 'the lists still go down');
    await ctx.close();
  });

test('a GPU context that stays lost shows a message with a reload button', { skip }, async () => {
  const { ctx, page } = await open(suite.browser, suite.server.url);
  await page.evaluate(() => window.flavourTree.loseContext());
  const m = await message(page);
  assert.match(m.text, /lost the use of the graphics/);
  assert.equal(m.button, 'Reload');
  await m.press();
  await page.waitForFunction(() => window.flavourTree?.frame() > 0);
  assert.ok(await page.locator('#message').isHidden());
  await ctx.close();
});

// Reloaded as soon as it shows its first frame, while the wheel's art is
// still being decoded: the page being left tears that down (its decode
// rejects at unload), which is no failure to show or report. What the page
// logs and shows is kept in the tab's session storage, which outlives each
// reload.
test('a page reloaded at its first frame shows and reports no failure on the way out',
  { skip }, async () => {
    const ctx = await suite.browser.newContext(phone);
    await notesSeen(ctx);
    await ctx.addInitScript(() => {
      const note = (what) => sessionStorage.setItem('seen', `${sessionStorage.getItem('seen') ?? ''}${what}\n`);
      const error = console.error;
      console.error = (...args) => {
        note(`error: ${args.map(String).join(' ')}`);
        error(...args);
      };
      addEventListener('pagehide', () => {
        if (!document.getElementById('message')?.hidden) note('a message was showing');
      });
    });
    const page = await ctx.newPage();
    await page.goto(suite.server.url);
    for (let i = 0; i < 5; ++i) {
      await page.evaluate(() => window.flavourTree.ready);
      await page.reload();
    }
    await page.evaluate(() => window.flavourTree.wheelReady);
    await frames(page, 30);
    assert.equal(await page.evaluate(() => sessionStorage.getItem('seen')), null);
    assert.ok(await page.locator('#message').isHidden());
    await ctx.close();
  });

test('the manifest has maskable icons that load and fill their square', { skip }, async () => {
  const { ctx, page } = await open(suite.browser, suite.server.url);
  const icons = await page.evaluate(async () => {
    const manifest = await (await fetch('manifest.webmanifest')).json();
    return Promise.all(manifest.icons.filter((i) => i.purpose.split(' ').includes('maskable'))
      .map(async (i) => {
        const bitmap = await createImageBitmap(await (await fetch(i.src)).blob());
        const g = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
        g.drawImage(bitmap, 0, 0);
        return { sizes: i.sizes, size: `${bitmap.width}x${bitmap.height}`,
          corner: g.getImageData(0, 0, 1, 1).data[3] };
      }));
  });
  assert.deepEqual(icons.map((i) => i.sizes).sort(), ['192x192', '512x512']);
  for (const i of icons) {
    assert.equal(i.size, i.sizes, 'as large as it says');
    assert.equal(i.corner, 255, 'the ground reaches the corners');
  }
  await ctx.close();
});

// The app served with a line logged for every request: the status, the
// path and the bytes of body the server sent.
async function serveLogged() {
  const server = spawn(process.execPath, [join(root, 'tools/serve.mjs'), dist, '0'], {
    stdio: ['ignore', 'pipe', 'inherit'], env: { ...process.env, LOG: '1' },
  });
  const sent = [];
  let buffered = '';
  const url = await new Promise((resolve, reject) => {
    server.stdout.on('data', (chunk) => {
      buffered += chunk;
      for (let i; (i = buffered.indexOf('\n')) >= 0; buffered = buffered.slice(i + 1)) {
        const line = buffered.slice(0, i);
        const m = /^(\d+) GET (\S+) (\d+)$/.exec(line);
        if (m) sent.push({ status: Number(m[1]), path: m[2], bytes: Number(m[3]) });
        const at = /(http:\/\/127\.0\.0\.1:\d+\/)/.exec(line);
        if (at) resolve(at[1]);
      }
    });
    server.on('exit', (code) => reject(new Error(`the server stopped (${code})`)));
  });
  return { url, sent, stop: () => server.kill() };
}

// Bytes over the wire: the page's from CDP's encodedDataLength (headers
// included), and every body the server sent, the service worker's too.
test('the first visit downloads each file once and the worker keeps them all', { skip: skip || needsCdp },
  async () => {
    const server = await serveLogged();
    const ctx = await suite.browser.newContext(phone);
    try {
      await notesSeen(ctx);
      const page = await ctx.newPage();
      const cdp = await ctx.newCDPSession(page);
      await cdp.send('Network.enable');
      let pageBytes = 0;
      cdp.on('Network.loadingFinished', (e) => (pageBytes += e.encodedDataLength));
      await page.goto(server.url);
      await page.evaluate(() => window.flavourTree.ready);
      await page.evaluate(() => navigator.serviceWorker.ready);
      // The server's last lines may still be on their way.
      for (let n = -1; n !== server.sent.length; await page.waitForTimeout(300)) n = server.sent.length;
      const bodies = server.sent.filter((r) => r.status === 200);
      const served = bodies.reduce((n, r) => n + r.bytes, 0);
      console.log(`first visit: ${pageBytes} bytes to the page, ${served} bytes of body served ` +
        `in all (${server.sent.length} requests)`);
      const paths = bodies.map((r) => new URL(r.path, server.url).pathname);
      assert.ok(paths.includes('/flavour_tree.wasm'), 'the server logged the visit');
      for (const p of new Set(paths))
        assert.equal(paths.filter((q) => q === p).length, 1, `${p} downloaded more than once`);

      // The worker's list of the build's files: "name:digest name:digest ...".
      // All but the languages' packs, which are kept once a page asks for one.
      const files = /\bfiles ?= ?["']([^"']*)["']/.exec(readFileSync(join(dist, 'sw.js'), 'utf8'))[1]
        .split(' ').map((f) => new URL(f.split(':')[0], server.url).pathname)
        .filter((p) => !p.startsWith('/lang/'));
      assert.ok(!paths.some((p) => p.startsWith('/lang/')), 'no language is downloaded in English');
      const kept = await page.evaluate(async () => {
        const [name] = (await caches.keys()).filter((n) => n.startsWith('flavour-tree-'));
        const c = await caches.open(name);
        return Promise.all((await c.keys()).map(async (k) => ({
          path: new URL(k.url).pathname, bytes: (await (await c.match(k)).arrayBuffer()).byteLength,
        })));
      });
      assert.deepEqual(kept.map((k) => k.path).sort(), files.sort(), 'every file kept');
      for (const k of kept) assert.ok(k.bytes > 0, `${k.path} kept whole`);

      // Offline, under the worker: the app and its wheel, from the kept copies.
      await page.reload();
      await page.evaluate(() => window.flavourTree.ready);
      await ctx.setOffline(true);
      await page.reload();
      await page.evaluate(() => window.flavourTree.ready);
      await dismissDisclaimer(page);
      await tap(page, 12, (await drawList(page)).view.h / 2);
      await frames(page, 50);
      assert.equal(sprites(await drawList(page), spr.wheel).length, 2, 'the wheel, offline');
    } finally {
      await ctx.close();
      server.stop();
    }
  });
