// Every screen of the web app has an address, and a way up by touch alone:
// the address follows the screen without adding history entries, a link or a
// reload opens its screen with the breadcrumb browsing there gives, a bad
// one opens the first list; a card shares its link; the breadcrumb's entries
// and a swipe in from the left edge go up.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  browserSuite, dismissDisclaimer, engine, drawList, frames, needsCdp, notesSeen, open, phone, swipe, tap,
  tapAt,
} from './browser.mjs';

const suite = browserSuite();
const { skip } = suite;

const hash = (page) => page.evaluate(() => location.hash);
const title = (page) => page.evaluate(() => document.title);
const address = (page) => page.evaluate(() => window.flavourTree.address());

// A page opened at an address, past the disclaimer.
async function openAt(fragment, { context = null } = {}) {
  const ctx = context ?? await suite.browser.newContext(phone);
  if (!context) await notesSeen(ctx);
  const page = await ctx.newPage();
  await page.goto(`${suite.server.url}${fragment}`);
  await page.evaluate(() => window.flavourTree.ready);
  await dismissDisclaimer(page);
  return { ctx, page };
}

// A tap on the mirror's element for a label, where the screen shows it.
async function tapOn(page, selector, label) {
  const box = await page.locator(selector, { hasText: label }).first().boundingBox();
  assert.ok(box, `${label} is on the screen`);
  await tapAt(page, box.x + box.width / 2, box.y + box.height / 2);
}

test('the address follows every screen, in place, and the back button still climbs', { skip },
  async () => {
    const { ctx, page } = await open(suite.browser, suite.server.url);
    await dismissDisclaimer(page);
    assert.equal(await hash(page), '');
    await tap(page, 150, 288); // FRUITY, the first input: the back button's entries are added
    await frames(page, 50);
    assert.equal(await hash(page), '#/fruity');
    const entries = await page.evaluate(() => history.length);
    await tap(page, 150, 160); // BERRY
    await frames(page, 50);
    assert.equal(await hash(page), '#/fruity/berry');
    await tap(page, 150, 160); // BLACKBERRY
    await frames(page, 50);
    assert.equal(await hash(page), '#/fruity/berry/blackberry');
    assert.equal(await page.evaluate(() => history.length), entries, 'no history entries added');
    await page.goBack(); // the phone's back: up to BERRY, its address again
    await frames(page, 60);
    assert.equal(await hash(page), '#/fruity/berry');
    assert.equal(await title(page), 'START, FRUITY, BERRY · Flavour Tree');

    await tap(page, 692, 60); // the search, with text typed into its field
    await frames(page, 30);
    await page.keyboard.type('lemon zest');
    await frames(page, 5);
    assert.equal(await hash(page), '#/search?q=lemon%20zest');
    await page.keyboard.press('Escape');
    await frames(page, 50);
    assert.equal(await hash(page), '#/fruity/berry');
    await tap(page, 24, (await drawList(page)).view.h / 2); // the wheel's tab
    await frames(page, 60);
    assert.equal(await hash(page), '#/wheel');
    await ctx.close();
  });

test('a link or a reload opens its screen; a bad one opens the first list', { skip }, async () => {
  const { ctx, page } = await openAt('#/fruity/berry/blackberry');
  assert.equal(await title(page), 'START, FRUITY, BERRY, BLACKBERRY · Flavour Tree');
  assert.deepEqual(await page.locator('#mirror h2').allTextContents(), ['BLACKBERRY']);
  await page.reload(); // a reload keeps it
  await page.evaluate(() => window.flavourTree.ready);
  await dismissDisclaimer(page);
  assert.equal(await title(page), 'START, FRUITY, BERRY, BLACKBERRY · Flavour Tree');

  for (const [fragment, opens, said] of [
    ['#/wheel', '#/wheel', 'Flavour wheel · Flavour Tree'],
    ['#/search?q=lemon', '#/search?q=lemon', 'Search · Flavour Tree'],
    ['#/fruity/nowhere', '', 'START · Flavour Tree'],
    ['#/%zz', '', 'START · Flavour Tree'],
    ['#garbage%', '', 'START · Flavour Tree'],
  ]) {
    await page.goto(`${suite.server.url}?again=${encodeURIComponent(fragment)}${fragment}`);
    await page.evaluate(() => window.flavourTree.ready);
    await dismissDisclaimer(page);
    assert.equal(await hash(page), opens, fragment);
    assert.equal(await title(page), said, fragment);
    assert.ok(await page.locator('#message').isHidden(), `${fragment}: nothing said`);
  }
  await ctx.close();
});

test('a card shares its link, by the share sheet or the clipboard, where it can', { skip },
  async () => {
    for (const how of ['share', 'clipboard', 'neither']) {
      const ctx = await suite.browser.newContext(phone);
      await notesSeen(ctx);
      // The browser's share sheet or clipboard, stubbed in the page for the test.
      await ctx.addInitScript((kind) => {
        window.shared = [];
        if (kind === 'share') {
          navigator.share = async (data) => window.shared.push(data);
          return;
        }
        delete Navigator.prototype.share;
        const clipboard = kind === 'clipboard'
          ? { writeText: async (text) => window.shared.push({ url: text }) } : undefined;
        Object.defineProperty(navigator, 'clipboard', { value: clipboard });
      }, how);
      const { page } = await openAt('#/fruity/berry', { context: ctx });
      const button = page.locator('#share');
      assert.ok(await button.isHidden(), 'no share button on a list');
      await tap(page, 150, 160); // BLACKBERRY
      await frames(page, 50);
      if (how === 'neither') {
        assert.ok(await button.isHidden(), 'no share button where nothing can share');
        await ctx.close();
        continue;
      }
      await button.waitFor({ state: 'visible' });
      assert.equal(await button.getAttribute('aria-label'), 'Share a link to BLACKBERRY');
      await (engine === 'chromium' ? button.tap() : button.click());
      await page.waitForFunction(() => window.shared.length > 0);
      const [data] = await page.evaluate(() => window.shared);
      assert.equal(data.url, `${suite.server.url}#/fruity/berry/blackberry`);
      if (how === 'share') assert.equal(data.title, 'BLACKBERRY · Flavour Tree');
      else assert.equal(await page.locator('#shared').textContent(), 'Link copied');
      await ctx.close();
    }
  });

test('the breadcrumb\'s entries and a swipe in from the left edge go up by touch', { skip: skip || needsCdp },
  async () => {
    const { ctx, page } = await openAt('#/fruity/berry/blackberry');
    assert.deepEqual(await page.locator('#mirror nav[aria-label="Breadcrumb"] button').allTextContents(),
      ['Up to START', 'Up to FRUITY', 'Up to BERRY']);
    await tapOn(page, '#mirror nav button', 'Up to FRUITY');
    await frames(page, 50);
    assert.equal(await title(page), 'START, FRUITY · Flavour Tree');
    assert.equal(await address(page), '/fruity');
    // A finger from the edge across the list: up, and no button opened.
    await swipe(page, [[4, 300], [60, 302], [120, 304], [180, 306], [240, 308], [300, 310]]);
    await frames(page, 50);
    assert.equal(await title(page), 'START · Flavour Tree');
    await ctx.close();
  });
