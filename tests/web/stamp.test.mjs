// A build's number is a digest of the app's files as the build made them, so
// any change to them makes a new build, which a browser that has the app
// installed fetches; an unchanged build keeps its number. The page's files
// carry the number where they name it, and the service worker lists every
// file with its digest, which it checks what it keeps against.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import {
  appendFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { root } from './browser.mjs';

const source = join(root, 'platform/web/site/sw.js');
const script = join(root, 'cmake/stamp_build.cmake');

// Stamps stage into out; the build's number and the worker's file list.
function stamp(stage, out, { sw = source, keep = null } = {}) {
  const kept = keep ? [`-DKEEP=${keep.join(';')}`] : [];
  execFileSync('cmake', [`-DSTAGE=${stage}`, `-DOUT=${out}`, `-DSW=${sw}`, '-DRELEASE=120', ...kept,
    '-P', script], { stdio: 'pipe' });
  const worker = readFileSync(join(out, 'sw.js'), 'utf8');
  const build = /const version ?= ?["']([0-9a-f]{16})["']/.exec(worker)?.[1];
  const files = /const files ?= ?["']([^"']*)["']/.exec(worker)?.[1];
  return { build, files: files && Object.fromEntries(files.split(' ').map((f) => f.split(':'))) };
}

const digest = (file) => createHash('sha256').update(readFileSync(file)).digest('hex').slice(0, 16);

test('a build is stamped with a digest of its files, in the page and in the worker', () => {
  const folder = mkdtempSync(join(tmpdir(), 'ft-stamp-'));
  const stage = join(folder, 'stage'), out = join(folder, 'dist');
  mkdirSync(stage);
  try {
    writeFileSync(join(stage, 'index.html'), '<script src="main.js?b=@FT_BUILD@"></script>\n');
    writeFileSync(join(stage, 'main.js'), "const build = '@FT_BUILD@';\n");
    writeFileSync(join(stage, 'privacy.html'), 'release @FT_RELEASE@, build @FT_BUILD@\n');
    writeFileSync(join(stage, 'flavour_tree.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d, 0x40]));
    const first = stamp(stage, out);
    assert.match(first.build ?? '', /^[0-9a-f]{16}$/, 'a number was written');
    assert.equal(readFileSync(join(out, 'index.html'), 'utf8'),
      `<script src="main.js?b=${first.build}"></script>\n`);
    assert.equal(readFileSync(join(out, 'main.js'), 'utf8'), `const build = '${first.build}';\n`);
    assert.equal(readFileSync(join(out, 'privacy.html'), 'utf8'),
      `release 120, build ${first.build}\n`);
    assert.deepEqual(readFileSync(join(out, 'flavour_tree.wasm')), readFileSync(join(stage, 'flavour_tree.wasm')));
    // Every file as served, with its digest; the page's under its address.
    assert.deepEqual(first.files, {
      './': digest(join(out, 'index.html')), 'flavour_tree.wasm': digest(join(out, 'flavour_tree.wasm')),
      'main.js': digest(join(out, 'main.js')), 'privacy.html': digest(join(out, 'privacy.html')),
    });

    const served = statSync(join(out, 'main.js')).mtimeMs;
    assert.equal(stamp(stage, out).build, first.build, 'the same files, the same build');
    assert.equal(statSync(join(out, 'main.js')).mtimeMs, served, 'an unchanged file is left as it was');
    appendFileSync(join(stage, 'main.js'), '// changed\n');
    const second = stamp(stage, out).build;
    assert.notEqual(second, first.build, 'a changed file, a new build');
    writeFileSync(join(stage, 'icon-192.png'), 'new\n');
    const third = stamp(stage, out).build;
    assert.notEqual(third, second, 'an added file, a new build');

    // What an earlier build left behind and this one no longer makes goes,
    // from both folders, and is not counted.
    writeFileSync(join(stage, 'renderer.js'), 'old\n');
    writeFileSync(join(out, 'mirror.js'), 'older\n');
    const keep = ['index.html', 'main.js', 'privacy.html', 'flavour_tree.wasm', 'icon-192.png'];
    assert.equal(stamp(stage, out, { keep }).build, third);
    assert.ok(!existsSync(join(stage, 'renderer.js')) && !existsSync(join(out, 'renderer.js')));
    assert.ok(!existsSync(join(out, 'mirror.js')), 'the served folder holds only the build');

    // The compressed copies beside the build's files (tools/precompress.mjs)
    // stay, neither listed nor counted; those of files it no longer makes go.
    const copies = ['main.js.br', 'main.js.gz', 'sw.js.br', 'index.html.gz'];
    for (const f of [...copies, 'mirror.js.br', 'renderer.js.gz']) writeFileSync(join(out, f), 'copy\n');
    const listed = stamp(stage, out, { keep });
    assert.equal(listed.build, third, 'the copies are not the build');
    assert.deepEqual(Object.keys(listed.files).sort(),
      ['./', 'flavour_tree.wasm', 'icon-192.png', 'main.js', 'privacy.html']);
    for (const f of copies) assert.ok(existsSync(join(out, f)), `${f} stays`);
    assert.ok(!existsSync(join(out, 'mirror.js.br')) && !existsSync(join(out, 'renderer.js.gz')));

    // The worker as it ships, minified, is stamped the same way.
    const minified = join(folder, 'sw.min.js');
    writeFileSync(minified, 'const version="unbuilt",files="@FT_FILES@".split(" ");\n');
    stamp(stage, out, { sw: minified });
    assert.match(readFileSync(join(out, 'sw.js'), 'utf8'),
      new RegExp(`^const version="${third}",files="[^"]*\\./:[0-9a-f]{16} `));

    // A worker without the lines to stamp is a build error, not a silent stale cache.
    const bare = join(folder, 'bare.js');
    writeFileSync(bare, "const version = '1'; const files = '@FT_FILES@';\n");
    assert.throws(() => stamp(stage, out, { sw: bare }));
    writeFileSync(bare, "const version = 'unbuilt'; const files = [];\n");
    assert.throws(() => stamp(stage, out, { sw: bare }));
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});
