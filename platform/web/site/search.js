// The search's text field: a real <input> over the field the core draws, so
// that a touch brings up the phone's keyboard and the browser does the
// editing (the cursor, autocorrect, an input method's composing). Like the
// rest of the mirror it is unseen: the core draws the text and the caret.
// At every change the core is told the whole text again (ft_text_clear, then
// each character) and does the finding.

// A character the core takes as typed (rt::typable in runtime/input.h).
const typable = (c) => c >= 0x20 && c <= 0x10ffff && c !== 0x7f && !(c >= 0x80 && c < 0xa0) &&
  !(c >= 0xd800 && c <= 0xdfff);

// UTF-8 bytes of a code point.
const bytes = (c) => (c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4);

export class SearchField {
  constructor(core) {
    this.core = core;
    this.limit = core.x.ft_search_query_limit();
    this.el = null; // the open search's field
    this.composing = false;
    this.pressed = false; // the field's focus came from a press on it
  }

  // A field for a search that has just opened, holding what the core has
  // (the letter that opened it).
  make() {
    const el = document.createElement('input');
    Object.assign(el, { type: 'search', autocomplete: 'off', spellcheck: false });
    el.className = 'mirror-node search-field';
    el.setAttribute('enterkeyhint', 'search');
    el.setAttribute('autocapitalize', 'none');
    el.setAttribute('autocorrect', 'off');
    el.value = this.query();
    el.addEventListener('input', () => this.send());
    el.addEventListener('compositionstart', () => (this.composing = true));
    el.addEventListener('compositionend', () => {
      this.composing = false;
      this.send();
    });
    el.addEventListener('pointerdown', () => (this.pressed = true));
    el.addEventListener('click', () => (this.pressed = false)); // after the focus it gave
    this.el = el;
    return el;
  }

  query() {
    const x = this.core.x;
    return this.core.text(x.ft_search_query(), x.ft_search_query_length());
  }

  // The field's text as the core will hold it: its characters the core
  // takes, as many as fit in a query. The field is cut to match, so that
  // what it holds is what the core shows (not while a word is being composed).
  send() {
    const el = this.el;
    let kept = '', size = 0;
    const codes = [];
    for (const ch of el.value) {
      const c = ch.codePointAt(0);
      if (!typable(c)) continue;
      if (size + bytes(c) > this.limit) break;
      size += bytes(c);
      kept += ch;
      codes.push(c);
    }
    if (kept !== el.value && !this.composing) el.value = kept;
    const x = this.core.x;
    x.ft_text_clear();
    for (const c of codes) x.ft_text(c);
  }

  // After each drawn frame. The field follows the core's text while it is
  // not being typed in (keys typed elsewhere on the page go to the core).
  update() {
    const el = this.el;
    if (!el?.isConnected || document.activeElement === el || this.composing) return;
    const q = this.query();
    if (el.value !== q) el.value = q;
  }

  // The search opened: the field takes the focus, the cursor at the end of
  // its text, and a phone shows its keyboard where the browser lets a page
  // ask for it.
  focus(focusQuietly) {
    const el = this.el;
    focusQuietly(el);
    el.setSelectionRange(el.value.length, el.value.length);
  }
}
