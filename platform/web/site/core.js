// The app's core, compiled to WebAssembly, as the page sees it: its calls,
// and typed views of its memory for reading the draw list, the sprites, the
// fonts and the settings text (layouts as platform/web/web_api.h gives them).
import { wasiImports } from './wasi.js';

export const cmdSize = 56, quadSize = 32, opSize = 16;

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
    const p = this.x.ft_sprite_info(id) >> 2;
    if (!p) return null;
    const { i32, f32, u32, u8 } = this.views();
    const width = i32[p], height = i32[p + 1], frames = i32[p + 2];
    const rgba = u32[p + 5];
    const size = width * height * frames * 4;
    return {
      width, height, frames, xorigin: f32[p + 3], yorigin: f32[p + 4],
      rgba: size > 0 && rgba ? u8.subarray(rgba, rgba + size) : null,
    };
  }

  font(id) {
    const p = this.x.ft_font_info(id) >> 2;
    if (!p) return null;
    const { i32, u32, u8 } = this.views();
    const width = i32[p], height = i32[p + 1], atlas = u32[p + 2];
    const size = width * height;
    return { width, height, atlas: size > 0 && atlas ? u8.subarray(atlas, atlas + size) : null };
  }

  // The last frame's draw list header: byte offsets and counts.
  list() {
    const p = this.x.ft_draw_list() >> 2;
    const { u32, f32, u8 } = this.views();
    return {
      cmds: u32[p], cmdCount: u32[p + 1],
      quads: u32[p + 2], quadCount: u32[p + 3],
      ops: u32[p + 4], opCount: u32[p + 5],
      viewX: f32[p + 6], viewY: f32[p + 7], viewW: f32[p + 8], viewH: f32[p + 9],
      backdrop: [u8[p * 4 + 40], u8[p * 4 + 41], u8[p * 4 + 42]],
    };
  }

  // The last draw list as plain objects, for tests and the console.
  decodeList() {
    const l = this.list();
    const { u8, i32, f32 } = this.views();
    const cmds = [], quads = [], surfaceOps = [];
    for (let i = 0; i < l.cmdCount; ++i) {
      const b = l.cmds + i * cmdSize, w = b >> 2;
      cmds.push({
        type: ['sprite', 'rect', 'circle', 'glyphs', 'surface'][u8[b]] ?? u8[b],
        resource: i32[w + 1], frame: i32[w + 2],
        x: f32[w + 3], y: f32[w + 4], x2: f32[w + 5], y2: f32[w + 6],
        xscale: f32[w + 7], yscale: f32[w + 8], rotation: f32[w + 9],
        colour: [u8[b + 40], u8[b + 41], u8[b + 42]], alpha: f32[w + 11],
        first: i32[w + 12], count: i32[w + 13],
      });
    }
    for (let i = 0; i < l.quadCount; ++i) {
      const w = (l.quads + i * quadSize) >> 2;
      const [x0, y0, x1, y1, u0, v0, u1, v1] = f32.subarray(w, w + 8);
      quads.push({ x0, y0, x1, y1, u0, v0, u1, v1 });
    }
    for (let i = 0; i < l.opCount; ++i) {
      const b = l.ops + i * opSize, w = b >> 2;
      surfaceOps.push({
        kind: ['create', 'copy_last_frame', 'destroy'][u8[b]] ?? u8[b],
        id: i32[w + 1], width: i32[w + 2], height: i32[w + 3],
      });
    }
    const view = { x: l.viewX, y: l.viewY, w: l.viewW, h: l.viewH };
    return { cmds, quads, surfaceOps, view, backdrop: l.backdrop };
  }
}
