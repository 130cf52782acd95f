// Shared set-up of the browser tests: the app's folder served on localhost,
// Debian's chromium driven by playwright-core with a phone's screen and touch,
// and the few steps every test takes. FT_ENGINE=firefox runs them in
// Debian's firefox-esr instead, over WebDriver BiDi: it has no touch (a tap
// is a mouse click there) and no Chrome DevTools Protocol, whose tests skip.
import { execFileSync, spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { delimiter, join } from 'node:path';
import { after, before } from 'node:test';
import { chromium, firefox } from 'playwright-core';
import { decodePng } from './png.mjs';

export const root = new URL('../../', import.meta.url).pathname;
export const dist = join(root, 'build/web/dist');

// chromium from FT_CHROMIUM, or the first on PATH.
export function findChromium() {
  if (process.env.FT_CHROMIUM) return process.env.FT_CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(delimiter))
    for (const name of ['chromium', 'chromium-browser'])
      if (existsSync(join(dir, name))) return join(dir, name);
  return null;
}

export const engine = process.env.FT_ENGINE === 'firefox' ? 'firefox' : 'chromium';
export const firefoxPath = process.env.FT_FIREFOX ?? '/usr/bin/firefox-esr';
// The oldest Firefox the tests are proved on: playwright-core 1.61 speaks a
// WebDriver BiDi that Firefox 140 ESR does not know (it refuses
// network.addDataCollector). Debian 12 ships 153 ESR in its security suite.
const firefoxNeeded = 153;

// Why the installed Firefox is too old for playwright-core, or false.
export function firefoxTooOld() {
  if (!existsSync(firefoxPath)) return false;
  const said = execFileSync(firefoxPath, ['--version'], { encoding: 'utf8' }).trim().split('\n')[0];
  const major = Number(/(\d+)\./.exec(said)?.[1]);
  return major < firefoxNeeded &&
    `${said} is older than the ${firefoxNeeded} ESR that playwright-core's WebDriver BiDi needs ` +
    '(Debian 12\'s security suite ships it: apt-get upgrade firefox-esr)';
}

// Why a test that drives the browser through the Chrome DevTools Protocol
// (touch moves, CPU throttling, the accessibility tree) cannot run here.
export const needsCdp = engine !== 'chromium' &&
  'it drives the browser through the Chrome DevTools Protocol, which Firefox has not';

// A test that Firefox does not pass yet, skipped there with what goes wrong.
export const failsInFirefox = (symptom) => engine === 'firefox' && `Firefox: ${symptom}`;

// A file of browser tests: why it is skipped, if it is, and the served app
// and the browser its tests share (set before the first test runs).
export function browserSuite() {
  const skip = !existsSync(join(dist, 'flavour_tree.wasm')) ? 'the web app is not built (make web)'
    : engine === 'firefox' ? !existsSync(firefoxPath) && `no ${firefoxPath} (FT_FIREFOX)`
    : !findChromium() ? 'no chromium on PATH (or FT_CHROMIUM)' : false;
  // make test builds everything these need: there, a skip is a failure.
  if (skip && process.env.FT_WEB_TESTS_REQUIRED) throw new Error(skip);
  // A Firefox installed but too old for the driver is skipped, saying so.
  const suite = { skip: skip || (engine === 'firefox' && firefoxTooOld()), server: null,
    browser: null };
  before(async () => {
    if (suite.skip) return;
    suite.server = await serve();
    suite.browser = await launchBrowser();
  });
  after(async () => {
    await suite.browser?.close();
    suite.server?.stop();
  });
  return suite;
}

// Serves the built app on a free port of 127.0.0.1; pid is the server's.
export async function serve(folder = dist) {
  const server = spawn(process.execPath, [join(root, 'tools/serve.mjs'), folder, '0'], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const url = await new Promise((resolve, reject) => {
    server.stdout.on('data', (chunk) => {
      const m = /(http:\/\/127\.0\.0\.1:\d+\/)/.exec(String(chunk));
      if (m) resolve(m[1]);
    });
    server.on('exit', (code) => reject(new Error(`the server stopped (${code})`)));
  });
  return { url, pid: server.pid, stop: () => server.kill() };
}

// The machine has no network: chromium must not try to reach one.
export const browserArgs = ['--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--no-first-run'];
// The display's scale factor is the browser's own, as on a phone: emulating
// it alone leaves the canvas's device-pixel box at CSS size.
export const scaleArgs = (scale) => [`--force-device-scale-factor=${scale}`];
export async function launchBrowser(scale = phone.deviceScaleFactor) {
  if (engine === 'firefox') return firefox.launch(firefoxLaunch(scale));
  return chromium.launch({
    executablePath: findChromium(), headless: true, args: [...browserArgs, ...scaleArgs(scale)],
  });
}

// Headless Firefox draws WebGL only when told to, through EGL; its scale
// factor is a preference.
export const firefoxLaunch = (scale) => ({
  channel: 'moz-firefox', executablePath: firefoxPath, headless: true,
  firefoxUserPrefs: { 'webgl.force-enabled': true, 'layout.css.devPixelsPerPx': String(scale) },
  env: { ...process.env, MOZ_WEBGL_FORCE_EGL: '1' },
});

export const phone = {
  viewport: { width: 390, height: 844 },
  deviceScaleFactor: 3,
  ...(engine === 'chromium' ? { isMobile: true, hasTouch: true } : {}),
};

// The release notes of this version were seen on an earlier visit.
export async function notesSeen(ctx) {
  await ctx.addInitScript(() => {
    // A context's first page, about:blank, has no storage of its own: Firefox
    // refuses it (a SecurityError on that page).
    if (!location.protocol.startsWith('http')) return;
    if (!localStorage.getItem('flavour-tree/settings.ini'))
      localStorage.setItem('flavour-tree/settings.ini', '[version]\nnumber=120\n');
  });
}

// A page of the app, with every request it makes recorded.
export async function open(browser, url, { seenNotes = true, context = null } = {}) {
  const ctx = context ?? await browser.newContext(phone);
  if (seenNotes && !context) await notesSeen(ctx);
  const page = await ctx.newPage();
  const requests = [];
  page.on('request', (r) => requests.push(r.url()));
  await page.goto(url);
  const loadMs = await page.evaluate(() => window.flavourTree.ready);
  return { ctx, page, requests, loadMs };
}

// Waits until the app has run this many logical frames since it started;
// a long wait gives its own bound, in ms (playwright's 30 s otherwise).
export async function untilFrame(page, n, timeout = undefined) {
  await page.waitForFunction((f) => window.flavourTree.frame() >= f, n, { polling: 16, timeout });
}
export async function frames(page, n) {
  const now = await page.evaluate(() => window.flavourTree.frame());
  await untilFrame(page, now + n);
}

// A logical point of the app in CSS pixels of the page.
export const client = (page, x, y) => page.evaluate(([a, b]) => window.flavourTree.toClient(a, b), [x, y]);

export async function tap(page, x, y) {
  const p = await client(page, x, y);
  await tapAt(page, p.x, p.y);
}
// A tap at a point of the page, in CSS pixels: a mouse click without touch.
export const tapAt = (page, x, y) =>
  engine === 'chromium' ? page.touchscreen.tap(x, y) : page.mouse.click(x, y);

// A finger moved through logical points, one step a frame, as real touch
// input: playwright's touchscreen only taps.
export async function swipe(page, points, { release = true } = {}) {
  const cdp = await page.context().newCDPSession(page);
  const at = [];
  for (const [x, y] of points) at.push(await client(page, x, y));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at[0]] });
  for (const p of at.slice(1)) {
    await frames(page, 1);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [p] });
  }
  if (release) {
    await frames(page, 1);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }
  return cdp;
}

// What the page shows at a logical point, read from a screenshot.
export async function pixel(page, x, y) {
  const shot = decodePng(await page.screenshot());
  const p = await client(page, x, y);
  return shot.pixel(p.x * phone.deviceScaleFactor, p.y * phone.deviceScaleFactor);
}

export function near(got, want, tolerance = 16) {
  return got.every((v, i) => Math.abs(v - want[i]) <= tolerance);
}

export const drawList = (page) => page.evaluate(() => window.flavourTree.drawList());

// Past the disclaimer: it opens after a second; Escape once it rests.
export async function dismissDisclaimer(page) {
  await untilFrame(page, 60 + 24);
  await page.keyboard.press('Escape');
  await frames(page, 25);
}
