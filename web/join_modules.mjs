// Joins the page's own ES modules into its entry module, app.js, in the assembled site, and
// drops the joined files and their preload links. A page that runs one module of its own
// rather than five is usable about a tenth sooner (bench/web/start_ab.py), while the
// sources stay one module per concern. The core (core.js) stays apart: app.js imports it
// dynamically, so that the page does not wait for it.
//
// The modules keep to a plain form, which is checked rather than assumed: static imports
// are single-line named imports of './name.js', and exports are `export` before a top-level
// function, class, const or let (kept in the entry, dropped in the modules joined into it).
// Anything else, an import of a name the module does not export, or a top-level name
// declared twice in the joined module fails the build.
//   node join_modules.mjs SITE
import {readFileSync, rmSync, writeFileSync} from 'node:fs';
import {join, resolve} from 'node:path';

const site = resolve(process.argv[2] ?? 'build-web/site');
const entry = 'app.js';

const fail = (message) => {
  throw new Error(`join_modules: ${message}`);
};

const importLine = /^import\s*\{([^}]*)\}\s*from\s*'\.\/([\w-]+\.js)';\s*$/;
// A top-level declaration; its name is the first group that matched.
const declaration =
    /^(?:(?:async\s+)?function\s*\*?\s*(\w+)|class\s+(\w+)|(?:const|let|var)\s+(\w+))/;
const exportLine = /^export\s+(?:(?:async\s+)?function|class|const|let)\b/;
const declaredName = (line) => {
  const match = line.replace(/^export\s+/, '').match(declaration);
  return match ? match[1] ?? match[2] ?? match[3] : undefined;
};

const modules = new Map();  // file -> the names it exports
const joined = [];  // [file, lines] in dependency order, the entry last

// Reads `file`, joining what it imports first; returns the names it exports.
function joinModule(file, stack = []) {
  if (stack.includes(file)) fail(`an import cycle: ${[...stack, file].join(' -> ')}`);
  const exported = new Set();
  const lines = [];
  for (const line of readFileSync(join(site, file), 'utf8').split('\n')) {
    const imported = line.match(importLine);
    if (imported) {
      const [, names, from] = imported;
      const available = modules.get(from) ?? joinModule(from, [...stack, file]);
      for (const name of names.split(',').map((n) => n.trim()).filter(Boolean)) {
        if (!/^\w+$/.test(name)) fail(`${file}: a renamed import (${name})`);
        if (!available.has(name)) fail(`${file}: ${from} exports no ${name}`);
      }
      continue;
    }
    if (/^\s*import\s*[^(]/.test(line)) fail(`${file}: an import of another form: ${line}`);
    if (exportLine.test(line)) {
      exported.add(declaredName(line));
      lines.push(file === entry ? line : line.replace(/^export\s+/, ''));
      continue;
    }
    if (/^\s*export\b/.test(line)) fail(`${file}: an export of another form: ${line}`);
    lines.push(line);
  }
  modules.set(file, exported);
  joined.push([file, lines]);
  return exported;
}
joinModule(entry);

const declared = new Map();
for (const [file, lines] of joined) {
  for (const line of lines) {
    if (/^(?:const|let|var)\s*[{[]/.test(line)) fail(`${file}: a destructuring at the top level`);
    const name = declaredName(line);
    if (name === undefined) continue;
    if (declared.has(name)) fail(`${name} is declared in both ${declared.get(name)} and ${file}`);
    declared.set(name, file);
  }
}

const parts = joined.map(([file, lines]) =>
  (file === entry ? '' : `// ---- ${file}\n`) + lines.join('\n').trimEnd() + '\n');
const others = joined.map(([file]) => file).filter((file) => file !== entry);
const header =
    `// The page's modules ${others.join(', ')} joined into ${entry} (web/join_modules.mjs).\n`;
writeFileSync(join(site, entry),
              header + parts.slice(0, -1).join('\n') + `\n// ---- ${entry}\n` + parts.at(-1));
for (const file of others) rmSync(join(site, file));

const indexPath = join(site, 'index.html');
let index = readFileSync(indexPath, 'utf8');
for (const file of others) {
  const link = `<link rel="modulepreload" href="${file}">\n`;
  if (!index.includes(link)) fail(`index.html has no preload link for ${file}`);
  index = index.replace(link, '');
}
writeFileSync(indexPath, index);
