// A card's link, shared: a small button beneath a card of the lists, where
// the browser can share (the phone's own share sheet) or else copy to the
// clipboard, which says so. It shows only on a card at rest, and only where
// either can be done.

import { say as text } from './words.js';

const size = 44; // CSS px a side: a thumb's target
const gap = 12; // CSS px between the card and the button

export class Share {
  constructor(address) {
    this.address = address;
    this.button = document.getElementById('share');
    this.said = document.getElementById('shared');
    this.title = '';
    this.timer = 0;
    this.button.innerHTML = '<svg viewBox="0 0 24 24" width="24" height="24" aria-hidden="true">' +
      '<path d="M12 2.5 7 7.5h3.5V15h3V7.5H17z"/><path d="M4.5 10.5v10h15v-10h-3v7h-9v-7z"/></svg>';
    this.button.addEventListener('click', () => this.share());
  }

  // Sharing is there: the Web Share API, or a clipboard the page may write.
  static possible() {
    return typeof navigator.share === 'function' ||
      (window.isSecureContext && typeof navigator.clipboard?.writeText === 'function');
  }

  // After each drawn frame: beneath the card of the lists, when it rests.
  // nodes: the mirror's; toClient: logical points to CSS px.
  update(nodes, toClient, address) {
    const card = nodes.find((n) => n.role === 'heading');
    const resting = nodes.some((n) => n.leads === 'up' && n.activatable);
    const dialog = nodes.some((n) => n.role === 'dialog');
    const show = Boolean(card) && resting && !dialog && address.startsWith('/') &&
      !address.startsWith('/wheel') && !address.startsWith('/search') && Share.possible();
    if (this.button.hidden === show) this.button.hidden = !show;
    if (!show) return;
    if (card.label !== this.title) {
      this.title = card.label;
      this.button.setAttribute('aria-label', text('share_link', card.label));
    }
    const corner = toClient(card.x1, card.y1);
    const left = `${corner.x - size}px`, top = `${corner.y + gap}px`;
    if (this.button.style.left !== left) this.button.style.left = left;
    if (this.button.style.top !== top) this.button.style.top = top;
  }

  async share() {
    const url = this.address.link();
    const title = `${this.title} · Flavour Tree`;
    if (typeof navigator.share === 'function') {
      try {
        await navigator.share({ title, url });
        return;
      } catch (e) {
        if (e?.name === 'AbortError') return; // the user closed the share sheet
      }
    }
    try {
      await navigator.clipboard.writeText(url);
      this.say(text('link_copied'));
    } catch {
      this.say(text('link_not_copied'));
    }
  }

  say(text) {
    const r = this.button.getBoundingClientRect();
    this.said.style.right = `${innerWidth - r.right}px`;
    this.said.style.top = `${r.bottom + 8}px`;
    this.said.textContent = text;
    this.said.classList.add('said');
    clearTimeout(this.timer);
    this.timer = setTimeout(() => {
      this.said.classList.remove('said');
      this.said.textContent = '';
    }, 2500);
  }
}
