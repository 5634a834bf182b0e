// join_modules.mjs on small sites: what it joins runs as the separate modules did, and each
// form it cannot join safely stops the build instead of giving a page that breaks.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {existsSync, mkdtempSync, readFileSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join} from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';
import {test} from 'node:test';

const script = join(dirname(fileURLToPath(import.meta.url)), '..', 'join_modules.mjs');

// A site of `files` (name -> text) with preload links for every module but app.js.
function site(files) {
  const dir = mkdtempSync(join(tmpdir(), 'sveltara-join-'));
  const links = Object.keys(files).filter((f) => f !== 'app.js')
                    .map((f) => `<link rel="modulepreload" href="${f}">\n`).join('');
  const script = '<script type="module" src="app.js"></script>';
  writeFileSync(join(dir, 'index.html'), `<head>\n${links}${script}\n`);
  for (const [name, text] of Object.entries(files)) writeFileSync(join(dir, name), text);
  return dir;
}
const run = (dir) => spawnSync(process.execPath, [script, dir], {encoding: 'utf8'});

test('joined modules run as before, and the joined files and links are gone', async () => {
  const dir = site({
    'app.js': "import { twice } from './b.js';\nimport { name } from './c.js';\n" +
              "export const result = `${name}:${twice(21)}`;\n",
    'b.js': "import { name } from './c.js';\nexport function twice(x) {\n  return 2 * x;\n}\n" +
            'export const unused = name;\n',
    'c.js': "export const name = 'c';\n",
  });
  assert.equal(run(dir).status, 0);
  assert.ok(!existsSync(join(dir, 'b.js')) && !existsSync(join(dir, 'c.js')));
  assert.ok(!readFileSync(join(dir, 'index.html'), 'utf8').includes('modulepreload'));
  const {result} = await import(pathToFileURL(join(dir, 'app.js')).href);
  assert.equal(result, 'c:42');
});

test('forms that cannot be joined safely fail the build', () => {
  const cases = [
    ['a name declared in two modules',
     {'app.js': "import { f } from './b.js';\nfunction g() {}\n",
      'b.js': 'export function f() {}\nfunction g() {}\n'},
     /g is declared in both/],
    ['a renamed import',
     {'app.js': "import { f as h } from './b.js';\n", 'b.js': 'export function f() {}\n'},
     /renamed import/],
    ['a name not exported',
     {'app.js': "import { h } from './b.js';\n", 'b.js': 'export function f() {}\n'},
     /exports no h/],
    ['a default export', {'app.js': "import { f } from './b.js';\n",
                          'b.js': 'export function f() {}\nexport default f;\n'},
     /export of another form/],
    ['an import cycle', {'app.js': "import { f } from './b.js';\nexport function g() {}\n",
                         'b.js': "import { g } from './app.js';\nexport function f() {}\n"},
     /import cycle/],
  ];
  for (const [name, files, message] of cases) {
    const result = run(site(files));
    assert.notEqual(result.status, 0, name);
    assert.match(result.stderr, message, name);
  }
});
