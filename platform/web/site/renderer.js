// Draws the core's draw lists with WebGL2 as the desktop does: each frame into
// a logical target of 720 x ceil(H) cleared to the backdrop, which is then
// scaled onto the canvas keeping its shape, letterboxed in black. Textures
// hold premultiplied colour, so linear filtering keeps sprite edges clean;
// the blend then gives the desktop's straight-alpha src * a + dst * (1 - a).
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
    this.height = Math.ceil(core.x.ft_logical_height());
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
    this.quad = need(l, 'quad', 'size', 'x0', 'y0', 'x1', 'y1', 'u0', 'v0', 'u1', 'v1');
    this.op = need(l, 'surfaceOp', 'size', 'kind', 'id', 'width', 'height');
    this.opKind = need(l, 'surfaceOpKind', 'create', 'copy_last_frame', 'destroy');
    this.lost = false;
    this.frameDrawCalls = 0; // the last frame's, into the logical target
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
    this.sprites = [];
    for (let id = 0; id < this.core.x.ft_sprite_count(); ++id) {
      this.sprites.push(this.pending.has(id) ? null : this.spriteTexture(id));
    }
    this.fonts = [];
    for (let id = 0; id < this.core.x.ft_font_count(); ++id) {
      const f = this.core.font(id);
      this.fonts.push(f && f.atlas ? this.texture(f.width, f.height, gl.R8, gl.RED, f.atlas) : null);
    }
    this.logical = this.target(this.width, this.height, [0, 0, 0, 1]);
    this.surfaces = [];
  }

  spriteTexture(id) {
    const s = this.core.sprite(id), gl = this.gl;
    if (!s || !s.rgba) return null;
    const tex = this.texture(s.width, s.height * s.frames, gl.RGBA8, gl.RGBA, premultiply(s.rgba));
    return { ...s, rgba: null, tex };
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

  texture(width, height, internal, format, pixels) {
    const gl = this.gl;
    const t = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, t);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    gl.texImage2D(gl.TEXTURE_2D, 0, internal, width, height, 0, format, gl.UNSIGNED_BYTE, pixels);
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

  freeTarget(t) {
    this.gl.deleteFramebuffer(t.fbo);
    this.gl.deleteTexture(t.tex);
  }

  // The context is gone: every GPU object with it.
  lose() {
    this.lost = true;
  }

  restore() {
    this.setUp();
    this.lost = false;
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
        const w = i32[(b + O.width) >> 2], h = i32[(b + O.height) >> 2];
        this.surfaces[id] = this.target(Math.max(1, w), Math.max(1, h), [0, 0, 0, 0]);
      } else if (kind === K.copy_last_frame && old) {
        // The logical target still holds the frame drawn last.
        const cw = Math.min(old.width, this.width), ch = Math.min(old.height, this.height);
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

  // Runs one frame's surface work and draws its commands into the logical target.
  drawFrame() {
    if (this.lost) return;
    const gl = this.gl;
    const core = this.core.views();
    const list = core.list();
    this.surfaceOps(list);
    this.begin();
    const { u8, i32, f32 } = core;
    const C = this.cmd, T = this.cmdType;
    const vx = list.viewX, vy = list.viewY;
    for (let i = 0; i < list.cmdCount; ++i) {
      const b = list.cmds + i * C.size, c = b + C.colour;
      const type = u8[b + C.type], res = i32[(b + C.resource) >> 2];
      const alpha = alphaByte(f32[(b + C.alpha) >> 2]);
      const rgba = (u8[c] | (u8[c + 1] << 8) | (u8[c + 2] << 16) | (alpha << 24)) >>> 0;
      const x = f32[(b + C.x) >> 2] - vx, y = f32[(b + C.y) >> 2] - vy;
      if (type === T.sprite) {
        const frame = i32[(b + C.frame) >> 2], r = f32[(b + C.rotation) >> 2];
        this.sprite(res, frame, x, y, f32[(b + C.xscale) >> 2], f32[(b + C.yscale) >> 2], r, rgba);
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
        if (font) this.glyphs(font, list, first, count, vx, vy, rgba, turn, x + vx, y + vy);
      } else if (type === T.surface) {
        const s = this.surfaces[res];
        if (s) this.rect(s.tex, false, x, y, x + s.width, y + s.height, 0, 0, 1, 1, 0xffffffff);
      }
    }
    const [r, g, bl] = list.backdrop;
    gl.bindFramebuffer(gl.FRAMEBUFFER, this.logical.fbo);
    gl.viewport(0, 0, this.width, this.height);
    gl.clearColor(r / 255, g / 255, bl / 255, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    gl.enable(gl.BLEND);
    this.flush(this.width, this.height, false);
    this.frameDrawCalls = this.ranges.length;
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

  // A disc to half a pixel inside its edge, then a one-pixel rim fading to
  // clear, as on the desktop.
  circle(cx, cy, radius, rgba) {
    if (!(radius > 0)) return;
    const unit = this.unitCircle(circleSegments(radius));
    const n = unit.length / 2;
    const clear = rgba & 0x00ffffff;
    const inner = Math.max(radius - 0.5, 0), outer = radius + 0.5;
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

  // Glyph quads; turned ones turn each corner `turn` degrees counterclockwise
  // on screen about (px, py), in scene coordinates, as on the desktop.
  glyphs(font, list, first, count, vx, vy, rgba, turn, px, py) {
    const f32 = this.core.f32, Q = this.quad;
    const end = Math.min(first + count, list.quadCount);
    const r = (turn * Math.PI) / 180, cs = Math.cos(r), sn = Math.sin(r);
    for (let i = Math.max(first, 0); i < end; ++i) {
      const q = list.quads + i * Q.size;
      const u0 = f32[(q + Q.u0) >> 2], v0 = f32[(q + Q.v0) >> 2];
      const u1 = f32[(q + Q.u1) >> 2], v1 = f32[(q + Q.v1) >> 2];
      const qx0 = f32[(q + Q.x0) >> 2], qy0 = f32[(q + Q.y0) >> 2];
      const qx1 = f32[(q + Q.x1) >> 2], qy1 = f32[(q + Q.y1) >> 2];
      if (turn === 0) {
        this.rect(font, true, qx0 - vx, qy0 - vy, qx1 - vx, qy1 - vy, u0, v0, u1, v1, rgba);
        continue;
      }
      const base = this.reserve(font, true, 4, 6);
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
    return letterbox(this.width, this.height, this.canvas.width, this.canvas.height);
  }

  // Scales the logical target onto the canvas, letterboxed in black.
  present() {
    if (this.lost) return;
    const gl = this.gl;
    const cw = this.canvas.width, ch = this.canvas.height;
    const b = this.box();
    gl.bindFramebuffer(gl.FRAMEBUFFER, null);
    gl.viewport(0, 0, cw, ch);
    gl.clearColor(0, 0, 0, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    gl.disable(gl.BLEND);
    this.begin();
    const x0 = b.x, y0 = b.y, x1 = b.x + this.width * b.scale, y1 = b.y + this.height * b.scale;
    this.rect(this.logical.tex, false, x0, y0, x1, y1, 0, 0, 1, 1, 0xffffffff);
    this.flush(cw, ch, true);
  }
}
