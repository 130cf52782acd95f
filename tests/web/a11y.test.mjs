// The web app for screen readers and the keyboard, in Debian's headless
// chromium: the accessibility tree Chromium builds from the page's mirror of
// the screen, activation through it, the notices as dialogs, axe-core's
// checks, a keyboard-only walk, and the page's own zoom.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { browserSuite, client, drawList, frames, open, pixel, untilFrame } from './browser.mjs';
import { artIds } from './module.mjs';

const suite = browserSuite();
const { skip } = suite;
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'),
  'utf8');
const categories = ['FLORAL', 'FRUITY', 'SOUR/FERMENTED', 'GREEN/VEGETATIVE', 'OTHER', 'ROASTED',
  'SPICES', 'NUTTY/COCOA', 'SWEET'];

// Chromium's own accessibility tree, as a screen reader gets it: the nodes
// that are not ignored, as { role, name }.
async function axTree(page) {
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  return nodes.filter((n) => !n.ignored)
    .map((n) => ({ role: n.role?.value, name: n.name?.value ?? '' }));
}
const named = (tree, role) => tree.filter((n) => n.role === role).map((n) => n.name);
const title = (page) => page.evaluate(() => document.title);
const said = (page) => page.evaluate(() => document.getElementById('announce').textContent);

// A screen reader's activation: a click on the mirror's element, as the
// reader does it, then time for the screen to change.
async function click(page, name, settle = 70) {
  const found = await page.evaluate((n) => {
    const el = [...document.querySelectorAll('#mirror button')].find((b) => b.textContent === n);
    el?.click();
    return Boolean(el);
  }, name);
  assert.ok(found, `a button named ${name}`);
  await frames(page, settle);
}

// axe-core's checks of the page as it stands, rules of WCAG 2.x A and AA.
async function axe(page, where) {
  await page.evaluate(axeSource);
  const result = await page.evaluate(() => window.axe.run(document, {
    runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa'] },
  }));
  const found = result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`);
  assert.deepEqual(found, [], `${where}: ${found.join('; ')}`);
}

test('the root reads as the nine categories, and a reader opens FRUITY and a card', { skip },
  async () => {
    const { ctx, page } = await open(suite.browser, suite.server.url);
    await untilFrame(page, 60 + 24);
    await click(page, 'Close', 40); // the disclaimer
    const root = await axTree(page);
    assert.deepEqual(named(root, 'button'), [...categories, 'Search flavours', 'Flavour wheel']);
    assert.equal(await said(page), 'START, 9 items');
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
    assert.match(named(root, 'image')[0], /Flavour Tree/);
    // Each element lies over what it stands for: FLORAL's button over its row.
    const box = await page.evaluate(() => {
      const r = document.querySelector('#mirror button').getBoundingClientRect();
      return [r.left, r.top, r.right, r.bottom];
    });
    const [a, b] = [await client(page, 24, 108), await client(page, 696, 212)];
    const drawn = [a.x, a.y, b.x, b.y];
    box.forEach((v, i) => assert.ok(Math.abs(v - drawn[i]) < 1, `FLORAL at ${box}: ${drawn}`));
    await axe(page, 'the root');

    await click(page, 'FRUITY');
    assert.equal(await title(page), 'START, FRUITY · Flavour Tree');
    assert.equal(await said(page), 'FRUITY, 4 items');
    await click(page, 'BERRY');
    await click(page, 'BLACKBERRY');
    const card = await axTree(page);
    assert.deepEqual(named(card, 'heading'), ['BLACKBERRY']);
    const text = card.find((n) => n.role === 'paragraph' || n.role === 'StaticText' &&
      n.name.length > 40);
    assert.ok(text, 'the definition reads as text');
    assert.equal(await said(page), 'BLACKBERRY, definition');
    // The way up as a landmark of buttons, and the card's share button.
    assert.deepEqual(named(card, 'navigation'), ['Breadcrumb']);
    assert.deepEqual(named(card, 'button').filter((n) => /^(Up to|Share)/.test(n)).sort(),
      ['Share a link to BLACKBERRY', 'Up to BERRY', 'Up to FRUITY', 'Up to START']);
    await axe(page, 'a card');
    await page.evaluate(() => window.flavourTree.updates.show());
    assert.deepEqual(named(await axTree(page), 'button').filter((n) => /^(Reload|Not now)$/.test(n)),
      ['Reload', 'Not now']);
    await axe(page, 'a card, with a new version ready');
    await ctx.close();
  });

test('a notice is a dialog that takes the focus and gives it back', { skip }, async () => {
  const { ctx, page } = await open(suite.browser, suite.server.url);
  await untilFrame(page, 60 + 24);
  const tree = await axTree(page);
  assert.deepEqual(named(tree, 'dialog'), ['DISCLAIMER']);
  assert.deepEqual(named(tree, 'button'), ['privacy.html', 'Close'],
    'nothing beneath it is reachable');
  const focus = () => page.evaluate(() => {
    const a = document.activeElement;
    return a.getAttribute('role') ?? a.textContent;
  });
  assert.equal(await focus(), 'dialog');
  await axe(page, 'a notice');
  await click(page, 'Close', 40);
  assert.equal(await focus(), 'FLORAL', 'back on the screen beneath, at its first button');
  await ctx.close();
});

test('the wheel reads as an image with its categories, and passes axe', { skip }, async () => {
  const { ctx, page } = await open(suite.browser, suite.server.url);
  await untilFrame(page, 60 + 24);
  await click(page, 'Close', 40);
  await click(page, 'Flavour wheel', 140);
  const tree = await axTree(page);
  assert.deepEqual(named(tree, 'image').slice(1), ['Flavour wheel: the whole lexicon on one disc']);
  assert.equal(named(tree, 'listitem').length, categories.length);
  const texts = named(tree, 'StaticText');
  for (const c of categories) assert.ok(texts.includes(c), `${c} among the wheel's categories`);
  assert.deepEqual(named(tree, 'button'), ['Search flavours', 'Back to the lists']);
  assert.equal(await said(page), 'Flavour wheel');
  await axe(page, 'the wheel');
  await ctx.close();
});

test('the search reads as a search box over a list of results, and passes axe', { skip },
  async () => {
    const { ctx, page } = await open(suite.browser, suite.server.url);
    await untilFrame(page, 60 + 24);
    await click(page, 'Close', 40); // the disclaimer
    await click(page, 'Search flavours', 40);
    assert.equal(await title(page), 'Search · Flavour Tree');
    assert.equal(await said(page),
      'Search, Type a flavour\'s name, or an everyday word such as smoke, toast or wine.');
    let tree = await axTree(page);
    assert.deepEqual(named(tree, 'searchbox'), ['Find a flavour']);
    assert.deepEqual(named(tree, 'button'), ['Language: English', 'Close the search']);
    await axe(page, 'the search, empty');

    await page.keyboard.type('lem');
    await frames(page, 4);
    tree = await axTree(page);
    assert.deepEqual(named(tree, 'list'), ['Results']);
    const found = named(tree, 'button').filter((n) => n !== 'Close the search' &&
      n !== 'Language: English');
    assert.ok(found.includes('LEMON — FRUITY, CITRUS FRUIT'),
      `read as a path, not "tilde": ${found}`);
    assert.equal(named(tree, 'listitem').length, found.length);
    assert.equal(await said(page), 'first result LEMON — FRUITY, CITRUS FRUIT');
    // Each result lies over its bar and arrow, as the app draws them (the
    // first's middle at 240, from 24 to 696 px as a list button's taps).
    const box = await page.evaluate(() => {
      const r = document.querySelector('#mirror li button').getBoundingClientRect();
      return [r.left, r.top, r.right, r.bottom];
    });
    const [a, b] = [await client(page, 24, 188), await client(page, 696, 292)];
    box.forEach((v, i) => assert.ok(Math.abs(v - [a.x, a.y, b.x, b.y][i]) < 1, `${box}`));
    await axe(page, 'the search with results');

    await page.keyboard.type('q');
    await frames(page, 4);
    assert.equal(await said(page), 'No flavour matches that.');
    assert.deepEqual(named(await axTree(page), 'list'), []);
    await page.keyboard.press('Backspace');
    await frames(page, 4);
    await click(page, 'LEMON — FRUITY, CITRUS FRUIT', 70);
    assert.equal(await title(page), 'START, FRUITY, CITRUS FRUIT, LEMON · Flavour Tree');
    assert.equal(await said(page), 'LEMON, definition');
    await ctx.close();
  });

// Keys only, from the first notice to BLACKBERRY's card and back, into the
// wheel and back, and out: no pointer event at all.
test('the whole app by keyboard alone', { skip }, async () => {
  const { ctx, page } = await open(suite.browser, suite.server.url);
  const pointers = [];
  await page.exposeFunction('ftPointer', (t) => pointers.push(t));
  await page.evaluate(() => {
    for (const t of ['pointerdown', 'pointerup', 'touchstart', 'mousedown'])
      addEventListener(t, () => window.ftPointer(t), true);
  });
  const key = async (k, settle = 2) => {
    await page.keyboard.press(k);
    await frames(page, settle);
  };
  const focused = () => page.evaluate(() => document.activeElement.textContent ||
    document.activeElement.getAttribute('aria-label'));
  await untilFrame(page, 60 + 24);
  await key('Tab');
  await key('Enter', 40);
  assert.equal(await title(page), 'START · Flavour Tree');
  assert.equal(await focused(), 'FLORAL', 'the page\'s focus follows the app\'s');
  // The ring: dark and light bands at the button's edge.
  const outer = await pixel(page, 25, 109), light = await pixel(page, 28, 112);
  assert.ok(outer.every((v) => v < 40) && light.every((v) => v > 215), `${outer} ${light}`);

  await key('ArrowDown');
  assert.equal(await focused(), 'FRUITY');
  await key('Enter', 70);
  await key(' ', 70);
  await key('Enter', 70);
  assert.equal(await title(page), 'START, FRUITY, BERRY, BLACKBERRY · Flavour Tree');
  for (let i = 0; i < 3; ++i) await key('Backspace', 70);
  assert.equal(await title(page), 'START · Flavour Tree');

  await key('Shift+Tab');
  await key('Shift+Tab');
  assert.equal(await focused(), 'Flavour wheel');
  await key('Enter', 140);
  assert.equal(await title(page), 'Flavour wheel · Flavour Tree');
  const angle = async () => (await drawList(page)).cmds.filter((c) => c.type === 'sprite' &&
    c.resource === artIds().sprites.flavour_wheel_classic).at(-1).rotation;
  await key('ArrowDown', 90);
  assert.ok(Math.abs(await angle() + 360 / 85) < 0.01, `one attribute on: ${await angle()}`);
  await key('Home', 120);
  assert.ok(Math.abs(await angle()) < 0.01, 'upright again');
  await key('Tab');
  assert.equal(await focused(), 'Search flavours');
  await key('Tab');
  assert.equal(await focused(), 'Back to the lists');
  await key('Enter', 140);
  assert.equal(await title(page), 'Home · Flavour Tree');
  assert.deepEqual(pointers, []);
  await page.keyboard.press('Backspace'); // the root's back ends the app: the page is left
  await page.waitForURL('about:blank');
  await ctx.close();
});

// The page zooms as pages do, and the app carries on. Headless chromium
// synthesises a pinch as a touchpad's (a touch pinch it does not zoom at
// all): that proves the viewport allows zoom; the canvas's touch-action says
// two fingers zoom while one stays the app's, which the drag tests use.
test('the page may be zoomed, and the app carries on', { skip }, async () => {
  const { ctx, page } = await open(suite.browser, suite.server.url);
  const viewport = await page.evaluate(() =>
    document.querySelector('meta[name=viewport]').content);
  assert.doesNotMatch(viewport, /user-scalable|maximum-scale/);
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('screen'))
    .touchAction), 'pinch-zoom');
  const cdp = await ctx.newCDPSession(page);
  await cdp.send('Input.synthesizePinchGesture', { x: 195, y: 400, scaleFactor: 2 });
  assert.ok(await page.evaluate(() => visualViewport.scale) > 1.5, 'the page zoomed in');
  const before = await page.evaluate(() => window.flavourTree.frame());
  await frames(page, 10);
  assert.ok(await page.evaluate(() => window.flavourTree.frame()) > before, 'still running');

  // Text zoomed to three times the usual size: the app's box is the page's as before.
  const box = () => page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return [r.width, r.height];
  });
  const usual = await box();
  await cdp.send('Page.setFontSizes', { fontSizes: { standard: 48, fixed: 39 } });
  await page.reload();
  await page.evaluate(() => window.flavourTree.ready);
  assert.deepEqual(await box(), usual);
  await ctx.close();
});
