// The three browser engines phones use, each behind the same small driver,
// so that one walk is written once: Debian's chromium and firefox-esr
// through playwright-core, WebKitGTK's MiniBrowser through WebKitWebDriver
// (classic WebDriver, spoken with fetch). Coordinates are CSS pixels of
// the page. Where an engine's driver cannot do a thing, `cannot` says why.
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { createServer } from 'node:net';
import { chromium, firefox } from 'playwright-core';
import {
  browserArgs, findChromium, firefoxLaunch, firefoxPath, firefoxTooOld, scaleArgs,
} from './browser.mjs';

// A Firefox this driver cannot speak to, with why; false when it can.
export const tooOld = (engine) => engine === 'firefox' && firefoxTooOld();

export const webkitDriverPath = process.env.FT_WEBKIT_DRIVER ?? '/usr/bin/WebKitWebDriver';
export const miniBrowserPath = process.env.FT_MINIBROWSER ??
  '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const xvfbPath = '/usr/bin/Xvfb';

// Why an engine cannot be driven on this machine, or false.
export function missing(engine) {
  if (engine === 'chromium') return !findChromium() && 'no chromium on PATH (or FT_CHROMIUM)';
  if (engine === 'firefox') return !existsSync(firefoxPath) && `no ${firefoxPath} (FT_FIREFOX)`;
  if (!existsSync(webkitDriverPath)) return `no ${webkitDriverPath} (webkit2gtk-driver)`;
  if (!existsSync(miniBrowserPath)) return `no ${miniBrowserPath} (FT_MINIBROWSER)`;
  return !existsSync(xvfbPath) && `no ${xvfbPath} (xvfb)`;
}

export const launch = (engine) =>
  engine === 'webkit' ? WebKitDriver.start() : PlaywrightDriver.start(engine);

// A phone's screen, with touch where the engine has it (Chromium).
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 };

// Chromium and Firefox: a phone-sized context; Chromium's has touch.
class PlaywrightDriver {
  static async start(engine) {
    const browser = engine === 'chromium'
      ? await chromium.launch({
        executablePath: findChromium(), headless: true,
        args: [...browserArgs, ...scaleArgs(phone.deviceScaleFactor)],
      })
      : await firefox.launch(firefoxLaunch(phone.deviceScaleFactor));
    const touch = engine === 'chromium';
    const ctx = await browser.newContext(touch ? { ...phone, isMobile: true, hasTouch: true } : phone);
    return new PlaywrightDriver(engine, browser, ctx, await ctx.newPage(), touch);
  }

  constructor(engine, browser, ctx, page, touch) {
    Object.assign(this, { engine, browser, ctx, page, touch });
    this.version = `${engine} ${browser.version()}`;
    this.errors = [];
    this.cannot = {
      console: false,
      offline: false,
      touch: !touch && 'playwright drives Firefox without touch: taps are mouse clicks',
    };
    page.on('console', (m) => {
      if (m.type() === 'error') this.errors.push(m.text());
    });
    page.on('pageerror', (e) => this.errors.push(String(e)));
  }

  goto(url) {
    return this.page.goto(url);
  }
  reload() {
    return this.page.reload();
  }
  back() {
    return this.page.goBack({ waitUntil: 'commit' });
  }
  // fn runs in the page with arg; its result (awaited) comes back.
  eval(fn, arg) {
    return this.page.evaluate(fn, arg);
  }
  async tap(x, y) {
    if (this.touch) return this.page.touchscreen.tap(x, y);
    await this.page.mouse.click(x, y);
  }
  // A press at the first point, moved through the others, lifted at the last.
  async drag(points, stepMs = 16) {
    const m = this.page.mouse;
    await m.move(...points[0]);
    await m.down();
    for (const p of points.slice(1)) {
      await sleep(stepMs);
      await m.move(...p);
    }
    await sleep(stepMs);
    await m.up();
  }
  async wheel(x, y, deltaY) {
    await this.page.mouse.move(x, y);
    await this.page.mouse.wheel(0, deltaY);
  }
  key(name) {
    return this.page.keyboard.press(name);
  }
  type(text) {
    return this.page.keyboard.type(text);
  }
  windows() {
    return this.ctx.pages().length;
  }
  // The address of the newest window besides the app's, then closes it.
  async closeNewest() {
    const other = this.ctx.pages().at(-1);
    await other.waitForLoadState('load');
    const url = other.url();
    await other.close();
    await this.page.bringToFront();
    return url;
  }
  async offline(on) {
    await this.ctx.setOffline(on);
  }
  // Another tab to the front for a moment, then the app's again.
  async awayAndBack(url) {
    const other = await this.ctx.newPage();
    await other.goto(url);
    await other.bringToFront();
    await sleep(300);
    await this.page.bringToFront();
    await other.close();
  }
  async close() {
    await this.browser.close();
  }
}

// WebKitGTK: MiniBrowser in automation mode under its own X server, driven
// over classic WebDriver, which has no console, no offline switch and no
// touch.
class WebKitDriver {
  static async start() {
    // An X server of its own: the walk stays off any screen the user has.
    const x = await startXvfb();
    const owned = [x.process];
    const env = { ...process.env, DISPLAY: x.display };
    const port = await freePort();
    const driver = spawn(webkitDriverPath, [`--port=${port}`], { env, stdio: 'ignore' });
    owned.push(driver);
    const d = new WebKitDriver(`http://127.0.0.1:${port}`, owned);
    await d.until(async () => {
      try {
        return (await fetch(`${d.base}/status`)).ok;
      } catch {
        return false;
      }
    }, 10000, 'WebKitWebDriver to answer');
    const s = await d.call('POST', '/session', {
      capabilities: {
        alwaysMatch: {
          browserName: 'MiniBrowser',
          'webkitgtk:browserOptions': { binary: miniBrowserPath, args: ['--automation'] },
        },
      },
    });
    d.session = `/session/${s.sessionId}`;
    d.version = `WebKitGTK ${s.capabilities.browserVersion}`;
    d.main = await d.call('GET', `${d.session}/window`);
    // The window's outer size, about a phone's page.
    await d.call('POST', `${d.session}/window/rect`,
      { width: phone.viewport.width, height: phone.viewport.height + 60 });
    return d;
  }

  constructor(base, owned) {
    this.engine = 'webkit';
    this.base = base;
    this.owned = owned;
    this.errors = [];
    this.cannot = {
      console: 'WebKitWebDriver gives no access to the console: only the page\'s own message is read',
      offline: 'WebKitWebDriver has no switch to take the browser offline',
      touch: 'WebKitWebDriver has no touch input: taps are mouse clicks',
    };
  }

  async call(method, path, body) {
    const r = await fetch(this.base + path, {
      method, headers: { 'content-type': 'application/json; charset=utf-8' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await r.json();
    if (!r.ok) throw new Error(`${method} ${path}: ${JSON.stringify(answer.value)}`);
    return answer.value;
  }
  async until(ok, ms, what) {
    const end = Date.now() + ms;
    while (!(await ok())) {
      if (Date.now() > end) throw new Error(`waited ${ms} ms for ${what}`);
      await sleep(50);
    }
  }

  goto(url) {
    return this.call('POST', `${this.session}/url`, { url });
  }
  reload() {
    return this.call('POST', `${this.session}/refresh`, {});
  }
  back() {
    return this.call('POST', `${this.session}/back`, {});
  }
  async eval(fn, arg) {
    const script = `const done = arguments[1];
      Promise.resolve().then(() => (${fn})(arguments[0]))
        .then((value) => done({ value }), (e) => done({ error: String(e && e.stack || e) }));`;
    const { value, error } = await this.call('POST', `${this.session}/execute/async`,
      { script, args: [arg ?? null] });
    if (error) throw new Error(`in the page: ${error}`);
    return value;
  }
  pointer(actions) {
    return this.call('POST', `${this.session}/actions`, {
      actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions }],
    });
  }
  tap(x, y) {
    return this.pointer([
      { type: 'pointerMove', duration: 0, origin: 'viewport', x: Math.round(x), y: Math.round(y) },
      { type: 'pointerDown', button: 0 },
      { type: 'pointerUp', button: 0 },
    ]);
  }
  drag(points, stepMs = 16) {
    const [first, ...rest] = points.map(([x, y]) => [Math.round(x), Math.round(y)]);
    return this.pointer([
      { type: 'pointerMove', duration: 0, origin: 'viewport', x: first[0], y: first[1] },
      { type: 'pointerDown', button: 0 },
      ...rest.map(([x, y]) => ({ type: 'pointerMove', duration: stepMs, origin: 'viewport', x, y })),
      { type: 'pause', duration: stepMs },
      { type: 'pointerUp', button: 0 },
    ]);
  }
  wheel(x, y, deltaY) {
    return this.call('POST', `${this.session}/actions`, {
      actions: [{
        type: 'wheel', id: 'wheel', actions: [{
          type: 'scroll', origin: 'viewport', x: Math.round(x), y: Math.round(y), deltaX: 0, deltaY,
        }],
      }],
    });
  }
  keys(values) {
    return this.call('POST', `${this.session}/actions`, {
      actions: [{
        type: 'key', id: 'keyboard',
        actions: values.flatMap((value) => [{ type: 'keyDown', value }, { type: 'keyUp', value }]),
      }],
    });
  }
  key(name) {
    return this.keys([webDriverKeys[name] ?? name]);
  }
  type(text) {
    return this.keys([...text]);
  }
  async windows() {
    return (await this.call('GET', `${this.session}/window/handles`)).length;
  }
  async closeNewest() {
    const handles = await this.call('GET', `${this.session}/window/handles`);
    const other = handles.filter((h) => h !== this.main).at(-1);
    await this.call('POST', `${this.session}/window`, { handle: other });
    await this.until(async () => (await this.eval(() => document.readyState)) === 'complete', 10000,
      'the page opened to load');
    const url = await this.call('GET', `${this.session}/url`);
    await this.call('DELETE', `${this.session}/window`);
    await this.call('POST', `${this.session}/window`, { handle: this.main });
    return url;
  }
  offline() {
    throw new Error(this.cannot.offline);
  }
  async awayAndBack(url) {
    const { handle } = await this.call('POST', `${this.session}/window/new`, { type: 'tab' });
    await this.call('POST', `${this.session}/window`, { handle });
    await this.call('POST', `${this.session}/url`, { url });
    await sleep(300);
    await this.call('DELETE', `${this.session}/window`);
    await this.call('POST', `${this.session}/window`, { handle: this.main });
  }
  async close() {
    try {
      if (this.session) await this.call('DELETE', this.session);
    } finally {
      for (const p of this.owned.reverse()) p.kill();
    }
  }
}

// WebDriver's codes for the named keys the walk presses.
const webDriverKeys = { Backspace: '\uE003', Enter: '\uE007', Escape: '\uE00C', Tab: '\uE004' };

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function freePort() {
  return new Promise((resolve, reject) => {
    const s = createServer();
    s.once('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

// An X server of its own on a free display, which it names once it is ready.
function startXvfb() {
  return new Promise((resolve, reject) => {
    const x = spawn(xvfbPath, ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
      { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
    let said = '';
    x.stdio[3].on('data', (chunk) => {
      said += chunk;
      if (said.includes('\n')) resolve({ process: x, display: `:${said.trim()}` });
    });
    x.on('error', reject);
    x.on('exit', (code) => reject(new Error(`Xvfb stopped (${code})`)));
  });
}
