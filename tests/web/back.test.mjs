// The browser's back button as the app's back key, pressed as the browser's
// own (the extension in back-button/), which skips, as the button does, the
// history entries of a page that added them with no user activation. The app
// is driven by real touch, mouse and key input only, and read through the
// DevTools protocol without a user gesture (playwright's evaluate runs as
// one, which would activate the page behind the test's back). The app runs
// with ?record, so its session shows every back key it got.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { reserve } from '../../platform/web/site/back.js';
import { browserArgs, browserSuite, findChromium, notesSeen, phone, root } from './browser.mjs';
import { artIds } from './module.mjs';

const suite = browserSuite();
const { skip } = suite;
const extension = join(root, 'tests/web/back-button');
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A phone's browser with the app's address typed in, on a fresh profile,
// closed when test t ends; whileLoading(app) runs with the core's file held
// back until it returns.
async function launch(t, { seenNotes = true, whileLoading = null } = {}) {
  const ctx = await chromium.launchPersistentContext('', {
    executablePath: findChromium(),
    headless: true,
    ...phone,
    args: [...browserArgs, `--disable-extensions-except=${extension}`,
      `--load-extension=${extension}`],
  });
  t.after(() => ctx.close());
  const ours = (w) => w.url().startsWith('chrome-extension://');
  const worker = ctx.serviceWorkers().find(ours)
    ?? await ctx.waitForEvent('serviceworker', { predicate: ours });
  if (seenNotes) await notesSeen(ctx);
  let loaded = null;
  const held = new Promise((resolve) => (loaded = resolve));
  if (whileLoading) await ctx.route(/\/flavour_tree\.wasm(\?|$)/, async (r) => r.continue(await held));
  const page = ctx.pages()[0] ?? await ctx.newPage();
  const cdp = await ctx.newCDPSession(page);
  const value = async (expression) => {
    const r = await cdp.send('Runtime.evaluate',
      { expression, returnByValue: true, awaitPromise: true });
    const e = r.exceptionDetails;
    if (e) throw new Error(`${expression}: ${e.exception?.description ?? e.text}`);
    return r.result.value;
  };
  const app = {
    page,
    value,
    async untilFrame(n) {
      while ((await value('window.flavourTree.frame()')) < n) await sleep(16);
    },
    async frames(n) {
      await app.untilFrame((await value('window.flavourTree.frame()')) + n);
    },
    at: (x, y) => value(`window.flavourTree.toClient(${x}, ${y})`),
    async tap(x, y) {
      const p = await app.at(x, y);
      await page.touchscreen.tap(p.x, p.y);
    },
    async click(x, y) {
      const p = await app.at(x, y);
      await page.mouse.click(p.x, p.y);
    },
    back: () => worker.evaluate(() => self.back()),
    async backKeys() {
      return (await value('window.flavourTree.session()')).match(/ key 8$/gm)?.length ?? 0;
    },
    // A notice shows the frozen screen behind its card.
    noticeShown: async () => (await value('window.flavourTree.drawList()')).cmds
      .some((c) => c.type === 'surface'),
    // The colours of the list's buttons, which tell one list from another.
    list: async () => (await value('window.flavourTree.drawList()')).cmds
      .filter((c) => c.type === 'sprite' && c.resource === artIds().sprites.button &&
        c.colour.some((v) => v !== 0))
      .map((c) => c.colour.join(',')).join(' '),
  };
  await page.goto(`${suite.server.url}?record`);
  if (whileLoading) {
    await whileLoading(app);
    loaded();
  }
  await value('window.flavourTree.ready');
  return app;
}

// One press of the browser's back: the page stays, and the app has had this
// many back keys.
async function backStays(app, keys, what) {
  await app.back();
  const ran = await app.frames(20).then(() => true, (e) => e);
  const url = app.page.url();
  assert.ok(url.startsWith(suite.server.url), `${what}: left the app for ${url}`);
  if (ran !== true) throw ran;
  assert.equal(await app.backKeys(), keys, `${what}: the app's back keys`);
}

async function backLeaves(app) {
  await app.back();
  await app.page.waitForURL('about:blank', { timeout: 5000 });
}

// The disclaimer opens a second after the start and rests 24 frames later;
// on a first visit the release notes follow it, resting 78 frames after it goes.
const disclaimerRests = 60 + 24, notesRest = 24 + 30 + 24;

const firstGestures = [
  // A tap on the card closes it, and the release notes follow: one Escape to go.
  { name: 'a touch on the notice card', give: (app) => app.tap(360, 900), escapes: 1 },
  { name: 'a mouse click on the notice card', give: (app) => app.click(360, 900), escapes: 1 },
  // A letter leaves the disclaimer open: two Escapes, for it and for the release notes.
  { name: 'A, a key the app has no use for', give: (app) => app.page.keyboard.press('a'),
    escapes: 2 },
];
for (const { name, give, escapes } of firstGestures) {
  test(`${name}, the first input, makes the back button the app's`, { skip }, async (t) => {
    const app = await launch(t, { seenNotes: false });
    await app.untilFrame(disclaimerRests);
    await give(app);
    await app.frames(notesRest);
    // A notice holds the app still: the back key does nothing, the page stays.
    await backStays(app, 1, 'the first back');
    await backStays(app, 2, 'a second back, with no input between');
    assert.ok(await app.noticeShown(), 'a notice still open');
    for (let i = 0; i < escapes; ++i) {
      await app.page.keyboard.press('Escape');
      await app.frames(notesRest);
    }
    assert.ok(!(await app.noticeShown()), 'the notices closed');
    await backLeaves(app); // the root list's back ends the app
  });
}

test('back presses in a row go up the tree one level each, then leave', { skip }, async (t) => {
  const app = await launch(t);
  await app.untilFrame(disclaimerRests);
  await app.tap(360, 900); // the disclaimer's card, which closes it
  await app.frames(30);
  const lists = [await app.list()];
  for (const y of [288, 160]) { // FRUITY, BERRY
    await app.tap(150, y);
    await app.frames(50);
    lists.push(await app.list());
  }
  assert.equal(new Set(lists).size, 3, 'three different lists');
  await backStays(app, 1, 'back from BERRY');
  await app.frames(40);
  assert.equal(await app.list(), lists[1], 'up to FRUITY');
  await backStays(app, 2, 'back from FRUITY');
  await app.frames(40);
  assert.equal(await app.list(), lists[0], 'up to the root list');
  await backLeaves(app);
});

test('each input gives the back button its presses back', { skip }, async (t) => {
  const app = await launch(t);
  await app.untilFrame(disclaimerRests);
  // Short of the reserve first, so the second input finds some still there.
  let keys = 0;
  for (const presses of [reserve - 1, reserve]) {
    await app.page.keyboard.press('a');
    for (let i = 1; i <= presses; ++i)
      await backStays(app, ++keys, `back ${i} of ${presses} after an input`);
  }
  await app.page.keyboard.press('Escape');
  await app.frames(30);
  await backLeaves(app);
});

test('a touch while the app is still loading makes the back button the app\'s', { skip },
  async (t) => {
    const app = await launch(t, {
      whileLoading: async ({ page, value }) => {
        assert.equal(await value('window.flavourTree.frame()'), 0, 'the app has not started');
        await page.touchscreen.tap(phone.viewport.width / 2, phone.viewport.height / 2);
      },
    });
    await app.untilFrame(disclaimerRests);
    await backStays(app, 1, 'a back during the disclaimer');
    await app.page.keyboard.press('Escape');
    await app.frames(30);
    await backLeaves(app);
  });
