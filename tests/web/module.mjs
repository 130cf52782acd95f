// The WebAssembly module as the browser host loads it, in Node: replaying a
// session's text, with the hash of its draw lists at hand.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { readLayout } from '../../platform/web/site/layout.js';
import { instantiate } from './wasi.mjs';
import { decodePng } from './png.mjs';

const root = new URL('../../', import.meta.url).pathname;
export const wasmFile = `${root}build/web/dist/flavour_tree.wasm`;
const art = `${root}build/release/art/`;

// The compiled module, or why its tests are skipped (make test builds it:
// there, a skip is a failure).
export function builtModule() {
  const skip = existsSync(wasmFile)
    ? false
    : 'build/web/dist/flavour_tree.wasm is missing: build it with `make web`';
  if (skip && process.env.FT_WEB_TESTS_REQUIRED) throw new Error(skip);
  return { skip, module: skip ? null : new WebAssembly.Module(readFileSync(wasmFile)) };
}

// The sprite and font ids by name, from the built module's layout table:
// { sprites: { button: 0, ... }, fonts: { ... } }; none where the module is
// not built, whose tests skip.
let ids = null;
export function artIds() {
  if (!existsSync(wasmFile)) return { sprites: {}, fonts: {} };
  if (!ids) {
    const module = new WebAssembly.Module(readFileSync(wasmFile));
    const { sprites, fonts } = readLayout(instantiate(module));
    ids = { sprites, fonts };
  }
  return ids;
}

// The module replaying a session's text, started; the wheel's pixels are the
// desktop build's, so both grab it alike, and as the page does it is given
// the plain wheel too, which the zoomed wheel draws its names over.
export function replayInModule(text) {
  const x = instantiate(new WebAssembly.Module(readFileSync(wasmFile)));
  const put = (bytes) => {
    const ptr = x.ft_alloc(bytes.length);
    new Uint8Array(x.memory.buffer).set(bytes, ptr);
    return ptr;
  };
  const layout = readLayout(x);
  for (const name of ['flavour_wheel_classic', 'flavour_wheel_plain']) {
    const wheel = decodePng(readFileSync(`${art}spr_${name}.png`));
    const w = put(wheel.data);
    x.ft_sprite_provide(layout.sprites[name], wheel.width, wheel.height, w);
    x.ft_free(w);
  }
  const bytes = new TextEncoder().encode(text);
  const s = put(bytes);
  assert.equal(x.ft_replay(s, bytes.length), 0, 'the module takes the session');
  x.ft_free(s);
  // The display and seed given here are the host's; the session's stand in.
  assert.equal(x.ft_start(2000, 1000, 99), 0);
  const hash = () => {
    const p = x.ft_session_hash();
    return new TextDecoder().decode(new Uint8Array(x.memory.buffer, p, 16));
  };
  return { x, layout, hash };
}


// Runs the module's replay to the session's end; the hash it then gives.
export function hashOfReplay(text, end) {
  const { x, hash } = replayInModule(text);
  while (x.ft_frames() < end) x.ft_step();
  return hash();
}
