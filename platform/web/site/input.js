// Pointer and key input for the core. The first pointer down (mouse, pen or
// finger alike) is the app's one pointer until it lifts; others are ignored.
// Keys go to the app by its own codes (runtime/input.h): Backspace and
// Escape, and the keyboard's way round a screen.

const keys = {
  Backspace: 8, Escape: 27, Tab: 9, Enter: 13, ' ': 32, Home: 36,
  ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40,
};
const shiftTab = 137;

// toLogical maps client coordinates to the logical screen.
export function attachInput(canvas, core, toLogical) {
  let active = null; // the pointerId the app follows
  const at = (e) => toLogical(e.clientX, e.clientY);

  const lift = (e, cancelled) => {
    if (e.pointerId !== active) return;
    active = null;
    if (cancelled) return core.x.ft_pointer_cancel();
    const p = at(e);
    core.x.ft_pointer_up(p.x, p.y);
  };

  canvas.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    if (active !== null || (e.pointerType === 'mouse' && e.button !== 0)) return;
    active = e.pointerId;
    try {
      canvas.setPointerCapture(e.pointerId);
    } catch {
      // The pointer is already gone; its pointerup will not come either.
    }
    const p = at(e);
    core.x.ft_pointer_down(p.x, p.y);
  });
  canvas.addEventListener('pointermove', (e) => {
    if (active === null) {
      // A mouse moving with no button down still moves the app's pointer, as on the desktop.
      if (e.pointerType !== 'mouse') return;
    } else if (e.pointerId !== active) {
      return;
    } else if (e.pointerType === 'mouse' && !(e.buttons & 1)) {
      // The left button came up while another one stays down.
      return lift(e, false);
    }
    const p = at(e);
    core.x.ft_pointer_move(p.x, p.y);
  });
  canvas.addEventListener('pointerup', (e) => lift(e, false));
  canvas.addEventListener('pointercancel', (e) => lift(e, true));
  canvas.addEventListener('lostpointercapture', (e) => lift(e, true));
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  // The browser's own shortcuts (with Ctrl, Alt or Meta) stay the browser's,
  // and so do the keys of a control that is not the app's (the page's own
  // message button).
  const ours = (e) => keys[e.key] !== undefined && !e.ctrlKey && !e.altKey && !e.metaKey &&
    !(e.target instanceof HTMLElement && e.target.closest('#message'));
  addEventListener('keydown', (e) => {
    if (!ours(e)) return;
    e.preventDefault();
    if (e.repeat) return;
    core.x.ft_key(e.key === 'Tab' && e.shiftKey ? shiftTab : keys[e.key]);
  });
  // A button's Space acts as the key comes up: the app has taken it already.
  addEventListener('keyup', (e) => {
    if (ours(e)) e.preventDefault();
  });
}
