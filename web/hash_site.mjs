// Publishes an assembled site under names that carry each file's content: app.js becomes
// app-<hash>.js, icons/sveltara-32.png icons/sveltara-32-<hash>.png, and every reference to
// a file in the others is rewritten to its new name, so that an address names one content
// for ever and any cache may keep it for a year. The hash is the first 16 hex digits of the
// SHA-256 of the file as published (its own references already rewritten): a file is named
// after those it refers to, so a change to the .wasm renames app.js (which holds its loader)
// too, and a page can only ever load the files of its own build.
// Three files keep their names, as the addresses that must stay the same from release to
// release: index.html (the page's address), sw.js (a browser looks for a new release at its
// worker's address) and manifest.webmanifest (an installed app keeps the manifest address
// it was installed from: a new name each release would leave it with the old one). They
// are revalidated on every visit instead (docs/web.md, "What a host must send").
// Last the worker gets its list: every published file but the screenshots (shown by install
// prompts, never by the page: not worth a visitor's offline cache), the three stable ones'
// SHA-256 (their names cannot say it), and a build id that names its cache.
//   node hash_site.mjs ASSEMBLED_SITE OUT
// OUT is made anew. The output depends on the input's bytes alone.
import {createHash} from 'node:crypto';
import {mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {dirname, join, posix} from 'node:path';

const [from, to] = process.argv.slice(2);
if (!from || !to) {
  console.error('usage: node hash_site.mjs ASSEMBLED_SITE OUT');
  process.exit(2);
}

const STABLE = ['index.html', 'sw.js', 'manifest.webmanifest'];
const UNLISTED_FOLDERS = ['screenshots'];
// The files in which other files are named; the rest are copied as they are.
const TEXT = /\.(html|js|css|webmanifest)$/;
const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

function walk(folder, prefix = '') {
  return readdirSync(folder, {withFileTypes: true}).flatMap((entry) =>
    entry.isDirectory() ? walk(join(folder, entry.name), `${prefix}${entry.name}/`)
      : [`${prefix}${entry.name}`]).sort();
}

const files = walk(from);
const content = new Map(files.map((f) => [f, readFileSync(join(from, f))]));
for (const f of STABLE) {
  if (!content.has(f)) throw new Error(`${from} has no ${f}`);
}

// A reference is a name in quotes ("app.js", './tabs.js'), in url(...) or in a srcset
// ("a.png 1x, b.png 2x"), followed by a quote, a bracket, a space, a query or a fragment;
// so icons/sveltara-32.png is not read as a reference to sveltara-32.png, nor "app.js" in a
// comment.
const escape = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
const pattern = (name) => new RegExp(`(?<=["'\`]|["'\`]\\./|url\\(|, )${escape(name)}(?=["'\`) ?#])`, 'g');
const patterns = new Map(files.map((f) => [f, pattern(f)]));
const referenced = new Set();
function references(file) {
  if (!TEXT.test(file)) return [];
  const text = content.get(file).toString('utf8');
  return files.filter((other) => other !== file && !STABLE.includes(other) &&
                      text.search(patterns.get(other)) >= 0);
}
const refs = new Map(files.map((f) => [f, references(f)]));

// Each file after those it names.
const published = new Map();  // name in the assembled site -> [published name, bytes]
function publish(file, trail = []) {
  if (published.has(file)) return published.get(file);
  if (trail.includes(file)) throw new Error(`files that name each other: ${[...trail, file].join(' -> ')}`);
  let bytes = content.get(file);
  if (TEXT.test(file)) {
    let text = bytes.toString('utf8');
    for (const other of refs.get(file)) {
      const name = posix.basename(publish(other, [...trail, file])[0]);
      referenced.add(other);
      text = text.replace(patterns.get(other), posix.join(posix.dirname(other), name).replace(/^\.\//, ''));
    }
    bytes = Buffer.from(text, 'utf8');
  }
  let name = file;
  if (!STABLE.includes(file)) {
    const dot = file.lastIndexOf('.');
    name = `${file.slice(0, dot)}-${sha256(bytes).slice(0, 16)}${file.slice(dot)}`;
  }
  published.set(file, [name, bytes]);
  return published.get(file);
}
for (const f of files) publish(f);

// A file no other names was named in a way this does not read (or is not needed): either
// way the page would ask for it by a name that no longer exists.
const unnamed = files.filter((f) => !STABLE.includes(f) && !referenced.has(f));
if (unnamed.length) throw new Error(`named by no file of the site: ${unnamed.join(', ')}`);

// The worker's list: the page by its folder as it is opened and by its name, then every
// other file. The build id is made from what the list holds.
const listed = files.filter((f) => f !== 'sw.js' &&
  !UNLISTED_FOLDERS.some((folder) => f.startsWith(`${folder}/`)));
const addresses = ['./', ...listed.map((f) => published.get(f)[0])];
const stableHashes = {'./': sha256(published.get('index.html')[1])};
for (const f of STABLE.filter((s) => s !== 'sw.js')) stableHashes[f] = sha256(published.get(f)[1]);
const build = sha256(addresses.map((a) => `${a} ${stableHashes[a] ?? ''}\n`).join('')).slice(0, 16);

const quoted = (items) => items.map((item) => `'${item}'`).join(',');
let sw = published.get('sw.js')[1].toString('utf8');
for (const [placeholder, value] of [
  ["'@BUILD@'", `'${build}'`],
  ["['@FILES@']", `[${quoted(addresses)}]`],
  ["{'@SHA256@': ''}", `{${Object.entries(stableHashes).map(([a, h]) => `'${a}':'${h}'`).join(',')}}`],
]) {
  if (sw.split(placeholder).length !== 2) throw new Error(`sw.js should hold ${placeholder} once`);
  sw = sw.replace(placeholder, value);
}
published.set('sw.js', ['sw.js', Buffer.from(sw, 'utf8')]);

rmSync(to, {recursive: true, force: true});
for (const [name, bytes] of published.values()) {
  mkdirSync(dirname(join(to, name)), {recursive: true});
  writeFileSync(join(to, name), bytes);
}
