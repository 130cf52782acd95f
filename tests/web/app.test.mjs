// The web app in Debian's headless chromium, as a phone shows it: loading
// from localhost only, the notices, taps down the tree and the back button,
// dragging, the wheel, a lost GPU context, and starting offline.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  browserSuite, dismissDisclaimer, drawList, failsInFirefox, frames, near, needsCdp, notesSeen, open,
  phone, pixel, swipe, tap, untilFrame,
} from './browser.mjs';
import { artIds } from './module.mjs';

const { sprites: art } = artIds();
const spr = { button: art.button, textbox: art.textbox, wheel: art.flavour_wheel_classic };
const floral = [218, 13, 104];
const suite = browserSuite();
const { skip } = suite;

const sprites = (list, id) => list.cmds.filter((c) => c.type === 'sprite' && c.resource === id);

test('loads from localhost alone and draws the root list', { skip }, async () => {
  const { ctx, page, requests, loadMs } = await open(suite.browser, suite.server.url);
  console.log(`first frame ${Math.round(loadMs)} ms after navigation`);
  await dismissDisclaimer(page);
  assert.ok(near(await pixel(page, 60, 160), floral), 'FLORAL at the top of the root list');
  // The wheel's art is drawn from a blob of the page's own, at that address too.
  for (const r of requests) assert.match(r, /^(blob:)?http:\/\/127\.0\.0\.1:\d+\//, r);
  await ctx.close();
});

test('the disclaimer, then the release notes on the first visit only', { skip }, async () => {
  const { ctx, page } = await open(suite.browser, suite.server.url, { seenNotes: false });
  // Nothing over the list before the first second is up.
  const early = await page.evaluate(() => ({
    frame: window.flavourTree.frame(),
    snapshot: window.flavourTree.drawList().cmds.some((c) => c.type === 'surface'),
  }));
  assert.ok(early.frame < 60 && !early.snapshot, `frame ${early.frame}: nothing yet`);
  await untilFrame(page, 60 + 24);
  // The pale backdrop behind the card, frozen and dimmed to a quarter.
  const dimmed = await pixel(page, 10, 50);
  assert.ok(dimmed.every((v) => v < 70), `dimmed: ${dimmed}`);
  assert.ok(near(await pixel(page, 360, 950), [255, 255, 255], 6), 'the white card');
  assert.match(await page.evaluate(() => localStorage.getItem('flavour-tree/settings.ini')),
    /number=120/);
  // The first visit's own worker, installed and in control, is no new version.
  await page.waitForFunction(() => navigator.serviceWorker.controller);
  await frames(page, 10);
  assert.ok(await page.locator('#update').isHidden(), 'no "A new version is ready" on a first visit');
  await tap(page, 360, 900);
  await frames(page, 24 + 30 + 24);
  assert.ok(near(await pixel(page, 360, 950), [245, 195, 20], 6), 'the release notes');
  await page.keyboard.press('Escape');
  await frames(page, 25);
  // The second visit: the disclaimer, and no release notes after it.
  await page.reload();
  await page.evaluate(() => window.flavourTree.ready);
  await dismissDisclaimer(page);
  await frames(page, 40);
  assert.ok(near(await pixel(page, 60, 160), floral), 'the root list, no second notice');
  // Undimmed: a bubble may drift over the point, but only a dimmed copy
  // keeps every channel under 70.
  const live = await pixel(page, 700, 50);
  assert.ok(Math.max(...live) > 150, `the live backdrop, undimmed: ${live}`);
  await ctx.close();
});

test('taps reach a card and the back button goes up one level', { skip }, async () => {
  const { ctx, page } = await open(suite.browser, suite.server.url);
  await dismissDisclaimer(page);
  for (const y of [288, 160, 160]) {  // FRUITY, BERRY, BLACKBERRY
    await tap(page, 150, y);
    await frames(page, 50);
  }
  let list = await drawList(page);
  assert.equal(sprites(list, spr.textbox).length, 2, 'a card and its shadow');
  await page.goBack();
  await frames(page, 50);
  list = await drawList(page);
  const bars = sprites(list, spr.button).filter((c) => c.colour.some((v) => v !== 0));
  assert.equal(bars.length, 4, "BERRY's four attributes");
  assert.ok(near(await pixel(page, 60, 160), bars[0].colour, 20), 'drawn where the list says');
  await ctx.close();
});

test('back on the root list leaves the page, as the phone would', { skip: skip || failsInFirefox('back past the root does not leave the page for about:blank') }, async () => {
  const { ctx, page } = await open(suite.browser, suite.server.url);
  await dismissDisclaimer(page);
  await tap(page, 150, 288);  // FRUITY, which also arms the back button
  await frames(page, 50);
  await page.goBack();  // up to the root
  await frames(page, 50);
  assert.ok(page.url().startsWith(suite.server.url), 'still in the app after one back');
  await page.goBack({ waitUntil: 'commit' });  // the root's back ends the app
  await page.waitForURL('about:blank');
  await ctx.close();
});

test('a drag scrolls the root list past its end and it springs back', { skip: skip || needsCdp }, async () => {
  const { ctx, page } = await open(suite.browser, suite.server.url);
  await dismissDisclaimer(page);
  const path = [];
  for (let y = 900; y >= 500; y -= 20) path.push([150, y]);
  const cdp = await swipe(page, path, { release: false });
  await frames(page, 2);
  const held = (await drawList(page)).view.y;
  assert.ok(held > 300, `the view followed the finger: ${held}`);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await frames(page, 120);
  const { view } = await drawList(page);
  const end = Math.max(0, 1344 - view.h);  // the nine buttons' extent, less the screen
  assert.ok(Math.abs(view.y - end) < 0.5, `back at the end of the list: ${view.y}`);
  assert.equal(sprites(await drawList(page), spr.textbox).length, 0, 'the release opened nothing');
  await ctx.close();
});

// A touch the browser takes for a gesture of its own ends in pointercancel:
// it taps nothing, neither a list button nor the wheel's tab.
test('a touch the browser takes away taps nothing', { skip: skip || needsCdp }, async () => {
  const { ctx, page } = await open(suite.browser, suite.server.url);
  await dismissDisclaimer(page);
  for (const [x, y] of [[312, 288], [24, 640]]) {
    const cdp = await swipe(page, [[x, y]], { release: false });
    await frames(page, 2);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchCancel', touchPoints: [] });
    await frames(page, 60);
    assert.ok(near(await pixel(page, 60, 160), floral), `after ${x},${y}: the root list stays`);
  }
  await ctx.close();
});

// The disclaimer's last words are "see privacy.html.": a tap on the address
// opens the policy beside the app and leaves the card up.
test('the disclaimer\'s privacy.html opens the policy', { skip }, async () => {
  const { ctx, page } = await open(suite.browser, suite.server.url);
  await untilFrame(page, 60 + 24);
  const list = await drawList(page);
  const body = list.cmds.filter((c) => c.type === 'glyphs').sort((a, b) => b.count - a.count)[0];
  const address = list.quads.slice(body.first + body.count - 13, body.first + body.count - 1);
  const x = (address[0].x0 + address.at(-1).x1) / 2, y = (address[0].y0 + address[0].y1) / 2;
  const opened = ctx.waitForEvent('page');
  await tap(page, x - list.view.x, y - list.view.y);
  const policy = await opened;
  await policy.waitForLoadState();
  assert.match(policy.url(), /\/privacy\.html$/);
  assert.match(await policy.content(), /collects nothing/i);
  await frames(page, 30);
  assert.ok(near(await pixel(page, 360, 950), [255, 255, 255], 6), 'the card is still up');
  await ctx.close();
});

// With the system asking for less motion the backdrop stands still; the
// lists still slide.
test('prefers-reduced-motion stills the backdrop', { skip: skip || failsInFirefox('the backdrop moves although the context asks for reduced motion') }, async () => {
  const ctx = await suite.browser.newContext({ ...phone, reducedMotion: 'reduce' });
  await notesSeen(ctx);
  const { page } = await open(suite.browser, suite.server.url, { context: ctx });
  // Past the disclaimer: it freezes the screen, whose copy is no backdrop.
  await dismissDisclaimer(page);
  const backdrop = (l) => l.cmds.filter((c) => c.type === 'rect' || c.type === 'circle')
    .map((c) => [c.x, c.y, c.x2, ...c.colour]);
  const first = await drawList(page);
  await frames(page, 10);
  const later = await drawList(page);
  assert.deepEqual(backdrop(later), backdrop(first));
  assert.ok(backdrop(first).length > 50, 'the fill and the bubbles are there');
  await ctx.close();
});

test('the mode switch opens the wheel and a flick turns it', { skip: skip || needsCdp }, async () => {
  const { ctx, page } = await open(suite.browser, suite.server.url);
  await dismissDisclaimer(page);
  await tap(page, 24, (await drawList(page)).view.h / 2);  // the tab, halfway down
  await frames(page, 50);
  assert.equal(sprites(await drawList(page), spr.wheel).length, 2, 'the wheel and its shadow');
  await swipe(page, [[300, 400], [300, 450], [300, 500], [300, 550], [300, 600], [300, 650]]);
  await frames(page, 15);
  const [, wheel] = sprites(await drawList(page), spr.wheel);
  assert.ok(wheel.rotation < -20, `turned clockwise: ${wheel.rotation}`);
  await ctx.close();
});

test('a lost context while a notice is open leaves the card alone on the screen', { skip },
  async () => {
    const { ctx, page } = await open(suite.browser, suite.server.url);
    await untilFrame(page, 60 + 24);
    await page.evaluate(() => window.flavourTree.loseContext());
    await frames(page, 5);
    await page.evaluate(() => window.flavourTree.restoreContext());
    await frames(page, 10);
    const list = await drawList(page);
    assert.equal(list.cmds.filter((c) => c.type === 'surface').length, 0, 'no snapshot');
    assert.ok(near(await pixel(page, 360, 950), [255, 255, 255], 6), 'the card');
    const outside = await pixel(page, 10, 50);
    assert.ok(near(outside, list.backdrop, 6), `no dimmed copy behind it: ${outside}`);
    await ctx.close();
  });

test('after one visit the app starts with no network', { skip }, async () => {
  const { ctx, page } = await open(suite.browser, suite.server.url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();  // now under the service worker's control
  await page.evaluate(() => window.flavourTree.ready);
  await ctx.setOffline(true);
  await page.reload();
  await page.evaluate(() => window.flavourTree.ready);
  await dismissDisclaimer(page);
  assert.ok(near(await pixel(page, 60, 160), floral), 'the root list, offline');
  await ctx.close();
});
