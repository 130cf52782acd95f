// The phone's back button. The page keeps one history entry of its own on
// top of the one it was opened at: "back" then pops that entry, which the app
// sees as its back key, and the entry goes back on top. Browsers skip entries
// a page pushed without a user activation, so the first push waits for a tap.

const marker = 'flavour-tree';

export class BackButton {
  constructor(onBack) {
    this.onBack = onBack;
    this.onTop = history.state?.[marker] === 'top'; // a reload keeps the entries
    this.left = false;
    if (!this.onTop) history.replaceState({ [marker]: 'base' }, '');
    addEventListener('popstate', (e) => {
      if (this.left) return;
      if (e.state?.[marker] === 'top') {
        this.onTop = true; // forward again onto our entry
        return;
      }
      this.onTop = false;
      this.onBack();
      this.push();
    });
  }

  // Called inside user input: pushes our entry when it is not on top.
  arm() {
    if (this.onTop || this.left) return;
    if (navigator.userActivation && !navigator.userActivation.isActive) return;
    this.push();
  }

  push() {
    history.pushState({ [marker]: 'top' }, '');
    this.onTop = true;
  }

  // Leaves the page as the back button would, past our own entries. When
  // there is nothing to go back to, the page stays and stayed() runs.
  leave(stayed) {
    this.left = true;
    history.go(this.onTop ? -2 : -1);
    setTimeout(stayed, 500);
  }
}
