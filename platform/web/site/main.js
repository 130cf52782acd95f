// Runs the app in the page: loads the core and the wheel art, then on every
// animation frame runs the logical frames that are due (60 a second whatever
// the display's rate), and draws and shows the last of them. The wheel's art
// is drawn just after the first frame, the user's input held until it is in.
import { Address, linked } from './address.js';
import { artSize, fetchArt, rasterise, rasteriseAt } from './art.js';
import { BackButton } from './back.js';
import { loadCore } from './core.js';
import { attachInput } from './input.js';
import { Mirror } from './mirror.js';
import { Languages } from './languages.js';
import { joinTabRound } from './page_controls.js';
import { Renderer } from './renderer.js';
import { readSettings, setAside, writeSettings } from './settings.js';
import { Share } from './share.js';
import { spriteArt } from './sprite_art.js';
import { easedEvery, takeWaiting, Updates } from './update.js';
import { onWords, say } from './words.js';

// This build's number, which the build stamps into the page and this
// script alike: the page asks for its files by it (sw.js).
const build = '@FT_BUILD@';
const pinnedUrl = (file) => `${file}?b=${build}`;

const canvas = document.getElementById('screen');
const message = document.getElementById('message');
const messageText = document.getElementById('message-text');
const messageButton = document.getElementById('message-button');
const contextGraceMs = 3000; // how long a lost WebGL context may take to come back

// A failure told in plain words, with the error behind it for the console.
class Failure extends Error {
  constructor(plain, cause) {
    super(plain, { cause });
    this.plain = plain;
  }
}
const failing = (plain) => (e) => {
  throw new Failure(plain, e);
};
// In the language the page speaks when it says them (words.js).
const plain = {
  get download() { return say('failed_download'); },
  get damaged() { return say('failed_damaged'); },
  get refused() { return say('failed_refused'); },
  get noWebGL() { return say('failed_no_webgl'); },
  get lostContext() { return say('failed_lost_context'); },
  get other() { return say('failed_other'); },
  get mixed() { return say('failed_mixed'); },
};

let core = null, renderer = null;
const updates = new Updates(build);
let frames = 0;
let loaded, wheelsIn;
const ready = new Promise((resolve, reject) => (loaded = { resolve, reject }));
ready.catch(() => {}); // reported on the page; a test awaiting it sees it too
const wheelReady = new Promise((resolve, reject) => (wheelsIn = { resolve, reject }));
wheelReady.catch(() => {});

// For the browser tests and the console.
window.flavourTree = {
  ready, // resolves at the first frame shown, with the milliseconds since navigation began
  // Resolves once the wheel's art is in the app and the user's input goes
  // to it, with the milliseconds since navigation began (null: no wheel).
  wheelReady,
  frame: () => frames, // logical frames run
  drawList: () => core?.decodeList() ?? null,
  drawCalls: () => renderer?.frameDrawCalls ?? 0, // the last frame's, batched
  textureBytes: () => renderer?.gpuBytes() ?? 0, // what the GPU's textures hold now
  scale: () => renderer?.scale ?? 0, // device px a logical px
  // What the textures would hold were the app drawn as a 720 px picture and
  // scaled up: every sprite and atlas at 1x, the picture, a white texel.
  pictureBytes: () => {
    if (!core) return 0;
    let n = 4 + 720 * Math.ceil(core.x.ft_logical_height()) * 4;
    for (let id = 0; id < core.x.ft_sprite_count(); ++id) {
      const s = core.sprite(id);
      if (s) n += s.width * s.height * s.frames * 4;
    }
    for (let id = 0; id < core.x.ft_font_count(); ++id) n += (core.font(id)?.atlas?.length ?? 0);
    return n;
  },
  loseContext: () => renderer?.loseContextExt?.loseContext(),
  restoreContext: () => renderer?.loseContextExt?.restoreContext(),
  toClient: (x, y) => clientMap()(x, y), // a logical point, in CSS pixels of the page
  // The developer's session switches (see sessionSwitches below).
  session: () => core && core.text(core.x.ft_session_text(), core.x.ft_session_length()),
  sessionHash: () => core && core.text(core.x.ft_session_hash(), 16),
  replaying: () => core?.x.ft_replaying() === 1,
  build, // this build's number, also at the foot of the privacy page
  release: () => core?.x.ft_release_number() ?? null, // this release's, as its notes record it
  address: () => core && core.text(core.x.ft_address(), core.x.ft_address_length()),
  updates, // the page's look for new builds: check() asks now
};

// A developer's switch, off unless the address asks, never shown to users:
// ?record records the launch and every input (flavourTree.session() gives it
// as text, docs/sessions.md says how to read it); ?replay=PATH replays a
// session file from this site on its own display, seed and settings, then
// the app is live. While either runs, flavourTree.sessionHash() is the hash
// of every frame's draw list, as the desktop's ft_replay prints it.
async function sessionSwitches() {
  const params = new URLSearchParams(location.search);
  if (params.has('record')) {
    core.x.ft_record();
    return;
  }
  const path = params.get('replay');
  if (path === null) return;
  const url = new URL(path, location.href);
  if (url.origin !== location.origin) throw new Error('a session is replayed from this site only');
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${path}: ${response.status} ${response.statusText}`);
  const bytes = new Uint8Array(await response.arrayBuffer());
  const ptr = core.copyIn(bytes);
  const refused = core.x.ft_replay(ptr, bytes.length);
  core.x.ft_free(ptr);
  if (refused) {
    const why = core.text(core.x.ft_session_error(), core.x.ft_session_error_length());
    throw new Error(`the session ${path} cannot be replayed: ${why}`);
  }
}

// A message over the canvas: with a button (its label, and what it does),
// or taken by a tap anywhere (onTap), or neither.
function show(text, { onTap = null, button = null, action = null } = {}) {
  messageText.textContent = text;
  messageButton.hidden = !button;
  if (button) {
    messageButton.textContent = button;
    messageButton.onclick = action;
  }
  message.hidden = false;
  if (onTap) message.addEventListener('pointerdown', onTap, { once: true });
}

// The core as the user's input reaches it: while the wheel's art is being
// drawn, input calls wait, so that a tap on the wheel's tab at once still
// finds the wheel there. Once it is in they go on in order, as they came: a
// press, a release or a key a frame, so that a tap stays a tap (moves, zooms
// and the search's text go along with the next of those).
const inputCalls = ['ft_pointer_down', 'ft_pointer_move', 'ft_pointer_up', 'ft_pointer_cancel',
  'ft_pointer2_down', 'ft_pointer2_move', 'ft_pointer2_up', 'ft_pointer2_cancel', 'ft_zoom',
  'ft_key', 'ft_text', 'ft_text_clear', 'ft_activate', 'ft_focus'];
const along = new Set(['ft_pointer_move', 'ft_pointer2_move', 'ft_zoom', 'ft_text', 'ft_text_clear']);
function heldInput(c) {
  let waiting = [], open = false;
  const x = { ...c.x };
  for (const name of inputCalls) {
    const call = c.x[name];
    x[name] = (...args) => {
      if (!waiting) return call(...args);
      waiting.push({ edge: !along.has(name), run: () => call(...args) });
    };
  }
  return {
    core: Object.assign(Object.create(c), { x }),
    release() {
      open = true;
    },
    // Before each logical frame: the calls that waited, up to the next edge.
    drain() {
      if (!open || !waiting) return;
      while (waiting.length > 0) {
        const { edge, run } = waiting.shift();
        run();
        if (edge) break;
      }
      if (waiting.length === 0) waiting = null;
    },
  };
}

// The canvas's drawing buffer follows its size on the page, in device pixels.
let presentDue = false;
function sizeCanvas(w, h) {
  if (w <= 0 || h <= 0 || (canvas.width === w && canvas.height === h)) return;
  canvas.width = w;
  canvas.height = h;
  presentDue = true;
}
sizeCanvas(Math.round(canvas.clientWidth * devicePixelRatio),
  Math.round(canvas.clientHeight * devicePixelRatio));
const resizes = new ResizeObserver(([e]) => {
  const d = e.devicePixelContentBoxSize?.[0];
  if (d) sizeCanvas(d.inlineSize, d.blockSize);
  else sizeCanvas(Math.round(e.contentRect.width * devicePixelRatio),
    Math.round(e.contentRect.height * devicePixelRatio));
});
try {
  resizes.observe(canvas, { box: 'device-pixel-content-box' });
} catch {
  resizes.observe(canvas);
}

// The display the app launches on, in device pixels: the canvas's box, which
// is the visible page less the safe areas. The app's shape is fixed from then
// on; later sizes letterbox, as a resized desktop window does. A page wider
// than 4:5 (landscape) gets a 4:5 portrait app as tall as the page, which
// keeps text readable; a narrower one than 1:3, an app of 1:3. The size is
// kept within what a session records (320 to 16384 px a side).
const widest = 4 / 5, narrowest = 1 / 3;
function launchShape() {
  const r = canvas.getBoundingClientRect();
  let w = r.width * devicePixelRatio, h = r.height * devicePixelRatio;
  if (!(w > 0 && h > 0)) {
    // Not laid out: the screen, held upright.
    w = Math.min(screen.width, screen.height) * devicePixelRatio;
    h = Math.max(screen.width, screen.height) * devicePixelRatio;
  }
  if (w > h * widest) w = h * widest;
  else if (w < h * narrowest) h = w / narrowest;
  const up = Math.max(1, 320 / w), down = Math.min(1, 16384 / (h * up));
  return { w: Math.round(w * up * down), h: Math.round(h * up * down) };
}

function toLogical(clientX, clientY) {
  const r = canvas.getBoundingClientRect(), b = renderer.box();
  const px = ((clientX - r.left) * canvas.width) / r.width;
  const py = ((clientY - r.top) * canvas.height) / r.height;
  return { x: (px - b.x) / b.scale, y: (py - b.y) / b.scale };
}

// Logical points to CSS pixels of the page, for the canvas as it lies now:
// the page's box read once for as many points as are wanted.
function clientMap() {
  const r = canvas.getBoundingClientRect(), b = renderer.box();
  return (x, y) => ({
    x: r.left + ((b.x + x * b.scale) * r.width) / canvas.width,
    y: r.top + ((b.y + y * b.scale) * r.height) / canvas.height,
  });
}

// A page of the app's own that the core asks for (the privacy policy, from
// the disclaimer's link) opens beside the app. WebKit lets a page open a
// window only inside the user's own input event, not in the animation frame
// that runs the tap a frame or two later: so right after a release, a key
// or a reader's activation reaches the core, the page that input will open
// is opened there, and the frame that then asks for it finds it open. A
// page it did not foresee (input held while the art is drawn) opens when
// the frame asks, which the other engines allow. Only names of the app's
// own files.
const ownPage = (page) => /^[a-z0-9-]+\.html$/.test(page);
const aheadFrames = 8; // a key's tap asks two frames on; a hidden page runs none
let ahead = null; // { page, by }: opened ahead, its frame expected by frame `by`
function openAhead() {
  const length = core.x.ft_page_due_length();
  if (length === 0 || ahead) return;
  const page = core.text(core.x.ft_page_due(), length);
  if (!ownPage(page)) return;
  // Firefox may run an animation frame inside window.open itself.
  ahead = { page, by: frames + aheadFrames };
  window.open(page, '_blank', 'noopener');
}
function openPage() {
  const length = core.x.ft_page_to_open_length();
  if (length === 0) {
    if (ahead && frames > ahead.by) ahead = null;
    return;
  }
  const page = core.text(core.x.ft_page_to_open(), length);
  if (ahead?.page === page) ahead = null;
  else if (ownPage(page)) window.open(page, '_blank', 'noopener');
}

// The core's input calls, each followed by the look for a page it opens.
function opening(c) {
  const x = { ...c.x };
  for (const name of ['ft_pointer_up', 'ft_key', 'ft_activate']) {
    const call = c.x[name];
    x[name] = (...args) => {
      const result = call(...args);
      openAhead();
      return result;
    };
  }
  return Object.assign(Object.create(c), { x });
}

// Stores what the core changed in its settings; failures are ignored.
function keepSettings() {
  const changed = core.takeSettings();
  if (!changed) return;
  if (changed.aside !== null) setAside(changed.aside);
  writeSettings(changed.text);
}

// A module that did not arrive whole, or that this browser cannot compile,
// is damaged; anything else kept it from arriving.
const coreFailure = (e) => {
  const damaged = e instanceof WebAssembly.CompileError || e instanceof WebAssembly.LinkError;
  throw new Failure(damaged ? plain.damaged : plain.download, e);
};

async function start() {
  // A page and a script of two builds: a new build arrived on the server
  // while this one was loading.
  const page = document.querySelector('meta[name="flavour-tree-build"]')?.content;
  if (page !== build) failing(plain.mixed)(new Error(`the page is of build ${page}, main.js of ${build}`));
  // A new build that waited is taken now, before the app starts: before
  // the page asks for its files, too, which the old version would be
  // serving while the new one waits to take over.
  if (await takeWaiting()) return;
  // Without the wheel's image the app runs on the lists alone, and the
  // lists' tab says the wheel is unavailable. Its image is the plain disc,
  // at rest as zoomed: its names are set as text over it (ft_finer), and
  // the disc with them has the same shape for the core's taps.
  const art = (url, what) => fetchArt(url).then((svg) => {
    if (!artSize(svg)) throw new Error(`${url} does not say its size`);
    return svg;
  }).catch((e) => {
    console.warn(`${what} could not be loaded`, e);
    return null;
  });
  // The sprites at the screen's pixels, drawn while the module loads, at
  // the scale the app will most likely have.
  const launch = launchShape();
  const likely = Math.min(canvas.width / 720, (canvas.height * launch.w) / (720 * launch.h));
  const sharp = sharpSprites(likely);
  const [c, wheel] = await Promise.all([
    loadCore(pinnedUrl('flavour_tree.wasm')).catch(coreFailure),
    art(pinnedUrl('spr_flavour_wheel_plain.svg'), 'the wheel'),
  ]);
  const plainWheel = wheel;
  core = c;
  // The wheel's names are set as text over its plain disc, at every zoom.
  core.x.ft_finer(1);
  const kept = readSettings();
  core.provideSettings(kept.text, kept.status);
  const ids = core.wheelSprites;
  const wheels = [[ids.flavour_wheel_classic, wheel], [ids.flavour_wheel_plain, plainWheel]]
    .filter(([, svg]) => svg);
  // A replayed session's own input may reach the wheel at once, and a link
  // may open the wheel: there the art is drawn before the start, and what
  // cannot be drawn is left out.
  const early = new URLSearchParams(location.search).has('replay') ||
    /^#\/?wheel\/?$/.test(linked());
  const later = early ? [] : wheels;
  for (const [id, svg] of wheels) {
    if (!early) {
      const { w, h } = artSize(svg);
      core.x.ft_sprite_expect(id, w, h);
      continue;
    }
    const drawn = await rasteriseOnce(svg).catch((e) => console.warn('the wheel could not be drawn', e));
    if (drawn) core.provideSprite(id, drawn.w, drawn.h, drawn.rgba);
  }
  rasterised.clear();
  await sessionSwitches();
  // The screen a link names, opened after the start-up notices as usual.
  const opened = new TextEncoder().encode(linked());
  const at = core.copyIn(opened);
  core.x.ft_set_open(at, opened.length);
  core.x.ft_free(at);
  // Less motion, when the user's system asks for it: the backdrop stands still.
  core.x.ft_set_reduced_motion(matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0);
  const display = launchShape();
  const seed = Date.now() * 1000; // the clock in microseconds
  const failed = core.x.ft_start(display.w, display.h, seed);
  if (failed) failing(plain.refused)(new Error(`its art number ${failed - 1} could not be made`));
  keepSettings();
  try {
    renderer = new Renderer(canvas, core, later.map(([id]) => id));
  } catch (e) {
    failing(canvas.getContext('webgl2') ? plain.other : plain.noWebGL)(e);
  }
  sharpArt = { plainWheel, wheelIn: early && Boolean(plainWheel) };
  renderer.onArtLost = () => giveArt();
  // The first frames wait for none of it: until it is in, the core's pixels
  // stand in. Drawn at another scale than the app took (a letterboxed
  // page), it is drawn again.
  sharp.then((drawn) => {
    if (!useSprites(drawn, likely)) giveArt();
    else if (sharpArt.wheelIn) sharpWheel(renderer.scale).then((d) => useSprites(d, renderer.scale));
  });

  // While the context is lost the app keeps running its frames, undrawn; if
  // it stays lost, the page says so.
  let gone = 0;
  canvas.addEventListener('webglcontextlost', (e) => {
    e.preventDefault();
    renderer.lose();
    core.x.ft_surfaces_lost();
    clearTimeout(gone);
    gone = setTimeout(() => show(plain.lostContext,
      { button: say('reload'), action: () => location.reload() }), contextGraceMs);
  });
  canvas.addEventListener('webglcontextrestored', () => {
    clearTimeout(gone);
    renderer.restore();
    // Targets the app made while the context was gone were never made.
    core.x.ft_surfaces_lost();
    presentDue = true;
  });

  // Back closes the search as Escape does, whatever is typed into it (its
  // Backspace would only take a character back).
  const user = heldInput(core);
  const given = opening(user.core);
  const back = new BackButton(() => given.x.ft_key(core.x.ft_search_open() ? 27 : 8));
  const input = attachInput(canvas, given, toLogical);
  const mirror = new Mirror(given, document.getElementById('mirror'),
    document.getElementById('announce'), clientMap);
  joinTabRound(mirror);
  const address = new Address(core);
  const share = new Share(address);
  // Once the first frame is on the screen (a task after the one that drew
  // it): the wheel's art, and the language's pack.
  const languages = new Languages(core, build, () => renderer.remakeFonts());
  const canvasLabel = () => canvas.setAttribute('aria-label', say('canvas_label'));
  canvasLabel();
  onWords(canvasLabel);
  ready.then(() => setTimeout(() => {
    drawWheels(later, user);
    languages.start();
  }, 0));

  let last = performance.now();
  let shown = ''; // the screen's address, as last read
  // While a new build's install is held up, most frames are run but not shown (update.js).
  const eased = () => updates.easing && frames % easedEvery !== 0;
  const tick = (now) => {
    try {
      const due = core.x.ft_advance((now - last) * 1000);
      last = now;
      for (let i = 0; i < due; ++i) {
        user.drain();
        core.x.ft_step();
        ++frames;
        keepSettings();
        openPage();
        languages.poll();
        if (core.x.ft_ended()) {
          back.leave(() => show(say('app_closed'),
            { onTap: () => location.reload() }));
          return;
        }
        // Only the last due frame is drawn: drawing the others too would
        // only slow a device that draws late further behind real time.
        if (i === due - 1 && !eased()) {
          // A canvas of a new scale takes its art drawn again at it.
          if (renderer.resize()) giveArt();
          renderer.drawFrame();
          // The address changes with the screen, and with the search's text.
          if (mirror.update() || core.x.ft_search_open()) shown = address.update();
          share.update(mirror.nodes, mirror.toClient, shown);
        } else {
          renderer.frameSurfaces();
        }
      }
      input.follow();
      if ((due > 0 || presentDue) && !renderer.lost && !eased()) {
        renderer.present();
        presentDue = false;
        if (frames > 0) loaded.resolve(performance.now());
      }
    } catch (e) {
      fail(e);
      return;
    }
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

// The sprites' art at `scale` device px a logical px: [[sprite ids, image]],
// nothing for art the browser could not draw (the core's pixels stand in).
async function sharpSprites(scale) {
  const drawn = await Promise.all(Object.entries(spriteArt).map(([name, svgs]) =>
    rasteriseAt(svgs, scale).then((image) => [[name], image]).catch((e) => {
      console.warn(`the sprite ${name} could not be drawn sharp`, e);
      return null;
    })));
  return drawn.filter(Boolean);
}

// Gives the renderer art drawn at `scale`: taken only while that is still
// its scale. Names are the core's sprites'.
function useSprites(drawn, scale) {
  const ids = core.layout.sprites;
  let taken = true;
  for (const [names, image] of drawn) taken = renderer.useArt(names.map((n) => ids[n]), image, scale) && taken;
  return taken;
}

// What the page draws at the screen's pixels besides the core: the plain
// disc once the wheel is in, which serves the wheel at rest too (its names
// set as text over it, its shadow the same shape).
let sharpArt = { plainWheel: null, wheelIn: false };
async function sharpWheel(scale) {
  if (!sharpArt.wheelIn) return [];
  const image = await rasteriseAt([sharpArt.plainWheel], scale).catch((e) => {
    console.warn('the wheel could not be drawn sharp', e);
    return null;
  });
  return image ? [[['flavour_wheel_plain', 'flavour_wheel_classic'], image]] : [];
}

// All of it again at the renderer's scale: after a lost context, or when
// the canvas changes its scale.
async function giveArt() {
  const scale = renderer.scale;
  const [sprites, wheel] = await Promise.all([sharpSprites(scale), sharpWheel(scale)]);
  if (!renderer.lost) useSprites([...sprites, ...wheel], scale);
}

// The art rasterised at its own size, once for the sprites that share it.
const rasterised = new Map();
function rasteriseOnce(svg) {
  if (!rasterised.has(svg)) rasterised.set(svg, rasterise(svg));
  return rasterised.get(svg);
}

// The wheel's art into the app, then the user's input to it.
async function drawWheels(wheels, user) {
  try {
    for (const [id, svg] of wheels) {
      const { w, h, rgba } = await rasteriseOnce(svg);
      if (core.fillSprite(id, w, h, rgba)) throw new Error(`the art of sprite ${id} is not ${w} x ${h}`);
      renderer.updateSprite(id);
    }
  } catch (e) {
    fail(new Failure(plain.refused, e));
    return;
  }
  rasterised.clear();
  user.release();
  const hasWheel = core.sprite(core.wheelSprites.flavour_wheel_classic)?.width > 0;
  wheelsIn.resolve(hasWheel ? performance.now() : null);
  // Its disc at the screen's pixels after, the core's standing in till then.
  sharpArt.wheelIn = Boolean(sharpArt.plainWheel) && hasWheel;
  const scale = renderer.scale;
  useSprites(await sharpWheel(scale), scale);
}

// A page being left (reloaded, or another opened in its place) has its
// work torn down under it: the wheel's image.decode() rejects with an
// EncodingError at unload, downloads abort. That is no failure to show on
// the page the user is leaving; should the page come back from the
// browser's back-forward cache instead, what went wrong is shown then.
let leaving = false, failedLeaving = null;
addEventListener('pagehide', () => (leaving = true));
addEventListener('pageshow', () => {
  leaving = false;
  if (failedLeaving) fail(failedLeaving);
  failedLeaving = null;
});

function fail(e) {
  if (leaving) {
    console.warn('while the page was left:', e, e.cause ?? '');
    failedLeaving ??= e;
    return;
  }
  console.error(e, e.cause ?? '');
  show(e instanceof Failure ? e.plain : plain.other,
    { button: say('try_again'), action: () => location.reload() });
  loaded.reject(e);
  wheelsIn.reject(e);
}

start().catch(fail);

// Offline use and new builds (update.js), once the app runs.
ready.then(() => updates.start());
