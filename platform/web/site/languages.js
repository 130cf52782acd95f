// The app's language in the browser. After the first frame the page asks
// the module which language to speak (the settings' choice, else the first
// of navigator.languages the app has) and, for one other than English,
// fetches its pack (lang/CODE.pack: its text and the faces that draw it),
// gives the module its files and turns it on, then makes the fonts'
// textures again; a language chosen in the app (ft_language_wanted) is
// fetched and turned on the same way, with no reload. A pack that cannot be
// had leaves the app in the language it speaks.
import { takeWords } from './words.js';

const packMagic = 'flavour-tree-language 1\n';

// The parts of a pack: [[name, bytes]], or null when it is not one.
export function unpack(bytes) {
  const head = new TextEncoder().encode(packMagic);
  if (bytes.length < head.length || head.some((b, i) => bytes[i] !== b)) return null;
  const parts = [];
  let at = head.length;
  while (at < bytes.length) {
    const end = bytes.indexOf(10, at);
    if (end < 0) return null;
    const line = new TextDecoder().decode(bytes.subarray(at, end));
    const m = /^([A-Za-z0-9._-]+) (\d+)$/.exec(line);
    if (!m) return null;
    const size = Number(m[2]);
    if (end + 1 + size > bytes.length) return null;
    parts.push([m[1], bytes.subarray(end + 1, end + 1 + size)]);
    at = end + 1 + size;
  }
  return parts;
}

export class Languages {
  // remakeFonts makes the renderer's font textures again.
  constructor(core, build, remakeFonts) {
    this.core = core;
    this.build = build;
    this.remakeFonts = remakeFonts;
    this.loading = null; // the tag being fetched
    const tags = new TextEncoder().encode((navigator.languages ?? [navigator.language]).join('\n'));
    const at = core.copyIn(tags);
    core.x.ft_preferred_languages(at, tags.length);
    core.x.ft_free(at);
  }

  // Once the first frame is on the screen.
  start() {
    const x = this.core.x;
    this.use(this.core.text(x.ft_language_choice(), x.ft_language_choice_length()));
  }

  // After each frame: a language chosen in the app.
  poll() {
    const x = this.core.x;
    const n = x.ft_language_wanted_length();
    if (n > 0) this.use(this.core.text(x.ft_language_wanted(), n));
  }

  async use(tag) {
    if (this.loading === tag) return;
    this.loading = tag;
    try {
      if (tag !== 'en') {
        const response = await fetch(`lang/${tag}.pack?b=${this.build}`);
        if (!response.ok) throw new Error(`lang/${tag}.pack: ${response.status}`);
        const parts = unpack(new Uint8Array(await response.arrayBuffer()));
        if (!parts) throw new Error(`lang/${tag}.pack is not a language's pack`);
        for (const [name, bytes] of parts) this.give(name, bytes);
      }
      if (this.loading !== tag) return; // another was chosen meanwhile
      this.turnOn(tag);
    } catch (e) {
      console.warn(`the app could not be had in ${tag}`, e);
    } finally {
      if (this.loading === tag) this.loading = null;
    }
  }

  give(name, bytes) {
    const x = this.core.x;
    const n = new TextEncoder().encode(name);
    const at = this.core.copyIn(n), data = this.core.copyIn(bytes);
    x.ft_provide(at, n.length, data, bytes.length);
    x.ft_free(at);
    x.ft_free(data);
  }

  turnOn(tag) {
    const x = this.core.x;
    const t = new TextEncoder().encode(tag);
    const at = this.core.copyIn(t);
    const ok = x.ft_set_language(at, t.length);
    x.ft_free(at);
    if (!ok) throw new Error(`the module did not take ${tag}`);
    this.remakeFonts();
    takeWords(tag, this.core.text(x.ft_texts(), x.ft_texts_length()));
  }
}
