// Sessions in the browser app, the developer's switches: ?replay=PATH runs
// each stored session in Chromium to its stored hash, on its own settings
// (the browser's stay untouched); ?record records real touch and key input
// that replays, in the module, to the same frames.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { browserSuite, dismissDisclaimer, frames, open, phone, root, swipe, tap, untilFrame }
  from './browser.mjs';
import { hashOfReplay } from './module.mjs';

const stored = join(root, 'tests/sessions');
const sessions = readdirSync(stored).filter((f) => f.endsWith('.session')).map((f) => f.slice(0, -8));
const suite = browserSuite();
const { skip } = suite;

for (const name of sessions) {
  test(`the stored ${name} replays in Chromium to its stored hash, then the app is live`, { skip }, async () => {
    const text = readFileSync(join(stored, `${name}.session`), 'utf8');
    const storedHash = readFileSync(join(stored, `${name}.hash`), 'utf8').trim();
    const end = Number(/^end (\d+)$/m.exec(text)[1]);
    const ctx = await suite.browser.newContext(phone);
    // The session file, as if it were on the site.
    await ctx.route(`**/${name}.session`, (r) => r.fulfill({ body: text, contentType: 'text/plain' }));
    const { page } = await open(suite.browser, `${suite.server.url}?replay=${name}.session`, { context: ctx });
    assert.equal(await page.evaluate(() => window.flavourTree.replaying()), true);
    // The frames run in real time, 60 a second, and slower on a loaded
    // machine: the wait's bound grows with the session.
    await untilFrame(page, end, 30_000 + end * 50);
    const after = await page.evaluate(() => ({
      frame: window.flavourTree.frame(),
      replaying: window.flavourTree.replaying(),
      stored: localStorage.getItem('flavour-tree/settings.ini'),
    }));
    assert.equal(after.replaying, false, `frame ${after.frame}: the session has run out`);
    // The hash covers the session's frames, not the live ones after them.
    assert.equal(await page.evaluate(() => window.flavourTree.sessionHash()), storedHash);
    assert.equal(after.stored, null, 'the replay wrote nothing to the browser\'s settings');
    await ctx.close();
  });
}

test('a session recorded from real input replays in the module to the same frames', { skip }, async () => {
  const { ctx, page } = await open(suite.browser, `${suite.server.url}?record`, { seenNotes: false });
  await dismissDisclaimer(page);
  await tap(page, 312, 288); // FRUITY
  await frames(page, 50);
  await swipe(page, [[312, 900], [312, 800], [312, 650]]);
  await frames(page, 30);
  // The text and the hash of the same frame: no frame runs inside one evaluate.
  const { text, hash } = await page.evaluate(() => ({
    text: window.flavourTree.session(),
    hash: window.flavourTree.sessionHash(),
  }));
  const end = Number(/^end (\d+)$/m.exec(text)[1]);
  assert.ok(end > 180, `end ${end}`);
  assert.match(text, /^display 1170 2532$/m, 'the phone\'s display, held upright');
  assert.match(text, / down 0 /);
  assert.match(text, / key 27$/m);
  assert.equal(hashOfReplay(text, end), hash);
  await ctx.close();
});
