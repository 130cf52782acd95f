// Pointer, wheel and key input for the core. The first pointer down (mouse,
// pen or finger alike) is the app's pointer until it lifts; a second one down
// while it is, the second finger of a pinch, until that lifts (it stays the
// second when the first lifts first); others are ignored. Keys go to the app
// by its own codes (runtime/input.h): Backspace and Escape, the keyboard's
// way round a screen, and + and - for the wheel's zoom. Any other character
// typed is the app's text: on any screen a letter opens the search with it.
// The search's own field (search.js) keeps its keys for its editing.

const keys = {
  Backspace: 8, Escape: 27, Tab: 9, Enter: 13, ' ': 32, Home: 36,
  ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40,
  '+': 187, '=': 187, '-': 189,
};
const shiftTab = 137;
// The wheel's zoom keys, which are text while the search is open.
const zoomKeys = new Set(['+', '=', '-']);

// Keys of the search's field that the app takes: those that act on the
// search or leave the field. Backspace edits the field's text, and closes
// the search only once it is empty. None while an input method composes.
function fieldKey(e) {
  if (e.isComposing || e.keyCode === 229) return undefined;
  switch (e.key) {
    case 'Enter': return 13;
    case 'Escape': return 27;
    case 'Tab': return e.shiftKey ? shiftTab : 9;
    case 'Backspace': return e.target.value === '' ? 8 : undefined;
    default: return undefined;
  }
}

// The code point a key types: one printable character, not a shortcut
// (AltGr, which some keyboards type letters with, is no shortcut).
function typed(e) {
  const chars = [...e.key];
  if (chars.length !== 1) return null;
  if ((e.ctrlKey || e.altKey || e.metaKey) && !e.getModifierState?.('AltGraph')) return null;
  return chars[0].codePointAt(0);
}

// The core's calls for the first pointer and the second.
const calls = ['ft_pointer', 'ft_pointer2'].map((name) => ({
  down: `${name}_down`, move: `${name}_move`, up: `${name}_up`, cancel: `${name}_cancel`,
}));

// A wheel's delta in px: its lines and pages are taken as a line of text
// and the canvas's height.
const linePx = 16;
// The zoom a px of wheel delta makes, as a logarithm: a mouse's notch (100
// px) zooms by about a fifth. A trackpad's pinch comes as wheel events with
// ctrlKey and small deltas, 100 for a factor of e, as Chromium sends them.
const wheelRate = 0.002, pinchRate = 0.01;

// toLogical maps client coordinates to the logical screen. Returns
// follow(), for the main loop to call each frame: while the screen takes
// two-finger gestures, they are the app's and not the page's zoom.
export function attachInput(canvas, core, toLogical) {
  const held = [null, null]; // the pointerIds the app follows, first and second
  const at = (e) => toLogical(e.clientX, e.clientY);
  const gestures = () => core.x.ft_wants_gestures() === 1;

  const lift = (e, cancelled) => {
    const device = held.indexOf(e.pointerId);
    if (device < 0) return;
    held[device] = null;
    if (cancelled) return core.x[calls[device].cancel]();
    const p = at(e);
    core.x[calls[device].up](p.x, p.y);
  };

  canvas.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    if (e.pointerType === 'mouse' && e.button !== 0) return;
    // A finger that stays after the first lifted still holds the pinch: a
    // new one waits until it lifts too.
    const device = held[0] === null && held[1] === null ? 0 : held[1] === null ? 1 : -1;
    if (device < 0) return;
    held[device] = e.pointerId;
    try {
      canvas.setPointerCapture(e.pointerId);
    } catch {
      // The pointer is already gone; its pointerup will not come either.
    }
    const p = at(e);
    core.x[calls[device].down](p.x, p.y);
  });
  canvas.addEventListener('pointermove', (e) => {
    const device = held.indexOf(e.pointerId);
    if (device < 0) {
      // A mouse moving with no button down still moves the app's pointer, as on the desktop.
      if (held[0] !== null || e.pointerType !== 'mouse') return;
    } else if (e.pointerType === 'mouse' && !(e.buttons & 1)) {
      // The left button came up while another one stays down.
      return lift(e, false);
    }
    const p = at(e);
    core.x[calls[Math.max(device, 0)].move](p.x, p.y);
  });
  canvas.addEventListener('pointerup', (e) => lift(e, false));
  canvas.addEventListener('pointercancel', (e) => lift(e, true));
  canvas.addEventListener('lostpointercapture', (e) => lift(e, true));
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  // The wheel zooms the app's wheel while the screen takes it; otherwise it
  // is the page's, to scroll or zoom (Ctrl and the wheel) as the user wants.
  let owed = 0; // zoom too small to send yet, as a logarithm
  canvas.addEventListener('wheel', (e) => {
    if (!gestures()) return;
    e.preventDefault();
    const px = e.deltaMode === 1 ? linePx : e.deltaMode === 2 ? canvas.clientHeight : 1;
    owed -= e.deltaY * px * (e.ctrlKey ? pinchRate : wheelRate);
    if (!Number.isFinite(owed)) owed = 0;
    const permille = Math.round(Math.exp(owed) * 1000);
    if (permille === 1000) return;
    const sent = Math.min(10000, Math.max(100, permille));
    // Beyond what one event may ask, the rest is dropped: the wheel stops at its limits anyway.
    owed = sent === permille ? owed - Math.log(sent / 1000) : 0;
    const p = at(e);
    core.x.ft_zoom(p.x, p.y, sent);
  }, { passive: false });

  // The browser's own shortcuts (with Ctrl, Alt or Meta: Ctrl and + zooms
  // the page) stay the browser's, and so do the keys of a control that is
  // not the app's (the page's own message, update and share buttons).
  const field = (e) => e.target instanceof HTMLInputElement;
  const shortcut = (e) => e.ctrlKey || e.altKey || e.metaKey;
  const own = (e) =>
    !(e.target instanceof HTMLElement && e.target.closest('#message, .page-controls'));
  const appKey = (e) => {
    if (!own(e) || shortcut(e)) return undefined;
    if (field(e)) return fieldKey(e);
    if (zoomKeys.has(e.key) && core.x.ft_search_open() === 1) return undefined;
    return e.key === 'Tab' && e.shiftKey ? shiftTab : keys[e.key];
  };
  addEventListener('keydown', (e) => {
    const code = appKey(e);
    if (code !== undefined) {
      e.preventDefault();
      if (!e.repeat) core.x.ft_key(code);
      return;
    }
    if (!own(e) || field(e)) return;
    const c = typed(e);
    if (c === null) return;
    e.preventDefault();
    core.x.ft_text(c);
  });
  // A button's Space acts as the key comes up: the app has taken it already.
  addEventListener('keyup', (e) => {
    if (appKey(e) !== undefined) e.preventDefault();
  });

  // Two fingers on the canvas zoom the page (its touch-action in app.css)
  // unless the screen takes them: then they reach the app.
  let taken = false;
  return {
    follow() {
      const wants = gestures();
      if (wants === taken) return;
      taken = wants;
      canvas.style.touchAction = wants ? 'none' : '';
    },
  };
}
