// The search in Debian's headless chromium: on a touch phone, a tap on the
// search tab, a query typed with real keys into the page's own text field,
// and each way out of it (a result, Escape, Backspace, the phone's back);
// on a desktop, a letter typed on a list opens the search with it, and keys
// typed elsewhere on the page while it is open reach it too. The app
// runs with ?record, so its session shows every key it got.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  browserSuite, client, dismissDisclaimer, failsInFirefox, frames, needsCdp, notesSeen, open,
  phone, pixel, tapAt, untilFrame,
} from './browser.mjs';

const suite = browserSuite();
const { skip } = suite;

const title = (page) => page.evaluate(() => document.title);
const results = (page) => page.evaluate(() =>
  [...document.querySelectorAll('#mirror ul[role=list] > li > button')].map((b) => b.textContent));
// The page's text field, and whether it has the page's focus.
const field = (page) => page.evaluate(() => {
  const el = document.querySelector('#mirror input[type=search]');
  return el && { value: el.value, focused: document.activeElement === el };
});
// The app keys the core got since the launch (text events are not keys).
const keysGot = async (page) => [...(await page.evaluate(() => window.flavourTree.session()))
  .matchAll(/ key (\d+)$/gm)].map((m) => Number(m[1]));

// The app on a phone, past the disclaimer, its search tab at rest.
async function onPhone() {
  const { ctx, page } = await open(suite.browser, `${suite.server.url}?record`);
  await dismissDisclaimer(page);
  return { ctx, page, keys: (await keysGot(page)).length };
}

// A tap on the search tab, where the mirror says it lies, and the slide in.
async function tapSearchTab(page) {
  const at = await page.evaluate(() => {
    const tab = [...document.querySelectorAll('#mirror button')]
      .find((b) => b.textContent === 'Search flavours');
    const r = tab.getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
  });
  await tapAt(page, at.x, at.y);
  await frames(page, 40);
}

test('on a phone: a tap opens the search, typed keys find LEMON, Enter opens it, back climbs',
  { skip }, async () => {
    const { ctx, page, keys } = await onPhone();
    await tapSearchTab(page);
    assert.equal(await title(page), 'Search · Flavour Tree');
    assert.deepEqual(await field(page), { value: '', focused: true });
    // The field lies over the one the app draws (search_screen.cpp: a bar
    // from 24 to 600 px, 52 px above and below its middle at 96).
    const box = await page.evaluate(() => {
      const r = document.querySelector('#mirror input[type=search]').getBoundingClientRect();
      return [r.left, r.top, r.right, r.bottom];
    });
    const [a, b] = [await client(page, 24, 44), await client(page, 600, 148)];
    box.forEach((v, i) => assert.ok(Math.abs(v - [a.x, a.y, b.x, b.y][i]) < 1, `${box}`));

    await page.keyboard.type('lem');
    await frames(page, 4);
    assert.deepEqual(await field(page), { value: 'lem', focused: true });
    assert.equal((await results(page))[0], 'LEMON — FRUITY, CITRUS FRUIT');
    // The field's own text stays unseen: only the app's drawing of it shows,
    // which starts 52 px in (left of that, the bar is white).
    for (const x of [30, 38, 46]) {
      const p = await pixel(page, x, 96);
      assert.ok(p.every((v) => v > 225), `the field's own text shows at ${x}: ${p}`);
    }
    assert.equal((await keysGot(page)).length, keys, 'typing sends no app keys');

    await page.keyboard.press('Enter');
    await frames(page, 60);
    assert.equal(await title(page), 'START, FRUITY, CITRUS FRUIT, LEMON · Flavour Tree');
    assert.equal(await field(page), null, 'the field went with the search');
    await page.goBack();
    await frames(page, 60);
    assert.equal(await title(page), 'START, FRUITY, CITRUS FRUIT · Flavour Tree');
    await ctx.close();
  });

// [how, what is typed first, what then, the app keys the core gets for it,
// the title after]. Backspace edits the field's text and reaches the app
// only on an empty field; the phone's back closes the search whatever is
// typed, as Escape does.
const waysOut = [
  ['Escape', 'lem', (page) => page.keyboard.press('Escape'), [27], 'START · Flavour Tree'],
  ['the phone\'s back', 'lem', (page) => page.goBack(), [27], 'START · Flavour Tree'],
  ['Backspace, three to empty the field and one more', 'lem', async (page) => {
    for (const want of ['le', 'l', '']) {
      await page.keyboard.press('Backspace');
      await frames(page, 2);
      assert.equal((await field(page)).value, want);
      assert.equal(await title(page), 'Search · Flavour Tree', `open with "${want}"`);
    }
    await page.keyboard.press('Backspace');
  }, [8], 'START · Flavour Tree'],
  ['a held Backspace, which empties the field and stops there', 'le', async (page) => {
    await page.keyboard.down('Backspace');
    for (let i = 0; i < 3; ++i)
      await page.keyboard.down('Backspace'); // repeats, as a held key sends them
    await page.keyboard.up('Backspace');
    await frames(page, 2);
    assert.equal((await field(page)).value, '');
  }, [], 'Search · Flavour Tree'],
];
for (const [how, typed, out, keys, after] of waysOut) {
  test(`on a phone, the search with text typed: ${how}`, { skip }, async () => {
    const { ctx, page, keys: before } = await onPhone();
    await tapSearchTab(page);
    await page.keyboard.type(typed);
    await frames(page, 4);
    await out(page);
    await frames(page, 40);
    assert.deepEqual((await keysGot(page)).slice(before), keys);
    assert.equal(await title(page), after);
    await ctx.close();
  });
}

test('on a phone, a paste longer than a query is cut to what the app keeps', { skip: skip || needsCdp },
  async () => {
    const { ctx, page } = await onPhone();
    await tapSearchTab(page);
    const cdp = await ctx.newCDPSession(page);
    await cdp.send('Input.insertText', { text: `é${'o'.repeat(70)}` });
    await frames(page, 4);
    const kept = `é${'o'.repeat(62)}`; // 2 + 62 bytes of UTF-8: the 64 a query holds
    assert.equal((await field(page)).value, kept);
    // Out of the field, it shows the app's text: the same.
    await page.evaluate(() => document.activeElement.blur());
    await frames(page, 2);
    assert.deepEqual(await field(page), { value: kept, focused: false });
    await ctx.close();
  });

test('on a desktop, a letter typed on a list opens the search with it', { skip: skip || failsInFirefox('the letter typed on a list finds nothing') }, async () => {
  const ctx = await suite.browser.newContext({ viewport: phone.viewport });
  await notesSeen(ctx);
  const { page } = await open(suite.browser, `${suite.server.url}?record`, { context: ctx });
  await untilFrame(page, 60 + 24);
  await page.keyboard.press('Escape'); // the disclaimer
  await frames(page, 30);
  // The wheel's zoom keys stay keys there, and open nothing.
  await page.keyboard.type('+-=');
  await frames(page, 4);
  assert.equal(await title(page), 'START · Flavour Tree');
  await page.keyboard.press('c');
  await frames(page, 4);
  assert.equal(await title(page), 'Search · Flavour Tree');
  assert.deepEqual(await field(page), { value: 'c', focused: true });
  await page.keyboard.type('itrus');
  await frames(page, 4);
  assert.equal((await field(page)).value, 'citrus');
  assert.equal((await results(page))[0], 'CITRUS FRUIT — FRUITY');
  // Tab takes the focus from the field (the app's first stop is the field,
  // its next the first result): a letter typed then is the app's, and the
  // field follows the app's text.
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  await frames(page, 2);
  assert.equal(await page.evaluate(() => document.activeElement.textContent),
    'CITRUS FRUIT — FRUITY');
  // Three letters more than any slip the search forgives.
  await page.keyboard.type('xqz');
  await frames(page, 2);
  assert.equal((await field(page)).value, 'citrusxqz');
  assert.deepEqual(await results(page), [], 'the app has "citrusxqz"');
  await ctx.close();
});
