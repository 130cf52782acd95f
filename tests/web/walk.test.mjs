// One walk through the web app as a user on a phone takes it, in each of
// the engines phones use (engines.mjs): Chromium, Firefox and WebKit. It
// loads without errors; both notices open, the disclaimer's policy link
// opens the policy beside the app and a press that leaves the link opens
// nothing; FRUITY, BERRY and BLACKBERRY, back by the browser's history and
// by Backspace; the wheel, turned by a drag, read by a tap on LEMON and
// zoomed by the mouse wheel; a search and Enter; the worker, and a reload
// offline. A tab that comes to the front again shows no focus ring that
// was not there. The taps land where the page's mirror of the screen lays each
// button, so its nine categories are checked to lie in order first. A
// step an engine's driver cannot take is skipped, saying why.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { launch, missing, tooOld } from './engines.mjs';
import { dist, root, serve } from './browser.mjs';
import { artIds } from './module.mjs';

const categories = ['FLORAL', 'FRUITY', 'SOUR/FERMENTED', 'GREEN/VEGETATIVE', 'OTHER', 'ROASTED',
  'SPICES', 'NUTTY/COCOA', 'SWEET'];
const artTool = `${root}build/release/assets/ft_wheel_art`;
const unbuilt = !existsSync(`${dist}/flavour_tree.wasm`) ? 'the web app is not built (make web)'
  : !existsSync(artTool) && 'the native build has no ft_wheel_art';

// The page, polled until fn(arg) is truthy there; its value.
async function until(d, fn, arg, what, ms = 20000) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await d.eval(fn, arg);
    if (value) return value;
    if (Date.now() > end) {
      const at = await d.eval(() => `${document.title}, frame ${window.flavourTree?.frame()}`);
      throw new Error(`${d.engine}: waited ${ms} ms for ${what} (on ${at})`);
    }
    await new Promise((resolve) => setTimeout(resolve, 30));
  }
}
const frame = (d) => d.eval(() => window.flavourTree.frame());
async function frames(d, n) {
  const to = (await frame(d)) + n;
  await until(d, (f) => window.flavourTree.frame() >= f, to, `frame ${to}`);
}
const title = (d) => d.eval(() => document.title);
const headings = (d) => d.eval(() => [...document.querySelectorAll('#mirror h2')]
  .map((h) => h.textContent));

// The centre of the mirror's button for a label, in CSS pixels, once it is
// on the screen and still.
async function centre(d, label) {
  return until(d, (name) => {
    const el = [...document.querySelectorAll('#mirror button')].find((b) => b.textContent === name);
    const r = el?.getBoundingClientRect();
    if (!r || r.width === 0 || r.top < 0 || r.bottom > innerHeight) return null;
    const at = { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    const before = window.flavourTreeLast?.[name];
    (window.flavourTreeLast ??= {})[name] = at;
    return before && before.x === at.x && before.y === at.y ? at : null;
  }, label, `${label} on the screen, at rest`);
}
async function tapOn(d, label) {
  const at = await centre(d, label);
  await d.tap(at.x, at.y);
}

// The disclaimer's last words are "see privacy.html.": the middle of the
// address, in CSS pixels, from the glyphs the app drew.
const policyLink = (d) => d.eval(() => {
  const list = window.flavourTree.drawList();
  const body = list.cmds.filter((c) => c.type === 'glyphs').sort((a, b) => b.count - a.count)[0];
  const address = list.quads.slice(body.first + body.count - 13, body.first + body.count - 1);
  return window.flavourTree.toClient((address[0].x0 + address.at(-1).x1) / 2 - list.view.x,
    (address[0].y0 + address[0].y1) / 2 - list.view.y);
});

// The windows open once a second one has opened, or after 10 s.
async function windowsAfter(d) {
  const end = Date.now() + 10000;
  while ((await d.windows()) < 2 && Date.now() < end) await frames(d, 2);
  return d.windows();
}

// A logical point of the app in CSS pixels, and the wheel as drawn: its
// art with names, or zoomed, the plain disc its names are set over.
const client = (d, x, y) => d.eval(([a, b]) => window.flavourTree.toClient(a, b), [x, y]);
const wheel = (d) => {
  const { flavour_wheel_classic: art, flavour_wheel_plain: plain } = artIds().sprites;
  return d.eval(([a, b]) => window.flavourTree.drawList().cmds
    .filter((c) => c.type === 'sprite' && (c.resource === a || c.resource === b)).at(-1) ?? null,
  [art, plain]);
};

// The wheel once it has come to rest: as drawn, all but unchanged for ten
// frames. Its place counts too: it slides in from the side neither turned
// nor zoomed. A fast drag leaves it coasting for up to 400 frames, and the
// drawn angle then eases the last of the way, so it may take 600.
async function still(d) {
  let last = null;
  const near = { x: 1e-3, y: 1e-3, rotation: 1e-3, xscale: 1e-6 };
  for (let i = 0; i < 80; ++i) {
    await frames(d, 10);
    const w = await wheel(d);
    if (last && w && Object.keys(near).every((k) => Math.abs(w[k] - last[k]) < near[k])) return w;
    last = w;
  }
  throw new Error(`${d.engine}: the wheel did not come to rest: ${JSON.stringify(last)}`);
}

// A node's segment on the wheel's art, from the art tool's layout of it,
// and the middle of it on the wheel as it is drawn now.
async function layout(label) {
  const line = execFileSync(artTool, ['--layout'], { encoding: 'utf8' }).split('\n')
    .find((l) => l.startsWith(`${label}\t`));
  const [, , from, to, inner, outer] = line.split('\t').map(Number);
  return { from, to, inner, outer };
}
async function segment(d, label) {
  const { from, to, inner, outer } = await layout(label);
  const w = await wheel(d);
  const r = ((inner + outer) / 2) * w.xscale, a = (((from + to) / 2 + w.rotation) * Math.PI) / 180;
  return client(d, w.x + r * Math.cos(a), w.y - r * Math.sin(a));
}

async function walk(t, engine) {
  const server = await serve();
  const d = await launch(engine);
  t.diagnostic(d.version);
  // Each step builds on the one before: after a failure the rest are skipped.
  let failed = null;
  const step = (name, skip, fn) => t.test(name,
    { skip: failed ? `the step "${failed}" failed` : skip || false }, async () => {
      try {
        await fn?.();
      } catch (e) {
        failed = name;
        throw e;
      }
    });
  try {
    await step('loads and draws its first frame without errors', false, async () => {
      await d.goto(server.url);
      await d.eval(() => window.flavourTree.ready);
      await d.eval(() => window.flavourTree.wheelReady);
      assert.ok(await d.eval(() => document.getElementById('message').hidden), 'no failure shown');
      assert.deepEqual(d.errors, []);
    });
    if (d.cannot.console) await step('the console stays free of errors', d.cannot.console);
    if (d.cannot.touch) t.diagnostic(d.cannot.touch);

    await step('both notices open, no ring after the tab is away; the policy opens on its link only',
      false,
      async () => {
        const seen = [];
        while (seen.length < 2) {
          const [heading] = await until(d, () => {
            const h = document.querySelector('#mirror [role=dialog] h2');
            return h && [h.textContent];
          }, null, 'a notice');
          if (seen.at(-1) === heading) continue;
          seen.push(heading);
          await frames(d, 40); // at rest
          if (heading === 'DISCLAIMER') {
            // The tab to the back and to the front again: no ring shows round
            // the notice, as none did (the ring is drawn as rectangles).
            const rects = () => d.eval(() => window.flavourTree.drawList().cmds
              .filter((c) => c.type === 'rect').length);
            const before = await rects();
            await d.awayAndBack(`${server.url}privacy.html`);
            await frames(d, 10);
            assert.equal(await rects(), before, 'the focus came back and the ring stayed away');
            const link = await policyLink(d);
            await d.tap(link.x, link.y);
            assert.equal(await windowsAfter(d), 2, 'the tap on the link opened a page');
            assert.match(await d.closeNewest(), /\/privacy\.html$/);
            // The keyboard's way: Tab to the link, Enter.
            for (let i = 0; i < 4; ++i) {
              if (await d.eval(() => document.activeElement?.textContent === 'privacy.html')) break;
              await d.key('Tab');
              await frames(d, 4);
            }
            await d.key('Enter');
            assert.equal(await windowsAfter(d), 2, 'Enter on the link opened a page');
            assert.match(await d.closeNewest(), /\/privacy\.html$/);
            // Pressed on the link and lifted on the card below it: the card
            // closes and nothing opens.
            await d.drag([[link.x, link.y], [link.x, link.y + 10], [link.x, link.y + 20]]);
            await frames(d, 30);
            assert.equal(await d.windows(), 1, 'a press lifted off the link opens nothing');
          } else {
            const r = await d.eval(() => {
              const b = document.querySelector('#mirror [role=dialog]').getBoundingClientRect();
              return { x: b.left + b.width / 2, y: b.top + b.height / 2 };
            });
            await d.tap(r.x, r.y);
          }
          // The next notice may open as soon as this one has gone.
          await until(d, (h) => document.querySelector('#mirror [role=dialog] h2')?.textContent !== h,
            heading, `${heading} to close`);
        }
        assert.deepEqual(seen.sort(), ['DISCLAIMER', 'WHAT\'S NEW']);
      });

    await step('the mirror lays the nine categories over the list in order', false, async () => {
      const at = [];
      for (const c of categories.slice(0, 3)) at.push(await centre(d, c));
      const labels = await d.eval(() => [...document.querySelectorAll('#mirror button')]
        .map((b) => b.textContent));
      assert.deepEqual(labels, [...categories, 'Search flavours', 'Flavour wheel']);
      assert.ok(at[0].y < at[1].y && at[1].y < at[2].y, JSON.stringify(at));
    });

    await step('FRUITY, BERRY, BLACKBERRY; back by the history and by Backspace', false,
      async () => {
        for (const label of ['FRUITY', 'BERRY', 'BLACKBERRY']) {
          await tapOn(d, label);
          await until(d, (l) => document.title.includes(`${l} ·`), label, `${label}'s screen`);
          await frames(d, 40);
        }
        assert.deepEqual(await headings(d), ['BLACKBERRY']);
        await d.back();
        await until(d, () => document.title.endsWith('BERRY · Flavour Tree') &&
          !document.title.includes('BLACKBERRY'), null, 'BERRY again');
        await frames(d, 30);
        await d.key('Backspace');
        await until(d, () => document.title.endsWith('FRUITY · Flavour Tree'), null, 'FRUITY again');
      });

    await step('the wheel: turned by a drag, read by a tap, zoomed by the mouse wheel', false,
      async () => {
        await tapOn(d, 'Flavour wheel');
        await until(d, () => document.title === 'Flavour wheel · Flavour Tree', null, 'the wheel');
        await still(d);
        const lemon = await segment(d, 'LEMON');
        await d.tap(lemon.x, lemon.y);
        await until(d, () => document.querySelector('#mirror h2')?.textContent === 'LEMON', null,
          'LEMON\'s card');
        await frames(d, 40);
        await d.key('Escape');
        await until(d, () => !document.querySelector('#mirror h2'), null, 'the card to close');
        // A drag round FRUITY's ring, a third of a turn.
        const before = await wheel(d);
        const ring = await layout('FRUITY');
        const r = ((ring.inner + ring.outer) / 2) * before.xscale;
        const arc = [];
        for (let i = 0; i <= 8; ++i) {
          const a = (-60 + i * 15) * (Math.PI / 180);
          arc.push(await client(d, before.x + r * Math.cos(a), before.y - r * Math.sin(a)));
        }
        await d.drag(arc.map((p) => [p.x, p.y]));
        const turned = await still(d);
        assert.ok(Math.abs(turned.rotation - before.rotation) > 10,
          `turned from ${before.rotation} to ${turned.rotation}`);
        const rest = await still(d);
        const c = await client(d, rest.x + r, rest.y);
        await d.wheel(c.x, c.y, -300);
        const zoomed = await still(d);
        assert.ok(zoomed.xscale > rest.xscale * 1.2, `zoomed from ${rest.xscale} to ${zoomed.xscale}`);
      });

    await step('a search, and Enter opens what it finds first', false, async () => {
      await d.goto(`${server.url}#/fruity`);
      await d.reload();
      await d.eval(() => window.flavourTree.ready);
      await until(d, () => document.querySelector('#mirror [role=dialog]'), null, 'the disclaimer');
      await frames(d, 40);
      await d.key('Escape');
      await until(d, () => !document.querySelector('#mirror [role=dialog]'), null, 'it to close');
      await tapOn(d, 'Search flavours');
      await until(d, () => document.title === 'Search · Flavour Tree', null, 'the search');
      await until(d, () => document.activeElement?.type === 'search', null, 'the field focused');
      await d.type('lem');
      await until(d, () => document.querySelector('#mirror li button')?.textContent
        .startsWith('LEMON'), null, 'LEMON found');
      await d.key('Enter');
      await until(d, () => document.title.endsWith('LEMON · Flavour Tree'), null, 'LEMON\'s card');
    });

    await step('the worker takes over and the app starts again offline', d.cannot.offline,
      async () => {
        await d.eval(() => navigator.serviceWorker.ready.then(() => true));
        await d.offline(true);
        await d.reload();
        await d.eval(() => window.flavourTree.ready);
        await d.eval(() => window.flavourTree.wheelReady);
        assert.ok(await d.eval(() => document.getElementById('message').hidden));
        await d.offline(false);
      });
    if (d.cannot.offline) {
      await step('the worker takes over', false, async () => {
        const scope = await d.eval(() => navigator.serviceWorker.ready.then((r) => r.scope));
        assert.equal(scope, server.url);
        // A page loaded after the worker is ready is the worker's.
        await d.reload();
        await d.eval(() => window.flavourTree.ready);
        assert.ok(await d.eval(() => Boolean(navigator.serviceWorker.controller)));
      });
    }
    assert.deepEqual(d.errors, [], 'no errors on the way');
  } finally {
    await d.close();
    server.stop();
  }
}

describe('the walk in every engine', () => {
  for (const engine of ['chromium', 'firefox', 'webkit']) {
    const skip = unbuilt || missing(engine);
    if (skip && process.env.FT_WEB_TESTS_REQUIRED) throw new Error(`${engine}: ${skip}`);
    // An engine installed but too old for its driver is skipped, saying so.
    test(engine, { skip: skip || tooOld(engine) }, (t) => walk(t, engine));
  }
});
