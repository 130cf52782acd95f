// Pointer and key input for the core. The first pointer down (mouse, pen or
// finger alike) is the app's one pointer until it lifts; others are ignored.
// Backspace and Escape are the app's two keys.

const keys = { Backspace: 8, Escape: 27 };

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
  // Safari's pinch zoom ignores the viewport's user-scalable=no.
  document.addEventListener('gesturestart', (e) => e.preventDefault());

  addEventListener('keydown', (e) => {
    const code = keys[e.key];
    if (code === undefined) return;
    e.preventDefault();
    if (!e.repeat) core.x.ft_key(code);
  });
}
