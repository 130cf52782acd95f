// The phone's back button. The page keeps a few history entries of its own
// above the one it was opened at: each "back" pops one, which the app sees as
// its back key. A browser's back button skips the entries of a page that
// added one with no user input since it was opened or last gone back to
// (Chromium's history intervention), so entries are added only inside an
// input: the first touch, click or key anywhere on the page adds them, and
// every later one tops them up. Back presses with none between use them up;
// the one after the last leaves the page.

const marker = 'flavour-tree';
// Back presses in a row the app takes with no input between: closing the app
// from a card at the bottom of the tree takes four, and presses during a
// slide are lost.
export const reserve = 8;

// The inputs that count as the user's: a touch as it lifts, a mouse button as
// it goes down, any key but Escape and the modifiers.
const activating = ['keydown', 'mousedown', 'pointerdown', 'pointerup', 'touchend'];

export class BackButton {
  constructor(onBack) {
    this.onBack = onBack;
    const kept = history.state?.[marker]; // a reload keeps the entries
    this.at = Number.isInteger(kept) ? kept : 0; // ours above the page's own
    if (!Number.isInteger(kept)) history.replaceState({ [marker]: 0 }, '');
    this.left = false;
    addEventListener('popstate', (e) => {
      const to = e.state?.[marker];
      if (this.left || !Number.isInteger(to)) return;
      const back = to < this.at; // forward does nothing in the app
      this.at = to;
      if (back) this.onBack();
    });
    // Capturing, so that nothing on the page stops one on its way.
    for (const type of activating) addEventListener(type, () => this.arm(), { capture: true });
    this.arm(); // a touch while the app was loading
  }

  // In an input's own task, while the browser counts it as the user's.
  arm() {
    if (this.left || this.at >= reserve) return;
    if (navigator.userActivation && !navigator.userActivation.isActive) return;
    while (this.at < reserve) history.pushState({ [marker]: ++this.at }, '');
  }

  // Leaves the page as the back button would, past our own entries. When
  // there is nothing to go back to, the page stays and stayed() runs.
  leave(stayed) {
    this.left = true;
    history.go(-this.at - 1);
    setTimeout(stayed, 500);
  }
}
