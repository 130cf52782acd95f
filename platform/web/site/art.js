// The art the page draws: the wheel's for the core, fetched as SVG text and
// rasterised at its own size into straight-alpha RGBA; and every sprite's
// for the GPU, rasterised at the screen's own pixels (rasteriseAt).
//
// Art may come as paths relative to the point before, in hundredths of a
// pixel, which gzip folds to a quarter of their absolute size (the art
// tool's names on the wheel do). Chromium adds relative points up in single
// precision and its rasteriser follows those sums closely enough for a few
// edge pixels to move by tens of levels; so the page writes every point
// absolute again, the very numbers the absolute art had, before drawing.

// A number of the art as whole hundredths ("-1.5" is -150, ".25" is 25).
function hundredths(text) {
  const negative = text[0] === '-';
  const [whole, part = ''] = (negative ? text.slice(1) : text).split('.');
  const value = Number(whole || '0') * 100 + Number((part + '00').slice(0, 2));
  return negative ? -value : value;
}

// Hundredths as the absolute art wrote them: 11714 is "117.14".
function decimal(h) {
  const a = Math.abs(h);
  return `${h < 0 ? '-' : ''}${Math.floor(a / 100)}.${String(a % 100).padStart(2, '0')}`;
}

// Pairs each command takes, and whether its points are relative.
const pairs = { m: 1, l: 1, q: 2, c: 3 };

// One path's data with every point absolute: M, L, Q, C and Z only. Data
// the art tool does not write (arcs, exponents) comes back as it was.
export function absolutePath(d) {
  if (/[^MmLlHhVvQqCcZz0-9.\s-]/.test(d)) return d;
  const tokens = d.match(/[A-Za-z]|-?(?:\d+\.?\d*|\.\d+)/g) ?? [];
  let out = '', x = 0, y = 0, startX = 0, startY = 0, command = '', i = 0;
  const next = () => hundredths(tokens[i++]);
  while (i < tokens.length) {
    if (/[A-Za-z]/.test(tokens[i])) command = tokens[i++];
    const c = command.toLowerCase(), relative = command === c;
    if (c === 'z') {
      out += 'Z';
      x = startX;
      y = startY;
      command = '';
      continue;
    }
    const count = c === 'h' || c === 'v' ? 1 : 2 * (pairs[c] ?? 0);
    const numbers = tokens.slice(i, i + count);
    if (count === 0 || numbers.length < count || numbers.some((t) => /[A-Za-z]/.test(t))) return d;
    const points = [];
    if (c === 'h') points.push([(relative ? x : 0) + next(), y]);
    else if (c === 'v') points.push([x, (relative ? y : 0) + next()]);
    else {
      for (let p = 0; p < pairs[c]; ++p) {
        const px = next(), py = next();
        points.push(relative ? [x + px, y + py] : [px, py]);
      }
    }
    const letter = c === 'h' || c === 'v' ? 'L' : c.toUpperCase();
    out += letter + points.map(([px, py]) => `${decimal(px)} ${decimal(py)}`).join(' ');
    [x, y] = points[points.length - 1];
    if (c === 'm') {
      startX = x;
      startY = y;
      command = relative ? 'l' : 'L'; // a move's further pairs are lines
    }
  }
  return out;
}

export const absoluteArt = (svg) => svg.replace(/ d="([^"]*)"/g, (_, d) => ` d="${absolutePath(d)}"`);

// The art's text, or a rejection when it cannot be had.
export async function fetchArt(url) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
  return response.text();
}

// The size the art says it is, px: { w, h }, or null.
export function artSize(svg) {
  const root = /<svg\b[^>]*>/.exec(svg)?.[0] ?? '';
  const w = Number(/\swidth="(\d+)"/.exec(root)?.[1]), h = Number(/\sheight="(\d+)"/.exec(root)?.[1]);
  return w > 0 && h > 0 ? { w, h } : null;
}

// The art at its own size, as straight-alpha RGBA.
export async function rasterise(svg) {
  const url = URL.createObjectURL(new Blob([absoluteArt(svg)], { type: 'image/svg+xml' }));
  try {
    const image = new Image();
    image.src = url;
    await image.decode();
    const w = image.naturalWidth, h = image.naturalHeight;
    const surface = typeof OffscreenCanvas === 'function'
      ? new OffscreenCanvas(w, h)
      : Object.assign(document.createElement('canvas'), { width: w, height: h });
    const g = surface.getContext('2d', { willReadFrequently: true });
    g.drawImage(image, 0, 0, w, h);
    return { w, h, rgba: g.getImageData(0, 0, w, h).data };
  } finally {
    URL.revokeObjectURL(url);
  }
}

// The art drawn by the browser at `scale` times its own size, its frames
// stacked downward, into a canvas for the GPU: as wide as the first frame's
// own width times the scale, each frame as high as its own height times it,
// both rounded. Vector art drawn so is as sharp as the screen.
export async function rasteriseAt(svgs, scale) {
  const size = artSize(svgs[0] ?? '');
  if (!size || !(scale > 0)) throw new Error('art that does not say its size');
  const w = Math.max(1, Math.round(size.w * scale)), h = Math.max(1, Math.round(size.h * scale));
  const urls = svgs.map((svg) =>
    URL.createObjectURL(new Blob([absoluteArt(svg)], { type: 'image/svg+xml' })));
  try {
    const images = await Promise.all(urls.map(async (url) => {
      const image = new Image();
      image.src = url;
      await image.decode();
      return image;
    }));
    const surface = typeof OffscreenCanvas === 'function'
      ? new OffscreenCanvas(w, h * svgs.length)
      : Object.assign(document.createElement('canvas'), { width: w, height: h * svgs.length });
    const g = surface.getContext('2d');
    images.forEach((image, f) => g.drawImage(image, 0, f * h, w, h));
    return surface;
  } finally {
    for (const url of urls) URL.revokeObjectURL(url);
  }
}
