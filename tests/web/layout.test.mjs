// The module's layout table, which the host reads every struct through: that
// it describes whole, well-formed structs, that real frames read through it
// hold together, and that the host refuses a table it cannot use. The
// parity test then holds every field read through it to the desktop build's
// own values.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { need, readDrawList, readLayout, readStruct } from '../../platform/web/site/layout.js';
import { builtModule } from './module.mjs';
import { instantiate } from './wasi.mjs';

const { skip, module } = builtModule();

const widths = { u8: 1, i32: 4, u32: 4, f32: 4, rgb: 3 };
const structs = ['drawList', 'cmd', 'quad', 'finer', 'surfaceOp', 'sprite', 'font', 'deviceFont',
  'glyph', 'node', 'semantics'];

test('the table describes whole structs, fields apart and aligned', { skip }, () => {
  const layout = readLayout(instantiate(module));
  assert.deepEqual(Object.keys(layout.types).sort(), [...structs].sort());
  for (const group of structs) {
    const size = layout[group].size;
    const fields = Object.entries(layout.types[group])
      .map(([key, type]) => ({ key, at: layout[group][key], width: widths[type] }))
      .sort((a, b) => a.at - b.at);
    // Whole words, so that every element of an array of them stays aligned.
    assert.ok(size > 0 && size % 4 === 0, `${group}: size ${size}`);
    let end = 0;
    for (const f of fields) {
      const where = `${group}.${f.key} at ${f.at}`;
      assert.ok(f.at >= end, `${where}: overlaps the field before`);
      assert.ok(f.at + f.width <= size, `${where}: past the end of ${size} bytes`);
      if (f.width === 4) assert.equal(f.at % 4, 0, `${where}: not on a word`);
      end = f.at + f.width;
    }
    // Padding fills out a word at most: a word with no field in it is a
    // field the table left out.
    for (let word = 0; word < size; word += 4)
      assert.ok(fields.some((f) => f.at < word + 4 && f.at + f.width > word),
        `${group}: nothing at bytes ${word}..${word + 3}`);
  }
  for (const group of ['cmdType', 'surfaceOpKind', 'role', 'leads']) {
    const values = Object.values(layout[group]);
    assert.equal(new Set(values).size, values.length, `${group}: values apart`);
  }
});

// The host finds art by name: every sprite has one, each font face one (for
// its first size), and each name reads whole.
test('the table names each sprite and each font face by its id', { skip }, () => {
  const x = instantiate(module);
  const { sprites, fonts } = readLayout(x);
  assert.equal(x.ft_start(1080, 1920, 1), 0);
  assert.deepEqual(Object.values(sprites).sort((a, b) => a - b),
    [...Array(x.ft_sprite_count()).keys()]);
  const faces = Object.values(fonts);
  assert.ok(faces.includes(0), `${faces}`);
  assert.equal(new Set(faces).size, faces.length, 'faces apart');
  assert.ok(faces.every((id) => id >= 0 && id < x.ft_font_count()), `${faces}`);
  for (const name of [...Object.keys(sprites), ...Object.keys(fonts)])
    assert.match(name, /^[a-z][a-z_]*$/);
});

// Frame by frame through the disclaimer, the tree, a drag, the back key and
// the wheel, with what the host does at each frame.
const session = {
  84: (x) => x.ft_key(27),
  130: (x) => x.ft_pointer_down(312, 288), 131: (x) => x.ft_pointer_up(312, 288),
  180: (x) => x.ft_pointer_down(312, 900), 181: (x) => x.ft_pointer_move(312, 800),
  182: (x) => x.ft_pointer_move(312, 700), 183: (x) => x.ft_pointer_up(312, 700),
  220: (x) => x.ft_key(8),
  260: (x) => x.ft_pointer_down(24, 640), 261: (x) => x.ft_pointer_up(24, 640),
  320: (x) => x.ft_pointer_down(200, 640), 321: (x) => x.ft_pointer_move(200, 700),
  322: (x) => x.ft_pointer_move(200, 800), 323: (x) => x.ft_pointer_up(200, 800),
};
const frames = 360;

test('every frame of a session reads as a draw list that holds together', { skip }, () => {
  const x = instantiate(module);
  const put = (bytes) => {
    const ptr = x.ft_alloc(bytes.length);
    new Uint8Array(x.memory.buffer).set(bytes, ptr);
    return ptr;
  };
  const seen = new TextEncoder().encode('[version]\nnumber=120\n');
  x.ft_settings_provide(put(seen), seen.length, 0);
  const layout = readLayout(x);
  const wheel = layout.sprites.flavour_wheel_classic, size = 1200;
  x.ft_sprite_provide(wheel, size, size, put(new Uint8Array(size * size * 4).fill(255)));
  assert.equal(x.ft_start(1080, 1920, 1), 0);

  const sprites = Array.from({ length: x.ft_sprite_count() },
    (_, id) => readStruct(x.memory, layout, 'sprite', x.ft_sprite_info(id)));
  const { rgba, ...info } = sprites[wheel];
  assert.deepEqual(info,
    { width: size, height: size, frame_count: 1, xorigin: size / 2, yorigin: size / 2 });
  assert.ok(rgba > 0);
  const fonts = x.ft_font_count();
  const live = new Set();  // render targets made and not yet freed
  const types = new Set(), kinds = new Set();
  for (let frame = 1; frame <= frames; ++frame) {
    session[frame]?.(x);
    x.ft_step();
    const list = readDrawList(x.memory, layout, x.ft_draw_list());
    const at = (what) => `frame ${frame}: ${what}`;
    assert.deepEqual([list.view.w, list.view.h], [720, x.ft_logical_height()], at('view'));

    for (const o of list.surfaceOps) {
      kinds.add(o.kind);
      if (o.kind === 'create') {
        assert.ok(o.width > 0 && o.height > 0, at(`target ${o.id} of ${o.width} x ${o.height}`));
        live.add(o.id);
      } else {
        assert.ok(live.has(o.id), at(`${o.kind} of target ${o.id}, never made`));
        if (o.kind === 'destroy') live.delete(o.id);
        else assert.equal(o.kind, 'copy_last_frame', at('op kind'));
      }
    }

    // Each text's glyphs follow the last text's, and the texts use them all.
    let glyphs = 0;
    list.cmds.forEach((c, i) => {
      const cmd = at(`cmd ${i} (${c.type} ${c.resource})`);
      types.add(c.type);
      assert.ok(c.alpha >= 0 && c.alpha <= 1, `${cmd}: alpha ${c.alpha}`);
      assert.ok([c.x, c.y, c.x2, c.y2, c.xscale, c.yscale, c.rotation].every(Number.isFinite), cmd);
      if (c.type === 'sprite') {
        const s = sprites[c.resource];
        assert.ok(s, `${cmd}: no such sprite`);
        assert.ok(c.frame >= 0 && c.frame < s.frame_count, `${cmd}: frame ${c.frame}`);
      } else if (c.type === 'glyphs') {
        assert.ok(c.resource >= 0 && c.resource < fonts, `${cmd}: no such font`);
        assert.ok(c.count > 0, `${cmd}: ${c.count} glyphs`);
        assert.equal(c.first, glyphs, `${cmd}: glyphs from ${c.first}`);
        glyphs += c.count;
      } else if (c.type === 'circle') {
        assert.ok(c.x2 > 0, `${cmd}: radius ${c.x2}`);
      } else if (c.type === 'surface') {
        assert.ok(live.has(c.resource), `${cmd}: no such target`);
      } else {
        assert.equal(c.type, 'rect', `${cmd}: a type by name`);
      }
    });
    assert.equal(glyphs, list.quads.length, at('glyphs drawn'));
    for (const q of list.quads) {
      assert.ok(q.x0 < q.x1 && q.y0 < q.y1, at(`quad ${JSON.stringify(q)}`));
      assert.ok([q.u0, q.v0, q.u1, q.v1].every((t) => t >= 0 && t <= 1), at('atlas coordinates'));
    }
  }
  // The session drew every kind of command and did every kind of op.
  assert.deepEqual([...types].sort(), Object.keys(layout.cmdType).sort());
  assert.deepEqual([...kinds].sort(), Object.keys(layout.surfaceOpKind).sort());
});

// A table written into a memory of its own: [name, value, reader or null].
function table(entries) {
  const memory = new WebAssembly.Memory({ initial: 1 });
  const m = new DataView(memory.buffer);
  let text = 8 + entries.length * 12;
  entries.forEach((entry, i) => {
    const e = 8 + i * 12;
    const string = (s) => {
      if (s === null) return 0;
      const at = text;
      for (const ch of s) m.setUint8(text++, ch.charCodeAt(0));
      m.setUint8(text++, 0);
      return at;
    };
    m.setUint32(e, string(entry[0]), true);
    m.setInt32(e + 4, entry[1], true);
    m.setUint32(e + 8, string(entry[2]), true);
  });
  m.setUint32(0, entries.length, true);
  m.setUint32(4, 8, true);
  return { memory, ft_layout: () => 0 };
}

test('the host takes a table it can use and refuses one it cannot', () => {
  const layout = readLayout(
    table([['cmd.size', 8, null], ['cmd.x', 4, 'f32'], ['cmdType.rect', 1, null]]));
  assert.deepEqual(layout,
    { types: { cmd: { x: 'f32' } }, cmd: { size: 8, x: 4 }, cmdType: { rect: 1 } });
  assert.deepEqual(need(layout, 'cmd', 'size', 'x'), { size: 8, x: 4 });
  assert.throws(() => need(layout, 'cmd', 'x', 'y'), /no cmd\.y/);
  assert.throws(() => need(layout, 'quad', 'size'), /no quad\.size/);

  const refused = [
    ['a reader the host lacks', [['cmd.x', 12, 'f64']], /no reader for cmd\.x/],
    ['a name twice', [['cmd.x', 12, 'f32'], ['cmd.x', 16, 'f32']], /cannot place: cmd\.x/],
    ['a name with no group', [['size', 4, null]], /cannot place: size/],
    ['a group the host keeps readers in', [['types.x', 0, null]], /cannot place: types\.x/],
  ];
  for (const [what, entries, error] of refused)
    assert.throws(() => readLayout(table(entries)), error, what);
});
