// How sharp the app's text is on the screen, against the same letters set
// by the browser itself as ordinary HTML text in Inter at the same size in
// the same page: the width of a vertical stem's edges, the device pixels
// between 10 % and 90 % of the way from the paper's colour to the ink's,
// found where the row crosses those levels (between pixels, linearly; of
// the stem's own darkest where a thin stem does not reach the ink's), the
// median over several rows and both edges of several stems.
import { readFileSync } from 'node:fs';
import { decodePng } from './png.mjs';

const fontDir = process.env.FT_FONT_DIR ?? '/usr/share/fonts/opentype/inter';
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

// How far p lies from paper to ink, 0 to 1, on the channel where they differ most.
function level(p, paper, ink) {
  let k = 0;
  for (let i = 1; i < 3; ++i) if (Math.abs(ink[i] - paper[i]) > Math.abs(ink[k] - paper[k])) k = i;
  return (p[k] - paper[k]) / (ink[k] - paper[k]);
}

// Where between pixels the levels last pass `to` going out from the
// peak at i by step (an edge of that stem, not of the next letter).
function crossing(levels, i, step, to) {
  for (let j = i; j + step >= 0 && j + step < levels.length; j += step) {
    const a = levels[j], b = levels[j + step];
    if (b < to && a >= to) return j + (step * (a - to)) / (a - b);
  }
  return NaN;
}

// The edge widths of the first stem across the row from x0 to x1 (device
// px): the one where the ink first passes 50 %.
export function stemEdges(shot, y, x0, x1, paper, ink) {
  const levels = [];
  for (let x = x0; x <= x1; ++x) levels.push(level(shot.pixel(x, y), paper, ink));
  const inside = levels.findIndex((t) => t >= 0.5);
  if (inside <= 0) return [];
  const out = inside + levels.slice(inside).findIndex((t) => t < 0.5);
  if (out <= inside) return [];
  // A thin stem may not reach the ink's full colour: its levels are of its own peak.
  let top = inside;
  for (let j = inside; j < out; ++j) if (levels[j] > levels[top]) top = j;
  const peak = levels[top];
  const rise = crossing(levels, top, -1, 0.1 * peak) - crossing(levels, top, -1, 0.9 * peak);
  const fall = crossing(levels, top, 1, 0.1 * peak) - crossing(levels, top, 1, 0.9 * peak);
  return [Math.abs(rise), Math.abs(fall)].filter(Number.isFinite);
}

// The stems' edges in a letter's box (device px of the shot): the rows
// where the letter has ink, and of those the ones from 30 % to 60 % down,
// clear of a stem's serif, foot or curve.
function letterEdges(shot, box, paper, ink) {
  const rows = [];
  for (let y = box.y0; y <= box.y1; ++y) {
    const e = stemEdges(shot, y, box.x0, box.x1, paper, ink);
    if (e.length > 0) rows.push(e);
  }
  const from = Math.floor(rows.length * 0.3), to = Math.ceil(rows.length * 0.6);
  return rows.slice(from, to).flat();
}

// The stems' edges of the quads' glyphs (the app's own, from its draw list).
async function appEdges(page, shot, quads, ratio, paper, ink) {
  const widths = [];
  for (const q of quads) {
    const a = await page.evaluate(([x, y]) => window.flavourTree.toClient(x, y), [q.x0, q.y0]);
    const b = await page.evaluate(([x, y]) => window.flavourTree.toClient(x, y), [q.x1, q.y1]);
    widths.push(...letterEdges(shot, {
      x0: Math.floor(a.x * ratio) - 3, x1: Math.ceil(b.x * ratio) + 3,
      y0: Math.floor(a.y * ratio) - 2, y1: Math.ceil(b.y * ratio) + 2,
    }, paper, ink));
  }
  return widths;
}

// The same letters set by the browser in Inter, over the app in a box of
// the paper's colour: text is the letters, each of which is measured.
async function htmlEdges(page, ratio, { text, file, weight, px, paper, ink }) {
  const font = readFileSync(`${fontDir}/${file}`).toString('base64');
  const boxes = await page.evaluate(async ([font, text, weight, px, paper, ink]) => {
    const bytes = Uint8Array.from(atob(font), (c) => c.charCodeAt(0));
    const face = new FontFace('ReferenceInter', bytes, { weight: String(weight) });
    await face.load();
    document.fonts.add(face);
    const div = document.createElement('div');
    div.id = 'sharpness-reference';
    Object.assign(div.style, {
      position: 'fixed', left: '10px', top: '30%', padding: '8px', zIndex: 10,
      font: `${weight} ${px}px ReferenceInter`, whiteSpace: 'pre', lineHeight: 1.4,
      background: `rgb(${paper})`, color: `rgb(${ink})`,
    });
    div.textContent = text;
    document.body.append(div);
    await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    const out = [];
    const node = div.firstChild;
    for (let i = 0; i < text.length; ++i) {
      if (text[i] === ' ') continue;
      const range = document.createRange();
      range.setStart(node, i);
      range.setEnd(node, i + 1);
      const r = range.getBoundingClientRect();
      out.push({ x0: r.left, x1: r.right, top: r.top, height: r.height });
    }
    return out;
  }, [font, text, weight, px, paper, ink]);
  const shot = decodePng(await page.screenshot());
  await page.evaluate(() => document.getElementById('sharpness-reference').remove());
  const widths = [];
  for (const b of boxes) {
    widths.push(...letterEdges(shot, {
      x0: Math.floor(b.x0 * ratio) - 3, x1: Math.ceil(b.x1 * ratio) + 3,
      y0: Math.floor(b.top * ratio), y1: Math.ceil((b.top + b.height) * ratio),
    }, paper, ink));
  }
  return widths;
}

// The paper under a glyph quad's box: the colour just above its corner.
async function paperBeside(page, shot, q, ratio) {
  const p = await page.evaluate(([x, y]) => window.flavourTree.toClient(x, y), [q.x0 - 2, q.y0 - 3]);
  return shot.pixel(Math.round(p.x * ratio), Math.round(p.y * ratio)).slice(0, 3);
}

// The screen box of a glyph quad drawn by command c, turned as it turns
// its glyphs (counterclockwise on screen about c's x, y), in logical px.
function turnedBox(c, q, view) {
  const r = (c.rotation * Math.PI) / 180, cs = Math.cos(r), sn = Math.sin(r);
  const xs = [], ys = [];
  for (const [x, y] of [[q.x0, q.y0], [q.x1, q.y0], [q.x1, q.y1], [q.x0, q.y1]]) {
    const a = x - c.x, d = y - c.y;
    xs.push(c.x + a * cs + d * sn - view.x);
    ys.push(c.y - a * sn + d * cs - view.y);
  }
  return { x0: Math.min(...xs), y0: Math.min(...ys), x1: Math.max(...xs), y1: Math.max(...ys) };
}

// The stems' edges of the L's of the wheel's names nearest upright, among
// commands (the names set as text at rest, or zoomed): the median, px.
export async function wheelNameEdges(page, cmds, quads, view) {
  const ratio = await page.evaluate(() => devicePixelRatio);
  const shot = decodePng(await page.screenshot());
  const L = 'L'.charCodeAt(0) - 32;
  const upright = cmds.filter((c) => c.type === 'glyphs' && Math.abs(((c.rotation % 180) + 180) % 180) < 6)
    .slice(0, 8);
  const widths = [];
  for (const c of upright) {
    for (const q of quads.slice(c.first, c.first + c.count).filter((g) => g.glyph === L)) {
      const b = turnedBox(c, q, view);
      const [a, e] = await page.evaluate(([x0, y0, x1, y1]) =>
        [window.flavourTree.toClient(x0, y0), window.flavourTree.toClient(x1, y1)],
      [b.x0, b.y0, b.x1, b.y1]);
      const paperAt = await page.evaluate(([x, y]) => window.flavourTree.toClient(x, y), [b.x0 - 2, b.y0 - 2]);
      const paper = shot.pixel(Math.round(paperAt.x * ratio), Math.round(paperAt.y * ratio)).slice(0, 3);
      widths.push(...letterEdges(shot, {
        x0: Math.floor(a.x * ratio) - 2, x1: Math.ceil(e.x * ratio) + 2,
        y0: Math.floor(a.y * ratio), y1: Math.ceil(e.y * ratio),
      }, paper, c.colour));
    }
  }
  return widths.length ? median(widths) : NaN;
}

// Letters whose stems are upright: the L of a label, the l of a card's text.
const stems = { label: 'L', body: 'l' };

// The text now on the screen in that command's font, measured against the
// same letters as HTML text: { app, html, ratio } median edge widths, px.
// what: 'label' (a list's first label) or 'body' (the open card's text).
export async function measure(page, what, { file, weight, size }) {
  const ratio = await page.evaluate(() => devicePixelRatio);
  const list = await page.evaluate(() => window.flavourTree.drawList());
  const glyphCmds = list.cmds.filter((c) => c.type === 'glyphs');
  const cmd = what === 'label' ? glyphCmds[0] : glyphCmds.reduce((a, c) => (c.count > a.count ? c : a));
  const letter = stems[what].charCodeAt(0) - 32;
  const quads = list.quads.slice(cmd.first, cmd.first + cmd.count).filter((q) => q.glyph === letter)
    .slice(0, 6);
  if (quads.length === 0) throw new Error(`no ${stems[what]} in the ${what} text`);
  const shot = decodePng(await page.screenshot());
  const ink = cmd.colour, paper = await paperBeside(page, shot, quads[0], ratio);
  const app = await appEdges(page, shot, quads, ratio, paper, ink);
  // The app's px are the canvas's: a logical px is scale device px.
  const scale = await page.evaluate(() => {
    const c = document.getElementById('screen');
    const a = window.flavourTree.toClient(0, 0), b = window.flavourTree.toClient(720, 0);
    return ((b.x - a.x) * c.width) / c.getBoundingClientRect().width / 720;
  });
  const html = await htmlEdges(page, ratio, {
    text: stems[what].repeat(6), file, weight, px: (size * scale) / ratio, paper, ink,
  });
  return { app: median(app), html: median(html), samples: [app.length, html.length] };
}
