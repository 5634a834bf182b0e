// Writes the desktop's form (app/tform1.ui: the page control, its pages and controls, their
// places, sizes, default texts and typed limits, in the desktop's tab order) and the core's
// fixed texts (the product's name, the window caption, the page's description, the band
// table, the About page's title, author, contact and product page, the save dialog's file
// types) into the assembled site's index.html, styles.css and manifest, so that the page is
// drawn whole by its HTML and nothing the user sees waits for the core. And the hash of
// each of the page's inline scripts into its policy, which allows those alone.
// The form and the texts stay defined once, in the form and in the C++ core: they are read
// from the form and the built core here.
// Run by the site's assembly after the core is linked, before web/hash_site.mjs publishes it:
//   node --no-experimental-fetch fill_site.mjs SITE CORE
// CORE is the build's core folder (core.js, its loader and the .wasm).
// A placeholder is {{name}}; an unknown name, or one left over, fails the build.
import {createHash} from 'node:crypto';
import {readFileSync, writeFileSync} from 'node:fs';
import {join, resolve} from 'node:path';
import {pathToFileURL} from 'node:url';

import {readForm} from './form.mjs';
import {formMarkup, formStyles, html} from './form_page.mjs';

const site = resolve(process.argv[2] ?? 'build-web/site-unhashed');
const coreFolder = resolve(process.argv[3] ?? 'build-web/core');
const {loadCore} = await import(pathToFileURL(join(coreFolder, 'core.js')).href);
const core = await loadCore({wasmBinary: readFileSync(join(coreFolder, 'sveltara-core.wasm'))});

const formFile = new URL('../app/tform1.ui', import.meta.url);
const form = (() => {
  try {
    return readForm(readFileSync(formFile, 'utf8'));
  } catch (error) {
    throw new Error(`app/tform1.ui: ${error.message}`);
  }
})();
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
  // Markup of several lines keeps the placeholder's indentation on each. Markup may hold
  // placeholders of its own (the form's pages hold the band rows and the About texts): a
  // second pass fills them.
  const once = (text) => text.replace(/([ \t]*)\{\{(\w+)\}\}/g, (_, indent, name) => {
    if (Object.hasOwn(markup, name)) return indent + markup[name].replaceAll('\n', `\n${indent}`);
    if (Object.hasOwn(texts, name)) return indent + escape(texts[name]);
    throw new Error(`${file}: no text for {{${name}}}`);
  });
  const filled = once(once(readFileSync(path, 'utf8')));
  if (filled.includes('{{')) throw new Error(`${file}: a placeholder is left: ${filled.match(/\{\{.*/)[0]}`);
  writeFileSync(path, filled);
}

// The policy's sources for the page's inline scripts: their texts' hashes, which the
// browser compares byte for byte (their attributes are not part of it).
const inlineScripts = [...readFileSync(join(site, 'index.html'), 'utf8')
  .matchAll(/<script(?:\s[^>]*)?>([\s\S]*?)<\/script>/g)].map(([, text]) => text).filter((text) => text);
const inlineScriptHashes = inlineScripts.map((text) =>
  `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`).join(' ');

fill('index.html', html, {
  inlineScriptHashes,
  pageControl: formMarkup(form),
  bandRows: bandRows.join('\n'),
  fileTypeOptions: fileTypeOptions.join('\n'),
});
fill('manifest.webmanifest', json);
// The form's places and sizes after the page's own rules (they weigh nothing: formStyles);
// into the built style sheet, which must be there.
const styles = join(site, 'styles.css');
writeFileSync(styles, readFileSync(styles, 'utf8') + formStyles(form));
