// Loading the web app when things go wrong, and its first visit: every
// failure says in plain words what happened and offers a way to try again;
// a wheel image that does not arrive leaves the lists working; a GPU context
// that stays lost says so; the install icons; and a first visit that
// downloads each file once, the service worker keeping the same copies.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import {
  browserArgs, browserSuite, dismissDisclaimer, dist, drawList, findChromium, frames, near, notesSeen,
  open, phone, pixel, tap,
} from './browser.mjs';

const spr = { textbox: 3, wheel: 4, toWheel: 5 };
const floral = [218, 13, 104];
const suite = browserSuite();
const { skip } = suite;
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
  { what: 'the module cannot be downloaded', pattern: '**/flavour_tree.wasm',
    handler: (r) => r.abort('internetdisconnected'), says: /could not download its files/ },
  { what: 'the module arrives cut short', pattern: '**/flavour_tree.wasm',
    handler: (r) => r.fulfill({ contentType: 'application/wasm',
      body: readFileSync(join(dist, 'flavour_tree.wasm')).subarray(0, 50000) }),
    says: /arrived damaged/ },
  { what: 'a script cannot be downloaded', pattern: '**/renderer.js',
    handler: (r) => r.abort('internetdisconnected'), says: /could not load all of its files/ },
  { what: 'the core refuses to start', pattern: '**/flavour_tree.wasm',
    handler: (r) => r.fulfill({ contentType: 'application/wasm', body: spoiledModule() }),
    says: /could not prepare its pictures/ },
];

for (const c of cases) {
  test(`${c.what}: a plain message, and Try again loads the app`, { skip }, async () => {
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

test('a browser without WebGL 2 says so plainly', { skip }, async () => {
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
    await ctx.route('**/spr_flavour_wheel_classic.svg', (r) => r.abort('internetdisconnected'));
    const { page } = await open(suite.browser, suite.server.url, { context: ctx });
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

// Bytes over the wire: the page's from CDP's encodedDataLength, the service
// worker's from playwright, which sees its requests.
test('the first visit downloads each file once and the worker keeps them all', { skip },
  async () => {
    const ctx = await suite.browser.newContext(phone);
    await notesSeen(ctx);
    const bodies = new Map();
    let workerBytes = 0;
    const finished = [];
    ctx.on('requestfinished', (r) => finished.push((async () => {
      const sizes = await r.sizes();
      const path = new URL(r.url()).pathname;
      if (sizes.responseBodySize > 0) bodies.set(path, (bodies.get(path) ?? 0) + 1);
      if (r.serviceWorker()) workerBytes += sizes.responseBodySize + sizes.responseHeadersSize;
    })()));
    const page = await ctx.newPage();
    const cdp = await ctx.newCDPSession(page);
    await cdp.send('Network.enable');
    let pageBytes = 0;
    cdp.on('Network.loadingFinished', (e) => (pageBytes += e.encodedDataLength));
    await page.goto(suite.server.url);
    await page.evaluate(() => window.flavourTree.ready);
    await page.evaluate(() => navigator.serviceWorker.ready);
    // The worker's last responses may still be on their way to playwright.
    for (let n = -1; n !== finished.length; await page.waitForTimeout(300)) n = finished.length;
    await Promise.all(finished);
    console.log(`first visit: ${pageBytes} bytes by the page, ${workerBytes} more by the worker`);
    for (const [path, n] of bodies) assert.equal(n, 1, `${path} downloaded ${n} times`);

    const kept = await page.evaluate(async () => {
      const [name] = (await caches.keys()).filter((n) => n.startsWith('flavour-tree-'));
      const c = await caches.open(name);
      return Promise.all((await c.keys()).map(async (k) => ({
        path: new URL(k.url).pathname, bytes: (await (await c.match(k)).arrayBuffer()).byteLength,
      })));
    });
    const files = /const files = \[([^\]]*)\]/.exec(readFileSync(join(dist, 'sw.js'), 'utf8'))[1]
      .match(/'[^']*'/g).map((f) => new URL(f.slice(1, -1), suite.server.url).pathname);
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
    await ctx.close();
  });
