// Where the core keeps each field of the structs the host reads out of its
// memory, as the module itself says (ft_layout in platform/web/web_api.h),
// and readers that turn those structs into plain objects. The renderer
// reads through typed arrays instead, at offsets from the same table.

const readers = {
  u8: (m, at) => m.getUint8(at),
  i32: (m, at) => m.getInt32(at, true),
  u32: (m, at) => m.getUint32(at, true),
  f32: (m, at) => m.getFloat32(at, true),
  rgb: (m, at) => [m.getUint8(at), m.getUint8(at + 1), m.getUint8(at + 2)],
};

const entrySize = 12; // name, value, type

// The module's table as plain numbers by group: { cmd: { size: 56, type: 0,
// resource: 4, ... }, cmdType: { sprite: 0, ... }, ... }, and each field's
// reader in types: { cmd: { type: 'u8', resource: 'i32', ... }, ... }.
export function readLayout(exports) {
  const m = new DataView(exports.memory.buffer);
  const text = (at) => {
    let s = '';
    for (let c = m.getUint8(at); c !== 0; c = m.getUint8(++at)) s += String.fromCharCode(c);
    return s;
  };
  const table = exports.ft_layout();
  const count = m.getUint32(table, true), entries = m.getUint32(table + 4, true);
  const layout = { types: {} };
  for (let i = 0; i < count; ++i) {
    const e = entries + i * entrySize;
    const name = text(m.getUint32(e, true));
    const [group, key] = name.split('.');
    const type = m.getUint32(e + 8, true);
    if (!key || group === 'types' || layout[group]?.[key] !== undefined)
      throw new Error(`the core's layout has an entry the host cannot place: ${name}`);
    (layout[group] ??= {})[key] = m.getInt32(e + 4, true);
    if (type === 0) continue;
    const reader = text(type);
    if (!(reader in readers)) throw new Error(`the host has no reader for ${name} (${reader})`);
    (layout.types[group] ??= {})[key] = reader;
  }
  return layout;
}

// The named entries of one group, for code that reads them directly: each
// must be in the table, so that a field the core no longer has stops the
// host at once rather than drawing from the wrong bytes.
export function need(layout, group, ...keys) {
  const out = {};
  for (const key of keys) {
    const value = layout[group]?.[key];
    if (typeof value !== 'number') throw new Error(`the core's layout has no ${group}.${key}`);
    out[key] = value;
  }
  return out;
}

function fields(m, layout, group, at) {
  const out = {}, offsets = layout[group];
  for (const [key, type] of Object.entries(layout.types[group] ?? {}))
    out[key] = readers[type](m, at + offsets[key]);
  return out;
}

// One struct of the group at a pointer, its fields under their C++ names.
export function readStruct(memory, layout, group, ptr) {
  return fields(new DataView(memory.buffer), layout, group, ptr);
}

// The draw list at ptr (ft_draw_list()) as plain objects: commands and
// surface ops with their type and kind by name, the glyph quads, the view
// and the backdrop.
export function readDrawList(memory, layout, ptr) {
  const m = new DataView(memory.buffer);
  const head = fields(m, layout, 'drawList', ptr);
  const array = (group, at, count) => {
    const out = [], size = layout[group].size;
    for (let i = 0; i < count; ++i) out.push(fields(m, layout, group, at + i * size));
    return out;
  };
  const byValue = (group) =>
    Object.fromEntries(Object.entries(layout[group]).map(([name, value]) => [value, name]));
  const types = byValue('cmdType'), kinds = byValue('surfaceOpKind');
  const cmds = array('cmd', head.cmds, head.cmd_count);
  for (const c of cmds) c.type = types[c.type] ?? c.type;
  const surfaceOps = array('surfaceOp', head.surface_ops, head.surface_op_count);
  for (const o of surfaceOps) o.kind = kinds[o.kind] ?? o.kind;
  // What a host drawing finer than the art draws instead: each entry's
  // commands, whose glyphs are quads of their own.
  const finer = array('finer', head.finer, head.finer_count);
  const finerCmds = array('cmd', head.finer_cmds,
    finer.reduce((n, f) => Math.max(n, f.first + f.count), 0));
  for (const c of finerCmds) c.type = types[c.type] ?? c.type;
  const finerQuads = array('quad', head.finer_quads,
    finerCmds.reduce((n, c) => Math.max(n, c.first + c.count), 0));
  return {
    cmds,
    quads: array('quad', head.quads, head.quad_count),
    finer: finer.map((f) => ({ ...f, cmds: finerCmds.slice(f.first, f.first + f.count) })),
    finerQuads,
    surfaceOps,
    view: { x: head.view_x, y: head.view_y, w: head.view_w, h: head.view_h },
    backdrop: [head.backdrop_r, head.backdrop_g, head.backdrop_b],
  };
}
