// The service worker's version is a digest of the other files the app ships,
// so any change to them makes a new worker, and a browser that has the app
// installed fetches the new build; an unchanged build keeps its worker.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { appendFileSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { root } from './browser.mjs';

const source = join(root, 'platform/web/site/sw.js');
const script = join(root, 'cmake/stamp_service_worker.cmake');

function stamp(folder, from = source, keep = null) {
  const kept = keep ? [`-DKEEP=${keep.join(';')}`] : [];
  execFileSync('cmake', [`-DIN=${from}`, `-DOUT=${join(folder, 'sw.js')}`, ...kept, '-P', script],
    { stdio: 'pipe' });
  return /const version = '([0-9a-f]{16})';/.exec(readFileSync(join(folder, 'sw.js'), 'utf8'))?.[1];
}

test('the service worker is stamped with a digest of the app', () => {
  const folder = mkdtempSync(join(tmpdir(), 'ft-stamp-'));
  try {
    writeFileSync(join(folder, 'main.js'), 'one\n');
    writeFileSync(join(folder, 'flavour_tree.wasm'), 'two\n');
    const first = stamp(folder);
    assert.ok(first, 'a version was written');
    assert.equal(stamp(folder), first, 'the same files, the same worker (its own file not counted)');
    appendFileSync(join(folder, 'main.js'), 'changed\n');
    const second = stamp(folder);
    assert.notEqual(second, first, 'a changed file, a new worker');
    writeFileSync(join(folder, 'icon-192.png'), 'new\n');
    const third = stamp(folder);
    assert.notEqual(third, second, 'an added file, a new worker');

    // What an earlier build left behind and this one no longer makes goes,
    // and is not counted.
    writeFileSync(join(folder, 'renderer.js'), 'old\n');
    assert.equal(stamp(folder, source, ['main.js', 'flavour_tree.wasm', 'icon-192.png']), third);
    assert.ok(!existsSync(join(folder, 'renderer.js')), 'the left-over file is gone');

    // The worker as it ships, minified, is stamped the same way.
    const minified = join(tmpdir(), `ft-stamp-minified-${process.pid}.js`);
    writeFileSync(minified, 'const version="unbuilt",cacheName=`flavour-tree-${version}`;\n');
    stamp(folder, minified);
    rmSync(minified);
    assert.equal(readFileSync(join(folder, 'sw.js'), 'utf8'),
      `const version="${third}",cacheName=\`flavour-tree-\${version}\`;\n`);

    // A worker without the line to stamp is a build error, not a silent stale cache.
    const bare = join(folder, 'bare.js');
    writeFileSync(bare, "const version = '1';\n");
    assert.throws(() => stamp(folder, bare));
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});
