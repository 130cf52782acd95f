// The page's address follows the screen: its fragment names the screen as
// the core does (#/fruity/berry/blackberry, #/wheel, #/search?q=lemon; none
// for the first list), so that a screen can be linked to, bookmarked and
// reloaded. It is rewritten in place (history.replaceState): no history
// entries are added, and the back button's own entries (back.js) keep their
// state.

// The address a link opened the page at, for the core to open there.
export const linked = () => location.hash;

export class Address {
  constructor(core) {
    this.core = core;
  }

  // After each drawn frame; the screen's address. The location is compared,
  // not a copy of it: a back press lands on an entry whose address is an
  // older screen's.
  update() {
    const x = this.core.x;
    const ptr = x.ft_address();
    const at = this.core.text(ptr, x.ft_address_length());
    const hash = at ? `#${at}` : '';
    if (location.hash !== hash)
      history.replaceState(history.state, '', `${location.pathname}${location.search}${hash}`);
    return at;
  }

  // The address of the screen shown, whole, as a link to share.
  link() {
    return location.href;
  }
}
