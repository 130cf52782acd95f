// Packs one language for the browser into one file: its text, as
// ft_language_chars readies it, then the faces that draw it.
// The page fetches one file a language, and it compresses as one.
//
//   node tools/pack_language.mjs OUT TEXT FACE...
//
// The pack: "flavour-tree-language 1\n", then for each part a line
// "NAME BYTES\n" and its bytes.
import { readFileSync, writeFileSync } from 'node:fs';
import { basename } from 'node:path';

const [out, text, ...faces] = process.argv.slice(2);
if (!out || !text) {
  console.error('usage: node tools/pack_language.mjs OUT TEXT FACE...');
  process.exit(2);
}
const parts = [[basename(text), readFileSync(text)],
  ...faces.map((f) => [basename(f), readFileSync(f)])];
const chunks = [Buffer.from('flavour-tree-language 1\n')];
for (const [name, bytes] of parts) chunks.push(Buffer.from(`${name} ${bytes.length}\n`), bytes);
writeFileSync(out, Buffer.concat(chunks));
