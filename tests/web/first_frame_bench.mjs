// What the web app costs to arrive: the bytes it ships (gzip) and the time
// from a real navigation to its first drawn frame in Debian's headless
// chromium on localhost, cold (a fresh profile: nothing cached, no service
// worker) and warm (the same profile again), at 1x and at 4x CPU
// throttling: the median of ten loads each, beside the goals. The wheel's
// art is drawn after the first frame: when it is in (and the user's input
// goes through) is a figure of its own.
//
//   node tests/web/first_frame_bench.mjs [LOADS]      (make bench runs it)
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { isCopy } from '../../tools/precompress.mjs';
import { dist, findChromium, launchBrowser, notesSeen, phone, serve } from './browser.mjs';

const loads = Number(process.argv[2]) || 10;
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

// The app's files gzipped, not the compressed copies make web writes beside
// them (a browser is sent one of those in a file's place).
function shippedBytes(folder) {
  let total = 0;
  const names = readdirSync(folder);
  for (const name of names.filter((n) => !isCopy(n, names))) {
    const path = join(folder, name);
    total += statSync(path).isDirectory() ? shippedBytes(path) : gzipSync(readFileSync(path), { level: 9 }).length;
  }
  return total;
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

async function main() {
  try {
    statSync(join(dist, 'flavour_tree.wasm'));
  } catch {
    console.log('web: not built (make web), so not measured');
    return;
  }
  console.log(`web app shipped, gzip: ${(shippedBytes(dist) / 1000).toFixed(0)} KB   goal: at most 150 KB`);
  if (!findChromium()) {
    console.log('web first frame: no chromium on PATH (or FT_CHROMIUM), so not measured');
    return;
  }
  const server = await serve();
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
