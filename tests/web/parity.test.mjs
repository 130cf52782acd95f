// The browser's build of the core against the desktop's, on the stored
// sessions (tests/sessions/NAME.session): replayed in the WebAssembly module
// each must hash to its stored tests/sessions/NAME.hash, as it does on the
// desktop, and at every frame the session marks its draw list, read through
// the host's layout table, must be the desktop's to the last bit
// (ft_replay --dump prints them).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { readDrawList } from '../../platform/web/site/layout.js';
import { replayInModule } from './module.mjs';
import { instantiate } from './wasi.mjs';

const root = new URL('../../', import.meta.url).pathname;
const wasmFile = `${root}build/web/dist/flavour_tree.wasm`;
const replayTool = `${root}build/release/ft_replay`;
const stored = `${root}tests/sessions/`;
const sessions = readdirSync(stored).filter((f) => f.endsWith('.session')).map((f) => f.slice(0, -8));
const skip = !existsSync(wasmFile) ? 'the web app is not built (make web)'
  : !existsSync(replayTool) ? 'the native build has no ft_replay (make build)' : false;
// make test builds everything these need: there, a skip is a failure.
if (skip && process.env.FT_WEB_TESTS_REQUIRED) throw new Error(skip);

// The draw list in the dump's shape: every field, types and kinds as numbers.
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

// The dump prints each float with 9 digits, which read back to the very float.
const same = (desktop, web, where) => {
  assert.equal(web.length, desktop.length, `${where}: lengths`);
  desktop.forEach((v, i) => assert.equal(web[i], Math.fround(v), `${where}[${i}]`));
};

// What a session's marked frames must hold beyond the desktop's draw lists.
const marked = {
  // The disclaimer's screen copy made, shown and freed.
  tour(marks) {
    const kinds = marks.flatMap((d) => d.ops.map((o) => o[0]));
    assert.deepEqual(kinds, [0, 1, 2], 'the snapshot made, copied into and freed');
    assert.ok(marks.find((d) => d.mark === 'disclaimer').cmds.some((c) => c[0] === 4));
  },
};

for (const name of sessions) {
  test(`the stored ${name} replays in the browser build to its stored hash and the same frames`, { skip }, () => {
    const file = `${stored}${name}.session`;
    const text = readFileSync(file, 'utf8');
    const storedHash = readFileSync(`${stored}${name}.hash`, 'utf8').trim();
    const end = Number(/^end (\d+)$/m.exec(text)[1]);
    const dump = execFileSync(replayTool, [file, '--dump'], { encoding: 'utf8' }).trim().split('\n');
    const desktopHash = dump.pop();
    assert.equal(desktopHash, `hash ${storedHash} frames ${end}`);
    const marks = dump.map((l) => JSON.parse(l));
    assert.equal(marks.length, text.match(/^\d+ mark /gm)?.length, 'a line for each mark');
    assert.ok(marks.length > 0, 'the session marks its frames');

    const { x, layout, hash } = replayInModule(text);
    for (const d of marks) {
      while (x.ft_frames() < d.frame) x.ft_step();
      const w = decode(x, layout);
      same(d.view, w.view, `${d.mark} view`);
      assert.deepEqual(w.backdrop, d.backdrop, `${d.mark}: backdrop`);
      assert.deepEqual(w.ops, d.ops, `${d.mark}: surface ops`);
      assert.equal(w.cmds.length, d.cmds.length, `${d.mark}: command count`);
      d.cmds.forEach((c, i) => same(c, w.cmds[i], `${d.mark} cmd ${i}`));
      assert.equal(w.quads.length, d.quads.length, `${d.mark}: glyph count`);
      d.quads.forEach((q, i) => same(q, w.quads[i], `${d.mark} quad ${i}`));
    }
    while (x.ft_frames() < end) x.ft_step();
    assert.equal(x.ft_replaying(), 0, 'the session has run out');
    assert.equal(hash(), storedHash);
    marked[name]?.(marks);
  });
}

test('the module refuses a session it cannot read and says why', { skip }, () => {
  const x = instantiate(new WebAssembly.Module(readFileSync(wasmFile)));
  const bytes = new TextEncoder().encode('flavour-tree-session 1\n5 tap 0 1 1\nend 5\n');
  const p = x.ft_alloc(bytes.length);
  new Uint8Array(x.memory.buffer).set(bytes, p);
  assert.equal(x.ft_replay(p, bytes.length), -1);
  const why = new TextDecoder().decode(
    new Uint8Array(x.memory.buffer, x.ft_session_error(), x.ft_session_error_length()));
  assert.match(why, /^line 2: 'tap' is not an event/);
  assert.equal(x.ft_record(), 0, 'nothing was taken: the module is as it was');
  assert.equal(x.ft_replay(p, bytes.length), -2, 'one switch at a time');
});
