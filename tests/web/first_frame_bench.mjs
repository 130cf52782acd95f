// What the web app costs to arrive: the bytes it ships (gzip) and the time
// from a real navigation to its first drawn frame in Debian's headless
// chromium on localhost, cold (a fresh profile: nothing cached, no service
// worker) and warm (the same profile again), at 1x and at 4x CPU
// throttling: the median of ten loads each, beside the goals. The wheel's
// art is drawn after the first frame: when it is in (and the user's input
// goes through) is a figure of its own. Before those, how sharp its text is
// at phones' pixel ratios against the browser's own HTML text, the wheel's
// names at rest against zoomed, and the GPU's texture bytes.
//
//   node tests/web/first_frame_bench.mjs [LOADS]      (make bench runs it)
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { isCopy } from '../../tools/precompress.mjs';
import {
  dismissDisclaimer, dist, drawList, findChromium, frames, launchBrowser, notesSeen, open, phone, serve, tap,
} from './browser.mjs';
import { measure, wheelNameEdges } from './sharpness.mjs';

const loads = Number(process.argv[2]) || 10;
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

// The app's files gzipped, not the compressed copies make web writes beside
// them (a browser is sent one of those in a file's place).
// What a first visit downloads: every file but the languages' packs
// (lang/), each fetched only for its language.
function shippedBytes(folder) {
  let total = 0;
  const names = readdirSync(folder);
  for (const name of names.filter((n) => !isCopy(n, names) && !(folder === dist && n === 'lang'))) {
    const path = join(folder, name);
    total += statSync(path).isDirectory() ? shippedBytes(path) : gzipSync(readFileSync(path), { level: 9 }).length;
  }
  return total;
}

// Each language's pack, gzipped, against its goal: 250 KB for Chinese,
// Japanese and Korean, 20 KB for the others.
function packSizes() {
  const folder = join(dist, 'lang');
  return readdirSync(folder).filter((n) => n.endsWith('.pack')).map((n) => {
    const code = n.slice(0, -'.pack'.length);
    const kb = gzipSync(readFileSync(join(folder, n)), { level: 9 }).length / 1000;
    const goal = ['ja', 'ko', 'zh-Hans'].includes(code) ? 250 : 20;
    return `${code} ${kb.toFixed(1)}${kb <= goal ? '' : ` (over ${goal})`}`;
  });
}

// One navigation in a page of the context, throttled; the milliseconds the
// app reports from navigation to its first frame shown, and to its wheel in.
async function firstFrame(ctx, url, rate) {
  const page = await ctx.newPage();
  const cdp = await ctx.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  await page.goto(url);
  const ms = await page.evaluate(() => window.flavourTree.ready);
  const wheel = await page.evaluate(() => window.flavourTree.wheelReady);
  await page.close();
  return { ms, wheel };
}

// How sharp the app's text is at a phone's ratio, against HTML text in the
// same page (sharpness.mjs); the textures' bytes there; and the wheel's
// names at rest against the zoomed wheel's.
async function sharpness(url) {
  const memory = {};
  for (const [ratio, viewport] of [[1, { width: 720, height: 1280 }], [1, phone.viewport],
    [2, phone.viewport], [2.625, phone.viewport], [3, phone.viewport]]) {
    const browser = await launchBrowser(ratio);
    try {
      const ctx = await browser.newContext({ ...phone, viewport, deviceScaleFactor: ratio });
      await notesSeen(ctx);
      const { page } = await open(browser, url, { context: ctx });
      await dismissDisclaimer(page);
      const where = `${viewport.width} px at ${ratio}x`;
      if (viewport.width === phone.viewport.width && ratio > 1) {
        const label = await measure(page, 'label', { file: 'Inter-SemiBold.otf', weight: 600, size: 40 });
        for (const y of [288, 160, 160]) {
          await tap(page, 150, y);
          await frames(page, 50);
        }
        const body = await measure(page, 'body', { file: 'Inter-Regular.otf', weight: 400, size: 28 });
        const x = (m) => `${m.app.toFixed(2)} / ${m.html.toFixed(2)} px = ${(m.app / m.html).toFixed(2)}x`;
        console.log(`web text edges at ${where}, app / HTML: label ${x(label)}, card ${x(body)}   ` +
          'goal: at most 1.15x');
        for (let i = 0; i < 3; ++i) {
          await page.goBack();
          await frames(page, 50);
        }
      }
      // The wheel, its art in, at rest and zoomed.
      await page.evaluate(() => window.flavourTree.wheelReady);
      await tap(page, 24, (await drawList(page)).view.h / 2);
      await frames(page, 90);
      let list = await drawList(page);
      memory[where] = await page.evaluate(() => window.flavourTree.textureBytes());
      // The same art as a 720 px picture scaled up would hold: every sprite
      // and atlas at 1x (the two wheels apart), the picture, one white texel.
      if (ratio === 1 && viewport.width === phone.viewport.width)
        memory['as a 720 px picture'] = await page.evaluate(() => window.flavourTree.pictureBytes());
      if (ratio === 3) {
        const rest = await wheelNameEdges(page, list.finer[0]?.cmds ?? [], list.finerQuads, list.view);
        await page.keyboard.press('+');
        await frames(page, 60);
        list = await drawList(page);
        const zoomed = await wheelNameEdges(page, list.cmds, list.quads, list.view);
        console.log(`web wheel names at rest / zoomed, edges at ${where}: ${rest.toFixed(2)} / ` +
          `${zoomed.toFixed(2)} px = ${(rest / zoomed).toFixed(2)}x   goal: within 1.15x`);
      }
      await ctx.close();
    } finally {
      await browser.close();
    }
  }
  const mb = (b) => `${(b / 1e6).toFixed(1)} MB`;
  const before = memory['as a 720 px picture'], three = memory['390 px at 3x'];
  console.log(`web textures with the wheel open: ${Object.entries(memory).map(([w, b]) => `${w} ${mb(b)}`)
    .join(', ')}; 390 px at 3x / as a 720 px picture ${(three / before).toFixed(2)}x   goal: at most 2x`);
}

async function main() {
  try {
    statSync(join(dist, 'flavour_tree.wasm'));
  } catch {
    console.log('web: not built (make web), so not measured');
    return;
  }
  console.log(`web app shipped, gzip: ${(shippedBytes(dist) / 1000).toFixed(0)} KB   goal: at most 150 KB`);
  console.log(`language packs, gzip, KB: ${packSizes().join(', ')}   goal: at most 250 KB (ja, ko, zh-Hans), 20 KB (the others)`);
  if (!findChromium()) {
    console.log('web first frame: no chromium on PATH (or FT_CHROMIUM), so not measured');
    return;
  }
  const server = await serve();
  await sharpness(server.url);
  const browser = await launchBrowser();
  try {
    for (const rate of [1, 4]) {
      const cold = [], warm = [];
      for (let i = 0; i < loads; ++i) {
        const ctx = await browser.newContext(phone);
        await notesSeen(ctx);
        cold.push(await firstFrame(ctx, server.url, rate));
        warm.push(await firstFrame(ctx, server.url, rate));
        await ctx.close();
      }
      const goal = rate === 1 ? 'at most 300 ms both' : 'at most 800 ms both';
      const ms = (loads, key) => `${Math.round(median(loads.map((l) => l[key])))} ms`;
      console.log(`web navigation to first drawn frame at ${rate}x CPU (${loads} loads each): ` +
        `cold ${ms(cold, 'ms')}, warm ${ms(warm, 'ms')}   goal: ${goal}`);
      console.log(`  and to the wheel's art in, input open: cold ${ms(cold, 'wheel')}, ` +
        `warm ${ms(warm, 'wheel')}`);
    }
  } finally {
    await browser.close();
    server.stop();
  }
}

await main();
