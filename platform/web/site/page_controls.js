// The page's own controls (the update bar's buttons, a card's share button)
// take their turn in the keyboard's round while they show: Tab from the
// app's last button goes to them, and on from the last of them to the app's
// first; Shift+Tab the other way. Their keys are their own (input.js).

// The controls that show, in the page's order.
const showing = () => [...document.querySelectorAll(
  '#update:not([hidden]) button, button#share:not([hidden])')];

export function joinTabRound(mirror) {
  addEventListener('keydown', (e) => {
    if (e.key !== 'Tab' || e.ctrlKey || e.altKey || e.metaKey) return;
    const controls = showing();
    if (controls.length === 0) return;
    const step = e.shiftKey ? -1 : 1;
    const at = controls.indexOf(document.activeElement);
    if (at < 0 && !mirror.atEdge(step)) return;
    e.preventDefault();
    e.stopImmediatePropagation();
    if (at < 0) controls[step > 0 ? 0 : controls.length - 1].focus();
    else if (controls[at + step]) controls[at + step].focus();
    else mirror.focusEnd(step);
  }, { capture: true });
}
