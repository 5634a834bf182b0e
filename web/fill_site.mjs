// Writes the core's fixed texts (the product's name, the window caption, the page's
// description, the band table, the About page's title, author, contact and product page, the
// save dialog's file types) into the assembled site's index.html and manifest, so that the
// page is drawn whole by its HTML and nothing the user sees waits for the core.
// The texts stay defined once, in the C++ core: they are read from the built core here.
// Run by the site's assembly after the core is linked, before web/hash_site.mjs publishes it:
//   node --no-experimental-fetch fill_site.mjs SITE
// A placeholder is {{name}}; an unknown name, or one left over, fails the build.
import {readFileSync, writeFileSync} from 'node:fs';
import {join, resolve} from 'node:path';
import {pathToFileURL} from 'node:url';

const site = resolve(process.argv[2] ?? 'build-web/site');
const {loadCore} = await import(pathToFileURL(join(site, 'core.js')).href);
const core = await loadCore({wasmBinary: readFileSync(join(site, 'sveltara-core.wasm'))});

const entities = {'&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;'};
const html = (text) => text.replace(/[&<>"']/g, (c) => entities[c]);
const json = (text) => JSON.stringify(text).slice(1, -1);

// The band table's rows as bands.js takes them over: the first caption is the grid's one
// tab stop; no row is selected before the first BMI.
const bandRows = core.bands.map((band, i) =>
  '<tr role="row" aria-selected="false">' +
  `<td role="gridcell" tabindex="${i === 0 ? 0 : -1}">${html(band.caption)}</td>` +
  `<td role="gridcell" aria-readonly="true" tabindex="-1">${html(band.result)}</td></tr>`);

// The save dialog's types, counted from 1 as the core counts them.
const fileTypeOptions = core.fileTypes.map((type, i) =>
  `<option value="${i + 1}">${html(type.label)}</option>`);

const texts = core.fixedTexts;

function fill(file, escape, markup = {}) {
  const path = join(site, file);
  // Markup of several lines keeps the placeholder's indentation on each.
  const filled = readFileSync(path, 'utf8').replace(/([ \t]*)\{\{(\w+)\}\}/g, (_, indent, name) => {
    if (name in markup) return indent + markup[name].replaceAll('\n', `\n${indent}`);
    if (Object.hasOwn(texts, name)) return indent + escape(texts[name]);
    throw new Error(`${file}: no text for {{${name}}}`);
  });
  if (filled.includes('{{')) throw new Error(`${file}: a placeholder is left: ${filled.match(/\{\{.*/)[0]}`);
  writeFileSync(path, filled);
}

fill('index.html', html, {bandRows: bandRows.join('\n'), fileTypeOptions: fileTypeOptions.join('\n')});
fill('manifest.webmanifest', json);
