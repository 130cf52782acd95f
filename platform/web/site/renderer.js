// Draws the core's draw lists with WebGL2 as the desktop does, at the
// canvas's own pixels: each frame into a target of the logical screen (720 x
// ceil(H)) times the device pixels a logical pixel takes, cleared to the
// backdrop, then put on the canvas texel for pixel, letterboxed in black.
// Glyphs come from atlases rasterised at that scale and sit on whole device
// pixels; sprites from art rasterised at it where the page gives it (useArt).
// Textures hold premultiplied colour, so linear filtering keeps sprite edges
// clean; the blend then gives the desktop's straight-alpha src * a + dst *
// (1 - a).
import { need } from './layout.js';

const vertexShader = `#version 300 es
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
uniform vec2 u_scale, u_offset;
out vec2 v_uv;
out vec4 v_colour;
void main() {
  v_uv = a_uv;
  v_colour = a_colour;
  gl_Position = vec4(a_pos * u_scale + u_offset, 0.0, 1.0);
}`;

// A coverage atlas holds one byte a pixel: white text of that opacity.
const fragmentShader = `#version 300 es
precision highp float;
uniform sampler2D u_tex;
uniform bool u_coverage;
in vec2 v_uv;
in vec4 v_colour;
out vec4 o_colour;
void main() {
  vec4 t = texture(u_tex, v_uv);
  if (u_coverage) t = vec4(t.r);
  o_colour = vec4(t.rgb * v_colour.rgb, t.a) * v_colour.a;
}`;

const vertexWords = 5; // x, y, u, v, rgba
const maxCircleSegments = 256;

// Where a surface of sw x sh lands, scaled to fit ow x oh and centred.
export function letterbox(sw, sh, ow, oh) {
  if (sw <= 0 || sh <= 0) return { x: 0, y: 0, scale: 1 };
  const scale = Math.min(ow / sw, oh / sh);
  return { x: (ow - sw * scale) / 2, y: (oh - sh * scale) / 2, scale };
}

const alphaByte = (a) => Math.round(Math.min(Math.max(a, 0), 1) * 255);

// One segment per 8 px of rim, as on the desktop.
const circleSegments = (r) =>
  Math.min(Math.max(Math.ceil((2 * Math.PI * r) / 8), 12), maxCircleSegments);

// Straight-alpha RGBA to premultiplied, rounded as (c * a) / 255.
function premultiply(rgba) {
  const out = new Uint8Array(rgba.length);
  for (let i = 0; i < rgba.length; i += 4) {
    const a = rgba[i + 3];
    out[i + 3] = a;
    if (a === 255) {
      out[i] = rgba[i];
      out[i + 1] = rgba[i + 1];
      out[i + 2] = rgba[i + 2];
    } else if (a !== 0) {
      for (let k = 0; k < 3; ++k) {
        const t = rgba[i + k] * a + 128;
        out[i + k] = (t + (t >> 8)) >> 8;
      }
    }
  }
  return out;
}

export class Renderer {
  // pending: ids of sprites whose pixels come later (updateSprite).
  constructor(canvas, core, pending = []) {
    this.canvas = canvas;
    this.core = core;
    this.pending = new Set(pending);
    this.width = Math.round(core.x.ft_logical_width());
    this.logicalHeight = core.x.ft_logical_height();
    this.height = Math.ceil(this.logicalHeight);
    this.gl = canvas.getContext('webgl2', {
      alpha: false, antialias: false, depth: false, stencil: false,
      premultipliedAlpha: true, preserveDrawingBuffer: false,
    });
    if (!this.gl) throw new Error('this browser has no WebGL2');
    this.loseContextExt = this.gl.getExtension('WEBGL_lose_context');
    // Byte offsets of what the frame's commands, quads and surface ops hold,
    // and the command types and op kinds acted on, from the core's table.
    const l = core.layout;
    this.cmd = need(l, 'cmd', 'size', 'type', 'resource', 'frame', 'x', 'y', 'x2', 'y2', 'xscale',
      'yscale', 'rotation', 'colour', 'alpha', 'first', 'count');
    this.cmdType = need(l, 'cmdType', 'sprite', 'rect', 'circle', 'glyphs', 'surface');
    this.quad = need(l, 'quad', 'size', 'x0', 'y0', 'x1', 'y1', 'u0', 'v0', 'u1', 'v1', 'pen_x',
      'pen_y', 'xscale', 'yscale', 'glyph');
    this.finer = core.finerDraw;
    this.op = need(l, 'surfaceOp', 'size', 'kind', 'id', 'width', 'height');
    this.opKind = need(l, 'surfaceOpKind', 'create', 'copy_last_frame', 'destroy');
    this.lost = false;
    this.frameDrawCalls = 0; // the last frame's, into the frame's target
    // Device pixels a logical pixel takes (scaleFor), and art at that scale
    // by sprite id: { key, scale }, from useArt.
    this.scale = this.scaleFor(canvas.width, canvas.height);
    this.art = new Map();
    this.textureBytes = new Map(); // by texture: what it holds, for gpuBytes
    this.unitCircles = new Map();
    this.grow(1 << 14, 1 << 15);
    this.ranges = [];
    this.setUp();
  }

  // Everything the GPU holds, made anew at start and after a lost context.
  setUp() {
    const gl = this.gl;
    this.program = this.link();
    this.uScale = gl.getUniformLocation(this.program, 'u_scale');
    this.uOffset = gl.getUniformLocation(this.program, 'u_offset');
    this.uCoverage = gl.getUniformLocation(this.program, 'u_coverage');
    gl.useProgram(this.program);
    gl.uniform1i(gl.getUniformLocation(this.program, 'u_tex'), 0);

    this.vao = gl.createVertexArray();
    gl.bindVertexArray(this.vao);
    this.vbo = gl.createBuffer();
    this.ibo = gl.createBuffer();
    this.vboBytes = this.iboBytes = 0;
    gl.bindBuffer(gl.ARRAY_BUFFER, this.vbo);
    gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, this.ibo);
    const stride = vertexWords * 4;
    gl.enableVertexAttribArray(0);
    gl.vertexAttribPointer(0, 2, gl.FLOAT, false, stride, 0);
    gl.enableVertexAttribArray(1);
    gl.vertexAttribPointer(1, 2, gl.FLOAT, false, stride, 8);
    gl.enableVertexAttribArray(2);
    gl.vertexAttribPointer(2, 4, gl.UNSIGNED_BYTE, true, stride, 16);

    gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
    gl.blendFuncSeparate(gl.ONE, gl.ONE_MINUS_SRC_ALPHA, gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
    gl.disable(gl.DEPTH_TEST);
    gl.disable(gl.CULL_FACE);

    // Plain shapes sample one white texel, so they batch like textured ones.
    this.white = this.texture(1, 1, gl.RGBA8, gl.RGBA, new Uint8Array([255, 255, 255, 255]));
    this.artTextures = new Map();
    this.sprites = [];
    for (let id = 0; id < this.core.x.ft_sprite_count(); ++id) {
      this.sprites.push(this.pending.has(id) ? null : this.spriteTexture(id));
    }
    this.makeFonts();
    this.makeFrameTarget();
    this.surfaces = [];
  }

  // Where the logical screen fits a canvas of w x h, in device px a logical
  // px; its last row, part of a pixel, is left out of the fit.
  scaleFor(w, h) {
    return letterbox(this.width, this.logicalHeight, w, h).scale || 1;
  }

  // The frame's target: the logical screen at the device's pixels.
  makeFrameTarget() {
    this.deviceW = Math.max(1, Math.round(this.width * this.scale));
    this.deviceH = Math.max(1, Math.round(this.height * this.scale));
    this.logical = this.target(this.deviceW, this.deviceH, [0, 0, 0, 1]);
  }

  // The fonts' atlases for this scale: at 1 the core's own, otherwise each
  // rasterised again at its size times the scale (the core lays text out
  // at 1 either way).
  makeFonts() {
    const gl = this.gl;
    this.fonts = [];
    for (let id = 0; id < this.core.x.ft_font_count(); ++id) {
      const f = this.scale === 1 ? this.core.font(id) : this.core.deviceFont(id, this.scale);
      const tex = f && f.atlas ? this.texture(f.width, f.height, gl.R8, gl.RED, f.atlas) : null;
      this.fonts.push(tex && { tex, glyphs: f.glyphs ?? null });
    }
  }

  // The app speaks another language: its fonts were made again.
  remakeFonts() {
    if (this.lost) return;
    for (const f of this.fonts) if (f) this.free(f.tex);
    this.makeFonts();
  }

  // The canvas changed size: a new scale takes new atlases, a new frame
  // target, the sprites' art of the old scale let go (staleArt) and the
  // app's targets made again (their contents, copies of
  // frames gone by, are lost with them: the app makes them again).
  resize() {
    const scale = this.scaleFor(this.canvas.width, this.canvas.height);
    if (scale === this.scale || this.lost) return false;
    const gl = this.gl;
    this.scale = scale;
    for (const f of this.fonts) if (f) this.free(f.tex);
    this.makeFonts();
    this.freeTarget(this.logical);
    this.makeFrameTarget();
    this.staleArt();
    // The app's targets keep what they hold (a notice's copy of the screen),
    // drawn again at the new scale.
    this.surfaces = this.surfaces.map((old) => {
      if (!old) return old;
      const t = this.target(Math.max(1, Math.round(old.logicalW * scale)),
        Math.max(1, Math.round(old.logicalH * scale)), [0, 0, 0, 0]);
      gl.disable(gl.BLEND);
      this.begin();
      this.rect(old.tex, false, 0, 0, t.width, t.height, 0, 0, 1, 1, 0xffffffff);
      this.flush(t.width, t.height, false);
      this.freeTarget(old);
      return Object.assign(t, { logicalW: old.logicalW, logicalH: old.logicalH });
    });
    return true;
  }

  // A sprite's texture: from the page's art at the device's scale where it
  // gave some, else the core's own pixels. Its size stays the core's.
  spriteTexture(id) {
    const s = this.core.sprite(id), gl = this.gl;
    if (!s || !(s.width > 0)) return null;
    const art = this.art.get(id);
    if (art) {
      let tex = this.artTextures.get(art.key);
      if (!tex && art.image) {
        tex = this.imageTexture(art.image);
        this.artTextures.set(art.key, tex);
      }
      if (tex) return { ...s, rgba: null, tex };
    }
    if (!s.rgba) return null;
    const tex = this.texture(s.width, s.height * s.frames, gl.RGBA8, gl.RGBA, premultiply(s.rgba));
    return { ...s, rgba: null, tex };
  }

  // A texture of a canvas or an image, premultiplied by the browser.
  imageTexture(image) {
    const gl = this.gl;
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, true);
    const t = this.bound();
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, gl.RGBA, gl.UNSIGNED_BYTE, image);
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    this.textureBytes.set(t, image.width * image.height * 4);
    return t;
  }

  // Art for the sprites ids rasterised by the page at `scale` device px a
  // logical px, one texture for them all; art for another scale than the
  // renderer's is not taken. The image is on the GPU once this returns: the
  // page need not keep it, and a lost context asks for it again.
  useArt(ids, image, scale) {
    if (Math.abs(scale - this.scale) > 1e-9 || this.lost || !ids.every((id) => this.sprites[id]))
      return false;
    const key = {};
    for (const id of ids) {
      const was = this.art.get(id);
      this.art.set(id, { image, key, scale });
      this.replaceSprite(id, was);
    }
    for (const id of ids) this.art.get(id).image = null;
    return true;
  }

  // Sprite id's texture made again from what it now has, the one it had
  // let go unless another sprite still draws from it.
  replaceSprite(id, wasArt) {
    const was = this.sprites[id];
    this.sprites[id] = this.spriteTexture(id);
    if (!was) return;
    if (!wasArt) {
      this.free(was.tex);
    } else if (![...this.art.values()].some((a) => a.key === wasArt.key)) {
      this.free(was.tex);
      this.artTextures.delete(wasArt.key);
    }
  }

  // The sprites with art of another scale than the one now, drawn from the
  // core's pixels again until the page gives art for this one.
  staleArt() {
    const stale = [...this.art].filter(([, a]) => a.scale !== this.scale);
    for (const [id, art] of stale) {
      this.art.delete(id);
      this.replaceSprite(id, art);
    }
  }

  // A pending sprite's pixels are in the core now (a lost context makes it
  // at restore with the rest).
  updateSprite(id) {
    this.pending.delete(id);
    if (!this.lost) this.sprites[id] = this.spriteTexture(id);
  }

  link() {
    const gl = this.gl;
    const compile = (type, source) => {
      const s = gl.createShader(type);
      gl.shaderSource(s, source);
      gl.compileShader(s);
      if (!gl.getShaderParameter(s, gl.COMPILE_STATUS) && !gl.isContextLost())
        throw new Error(`shader: ${gl.getShaderInfoLog(s)}`);
      return s;
    };
    const p = gl.createProgram();
    gl.attachShader(p, compile(gl.VERTEX_SHADER, vertexShader));
    gl.attachShader(p, compile(gl.FRAGMENT_SHADER, fragmentShader));
    gl.linkProgram(p);
    if (!gl.getProgramParameter(p, gl.LINK_STATUS) && !gl.isContextLost())
      throw new Error(`shader program: ${gl.getProgramInfoLog(p)}`);
    return p;
  }

  // A new texture, bound, filtered linearly and clamped at its edges.
  bound() {
    const gl = this.gl;
    const t = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, t);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    return t;
  }

  texture(width, height, internal, format, pixels) {
    const gl = this.gl;
    const t = this.bound();
    gl.texImage2D(gl.TEXTURE_2D, 0, internal, width, height, 0, format, gl.UNSIGNED_BYTE, pixels);
    this.textureBytes.set(t, width * height * (internal === gl.R8 ? 1 : 4));
    return t;
  }

  // A render target whose row 0 is the top of what is drawn into it.
  target(width, height, clear) {
    const gl = this.gl;
    const tex = this.texture(width, height, gl.RGBA8, gl.RGBA, null);
    const fbo = gl.createFramebuffer();
    gl.bindFramebuffer(gl.FRAMEBUFFER, fbo);
    gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, tex, 0);
    gl.viewport(0, 0, width, height);
    gl.clearColor(...clear);
    gl.clear(gl.COLOR_BUFFER_BIT);
    return { tex, fbo, width, height };
  }

  // A texture let go, and its bytes no longer counted.
  free(tex) {
    this.gl.deleteTexture(tex);
    this.textureBytes.delete(tex);
  }

  // The bytes the textures now made hold (the canvas's own buffers aside).
  gpuBytes() {
    let n = 0;
    for (const b of this.textureBytes.values()) n += b;
    return n;
  }

  freeTarget(t) {
    this.gl.deleteFramebuffer(t.fbo);
    this.free(t.tex);
  }

  // The context is gone: every GPU object with it.
  lose() {
    this.lost = true;
  }

  // Art the page gave went with the context: the sprites are the core's
  // pixels until the page gives it again (onArtLost).
  restore() {
    this.art.clear();
    this.textureBytes.clear();
    this.setUp();
    this.lost = false;
    this.onArtLost?.();
  }

  // CPU-side vertex and index arrays, grown (keeping their contents) on demand.
  grow(vertices, indices) {
    const vb = new ArrayBuffer(vertices * vertexWords * 4);
    const f32 = new Float32Array(vb), u32 = new Uint32Array(vb);
    const idx = new Uint32Array(indices);
    if (this.f32) {
      f32.set(this.f32.subarray(0, this.vertexCount * vertexWords));
      idx.set(this.idx.subarray(0, this.indexCount));
    }
    this.f32 = f32;
    this.u32 = u32;
    this.idx = idx;
    this.vertexCap = vertices;
    this.indexCap = indices;
  }

  begin() {
    this.vertexCount = 0;
    this.indexCount = 0;
    this.ranges.length = 0;
  }

  // Room for n vertices and m indices drawn with tex; returns the first
  // vertex's number. Commands in a row with one texture share a draw call.
  reserve(tex, coverage, n, m) {
    if (this.vertexCount + n > this.vertexCap || this.indexCount + m > this.indexCap)
      this.grow(
        Math.max(this.vertexCap * 2, this.vertexCount + n),
        Math.max(this.indexCap * 2, this.indexCount + m),
      );
    const last = this.ranges[this.ranges.length - 1];
    if (last && last.tex === tex && last.coverage === coverage) last.count += m;
    else this.ranges.push({ tex, coverage, first: this.indexCount, count: m });
    return this.vertexCount;
  }

  vertex(x, y, u, v, rgba) {
    const w = this.vertexCount++ * vertexWords;
    this.f32[w] = x;
    this.f32[w + 1] = y;
    this.f32[w + 2] = u;
    this.f32[w + 3] = v;
    this.u32[w + 4] = rgba;
  }

  indices(a, b, c, d, e, f) {
    const i = this.idx, n = this.indexCount;
    i[n] = a;
    i[n + 1] = b;
    i[n + 2] = c;
    i[n + 3] = d;
    i[n + 4] = e;
    i[n + 5] = f;
    this.indexCount = n + 6;
  }

  indices3(a, b, c) {
    const i = this.idx, n = this.indexCount;
    i[n] = a;
    i[n + 1] = b;
    i[n + 2] = c;
    this.indexCount = n + 3;
  }

  // An upright rectangle from (x0, y0) to (x1, y1) showing the texture
  // from (u0, v0) to (u1, v1).
  rect(tex, coverage, x0, y0, x1, y1, u0, v0, u1, v1, rgba) {
    const base = this.reserve(tex, coverage, 4, 6);
    this.vertex(x0, y0, u0, v0, rgba);
    this.vertex(x1, y0, u1, v0, rgba);
    this.vertex(x1, y1, u1, v1, rgba);
    this.vertex(x0, y1, u0, v1, rgba);
    this.indices(base, base + 1, base + 2, base, base + 2, base + 3);
  }

  // Draws what was batched into the bound framebuffer of width x height;
  // flip puts y = 0 at the top of the canvas rather than at row 0 of a target.
  flush(width, height, flip) {
    const gl = this.gl;
    if (this.indexCount === 0) return;
    gl.bindVertexArray(this.vao);
    gl.bindBuffer(gl.ARRAY_BUFFER, this.vbo);
    const vbytes = this.vertexCount * vertexWords * 4, ibytes = this.indexCount * 4;
    if (vbytes > this.vboBytes) {
      gl.bufferData(gl.ARRAY_BUFFER, this.f32.byteLength, gl.DYNAMIC_DRAW);
      this.vboBytes = this.f32.byteLength;
    }
    gl.bufferSubData(gl.ARRAY_BUFFER, 0, this.f32, 0, this.vertexCount * vertexWords);
    if (ibytes > this.iboBytes) {
      gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, this.idx.byteLength, gl.DYNAMIC_DRAW);
      this.iboBytes = this.idx.byteLength;
    }
    gl.bufferSubData(gl.ELEMENT_ARRAY_BUFFER, 0, this.idx, 0, this.indexCount);
    gl.useProgram(this.program);
    gl.uniform2f(this.uScale, 2 / width, flip ? -2 / height : 2 / height);
    gl.uniform2f(this.uOffset, -1, flip ? 1 : -1);
    gl.activeTexture(gl.TEXTURE0);
    for (const r of this.ranges) {
      gl.bindTexture(gl.TEXTURE_2D, r.tex);
      gl.uniform1i(this.uCoverage, r.coverage ? 1 : 0);
      gl.drawElements(gl.TRIANGLES, r.count, gl.UNSIGNED_INT, r.first * 4);
    }
  }

  // Render-target work, in order, before the frame's commands.
  surfaceOps(list) {
    const gl = this.gl;
    const { u8, i32 } = this.core;
    const O = this.op, K = this.opKind;
    for (let i = 0; i < list.opCount; ++i) {
      const b = list.ops + i * O.size;
      const kind = u8[b + O.kind], id = i32[(b + O.id) >> 2];
      if (id < 0) continue;
      const old = this.surfaces[id];
      if (kind === K.create) {
        if (old) this.freeTarget(old);
        // At the device's pixels; drawn back at its logical size.
        const w = Math.max(1, i32[(b + O.width) >> 2]), h = Math.max(1, i32[(b + O.height) >> 2]);
        const t = this.target(Math.max(1, Math.round(w * this.scale)),
          Math.max(1, Math.round(h * this.scale)), [0, 0, 0, 0]);
        this.surfaces[id] = Object.assign(t, { logicalW: w, logicalH: h });
      } else if (kind === K.copy_last_frame && old) {
        // The frame's target still holds the frame drawn last.
        const cw = Math.min(old.width, this.deviceW), ch = Math.min(old.height, this.deviceH);
        gl.bindFramebuffer(gl.READ_FRAMEBUFFER, this.logical.fbo);
        gl.bindFramebuffer(gl.DRAW_FRAMEBUFFER, old.fbo);
        gl.blitFramebuffer(0, 0, cw, ch, 0, 0, cw, ch, gl.COLOR_BUFFER_BIT, gl.NEAREST);
      } else if (kind === K.destroy && old) {
        this.freeTarget(old);
        this.surfaces[id] = null;
      }
    }
  }

  // Runs only the surface work of a frame that is not drawn: its copies take
  // the frame drawn last, which is what the screen shows.
  frameSurfaces() {
    if (this.lost) return;
    this.surfaceOps(this.core.views().list());
  }

  // Runs one frame's surface work and draws its commands into the frame's
  // target. Where the list says a sprite can be drawn finer (its art's text
  // set as glyphs), that is how it is drawn.
  drawFrame() {
    if (this.lost) return;
    const gl = this.gl;
    const core = this.core.views();
    const list = core.list();
    this.surfaceOps(list);
    this.begin();
    const { i32 } = core;
    const C = this.cmd, F = this.finer;
    let finer = 0;
    let finerAt = list.finerCount > 0 ? i32[(list.finer + F.at) >> 2] : -1;
    for (let i = 0; i < list.cmdCount; ++i) {
      const b = list.cmds + i * C.size;
      if (i !== finerAt) {
        this.command(list, b, list.quads, list.quadCount, -1);
        continue;
      }
      const f = list.finer + finer * F.size;
      this.command(list, b, list.quads, list.quadCount, i32[(f + F.sprite) >> 2]);
      const first = i32[(f + F.first) >> 2], count = i32[(f + F.count) >> 2];
      for (let k = first; k < first + count; ++k)
        this.command(list, list.finerCmds + k * C.size, list.finerQuads, Infinity, -1);
      finerAt = ++finer < list.finerCount ? i32[(list.finer + finer * F.size + F.at) >> 2] : -1;
    }
    const [r, g, bl] = list.backdrop;
    gl.bindFramebuffer(gl.FRAMEBUFFER, this.logical.fbo);
    gl.viewport(0, 0, this.deviceW, this.deviceH);
    gl.clearColor(r / 255, g / 255, bl / 255, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    gl.enable(gl.BLEND);
    this.flush(this.deviceW / this.scale, this.deviceH / this.scale, false);
    this.frameDrawCalls = this.ranges.length;
  }

  // One command at byte b, its glyphs from the quads at `quads` (count of
  // them); a sprite as `sprite` instead where that is 0 or more.
  command(list, b, quads, quadCount, sprite) {
    const { u8, i32, f32 } = this.core;
    const C = this.cmd, T = this.cmdType;
    const vx = list.viewX, vy = list.viewY;
    const c = b + C.colour;
    const type = u8[b + C.type], res = i32[(b + C.resource) >> 2];
    const alpha = alphaByte(f32[(b + C.alpha) >> 2]);
    const rgba = (u8[c] | (u8[c + 1] << 8) | (u8[c + 2] << 16) | (alpha << 24)) >>> 0;
    const x = f32[(b + C.x) >> 2] - vx, y = f32[(b + C.y) >> 2] - vy;
    if (type === T.sprite) {
      const frame = i32[(b + C.frame) >> 2], r = f32[(b + C.rotation) >> 2];
      this.sprite(sprite >= 0 ? sprite : res, frame, x, y, f32[(b + C.xscale) >> 2],
        f32[(b + C.yscale) >> 2], r, rgba);
    } else if (type === T.rect) {
      const x2 = f32[(b + C.x2) >> 2] - vx, y2 = f32[(b + C.y2) >> 2] - vy;
      const x0 = Math.min(x, x2), x1 = Math.max(x, x2), y0 = Math.min(y, y2), y1 = Math.max(y, y2);
      this.rect(this.white, false, x0, y0, x1, y1, 0, 0, 0, 0, rgba);
    } else if (type === T.circle) {
      this.circle(x, y, f32[(b + C.x2) >> 2], rgba);
    } else if (type === T.glyphs) {
      const font = this.fonts[res];
      const first = i32[(b + C.first) >> 2], count = i32[(b + C.count) >> 2];
      const turn = f32[(b + C.rotation) >> 2];
      const end = Math.min(first + count, quadCount);
      if (font) this.glyphs(font, quads, first, end, vx, vy, rgba, turn, x + vx, y + vy);
    } else if (type === T.surface) {
      const s = this.surfaces[res];
      if (s) this.rect(s.tex, false, x, y, x + s.logicalW, y + s.logicalH, 0, 0, 1, 1, 0xffffffff);
    }
  }

  // The origin, scaled, lands on the anchor; negative scales mirror about
  // it; the angle turns counterclockwise on screen, y growing downward.
  sprite(id, frame, x, y, xscale, yscale, rotation, rgba) {
    const s = this.sprites[id];
    if (!s || xscale === 0 || yscale === 0) return;
    let f = frame % s.frames;
    if (f < 0) f += s.frames;
    const r = (rotation * Math.PI) / 180;
    const cs = Math.cos(r), sn = Math.sin(r);
    const w = s.width, h = s.height, th = h * s.frames;
    const base = this.reserve(s.tex, false, 4, 6);
    for (let k = 0; k < 4; ++k) {
      const cx = k === 1 || k === 2 ? w : 0, cy = k >= 2 ? h : 0;
      const u = (cx - s.xorigin) * xscale, d = (cy - s.yorigin) * yscale;
      this.vertex(x + u * cs + d * sn, y - u * sn + d * cs, cx / w, (f * h + cy) / th, rgba);
    }
    this.indices(base, base + 1, base + 2, base, base + 2, base + 3);
  }

  unitCircle(n) {
    let u = this.unitCircles.get(n);
    if (!u) {
      u = new Float64Array(n * 2);
      for (let i = 0; i < n; ++i) {
        const a = (2 * Math.PI * i) / n;
        u[2 * i] = Math.cos(a);
        u[2 * i + 1] = Math.sin(a);
      }
      this.unitCircles.set(n, u);
    }
    return u;
  }

  // A disc to half a device pixel inside its edge, then a rim one device
  // pixel wide fading to clear, as on the desktop.
  circle(cx, cy, radius, rgba) {
    if (!(radius > 0)) return;
    const unit = this.unitCircle(circleSegments(radius * this.scale));
    const n = unit.length / 2;
    const clear = rgba & 0x00ffffff;
    const half = 0.5 / this.scale;
    const inner = Math.max(radius - half, 0), outer = radius + half;
    const base = this.reserve(this.white, false, 1 + 2 * n, 9 * n);
    this.vertex(cx, cy, 0, 0, rgba);
    for (let i = 0; i < n; ++i) {
      const ux = unit[2 * i], uy = unit[2 * i + 1];
      this.vertex(cx + inner * ux, cy + inner * uy, 0, 0, rgba);
      this.vertex(cx + outer * ux, cy + outer * uy, 0, 0, clear);
    }
    for (let i = 0; i < n; ++i) {
      const a = base + 1 + 2 * i, b = base + 1 + 2 * ((i + 1) % n);
      this.indices(base, a, b, a, a + 1, b + 1);
      this.indices3(a, b + 1, b);
    }
  }

  // Glyph quads [first, end) of the quads at `quads`; turned ones turn each
  // corner `turn` degrees counterclockwise on screen about (px, py), in
  // scene coordinates, as on the desktop. With the font rasterised at the
  // device's scale each glyph takes its own box from that atlas, placed at
  // its origin; upright and unscaled, that origin is put on a whole device
  // pixel, so the atlas is drawn texel for pixel.
  glyphs(font, quads, first, end, vx, vy, rgba, turn, px, py) {
    const f32 = this.core.f32, i32 = this.core.i32, Q = this.quad, k = this.scale;
    const r = (turn * Math.PI) / 180, cs = Math.cos(r), sn = Math.sin(r);
    const table = font.glyphs, tex = font.tex;
    for (let i = Math.max(first, 0); i < end; ++i) {
      const q = quads + i * Q.size;
      let u0, v0, u1, v1, qx0, qy0, qx1, qy1;
      if (table) {
        const g = i32[(q + Q.glyph) >> 2] * 8;
        if (!(g >= 0 && g < table.length)) continue;
        const sx = f32[(q + Q.xscale) >> 2], sy = f32[(q + Q.yscale) >> 2];
        let ox = f32[(q + Q.pen_x) >> 2] - vx, oy = f32[(q + Q.pen_y) >> 2] - vy;
        if (turn === 0 && sx === 1 && sy === 1) {
          ox = Math.round(ox * k) / k;
          oy = Math.round(oy * k) / k;
        }
        qx0 = ox + (table[g] / k) * sx + vx;
        qy0 = oy + (table[g + 1] / k) * sy + vy;
        qx1 = ox + (table[g + 2] / k) * sx + vx;
        qy1 = oy + (table[g + 3] / k) * sy + vy;
        u0 = table[g + 4];
        v0 = table[g + 5];
        u1 = table[g + 6];
        v1 = table[g + 7];
      } else {
        u0 = f32[(q + Q.u0) >> 2];
        v0 = f32[(q + Q.v0) >> 2];
        u1 = f32[(q + Q.u1) >> 2];
        v1 = f32[(q + Q.v1) >> 2];
        qx0 = f32[(q + Q.x0) >> 2];
        qy0 = f32[(q + Q.y0) >> 2];
        qx1 = f32[(q + Q.x1) >> 2];
        qy1 = f32[(q + Q.y1) >> 2];
      }
      if (turn === 0) {
        this.rect(tex, true, qx0 - vx, qy0 - vy, qx1 - vx, qy1 - vy, u0, v0, u1, v1, rgba);
        continue;
      }
      const base = this.reserve(tex, true, 4, 6);
      const ox = px - vx, oy = py - vy;
      const a0 = qx0 - px, a1 = qx1 - px, d0 = qy0 - py, d1 = qy1 - py;
      this.vertex(ox + a0 * cs + d0 * sn, oy - a0 * sn + d0 * cs, u0, v0, rgba);
      this.vertex(ox + a1 * cs + d0 * sn, oy - a1 * sn + d0 * cs, u1, v0, rgba);
      this.vertex(ox + a1 * cs + d1 * sn, oy - a1 * sn + d1 * cs, u1, v1, rgba);
      this.vertex(ox + a0 * cs + d1 * sn, oy - a0 * sn + d1 * cs, u0, v1, rgba);
      this.indices(base, base + 1, base + 2, base, base + 2, base + 3);
    }
  }

  // The canvas in device pixels and where the logical screen lands on it.
  box() {
    return letterbox(this.width, this.logicalHeight, this.canvas.width, this.canvas.height);
  }

  // Puts the frame's target on the canvas, letterboxed in black: texel for
  // pixel at whole pixels, or scaled while a new size waits for its frame.
  present() {
    if (this.lost) return;
    const gl = this.gl;
    const cw = this.canvas.width, ch = this.canvas.height;
    const b = this.box();
    let x0 = b.x, y0 = b.y, x1 = b.x + this.width * b.scale, y1 = b.y + this.height * b.scale;
    if (Math.abs(this.width * b.scale - this.deviceW) < 1) {
      x0 = Math.round(x0);
      y0 = Math.round(y0);
      x1 = x0 + this.deviceW;
      y1 = y0 + this.deviceH;
    }
    gl.bindFramebuffer(gl.FRAMEBUFFER, null);
    gl.viewport(0, 0, cw, ch);
    gl.clearColor(0, 0, 0, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    gl.disable(gl.BLEND);
    this.begin();
    this.rect(this.logical.tex, false, x0, y0, x1, y1, 0, 0, 1, 1, 0xffffffff);
    this.flush(cw, ch, true);
  }
}
