// The browser's build of the core against the desktop's: one scripted
// session run by both, through the tree, the disclaimer, a drag, the
// back key and a flick of the wheel, must give the same draw lists within floating-point
// rounding (the two C libraries' sines differ in the last bits).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { readDrawList, readLayout } from '../../platform/web/site/layout.js';
import { instantiate } from './wasi.mjs';
import { decodePng } from './png.mjs';

const root = new URL('../../', import.meta.url).pathname;
const wasmFile = `${root}build/web/dist/flavour_tree.wasm`;
const dumpTool = `${root}build/release/ft_drawlist_dump`;
const wheelFile = `${root}build/release/art/spr_flavour_wheel_classic.png`;
const skip = !existsSync(wasmFile) ? 'the web app is not built (make web)'
  : !existsSync(dumpTool) ? 'the native build has no ft_drawlist_dump (make build)' : false;
// make test builds everything these need: there, a skip is a failure.
if (skip && process.env.FT_WEB_TESTS_REQUIRED) throw new Error(skip);

const session = [
  'f:40', 'p',                                              // the root list at rest
  'd:312,288', 'f:1', 'u:312,288', 'f:10', 'p',             // FRUITY, mid-slide
  'f:9', 'p',                                               // the screen copied for the disclaimer
  'f:41', 'p',                                              // the disclaimer over it
  'k:27', 'f:24', 'p',                                      // put away, its copy freed
  'f:16', 'p',                                              // gone
  'd:312,900', 'f:1', 'm:312,850', 'f:1', 'm:312,790', 'f:1', 'p',  // dragged past the end
  'u:312,790', 'f:10', 'p',                                 // springing back
  'k:8', 'f:40', 'p',                                       // back to the root
  'd:24,640', 'f:1', 'u:24,640', 'f:60', 'p',               // the wheel
  'd:200,640', 'f:1', 'm:200,700', 'f:1', 'm:200,800', 'f:1', 'u:200,800', 'f:20', 'p',  // flicked
];

// The same session on the WebAssembly module, loaded as the browser loads it.
function runWasm(steps) {
  const x = instantiate(new WebAssembly.Module(readFileSync(wasmFile)));
  const put = (bytes) => {
    const ptr = x.ft_alloc(bytes.length);
    new Uint8Array(x.memory.buffer).set(bytes, ptr);
    return ptr;
  };
  const text = new TextEncoder().encode('[version]\nnumber=120\n');
  const s = put(text);
  x.ft_settings_provide(s, text.length, 0);
  x.ft_free(s);
  // The wheel as the desktop build has it, so both grab it alike.
  const wheel = decodePng(readFileSync(wheelFile));
  assert.equal(wheel.channels, 4);
  const w = put(wheel.data);
  x.ft_sprite_provide(4, wheel.width, wheel.height, w);
  x.ft_free(w);
  assert.equal(x.ft_start(1080, 1920, 1), 0);
  const layout = readLayout(x);
  const lists = [];
  for (const step of steps) {
    const [kind, arg] = step.split(':');
    const [a, b] = (arg ?? '').split(',').map(Number);
    if (kind === 'f') for (let i = 0; i < a; ++i) x.ft_step();
    else if (kind === 'd') x.ft_pointer_down(a, b);
    else if (kind === 'm') x.ft_pointer_move(a, b);
    else if (kind === 'u') x.ft_pointer_up(a, b);
    else if (kind === 'k') x.ft_key(a);
    else if (kind === 'p') lists.push(decode(x, layout));
  }
  return lists;
}

// The draw list through the host's reader of the module's layout table, in
// the dump's shape: every field, types and kinds as numbers.
function decode(x, layout) {
  const l = readDrawList(x.memory, layout, x.ft_draw_list());
  const number = (group, name) => layout[group][name] ?? name;
  return {
    view: [l.view.x, l.view.y, l.view.w, l.view.h],
    backdrop: l.backdrop,
    ops: l.surfaceOps.map((o) => [number('surfaceOpKind', o.kind), o.id, o.width, o.height]),
    cmds: l.cmds.map((c) => [number('cmdType', c.type), c.resource, c.frame, c.x, c.y, c.x2, c.y2,
      c.xscale, c.yscale, c.rotation, ...c.colour, c.alpha, c.first, c.count]),
    quads: l.quads.map((q) => [q.x0, q.y0, q.x1, q.y1, q.u0, q.v0, q.u1, q.v1]),
  };
}

function close(a, b, where) {
  assert.equal(a.length, b.length, `${where}: lengths`);
  a.forEach((v, i) => {
    const tolerance = 1e-3 * Math.max(1, Math.abs(v));
    assert.ok(Math.abs(v - b[i]) <= tolerance, `${where}[${i}]: desktop ${v}, web ${b[i]}`);
  });
}

test('the web and desktop builds draw the same session alike', { skip }, () => {
  const desktop = execFileSync(dumpTool, session, { encoding: 'utf8' })
    .trim().split('\n').map((l) => JSON.parse(l));
  const web = runWasm(session);
  assert.equal(web.length, desktop.length);
  desktop.forEach((d, k) => {
    const w = web[k];
    close(d.view, w.view, `list ${k} view`);
    assert.deepEqual(w.backdrop, d.backdrop, `list ${k}: backdrop`);
    assert.deepEqual(w.ops, d.ops, `list ${k}: surface ops`);
    assert.equal(w.cmds.length, d.cmds.length, `list ${k}: command count`);
    d.cmds.forEach((c, i) => close(c, w.cmds[i], `list ${k} cmd ${i}`));
    assert.equal(w.quads.length, d.quads.length, `list ${k}: glyph count`);
    d.quads.forEach((q, i) => close(q, w.quads[i], `list ${k} quad ${i}`));
  });
  // The session went where it meant to: the notice's snapshot, and a wheel that turned.
  assert.ok(desktop[3].cmds.some((c) => c[0] === 4), 'the disclaimer shows the snapshot');
  const kinds = desktop.flatMap((d) => d.ops.map((o) => o[0]));
  assert.deepEqual(kinds, [0, 1, 2], 'the snapshot made, copied into and freed');
  const wheel = desktop.at(-1).cmds.find((c) => c[0] === 0 && c[1] === 4);
  assert.ok(wheel && wheel[9] < -20, 'the flick turned the wheel');
});
