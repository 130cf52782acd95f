// The web app on the screens phones really have: a device drawing late keeps
// the app's clock, the app fills the visible page clear of notches and the
// home indicator, follows rotation and resizes by letterboxing, stays
// portrait and readable in landscape, and draws sharply at 2x and 3x.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  browserSuite, dismissDisclaimer, drawList, frames, launchBrowser, near, notesSeen, open, phone,
  swipe, tap, untilFrame,
} from './browser.mjs';
import { artIds } from './module.mjs';
import { decodePng } from './png.mjs';
import { measure } from './sharpness.mjs';

const suite = browserSuite();
const { skip } = suite;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Logical frames run against the page's own clock.
const mark = (page) => page.evaluate(() => ({ frame: window.flavourTree.frame(), ms: performance.now() }));

// Where the app lands on the page, in CSS px, and the canvas's box.
const placement = (page) => page.evaluate(() => {
  const c = document.getElementById('screen'), r = c.getBoundingClientRect();
  const { h } = window.flavourTree.drawList().view;
  const a = window.flavourTree.toClient(0, 0), b = window.flavourTree.toClient(720, h);
  return {
    canvas: { x: r.left, y: r.top, w: r.width, h: r.height }, backing: [c.width, c.height],
    ratio: devicePixelRatio, logicalH: h, app: { x: a.x, y: a.y, w: b.x - a.x, h: b.y - a.y },
  };
});
const close = (got, want, what, tolerance = 0.5) =>
  assert.ok(Math.abs(got - want) <= tolerance, `${what}: ${got}, not ${want}`);
const screenshot = async (page) => decodePng(await page.screenshot());
const black = (p) => p[0] + p[1] + p[2] < 12;
// The FLORAL button, the root list's first, at a logical point inside it.
const floral = [218, 13, 104];

// A phone with the address bar showing: the tab is shorter than the screen.
test('a tab shorter than the phone\'s screen is filled, the app\'s shape taken from the tab', { skip },
  async () => {
    const ctx = await suite.browser.newContext({
      ...phone, viewport: { width: 390, height: 664 }, screen: { width: 390, height: 844 },
    });
    const { page } = await open(suite.browser, suite.server.url, { context: ctx });
    const at = await placement(page);
    close(at.logicalH, (720 * 664) / 390, 'the logical height', 1);
    close(at.app.x, 0, 'left edge');
    close(at.app.y, 0, 'top edge');
    close(at.app.w, 390, 'width');
    close(at.app.h, 664, 'height');
    await dismissDisclaimer(page);
    const shot = await screenshot(page);
    for (const [x, y] of [[1, 332], [388, 332], [195, 1], [195, 662]])
      assert.ok(!black(shot.pixel(x * 3, y * 3)), `the app, not a bar, at ${x},${y}`);
    await ctx.close();
  });

// Turning the phone (or resizing the window) keeps the app's shape: it
// letterboxes, centred, and taps still land where the app is drawn.
test('a rotation letterboxes the app, which keeps its shape and its taps', { skip }, async () => {
  const { ctx, page } = await open(suite.browser, suite.server.url);
  await dismissDisclaimer(page);
  const before = await placement(page);
  await page.setViewportSize({ width: 844, height: 390 });
  await frames(page, 5);
  const at = await placement(page);
  assert.equal(at.logicalH, before.logicalH, 'the logical screen is the launch\'s');
  assert.deepEqual(at.backing, [844 * 3, 390 * 3], 'the canvas follows the page');
  close(at.app.h, 390, 'as tall as the page');
  close(at.app.w, (390 * 720) / Math.ceil(at.logicalH), 'its own shape', 1);
  close(at.app.x, (844 - at.app.w) / 2, 'centred');
  const shot = await screenshot(page);
  assert.ok(black(shot.pixel(30, 600)) && black(shot.pixel(844 * 3 - 30, 600)), 'black either side');
  assert.ok(near(shot.pixel(Math.round((at.app.x + 20) * 3), Math.round((at.app.y + 40) * 3)), floral),
    'FLORAL where the app says it is');
  await tap(page, 150, 288); // FRUITY
  await frames(page, 50);
  const bars = (await drawList(page)).cmds.filter((c) => c.type === 'sprite' &&
    c.resource === artIds().sprites.button && c.colour.some((v) => v !== 0));
  assert.ok(bars.length > 0 && bars.every((c) => !near(c.colour, floral, 0)),
    'the tap opened FRUITY\'s list');
  await ctx.close();
});

// Launched in landscape, the app is a portrait one as tall as the page, centred,
// its card text at a size one can read (was a thin strip with 7 px text).
test('in landscape the app is portrait, centred and readable', { skip }, async () => {
  const ctx = await suite.browser.newContext({
    ...phone, viewport: { width: 844, height: 390 }, screen: { width: 844, height: 390 },
  });
  const { page } = await open(suite.browser, suite.server.url, { context: ctx, seenNotes: false });
  await untilFrame(page, 60 + 24);
  const at = await placement(page);
  assert.ok(at.logicalH > 720, `portrait: 720 x ${at.logicalH}`);
  close(at.app.h, 390, 'as tall as the page');
  close(at.app.x, (844 - at.app.w) / 2, 'centred');
  // The disclaimer's body: the distance from one line to the next.
  const list = await drawList(page);
  const body = list.cmds.filter((c) => c.type === 'glyphs').sort((a, b) => b.count - a.count)[0];
  const bottoms = list.quads.slice(body.first, body.first + body.count).map((q) => q.y1)
    .sort((a, b) => a - b);
  const tops = bottoms.filter((y, i) => i === 0 || y - bottoms[i - 1] > 16); // the first glyph of each line
  const pitch = (tops.at(-1) - tops[0]) / (tops.length - 1);
  const css = (pitch * at.app.w) / 720;
  console.log(`landscape: the app is ${at.app.w.toFixed(0)} x ${at.app.h.toFixed(0)} CSS px, `
    + `card text lines ${css.toFixed(1)} CSS px apart`);
  assert.ok(tops.length > 3, `lines of the disclaimer: ${tops.length}`);
  assert.ok(css >= 14, `card text lines ${css} CSS px apart`);
  await ctx.close();
});

// A notch and a home indicator: the app draws nothing under them.
test('the app keeps clear of the safe-area insets', { skip }, async () => {
  const ctx = await suite.browser.newContext(phone);
  const page = await ctx.newPage();
  const cdp = await ctx.newCDPSession(page);
  const inset = { top: 47, bottom: 34, left: 8, right: 12 };
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: inset });
  await page.goto(suite.server.url);
  await page.evaluate(() => window.flavourTree.ready);
  const w = 390 - inset.left - inset.right, h = 844 - inset.top - inset.bottom;
  const at = await placement(page);
  assert.deepEqual(at.canvas, { x: inset.left, y: inset.top, w, h }, 'the canvas');
  close(at.logicalH, (720 * h) / w, 'the logical height', 1);
  close(at.app.x, inset.left, 'left edge');
  close(at.app.y, inset.top, 'top edge');
  close(at.app.w, w, 'width');
  close(at.app.h, h, 'height', 1);
  await dismissDisclaimer(page);
  const shot = await screenshot(page);
  const px = (x, y) => shot.pixel(Math.round(x * 3), Math.round(y * 3));
  for (const [x, y] of [[195, inset.top - 3], [195, 844 - inset.bottom + 3], [inset.left - 3, 400],
    [390 - inset.right + 3, 400]])
    assert.ok(black(px(x, y)), `nothing under the inset at ${x},${y}: ${px(x, y)}`);
  for (const [x, y] of [[195, inset.top + 3], [195, 844 - inset.bottom - 3], [inset.left + 3, 400],
    [390 - inset.right - 3, 400]])
    assert.ok(!black(px(x, y)), `the app just inside, at ${x},${y}`);
  await ctx.close();
});

// At each of the ratios phones have, the canvas holds a pixel for every
// device pixel and the app's text is as sharp as the browser's own: a list
// label's and a card's stems have edges at most 1.15 times as wide as the
// same letters set as HTML text in Inter at the same size beside them. At
// 1x the page is the app's own width, a logical pixel a device pixel.
for (const [scale, viewport] of [[1, { width: 720, height: 1280 }], [2, phone.viewport],
  [2.625, phone.viewport], [3, phone.viewport]]) {
  test(`at ${scale}x the canvas has every device pixel and text is as sharp as HTML text`, { skip },
    async (t) => {
      const browser = await launchBrowser(scale);
      t.after(() => browser.close());
      const ctx = await browser.newContext({ ...phone, viewport, deviceScaleFactor: scale });
      await notesSeen(ctx);
      const { page } = await open(browser, suite.server.url, { context: ctx });
      await dismissDisclaimer(page);
      const at = await placement(page);
      assert.equal(at.ratio, scale);
      assert.deepEqual(at.backing,
        [Math.round(viewport.width * scale), Math.round(viewport.height * scale)],
        'the canvas\'s backing store');
      const label = await measure(page, 'label', { file: 'Inter-SemiBold.otf', weight: 600, size: 40 });
      for (const y of [288, 160, 160]) { // FRUITY, BERRY, BLACKBERRY
        await tap(page, 150, y);
        await frames(page, 50);
      }
      const body = await measure(page, 'body', { file: 'Inter-Regular.otf', weight: 400, size: 28 });
      for (const [what, m] of [['a label', label], ['a card\'s text', body]]) {
        console.log(`${scale}x, ${what}: edges ${m.app.toFixed(2)} px, as HTML ${m.html.toFixed(2)} px`);
        assert.ok(m.app <= 1.15 * m.html, `${what}: ${m.app.toFixed(2)} px against ${m.html.toFixed(2)}`);
      }
      await ctx.close();
    });
}

// A CPU ten times slower leaves each animation frame several logical frames
// due; drawing every one of them made the app run slow.
test('on a slow device the app keeps real time while lists slide and the wheel coasts', { skip },
  async () => {
    const { ctx, page } = await open(suite.browser, suite.server.url);
    await dismissDisclaimer(page);
    const cdp = await ctx.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 10 });
    const h = (await drawList(page)).view.h;
    const start = await mark(page);
    await tap(page, 150, 288); // FRUITY
    await sleep(800);
    await tap(page, 150, 160); // BERRY
    await sleep(800);
    await tap(page, 24, h / 2); // the wheel
    await sleep(900);
    const end = Date.now() + 7500;
    while (Date.now() < end) {
      await swipe(page, [[300, 400], [300, 480], [300, 560], [300, 640], [300, 720]]);
      await sleep(1200);
    }
    const stop = await mark(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    const seconds = (stop.ms - start.ms) / 1000;
    const pace = (stop.frame - start.frame) / (seconds * 60);
    console.log(`${stop.frame - start.frame} frames in ${seconds.toFixed(1)} s at 10x throttling: `
      + `${(pace * 100).toFixed(1)} % of real time`);
    assert.ok(seconds >= 10, `measured for ${seconds} s`);
    assert.ok(Math.abs(pace - 1) <= 0.03, `the app ran at ${(pace * 100).toFixed(1)} % of real time`);
    await ctx.close();
  });
