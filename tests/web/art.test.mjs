// Art as the page draws it: relative paths in hundredths of a pixel come
// back absolute, the very numbers the art tool rounded them to, because
// Chromium's sums of relative points in single precision move edge pixels
// by tens of levels; and the art's size is read off its root.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { absoluteArt, absolutePath, artSize } from '../../platform/web/site/art.js';

const paths = [
  { what: 'a move, then lines as pairs after it', d: 'm1.5 2 1 1-.25.5',
    want: 'M1.50 2.00L2.50 3.00L2.25 3.50' },
  { what: 'straight runs', d: 'm117.14 7.72h3.27v-6.38h6.29', want: 'M117.14 7.72L120.41 7.72L120.41 1.34L126.70 1.34' },
  { what: 'a curve repeated without its letter', d: 'm0 0c1 0 2 1 2 2 0 1-1 2-2 2',
    want: 'M0.00 0.00C1.00 0.00 2.00 1.00 2.00 2.00C2.00 3.00 1.00 4.00 0.00 4.00' },
  { what: 'a close returns to the start; the next move is from there', d: 'm10 10h5zm1 1h-2z',
    want: 'M10.00 10.00L15.00 10.00ZM11.00 11.00L9.00 11.00Z' },
  { what: 'quadratics, and points below zero', d: 'm-.01-.99q-1 .05-2.1 0',
    want: 'M-0.01 -0.99Q-1.01 -0.94 -2.11 -0.99' },
  { what: 'absolute data as it is', d: 'M600.000 350.000A250.000 250.000 0 0 1 672.847 360.849Z',
    want: 'M600.000 350.000A250.000 250.000 0 0 1 672.847 360.849Z' },
  { what: 'a command with too few numbers as it is', d: 'm1 2c3', want: 'm1 2c3' },
];

test('relative outlines come back absolute, to the hundredth', () => {
  for (const p of paths) assert.equal(absolutePath(p.d), p.want, p.what);
});

test('only the paths\' data changes; the size is read off the root', () => {
  const svg = '<svg xmlns="http://www.w3.org/2000/svg" width="1200" height="1100" viewBox="0 0 1200 1100">\n' +
    '<path transform="translate(600.0 600.0) rotate(-81.5294)" fill="#000000" d="m1 2h3z"/>\n</svg>\n';
  assert.equal(absoluteArt(svg), svg.replace('m1 2h3z', 'M1.00 2.00L4.00 2.00Z'));
  assert.deepEqual(artSize(svg), { w: 1200, h: 1100 });
  for (const bad of ['<svg width="0" height="5">', '<svg viewBox="0 0 5 5">', 'not art'])
    assert.equal(artSize(bad), null, bad);
});
