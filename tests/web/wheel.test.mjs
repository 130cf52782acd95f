// Reading the wheel by tapping it, in Debian's headless chromium on a
// touch phone: LEMON's segment opens LEMON's card over the wheel, a tap on
// the card closes it, and BERRY's segment opens the BERRY list with the
// breadcrumb browsing there gives. Where each node lies on the art comes
// from the art's own tool, as the desktop build drew it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { browserSuite, dismissDisclaimer, drawList, frames, open, root, tap } from './browser.mjs';

const suite = browserSuite();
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
  const wheel = (await drawList(page)).cmds.filter((c) => c.type === 'sprite' && c.resource === 4)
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
  const card = (await drawList(page)).cmds.find((c) => c.type === 'sprite' && c.resource === 3);
  await tap(page, card.x, card.y); // a tap on the card closes it
  await frames(page, 40);
  assert.deepEqual(await mirror(page, 'h2'), []);

  await tap(page, ...await over(page, segment('BERRY')));
  await frames(page, 150);
  assert.equal(await page.evaluate(() => document.title), 'Home, FRUITY, BERRY · Flavour Tree');
  assert.deepEqual(await mirror(page, 'button'),
    ['BLACKBERRY', 'RASPBERRY', 'BLUEBERRY', 'STRAWBERRY', 'Flavour wheel']);
  await page.goBack(); // the phone's back climbs from there
  await frames(page, 60);
  assert.equal(await page.evaluate(() => document.title), 'Home, FRUITY · Flavour Tree');
  await ctx.close();
});
