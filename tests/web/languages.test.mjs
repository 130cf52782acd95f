// The web app in each of its languages: opened with the browser's preferred
// language, it fetches that language's pack alone after its first frame and
// speaks it (the page's lang, its title, the mirror's names, the search,
// which finds a name typed in the language); chosen in the app, a language
// is taken at once, without a reload, and kept for the next visit.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  browserSuite, dismissDisclaimer, frames, notesSeen, phone, root, tap, tapAt,
} from './browser.mjs';

const suite = browserSuite();
const { skip } = suite;

// A language's labels and texts as its file gives them.
function languageFile(code) {
  const out = {};
  for (const line of readFileSync(join(root, 'lexicon/languages', `${code}.ini`), 'utf8').split('\n')) {
    const m = /^([^;[][^=]*?)\s*=\s*(.*)$/.exec(line);
    if (m && !(m[1] in out)) out[m[1]] = m[2];
  }
  return out;
}

const buttons = (page) => page.$$eval('#mirror button', (b) => b.map((e) => e.textContent));
// The mirror says a label as a reader would: "SOUR/FERMENTED" as "SOUR, FERMENTED".
const spoken = (label) => label.replaceAll('/', ', ');

async function openIn(locale, requests) {
  const ctx = await suite.browser.newContext({ ...phone, locale });
  await notesSeen(ctx);
  const page = await ctx.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(`${e.message} ${e.stack ?? ''}`));
  page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
  page.on('request', (r) => { if (r.url().includes('/lang/')) requests.push(new URL(r.url()).pathname); });
  await page.goto(suite.server.url);
  await page.evaluate(() => window.flavourTree.ready);
  return { ctx, page, errors };
}

const cases = [
  ['es-MX', 'es'], ['pt-BR', 'pt-BR'], ['fr-FR', 'fr'], ['de-AT', 'de'], ['it-IT', 'it'],
  ['id-ID', 'id'], ['vi-VN', 'vi'], ['ja-JP', 'ja'], ['ko-KR', 'ko'], ['zh-CN', 'zh-Hans'],
];

test('each language is spoken from the browser\'s preference, and its search finds its names',
  { skip }, async () => {
    for (const [locale, code] of cases) {
      const words = languageFile(code);
      const requests = [];
      const { ctx, page, errors } = await openIn(locale, requests);
      await page.waitForFunction((c) => document.documentElement.lang === c, code);
      await dismissDisclaimer(page);
      await frames(page, 30);
      assert.deepEqual(requests, [`/lang/${code}.pack`], `${code}: its pack alone`);
      assert.equal(await page.title(), `${words.start} · Flavour Tree`, code);
      const names = await buttons(page);
      assert.ok(names.includes(spoken(words.tree_0_1)), `${code}: ${words.tree_0_1} in ${names}`);
      assert.ok(names.includes(words.search_flavours), `${code}: the search's tab`);
      assert.equal(await page.getAttribute('#screen', 'aria-label'), words.canvas_label, code);

      await tap(page, 692, 60); // the search
      await frames(page, 30);
      await page.keyboard.insertText(words.tree_0_1_3_lemon);
      await frames(page, 10);
      const found = await buttons(page);
      assert.ok(found.some((b) => b.startsWith(spoken(words.tree_0_1_3_lemon))),
        `${code}: ${words.tree_0_1_3_lemon} finds itself: ${found.slice(0, 3)}`);
      assert.deepEqual(errors, [], code);
      await ctx.close();
    }
  });

test('a language chosen in the app is taken at once and kept for the next visit', { skip },
  async () => {
    const requests = [];
    const { ctx, page, errors } = await openIn('en-GB', requests);
    await dismissDisclaimer(page);
    await frames(page, 30);
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
    await page.evaluate(() => { window.stayed = true; });
    const tapOn = async (label) => {
      const box = await page.locator('#mirror button', { hasText: label }).first().boundingBox();
      assert.ok(box, `${label} is on the screen`);
      await tapAt(page, box.x + box.width / 2, box.y + box.height / 2);
      await frames(page, 40);
    };
    await tap(page, 692, 60);
    await frames(page, 30);
    await tapOn('Language: English');
    await tapOn('Deutsch');
    await page.waitForFunction(() => document.documentElement.lang === 'de');
    await frames(page, 10);
    assert.ok(await page.evaluate(() => window.stayed), 'no reload');
    const de = languageFile('de');
    assert.ok((await buttons(page)).includes(`${de.language}: Deutsch`), 'the list says so itself');
    await page.reload();
    await page.evaluate(() => window.flavourTree.ready);
    await page.waitForFunction(() => document.documentElement.lang === 'de');
    assert.deepEqual(requests, ['/lang/de.pack', '/lang/de.pack']);
    assert.deepEqual(errors, []);
    await ctx.close();
  });
