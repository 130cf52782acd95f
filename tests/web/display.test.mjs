// The web app on the screens phones really have: a device drawing late keeps
// the app's clock, the app fills the visible page clear of notches and the
// home indicator, follows rotation and resizes by letterboxing, stays
// portrait and readable in landscape, and draws sharply at 2x and 3x.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { browserSuite, dismissDisclaimer, drawList, open, swipe, tap } from './browser.mjs';

const suite = browserSuite();
const { skip } = suite;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Logical frames run against the page's own clock.
const mark = (page) => page.evaluate(() => ({ frame: window.flavourTree.frame(), ms: performance.now() }));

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
