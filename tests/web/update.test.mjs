// New builds reaching the people who use the web app: builds deployed one
// after another under a running page, as `make web` and a copy to the host
// would. A returning user runs the new build from the second reload, or at
// once from the "A new version is ready" bar; every page runs one build's
// files; offline, the last build installed starts.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { appendFileSync, cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  browserSuite, dismissDisclaimer, failsInFirefox, notesSeen, phone, root, serve,
} from './browser.mjs';

const suite = browserSuite();
const { skip } = suite;
const stage = join(root, 'build/web/stage');
const worker = join(root, 'build/web/platform/web/sw.min.js');
const sha = (bytes) => createHash('sha256').update(bytes).digest('hex');

// Puts a build into folder, as the build stamps it: the staged files, each
// of the page's own changed by mark so that its copy is of this build alone
// (the module gains a custom section, which changes none of its code), and
// their compressed copies beside them.
// Returns the build's number and which build each served file's bytes are.
function deploy(folder, mark, builds) {
  const staged = mkdtempSync(join(tmpdir(), 'ft-build-'));
  try {
    cpSync(stage, staged, { recursive: true });
    appendFileSync(join(staged, 'main.js'), `\n// build ${mark}\n`);
    appendFileSync(join(staged, 'app.css'), `\n/* build ${mark} */\n`);
    appendFileSync(join(staged, 'spr_flavour_wheel_plain.svg'), `<!-- build ${mark} -->\n`);
    const name = Buffer.from('flavour-tree-test'), text = Buffer.from(`build ${mark}`);
    const body = Buffer.concat([Buffer.from([name.length]), name, text]);
    appendFileSync(join(staged, 'flavour_tree.wasm'), Buffer.concat([Buffer.from([0, body.length]), body]));
    execFileSync('cmake', [`-DSTAGE=${staged}`, `-DOUT=${folder}`, `-DSW=${worker}`, '-DRELEASE=120',
      '-P', join(root, 'cmake/stamp_build.cmake')], { stdio: 'pipe' });
    execFileSync(process.execPath, [join(root, 'tools/precompress.mjs'), folder], { stdio: 'pipe' });
  } finally {
    rmSync(staged, { recursive: true, force: true });
  }
  const build = /const version="([0-9a-f]{16})"/.exec(readFileSync(join(folder, 'sw.js'), 'utf8'))[1];
  for (const f of readdirSync(folder)) // the languages' packs, in lang/, are not asked for here
    if (statSync(join(folder, f)).isFile()) builds.set(sha(readFileSync(join(folder, f))), mark);
  return build;
}

// The page's own files, by the build each of its loads got them from: a
// load begins with its page's own response.
const ownFile = /\/(index\.html|main\.js|app\.css|flavour_tree\.wasm|spr_flavour_wheel_plain\.svg)?$/;
function watchLoads(page, builds) {
  const loads = [];
  page.on('response', async (r) => {
    const path = new URL(r.url()).pathname;
    if (!ownFile.test(path) || r.request().frame() !== page.mainFrame()) return;
    let load = loads[loads.length - 1];
    if (r.request().isNavigationRequest()) loads.push((load = { files: [] }));
    const body = await r.body().catch(() => null);
    if (body && load) load.files.push(`${path} ${builds.get(sha(body)) ?? 'unknown'}`);
  });
  return loads;
}

const buildOf = (page) => page.evaluate(() => window.flavourTree?.build ?? null);
// Until the page runs that build's app (its frames going); if it never
// does, the error says which build runs and where the workers stand.
async function runs(page, build) {
  try {
    await page.waitForFunction((b) => window.flavourTree?.build === b &&
      window.flavourTree.frame() > 0, build, { timeout: 60000 });
  } catch (e) {
    const state = await page.evaluate(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      const at = (w) => w && `${w.state}`;
      return { running: window.flavourTree?.build ?? null, frame: window.flavourTree?.frame() ?? null,
        active: at(r?.active), waiting: at(r?.waiting), installing: at(r?.installing),
        controlled: Boolean(navigator.serviceWorker.controller), page: document.readyState,
        message: document.getElementById('message-text')?.textContent ?? null,
        pageBuild: document.querySelector('meta[name="flavour-tree-build"]')?.content ?? null };
    }).catch((why) => String(why));
    throw new Error(`build ${build} never ran: ${JSON.stringify(state)}`, { cause: e });
  }
}
const bar = (page) => page.locator('#update');

test('a new build reaches a returning user: from the second reload, or at once by Reload', { skip: skip || failsInFirefox('the screen after the update is FRUITY, not the wheel') },
  async () => {
    const live = mkdtempSync(join(tmpdir(), 'ft-live-'));
    const builds = new Map();
    const a = deploy(live, 'A', builds);
    const server = await serve(live);
    const ctx = await suite.browser.newContext(phone);
    try {
      await notesSeen(ctx);
      const page = await ctx.newPage();
      const loads = watchLoads(page, builds);
      await page.goto(server.url);
      await runs(page, a);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      assert.equal(await page.evaluate(() => window.flavourTree.release()), 120);

      // B deployed under the running page. The reload runs A, whose files it
      // has kept, and A's check finds B, which installs and waits: the bar.
      const b = deploy(live, 'B', builds);
      await page.reload();
      await runs(page, a);
      await bar(page).waitFor({ state: 'visible', timeout: 60000 });
      assert.equal(await page.locator('#update-text').textContent(), 'A new version is ready:');
      // The keyboard reaches it after the app's last button, and goes round.
      await dismissDisclaimer(page);
      const focused = () => page.evaluate(() => document.activeElement?.id ||
        document.activeElement?.textContent);
      for (let i = 0; i < 11; ++i) await page.keyboard.press('Tab');
      assert.equal(await focused(), 'Flavour wheel');
      await page.keyboard.press('Tab');
      assert.equal(await focused(), 'update-reload');
      await page.keyboard.press('Tab');
      assert.equal(await focused(), 'update-dismiss');
      await page.keyboard.press('Tab');
      assert.equal(await focused(), 'FLORAL');
      await page.keyboard.press('Shift+Tab');
      assert.equal(await focused(), 'update-dismiss');
      await page.keyboard.press('Enter');
      assert.ok(await bar(page).isHidden(), 'put aside');
      assert.equal(await buildOf(page), a, 'and the page runs on as it was');

      // The second reload: the launch takes B before the app starts.
      await page.reload();
      await runs(page, b);
      assert.ok(await bar(page).isHidden());

      // C under B's page: coming back to the foreground an hour after the
      // last look finds it, and Reload brings it at once.
      const c = deploy(live, 'C', builds);
      await page.evaluate(() => {
        window.flavourTree.updates.checked -= 2 * 60 * 60 * 1000;
        document.dispatchEvent(new Event('visibilitychange'));
      });
      await bar(page).waitFor({ state: 'visible', timeout: 60000 });
      assert.equal(await buildOf(page), b, 'nothing reloads under the user');
      await page.locator('#update-reload').click();
      await runs(page, c);

      // The build's number where a user reporting a problem finds it.
      const policy = await ctx.newPage();
      await policy.goto(`${server.url}privacy.html`);
      assert.match(await policy.textContent('footer'), new RegExp(`release 120, build ${c}`));
      await policy.close();

      // Offline, the last build installed starts; a build no longer kept is
      // refused, not served as another's.
      await ctx.setOffline(true);
      await page.reload();
      await runs(page, c);
      const status = (file, build) => page.evaluate(async ([f, n]) =>
        (await fetch(`${f}?b=${n}`)).status, [file, build]);
      assert.equal(await status('main.js', c), 200);
      assert.equal(await status('main.js', a), 503);
      assert.equal(await status('flavour_tree.wasm', b), 503);

      // Every load's files were one build's.
      const seen = loads.filter((l) => l.files.length > 0);
      assert.ok(seen.length >= 6, `${seen.length} loads seen`);
      for (const l of seen) {
        const marks = new Set(l.files.map((f) => f.split(' ')[1]));
        assert.equal(marks.size, 1, `one build per page: ${l.files.join(', ')}`);
        assert.ok(!marks.has('unknown'), l.files.join(', '));
      }
    } finally {
      await ctx.close();
      server.stop();
      rmSync(live, { recursive: true, force: true });
    }
  });

// A first visit is served by the host, not the worker: a new build copied
// there while the page loads gives it a script of another build. The page
// says so rather than run the two together.
test('a page and a script of two builds say so, and Try again loads the new one', { skip },
  async () => {
    const live = mkdtempSync(join(tmpdir(), 'ft-live-'));
    const builds = new Map();
    const a = deploy(live, 'A', builds);
    const newer = mkdtempSync(join(tmpdir(), 'ft-newer-'));
    deploy(newer, 'B', builds);
    const server = await serve(live);
    const ctx = await suite.browser.newContext(phone);
    try {
      await notesSeen(ctx);
      const page = await ctx.newPage();
      let once = true;
      await page.route(/\/main\.js(\?|$)/, (r) => {
        if (!once) return r.continue();
        once = false;
        return r.fulfill({ contentType: 'text/javascript', body: readFileSync(join(newer, 'main.js')) });
      });
      await page.goto(server.url);
      await page.locator('#message').waitFor({ state: 'visible' });
      assert.match(await page.locator('#message-text').textContent(), /updated while it loaded/);
      await page.locator('#message-button').click();
      await runs(page, a);
    } finally {
      await ctx.close();
      server.stop();
      rmSync(live, { recursive: true, force: true });
      rmSync(newer, { recursive: true, force: true });
    }
  });
