// Reading the wheel by tapping it, in Debian's headless chromium on a
// touch phone: LEMON's segment opens LEMON's card over the wheel, a tap on
// the card closes it, and BERRY's segment opens the BERRY list with the
// breadcrumb browsing there gives. Where each node lies on the art comes
// from the art's own tool, as the desktop build drew it. Then its zoom: by
// two fingers, the mouse wheel, a trackpad's pinch and the + and - keys,
// while the lists leave two fingers and the wheel to the page.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import {
  browserSuite, client, dismissDisclaimer, drawList, frames, near, notesSeen, open, phone, pixel, root,
  tap, untilFrame,
} from './browser.mjs';
import { artIds } from './module.mjs';

const suite = browserSuite();
const { sprites, fonts } = artIds();
const sprite = { wheel: sprites.flavour_wheel_classic, plain: sprites.flavour_wheel_plain,
  card: sprites.textbox, tab: sprites.button_toggle_to_classic };
// The first of the zoomed wheel's name fonts, which come last.
const labelFonts = fonts.wheel_bold;
const artTool = `${root}build/release/assets/ft_wheel_art`;
const skip = suite.skip || (!existsSync(artTool) && 'the native build has no ft_wheel_art');
if (skip && process.env.FT_WEB_TESTS_REQUIRED) throw new Error(skip);

// Every node but the root (labels may repeat: OTHER is a category and a sub-group).
const layout = () => execFileSync(artTool, ['--layout'], { encoding: 'utf8' })
  .trim().split('\n').map((line) => {
    const [label, depth, from, to, inner, outer] = line.split('\t');
    return { label, depth: +depth, from: +from, to: +to, inner: +inner, outer: +outer };
  });

// The logical point over the middle of a node's segment, as the wheel is drawn now.
async function over(page, segment) {
  const wheel = (await drawList(page)).cmds.filter((c) => c.type === 'sprite' &&
    c.resource === sprite.wheel)
    .at(-1);
  const r = ((segment.inner + segment.outer) / 2) * wheel.xscale;
  const d = (((segment.from + segment.to) / 2 + wheel.rotation) * Math.PI) / 180;
  return [wheel.x + r * Math.cos(d), wheel.y - r * Math.sin(d)];
}

const mirror = (page, selector) => page.evaluate((s) =>
  [...document.querySelectorAll(`#mirror ${s}`)].map((e) => e.textContent), selector);

test('a tap on LEMON reads its card; a tap on BERRY opens its list', { skip }, async () => {
  const segments = layout();
  assert.equal(segments.length, 110);
  const segment = (label) => segments.find((s) => s.label === label);
  const { ctx, page } = await open(suite.browser, suite.server.url);
  await dismissDisclaimer(page);
  await tap(page, 24, (await drawList(page)).view.h / 2); // the mode switch tab
  await frames(page, 60);

  await tap(page, ...await over(page, segment('LEMON')));
  await frames(page, 40);
  assert.deepEqual(await mirror(page, 'h2'), ['LEMON'], 'LEMON\'s card over the wheel');
  assert.equal(await page.evaluate(() => document.title), 'Flavour wheel · Flavour Tree');
  const card = (await drawList(page)).cmds.find((c) => c.type === 'sprite' &&
    c.resource === sprite.card);
  await tap(page, card.x, card.y); // a tap on the card closes it
  await frames(page, 40);
  assert.deepEqual(await mirror(page, 'h2'), []);

  await tap(page, ...await over(page, segment('BERRY')));
  await frames(page, 150);
  assert.equal(await page.evaluate(() => document.title), 'Home, FRUITY, BERRY · Flavour Tree');
  assert.deepEqual(await mirror(page, 'button'),
    ['BLACKBERRY', 'RASPBERRY', 'BLUEBERRY', 'STRAWBERRY', 'Up to Home', 'Up to FRUITY',
      'Search flavours', 'Flavour wheel']);
  await page.goBack(); // the phone's back climbs from there
  await frames(page, 60);
  assert.equal(await page.evaluate(() => document.title), 'Home, FRUITY · Flavour Tree');
  await ctx.close();
});

// The wheel's art is drawn just after the first frame. On a device slow to
// draw it (here its images decode only from frame 30), a tap on the wheel's
// tab as soon as the tab rests (frame 26; the page's own touch, on time)
// waits for the art: the tab stays until it is in, then goes, and the wheel
// is never drawn before its art. The art has half a second to be drawn in
// before the disclaimer opens at frame 60 and takes the input.
test('a tap on the wheel\'s tab before its art is in waits for it, never blank', { skip },
  async () => {
    const ctx = await suite.browser.newContext(phone);
    await notesSeen(ctx);
    const page = await ctx.newPage();
    await page.addInitScript((ids) => {
      let go;
      const art = new Promise((resolve) => (go = resolve));
      const decode = HTMLImageElement.prototype.decode;
      HTMLImageElement.prototype.decode = function () {
        return art.then(() => decode.call(this));
      };
      // Each logical frame, however the page's animation frames bunch them:
      // where the tab is, whether the wheel is drawn and its art in. The
      // module's frame call is wrapped as the page gets it.
      const seen = (window.seenFrames = []);
      let wheelIn = false, frame = 0;
      const touch = (type) => {
        const app = window.flavourTree, at = app.toClient(24, app.drawList().view.h / 2);
        document.getElementById('screen').dispatchEvent(new PointerEvent(type,
          { pointerId: 7, pointerType: 'touch', isPrimary: true, bubbles: true,
            clientX: at.x, clientY: at.y }));
      };
      const steps = [[26, () => touch('pointerdown')], [28, () => touch('pointerup')], [30, go]];
      const look = () => {
        const list = window.flavourTree.drawList();
        const sprites = (id) => list.cmds.filter((c) => c.type === 'sprite' && c.resource === id);
        seen.push({ frame: ++frame, tab: sprites(ids.tab).at(-1)?.x ?? null,
          drawn: sprites(ids.wheel).length > 0, wheelIn });
        while (steps.length > 0 && frame >= steps[0][0]) steps.shift()[1]();
      };
      const instantiate = WebAssembly.instantiateStreaming;
      WebAssembly.instantiateStreaming = async (...args) => {
        const { module, instance } = await instantiate(...args);
        const exports = { ...instance.exports };
        exports.ft_step = () => {
          instance.exports.ft_step();
          look();
        };
        return { module, instance: { exports } };
      };
      addEventListener('load', () => window.flavourTree.wheelReady.then(() => (wheelIn = true)));
    }, { tab: sprite.tab, wheel: sprite.wheel });
    await page.goto(suite.server.url);
    assert.ok(await page.evaluate(() => window.flavourTree.wheelReady) > 0);
    await untilFrame(page, 60);
    const seen = await page.evaluate(() => window.seenFrames);
    const waiting = seen.filter((s) => s.frame >= 26 && !s.wheelIn);
    const span = waiting.length > 1 ? waiting.at(-1).frame - waiting[0].frame : 0;
    assert.ok(span >= 4, `frames after the tap with the art out: ${span}`);
    assert.ok(waiting.every((s) => s.tab === waiting[0].tab), 'the tab stays while the art is out');
    assert.ok(seen.some((s) => s.wheelIn && s.frame < 60 && s.tab !== waiting[0].tab),
      'then the tap goes on');
    assert.ok(!seen.some((s) => s.drawn && !s.wheelIn), 'no frame drew the wheel before its art');
    await dismissDisclaimer(page);
    await frames(page, 40);
    // FRUITY's segment, off its name: a sixth of the way round it.
    const fruity = layout().find((s) => s.label === 'FRUITY');
    const aside = { ...fruity, to: fruity.from + (fruity.to - fruity.from) / 3 };
    assert.ok(near(await pixel(page, ...await over(page, aside)), [218, 29, 35]), 'FRUITY on it');
    await ctx.close();
  });


// The wheel as drawn: its tinted sprite, not the shadow under it.
const wheelOf = (list) => list.cmds.filter((c) => c.type === 'sprite' &&
  [sprite.wheel, sprite.plain].includes(c.resource) && c.colour.some((v) => v > 0)).at(-1);

// By the mode switch's tab, at the screen's left edge on the lists and its
// right on the wheel; the wheel at rest then.
async function switchMode(page, toWheel) {
  await tap(page, toWheel ? 24 : 696, (await drawList(page)).view.h / 2);
  await frames(page, 60);
  return wheelOf(await drawList(page));
}

// Two fingers about a logical point, their spread going from one width to
// another, one step a frame: CDP's touches, as chromium's own pinch gesture
// takes no notice of the canvas's touch-action.
async function pinch(page, [x, y], from, to, steps = 6) {
  const cdp = await page.context().newCDPSession(page);
  const fingers = async (spread) => {
    const a = await client(page, x - spread / 2, y), b = await client(page, x + spread / 2, y);
    return [{ ...a, id: 0 }, { ...b, id: 1 }];
  };
  const touch = (type, touchPoints) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  await touch('touchStart', await fingers(from));
  for (let i = 1; i <= steps; ++i) {
    await frames(page, 1);
    await touch('touchMove', await fingers(from + ((to - from) * i) / steps));
  }
  await frames(page, 1);
  await touch('touchEnd', []);
  await frames(page, 2);
  await cdp.detach();
}

const touchAction = (page) =>
  page.evaluate(() => getComputedStyle(document.getElementById('screen')).touchAction);

test('two fingers zoom the wheel, its names sharp, and back to 1x', { skip }, async () => {
  const { ctx, page } = await open(suite.browser, suite.server.url);
  await dismissDisclaimer(page);
  assert.equal(await touchAction(page), 'pinch-zoom', 'two fingers zoom the lists\' page');
  const rest = await switchMode(page, true);
  assert.equal(await touchAction(page), 'none', 'two fingers are the wheel\'s');
  assert.equal(rest.resource, sprite.wheel);

  // The wheel's centre is on the screen's left edge: the fingers go on its right half.
  const between = [rest.x + 200, rest.y];
  await pinch(page, between, 120, 240);
  const list = await drawList(page), zoomed = wheelOf(list);
  assert.equal(zoomed.resource, sprite.plain, 'zoomed, the disc without its names');
  const z = zoomed.xscale / rest.xscale;
  assert.ok(Math.abs(z - 2) < 0.05, `zoom ${z}`); // as far as the fingers spread
  assert.ok(list.cmds.some((c) => c.type === 'glyphs' && c.resource >= labelFonts &&
    c.rotation !== 0), 'the names as turned text');

  // Pinched in past where it started: exactly as before the zoom.
  await pinch(page, between, 240, 60);
  const back = wheelOf(await drawList(page));
  assert.deepEqual([back.resource, back.x, back.y, back.xscale],
    [rest.resource, rest.x, rest.y, rest.xscale]);

  await switchMode(page, false);
  assert.equal(await page.evaluate(() => document.title), 'Home · Flavour Tree');
  assert.equal(await touchAction(page), 'pinch-zoom', 'the page\'s again');
  await ctx.close();
});

test('the mouse wheel and the keys zoom the wheel; on the lists the wheel is the page\'s', { skip },
  async () => {
    const { ctx, page } = await open(suite.browser, suite.server.url);
    // Whether the app kept each wheel event from the page, read after its own listener.
    await page.evaluate(() => {
      window.wheelsKept = [];
      addEventListener('wheel', (e) => window.wheelsKept.push(e.defaultPrevented));
    });
    const wheelAt = async (x, y) => {
      const p = await client(page, x, y);
      await page.mouse.move(p.x, p.y);
      await page.mouse.wheel(0, -100);
      await frames(page, 30);
    };
    await dismissDisclaimer(page);
    await wheelAt(360, 400);
    const rest = await switchMode(page, true);
    const zoom = async () => wheelOf(await drawList(page)).xscale / rest.xscale;
    // Off the wheel's centre: the point under the mouse stays where it is.
    const [mx, my] = [rest.x + 150, rest.y];
    await wheelAt(mx, my);
    assert.deepEqual(await page.evaluate(() => window.wheelsKept), [false, true]);
    const zoomed = wheelOf(await drawList(page)), z = zoomed.xscale / rest.xscale;
    assert.ok(z > 1.1 && z < 1.5, `zoom ${z}`);
    assert.ok(Math.abs(zoomed.x - (mx + (rest.x - mx) * z)) < 1, `centre at ${zoomed.x}`);
    assert.ok(Math.abs(zoomed.y - my) < 1);

    // A step of - from there is past 1x; each key's step is three's cube root.
    const cases = [['-', 1], ['+', Math.cbrt(3)], ['=', Math.cbrt(9)], ['-', Math.cbrt(3)]];
    for (const [key, want] of cases) {
      await page.keyboard.type(key);
      await frames(page, 40);
      const z = await zoom();
      assert.ok(Math.abs(z - want) < 1e-3, `${key}: ${z}`);
    }

    // A trackpad's pinch (the wheel with Ctrl, small deltas) zooms the wheel
    // as far as the fingers spread, and not the page.
    const cdp = await ctx.newCDPSession(page);
    const p = await client(page, mx, my);
    await cdp.send('Input.synthesizePinchGesture',
      { ...p, scaleFactor: 1.5, gestureSourceType: 'mouse' });
    await frames(page, 40);
    const pinched = (await zoom()) / Math.cbrt(3);
    assert.ok(Math.abs(pinched - 1.5) < 0.02, `pinched by ${pinched}`);
    assert.equal(await page.evaluate(() => visualViewport.scale), 1);

    // A trackpad's fine scroll, each step too small to send alone, adds up.
    const before = await zoom();
    for (let i = 0; i < 50; ++i) await page.mouse.wheel(0, -0.2);
    await frames(page, 40);
    const fine = (await zoom()) / before;
    assert.ok(Math.abs(fine - Math.exp(0.02)) < 1e-3, `fine steps: ${fine}`);
    await ctx.close();
  });
