// The app's core, compiled to WebAssembly, as the page sees it: its calls,
// and typed views of its memory for reading the draw list, the sprites, the
// fonts and the settings text (at the offsets of the module's own layout
// table, read once at the start).
import { need, readDrawList, readLayout, readStruct } from './layout.js';
import { wasiImports } from './wasi.js';

export async function loadCore(url) {
  let memory = null;
  const imports = { wasi_snapshot_preview1: wasiImports(() => memory) };
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
  const { instance } = await WebAssembly.instantiateStreaming(response, imports);
  memory = instance.exports.memory;
  instance.exports._initialize();
  return new Core(instance.exports);
}

export class Core {
  constructor(exports) {
    this.x = exports;
    this.buffer = null;
    this.views();
    this.layout = readLayout(exports);
    this.head = need(this.layout, 'drawList', 'cmds', 'cmd_count', 'quads', 'quad_count',
      'surface_ops', 'surface_op_count', 'view_x', 'view_y',
      'backdrop_r', 'backdrop_g', 'backdrop_b', 'finer', 'finer_count', 'finer_cmds', 'finer_quads');
    this.finerDraw = need(this.layout, 'finer', 'size', 'at', 'sprite', 'first', 'count');
    this.glyph = need(this.layout, 'glyph', 'size', 'x0', 'y0', 'x1', 'y1', 'u0', 'v0', 'u1', 'v1');
    // The slots the wheel's art goes into, by the names the core draws them by.
    this.wheelSprites = need(this.layout, 'sprites',
      'flavour_wheel_classic', 'flavour_wheel_plain');
  }

  // Typed views of the memory, made again whenever it has grown.
  views() {
    const b = this.x.memory.buffer;
    if (b !== this.buffer) {
      this.buffer = b;
      this.u8 = new Uint8Array(b);
      this.i32 = new Int32Array(b);
      this.u32 = new Uint32Array(b);
      this.f32 = new Float32Array(b);
    }
    return this;
  }

  // Copies bytes into a fresh buffer of the module's; the caller frees it.
  copyIn(bytes) {
    const ptr = this.x.ft_alloc(Math.max(1, bytes.length));
    if (!ptr) throw new Error('the module is out of memory');
    this.views().u8.set(bytes, ptr);
    return ptr;
  }

  provideSettings(text, status) {
    const bytes = new TextEncoder().encode(text);
    const ptr = this.copyIn(bytes);
    this.x.ft_settings_provide(ptr, bytes.length, status);
    this.x.ft_free(ptr);
  }

  provideSprite(id, width, height, rgba) {
    const ptr = this.copyIn(rgba);
    this.x.ft_sprite_provide(id, width, height, ptr);
    this.x.ft_free(ptr);
  }

  // The pixels of a sprite expected before the start (ft_sprite_expect):
  // 0 once taken, 1 when they are not of the size expected.
  fillSprite(id, width, height, rgba) {
    const ptr = this.copyIn(rgba);
    const refused = this.x.ft_sprite_fill(id, width, height, ptr);
    this.x.ft_free(ptr);
    return refused;
  }

  text(ptr, length) {
    return new TextDecoder().decode(this.views().u8.subarray(ptr, ptr + length));
  }

  // What the core changed in its settings since they were last stored:
  // { text, aside } (aside: bytes it could not read, or null), or null.
  // Taking it marks it stored.
  takeSettings() {
    if (!this.x.ft_settings_dirty()) return null;
    const length = this.x.ft_settings_aside_length();
    const aside = length > 0 ? this.text(this.x.ft_settings_aside_text(), length) : null;
    const text = this.text(this.x.ft_settings_text(), this.x.ft_settings_length());
    this.x.ft_settings_clean();
    return { text, aside };
  }

  sprite(id) {
    const p = this.x.ft_sprite_info(id);
    if (!p) return null;
    const s = readStruct(this.x.memory, this.layout, 'sprite', p);
    const size = s.width * s.height * s.frame_count * 4;
    return {
      width: s.width, height: s.height, frames: s.frame_count,
      xorigin: s.xorigin, yorigin: s.yorigin,
      rgba: size > 0 && s.rgba ? this.views().u8.subarray(s.rgba, s.rgba + size) : null,
    };
  }

  font(id) {
    const p = this.x.ft_font_info(id);
    if (!p) return null;
    const f = readStruct(this.x.memory, this.layout, 'font', p);
    const width = f.atlas_width, height = f.atlas_height, size = width * height;
    const atlas = size > 0 && f.atlas ? this.views().u8.subarray(f.atlas, f.atlas + size) : null;
    return { width, height, atlas };
  }

  // Font id rasterised again at scale device px per logical px: its atlas
  // (a copy) and each glyph's box and atlas place, nine numbers a glyph
  // laid as the glyph group says; null when it cannot be made.
  deviceFont(id, scale) {
    const p = this.x.ft_font_at(id, scale);
    if (!p) return null;
    const f = readStruct(this.x.memory, this.layout, 'deviceFont', p);
    const { u8, f32 } = this.views();
    const G = this.glyph;
    const at = [G.x0, G.y0, G.x1, G.y1, G.u0, G.v0, G.u1, G.v1];
    const glyphs = new Float32Array(f.glyph_count * 8);
    for (let i = 0; i < f.glyph_count; ++i) {
      const g = (f.glyphs + i * G.size) >> 2;
      for (let k = 0; k < 8; ++k) glyphs[i * 8 + k] = f32[g + (at[k] >> 2)];
    }
    const size = f.atlas_width * f.atlas_height;
    const atlas = size > 0 ? u8.slice(f.atlas, f.atlas + size) : null;
    this.x.ft_font_at_done(id);
    return { width: f.atlas_width, height: f.atlas_height, atlas, glyphs };
  }

  // The last frame's draw list header: byte offsets and counts.
  list() {
    const p = this.x.ft_draw_list(), h = this.head;
    const { u32, f32, u8 } = this.views();
    const word = (key) => (p + h[key]) >> 2;
    return {
      cmds: u32[word('cmds')], cmdCount: u32[word('cmd_count')],
      quads: u32[word('quads')], quadCount: u32[word('quad_count')],
      ops: u32[word('surface_ops')], opCount: u32[word('surface_op_count')],
      viewX: f32[word('view_x')], viewY: f32[word('view_y')],
      finer: u32[word('finer')], finerCount: u32[word('finer_count')],
      finerCmds: u32[word('finer_cmds')], finerQuads: u32[word('finer_quads')],
      backdrop: [u8[p + h.backdrop_r], u8[p + h.backdrop_g], u8[p + h.backdrop_b]],
    };
  }

  // The last draw list as plain objects, for tests and the console.
  decodeList() {
    return readDrawList(this.x.memory, this.layout, this.x.ft_draw_list());
  }
}
