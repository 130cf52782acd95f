// The WebAssembly core under Node's WASI, loaded the way the browser host
// loads it (a reactor: _initialize once, then the calls of web_api.h), its
// draw list read through the host's readers of the module's layout table.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Core as HostCore } from '../../platform/web/site/core.js';
import { readDrawList, readLayout, readStruct } from '../../platform/web/site/layout.js';
import { artIds, builtModule } from './module.mjs';
import { instantiate } from './wasi.mjs';

const { skip, module } = builtModule();

// Ids by their names in common/art.h, as the module's layout table gives them.
const { sprites, fonts } = artIds();
const spr = { button: sprites.button, textbox: sprites.textbox,
  wheel: sprites.flavour_wheel_classic, plain: sprites.flavour_wheel_plain,
  count: Object.keys(sprites).length };
// Four for the lists and cards, the wheel's two faces at five sizes, and the
// languages' own names.
const font = { button: fonts.button, header: fonts.textbox_header, labels: fonts.wheel_bold,
  count: 15 };
const wheelSize = 1200;

// One instance of the module, driven as the host drives it.
class Core {
  constructor() {
    this.x = instantiate(module);
    this.layout = readLayout(this.x);
    this.frame = 0;  // frames stepped
  }

  step(n = 1) {
    for (let i = 0; i < n; ++i, ++this.frame) this.x.ft_step();
  }
  stepTo(frame) {
    this.step(frame - this.frame);
  }

  bytes(ptr, length) {
    return new Uint8Array(this.x.memory.buffer, ptr, length).slice();
  }
  copyIn(bytes) {
    const ptr = this.x.ft_alloc(bytes.length);
    new Uint8Array(this.x.memory.buffer).set(bytes, ptr);
    return ptr;
  }

  provideSettings(bytes, status) {
    const ptr = this.copyIn(bytes);
    this.x.ft_settings_provide(ptr, bytes.length, status);
    this.x.ft_free(ptr);
  }
  // A clear image of the wheel's size but for one opaque white pixel at its
  // centre, where the sprite's origin must fall.
  provideWheel(id = spr.wheel, width = wheelSize, height = wheelSize) {
    const rgba = new Uint8Array(width * height * 4);
    const centre = ((height / 2) * width + width / 2) * 4;
    rgba.fill(255, centre, centre + 4);
    const ptr = this.copyIn(rgba);
    this.x.ft_sprite_provide(id, width, height, ptr);
    this.x.ft_free(ptr);
  }

  // What the core asks the host to store, marking it stored.
  takeSettings() {
    if (!this.x.ft_settings_dirty()) return null;
    const taken = {
      text: this.bytes(this.x.ft_settings_text(), this.x.ft_settings_length()),
      aside: this.bytes(this.x.ft_settings_aside_text(), this.x.ft_settings_aside_length()),
    };
    this.x.ft_settings_clean();
    return taken;
  }

  // Its fields as the struct names them; rgba and atlas are pointers.
  sprite(id) {
    const p = this.x.ft_sprite_info(id);
    if (!p) return null;
    const s = readStruct(this.x.memory, this.layout, 'sprite', p);
    s.alpha = (x, y) => new Uint8Array(this.x.memory.buffer)[s.rgba + (y * s.width + x) * 4 + 3];
    return s;
  }
  font(id) {
    const p = this.x.ft_font_info(id);
    return p ? readStruct(this.x.memory, this.layout, 'font', p) : null;
  }

  // The frame's draw list, copied out of the module's memory.
  drawList() {
    return readDrawList(this.x.memory, this.layout, this.x.ft_draw_list());
  }
}

// A launch as the page makes it: settings, the wheel and its plain disc,
// then the start.
function launch(settings = { bytes: new Uint8Array(), status: 1 }) {
  const core = new Core();
  core.provideSettings(settings.bytes, settings.status);
  core.provideWheel();
  core.provideWheel(spr.plain);
  assert.equal(core.x.ft_start(1080, 1920, 1), 0);
  return core;
}

const text = (s) => new TextEncoder().encode(s);
const isBlack = (c) => c.colour.every((v) => v === 0);
// Tinted sprite commands of one sprite, leaving out their black shadows.
const drawn = (list, sprite) =>
  list.cmds.filter((c) => c.type === 'sprite' && c.resource === sprite && !isBlack(c));
const cardX = (list) => drawn(list, spr.textbox)[0].x;

test('a first launch: the root list, the disclaimer at frame 60, a tap on it', { skip }, () => {
  const core = launch();
  assert.equal(core.x.ft_logical_width(), 720);
  assert.equal(core.x.ft_logical_height(), 1280);

  // The wheel is the provided image, with its definition's origin.
  assert.equal(core.x.ft_sprite_count(), spr.count);
  const wheel = core.sprite(spr.wheel);
  assert.deepEqual([wheel.width, wheel.height, wheel.frame_count], [wheelSize, wheelSize, 1]);
  assert.deepEqual([wheel.xorigin, wheel.yorigin], [wheelSize / 2, wheelSize / 2]);
  assert.equal(wheel.alpha(wheelSize / 2, wheelSize / 2), 255);
  assert.equal(wheel.alpha(0, 0), 0);
  for (let id = 0; id < spr.count; ++id) {
    const s = core.sprite(id);
    assert.ok(s.width > 0 && s.height > 0 && s.frame_count > 0 && s.rgba > 0, `sprite ${id}`);
  }
  assert.equal(core.x.ft_font_count(), font.count);
  // The zoomed wheel's name fonts hold only the letters of its names: smaller atlases.
  for (let id = 0; id < font.count; ++id) {
    const f = core.font(id), least = id < font.labels ? 256 : 64;
    assert.ok(f.atlas_width >= least && f.atlas_height >= least && f.atlas > 0, `font ${id}`);
  }

  // The release marker is written at once, for the host to store.
  const marker = text('[version]\nnumber=120\n');
  assert.deepEqual(core.takeSettings(), { text: marker, aside: new Uint8Array() });
  assert.equal(core.x.ft_settings_dirty(), 0);

  const frames = {};
  while (core.frame < 90) {
    // A tap on the card, at rest since frame 82: down in frame 84, up in 85.
    if (core.frame === 83) core.x.ft_pointer_down(360, 640);
    if (core.frame === 84) core.x.ft_pointer_up(360, 640);
    core.step();
    if ([30, 59, 60, 85, 90].includes(core.frame)) frames[core.frame] = core.drawList();
  }

  // The nine categories, one under the other, each bar tinted and labelled.
  for (const f of [30, 59]) {
    const list = frames[f];
    assert.deepEqual(list.view, { x: 0, y: 0, w: 720, h: 1280 });
    assert.deepEqual(list.surfaceOps, []);
    const bars = drawn(list, spr.button);
    assert.equal(bars.length, 9, `frame ${f}`);
    bars.forEach((b, i) => {
      assert.equal(b.x, bars[0].x);
      assert.equal(b.y, bars[0].y + 128 * i);
      const label = list.cmds.find(
        (c) => c.type === 'glyphs' && c.resource === font.button && c.y === b.y,
      );
      assert.ok(label && label.count > 0, `label of bar ${i}`);
      assert.ok(label.first + label.count <= list.quads.length);
    });
    for (const q of list.quads) {
      assert.ok(q.x0 <= q.x1 && q.y0 <= q.y1);
      assert.ok([q.u0, q.v0, q.u1, q.v1].every((uv) => uv >= 0 && uv <= 1));
    }
  }

  // Frame 60: a copy of the screen as last drawn, dimmed, under the card.
  const opened = frames[60];
  assert.equal(opened.surfaceOps.length, 2);
  const [create, copy] = opened.surfaceOps;
  assert.deepEqual(create, { kind: 'create', id: create.id, width: 720, height: 1280 });
  assert.deepEqual(copy, { kind: 'copy_last_frame', id: create.id, width: 0, height: 0 });
  const copied = opened.cmds[0];
  assert.deepEqual(
    [copied.type, copied.resource, copied.x, copied.y],
    ['surface', create.id, 0, 0],
  );
  const dim = opened.cmds[1];
  assert.deepEqual(
    [dim.type, dim.x, dim.y, dim.x2, dim.y2, dim.colour, dim.alpha],
    ['rect', 0, 0, 720, 1280, [0, 0, 0], 0.75],
  );
  assert.deepEqual(drawn(opened, spr.button), []);
  const header = opened.cmds.find((c) => c.type === 'glyphs' && c.resource === font.header);
  assert.equal(header.count, 'DISCLAIMER'.length);
  assert.ok(cardX(opened) > 720);  // still coming in from the right

  // At rest in the middle when tapped; on its way out after.
  assert.equal(cardX(frames[85]), 360);
  assert.ok(cardX(frames[90]) > 360);
});

test('the settings the browser kept', { skip }, () => {
  const big = 'x'.repeat(70 * 1024);
  const binary = new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 0x0d]);
  const fresh = '[version]\nnumber=120\n';
  // [what the browser kept, its status, the text then stored (null: none), the bytes set aside]
  const cases = [
    ["this release's marker", text(fresh), 0, null, ''],
    ['nothing', new Uint8Array(), 1, fresh, ''],
    ['an earlier release', text('; kept\n[version]\nnumber=110\n'), 0, `; kept\n${fresh}`, ''],
    ['binary bytes', binary, 0, fresh, binary],
    ['a text over the size limit', text(big), 0, fresh, big],
    ['unreadable, bytes handed over', text('?'), 2, fresh, '?'],
    ['unreadable, no bytes to keep', new Uint8Array(), 2, null, ''],
    ['an unknown status', text(fresh), 7, fresh, fresh],
  ];
  const asBytes = (v) => (typeof v === 'string' ? text(v) : v);
  for (const [what, bytes, status, stored, aside] of cases) {
    const core = launch({ bytes, status });
    const expected = stored === null ? null : { text: asBytes(stored), aside: asBytes(aside) };
    assert.deepEqual(core.takeSettings(), expected, what);
    assert.equal(core.x.ft_settings_aside_length(), 0, what);
  }
});

test('bad calls from the host get a clear outcome', { skip }, () => {
  const core = new Core();
  // Nothing runs before the start.
  core.x.ft_step();
  assert.equal(core.x.ft_advance(1e6), 0);
  assert.equal(core.x.ft_ended(), 0);
  assert.equal(core.x.ft_logical_height(), 0);
  assert.equal(core.x.ft_sprite_count(), 0);
  assert.equal(core.x.ft_sprite_info(0), 0);
  assert.equal(core.x.ft_wants_gestures(), 0);
  assert.deepEqual(core.drawList().cmds, []);

  core.provideSettings(new Uint8Array(), 1);
  for (const [w, h] of [[0, 1920], [1080, -1], [NaN, 1920], [1080, Infinity]])
    assert.equal(core.x.ft_start(w, h, 1), -1, `display ${w} x ${h}`);
  // Unusable images are refused; with none for the wheel the app starts
  // without it, the wheel's sprite empty.
  core.provideWheel(99);
  core.provideWheel(-1);
  core.x.ft_sprite_provide(spr.wheel, 0, 10, 0);
  core.x.ft_sprite_provide(spr.wheel, 1 << 20, 1 << 20, 8);
  assert.equal(core.x.ft_start(1080, 1920, NaN), 0);
  assert.equal(core.sprite(spr.wheel).width, 0);
  assert.equal(core.x.ft_start(1080, 1920, 1), -2);
  core.provideWheel();  // too late: the app has started
  assert.equal(core.sprite(spr.wheel).width, 0);

  assert.equal(core.x.ft_sprite_info(-1), 0);
  assert.equal(core.x.ft_sprite_info(spr.count), 0);
  assert.equal(core.x.ft_font_info(font.count), 0);

  // Elapsed time: unreadable or negative counts as none; a stall runs 8 frames.
  const clock = [
    [0, 0], [NaN, 0], [-5e6, 0], [Infinity, 0], [1e12, 12], [16667, 1], [16667, 1], [8000, 0],
  ];
  for (const [us, due] of clock) assert.equal(core.x.ft_advance(us), due, `${us} us`);

  // Positions that are not numbers, or far off the screen, are safe.
  core.x.ft_pointer_down(NaN, NaN);
  core.step();
  core.x.ft_pointer_move(1e300, -1e300);
  core.step();
  core.x.ft_pointer_up(Infinity, 0);
  core.x.ft_key(12345);
  core.step();
  assert.ok(core.drawList().cmds.length > 0);

  // A lost render target is not drawn; the screen carries on.
  core.stepTo(61);
  assert.ok(core.drawList().cmds.some((c) => c.type === 'surface'));
  core.x.ft_surfaces_lost();
  core.step();
  const list = core.drawList();
  assert.ok(!list.cmds.some((c) => c.type === 'surface'));
  assert.ok(list.cmds.some((c) => c.type === 'sprite' && c.resource === spr.textbox));
});

test('a wheel drawn after the start: blank until its pixels come, taken once, at its size only',
  { skip }, () => {
    const core = new Core();
    core.provideSettings(new Uint8Array(), 1);
    const pixels = (width, height) => {
      const rgba = new Uint8Array(width * height * 4);
      const centre = ((height / 2) * width + width / 2) * 4;
      rgba.fill(255, centre, centre + 4);
      return rgba;
    };
    const fill = (id, width, height) => {
      const ptr = core.copyIn(pixels(width, height));
      const refused = core.x.ft_sprite_fill(id, width, height, ptr);
      core.x.ft_free(ptr);
      return refused;
    };
    core.x.ft_sprite_expect(spr.wheel, wheelSize, wheelSize);
    core.x.ft_sprite_expect(spr.plain, 0, wheelSize);  // no size: refused, so left out
    assert.equal(fill(spr.wheel, wheelSize, wheelSize), 1, 'not before the start');
    assert.equal(core.x.ft_start(1080, 1920, 1), 0);
    const blank = core.sprite(spr.wheel);
    assert.deepEqual([blank.width, blank.height, blank.alpha(600, 600)], [wheelSize, wheelSize, 0]);
    assert.equal(core.sprite(spr.plain).width, 0);
    const cases = [
      { what: 'another size', id: spr.wheel, w: wheelSize, h: wheelSize - 2, refused: 1 },
      { what: 'a sprite never expected', id: spr.plain, w: wheelSize, h: wheelSize, refused: 1 },
      { what: 'embedded art', id: spr.button, w: 576, h: 104, refused: 1 },
      { what: 'no sprite', id: spr.count, w: wheelSize, h: wheelSize, refused: 1 },
      { what: 'the expected one', id: spr.wheel, w: wheelSize, h: wheelSize, refused: 0 },
      { what: 'the same again', id: spr.wheel, w: wheelSize, h: wheelSize, refused: 1 },
    ];
    const button = () => core.bytes(core.sprite(spr.button).rgba, 576 * 104 * 4);
    const before = button();
    for (const c of cases) assert.equal(fill(c.id, c.w, c.h), c.refused, c.what);
    assert.deepEqual(button(), before, 'the embedded art as it was');
    const filled = core.sprite(spr.wheel);
    assert.equal(filled.alpha(600, 600), 255, 'its pixels');
    assert.equal(filled.alpha(0, 0), 0);
  });

test('input: a drag scrolls, Escape puts the card away, back at the root ends', { skip }, () => {
  const core = launch();
  core.stepTo(30);
  core.x.ft_pointer_down(360, 900);
  core.step();
  for (let y = 880; y >= 600; y -= 20) {
    core.x.ft_pointer_move(360, y);
    core.step();
  }
  assert.ok(core.drawList().view.y > 0, `view top ${core.drawList().view.y}`);
  core.x.ft_pointer_up(360, 600);

  core.stepTo(83);
  assert.equal(cardX(core.drawList()), 360);
  core.x.ft_key(27);
  core.step(2);
  assert.ok(cardX(core.drawList()) > 360);

  const other = launch();
  other.stepTo(30);
  other.x.ft_key(8);
  other.step();
  assert.equal(other.x.ft_ended(), 1);
  assert.equal(other.x.ft_advance(1e6), 0);
});

test('the wheel\'s zoom from the host: two fingers, and zoom numbers kept safe', { skip }, () => {
  const core = launch({ bytes: text('[version]\nnumber=120\n'), status: 0 }); // notes seen
  const tap = (x, y) => {
    core.x.ft_pointer_down(x, y);
    core.step();
    core.x.ft_pointer_up(x, y);
    core.step();
  };
  core.stepTo(83);
  tap(360, 640); // the disclaimer's card away
  core.stepTo(150);
  assert.equal(core.x.ft_wants_gestures(), 0, 'the lists leave gestures to the page');
  tap(24, 640); // the mode switch's tab
  core.stepTo(250);
  assert.equal(core.x.ft_wants_gestures(), 1, 'the wheel takes them');
  const wheel = () => core.drawList().cmds.filter((c) => c.type === 'sprite' &&
    [spr.wheel, spr.plain].includes(c.resource)).at(-1);
  const rest = wheel().xscale;
  const zoom = () => wheel().xscale / rest;

  // The second finger keeps its own last position: one that is not a number
  // leaves it where it was, not where the first finger is.
  core.x.ft_pointer_down(300, 640);
  core.x.ft_pointer2_down(500, 640);
  core.step();
  core.x.ft_pointer2_move(700, 640);
  core.step();
  assert.ok(Math.abs(zoom() - 2) < 1e-4, `spread twice as far: ${zoom()}`);
  core.x.ft_pointer_move(300, 640);
  core.x.ft_pointer2_move(NaN, NaN);
  core.step();
  assert.ok(Math.abs(zoom() - 2) < 1e-4, `still: ${zoom()}`);
  core.x.ft_pointer2_cancel();
  core.x.ft_pointer_up(300, 640);
  core.step();

  // [ft_zoom's arguments, the zoom the wheel then eases to]: a number that
  // is not one is ignored, a factor is kept to 1/10..10, the wheel to 1..3.
  const cases = [
    [[360, 640, NaN], 2], [[NaN, 640, 1500], 2], [[360, Infinity, 1500], 2],
    [[360, 640, 1e12], 3], [[360, 640, -Infinity], 1], [[1e300, -1e300, 1499.6], 1.5],
  ];
  for (const [args, want] of cases) {
    core.x.ft_zoom(...args);
    core.step(40);
    assert.ok(Math.abs(zoom() - want) < 1e-4, `ft_zoom(${args}): ${zoom()}`);
  }
});

// The page finds the wheel's slots by name (core.js), where a name the
// module's table lacks stops it. The art it puts in them must be what the
// core then draws: the wheel with its names at rest, the plain disc zoomed.
test('the host puts the wheel\'s art where the core draws the wheel from', { skip }, () => {
  const host = new HostCore(instantiate(module));
  const { flavour_wheel_classic: classic, flavour_wheel_plain: plain } = host.wheelSprites;
  // Each image told apart by the alpha of its corner pixel.
  const art = { 1: 'the wheel', 2: 'the plain disc' };
  const image = (mark) => {
    const rgba = new Uint8Array(wheelSize * wheelSize * 4);
    rgba.fill(255, 0, 3);
    rgba[3] = mark;
    return rgba;
  };
  host.provideSettings('[version]\nnumber=120\n', 0); // notes seen
  host.provideSprite(classic, wheelSize, wheelSize, image(1));
  host.provideSprite(plain, wheelSize, wheelSize, image(2));
  assert.equal(host.x.ft_start(1080, 1920, 1), 0);

  let frame = 0;
  const stepTo = (end) => {
    for (; frame < end; ++frame) host.x.ft_step();
  };
  const tap = (x, y) => {
    host.x.ft_pointer_down(x, y);
    stepTo(frame + 1);
    host.x.ft_pointer_up(x, y);
    stepTo(frame + 1);
  };
  // The art of each tinted sprite drawn that is one of the two images.
  const drawnArt = () => host.decodeList().cmds
    .filter((c) => c.type === 'sprite' && !isBlack(c))
    .map((c) => art[host.sprite(c.resource).rgba?.[3]])
    .filter((what) => what);

  stepTo(83);
  tap(360, 640); // the disclaimer's card away
  stepTo(150);
  tap(24, 640); // the mode switch's tab
  stepTo(250);
  assert.deepEqual(drawnArt(), ['the wheel'], 'at rest');
  host.x.ft_pointer_down(300, 640);
  host.x.ft_pointer2_down(500, 640);
  stepTo(frame + 1);
  host.x.ft_pointer2_move(700, 640);
  stepTo(frame + 1);
  assert.deepEqual(drawnArt(), ['the plain disc'], 'zoomed');
});

test('typing from the host: the search opens with it, and bad code points are ignored', { skip },
  () => {
    const core = launch({ bytes: text('[version]\nnumber=120\n'), status: 0 }); // notes seen
    core.stepTo(83);
    core.x.ft_pointer_down(360, 640); // the disclaimer's card away
    core.step();
    core.x.ft_pointer_up(360, 640);
    core.stepTo(150);
    const query = () => new TextDecoder().decode(core.bytes(core.x.ft_search_query(),
      core.x.ft_search_query_length()));
    const type = (s) => {
      for (const ch of s) core.x.ft_text(ch.codePointAt(0));
      core.step(2);
    };
    assert.deepEqual([core.x.ft_search_open(), query()], [0, '']);
    type('l');
    assert.deepEqual([core.x.ft_search_open(), query()], [1, 'l'], 'a letter opens the search');

    // Numbers that are no character the core takes, some of which an int
    // would wrap or cut to a letter, leave the text as it was.
    for (const c of [NaN, Infinity, -1, 65.5, 2 ** 32 + 65, 0x110000, 0x1f, 0x85, 0xd800]) {
      core.x.ft_text(c);
      core.step();
      assert.equal(query(), 'l', `ft_text(${c})`);
    }
    type('é😀');
    assert.equal(query(), 'lé😀');
    // The host's field sends its whole text again at each change.
    core.x.ft_text_clear();
    type('citrus');
    assert.equal(query(), 'citrus');
    core.x.ft_text_clear();
    type('é'.repeat(40));
    assert.equal(query(), 'é'.repeat(core.x.ft_search_query_limit() / 2), 'as much as fits');

    core.x.ft_key(27);
    core.step(40);
    assert.deepEqual([core.x.ft_search_open(), query()], [0, '']);
  });
