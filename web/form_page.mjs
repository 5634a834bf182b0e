// The page's window drawn from the desktop's form (form.mjs reads app/tform1.ui): the markup
// of the page control, its tabs and its pages with every control in the keyboard's order, and
// the style sheet's rules that put each control at its form position and size. Which element
// stands for which kind of control, and what the page adds to it (a phone's keypad, the
// accessibility roles), is the page's own and written here; where a control is and what it
// says at start is the form's.

import {keyboardOrder} from './form.mjs';

const entities = {'&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;'};
export const html = (text) => text.replace(/[&<>"']/g, (c) => entities[c]);

// The captions' colours by the form's (#rrggbb), as the style sheet's classes; a colour not
// here fails the build, so that a new one gets its class (and its contrast checked).
const COLOR_CLASSES = {'#000080': 'navy', '#ff0000': 'red', '#800000': 'maroon', '#008080': 'teal'};

// The core's texts that the program writes after a label's text from the form (as the
// desktop's TForm1 does), written in by fill_site.mjs.
const CORE_TEXTS = {
  AboutProgTitle: 'aboutTitle',
  AboutAuthor: 'authorName',
  AboutEmail: 'contactAddress',
  AboutSite: 'productPageUrl',
};

// Controls the page draws its own way: the program's icon (the desktop sets it in code) and
// the product page, a link here.
const OWN = {
  ProgramIcon: (c) =>
    `<img id="${c.name}" src="icons/sveltara-32.png" srcset="icons/sveltara-32.png 1x, ` +
    'icons/sveltara-64.png 2x, icons/sveltara-192.png 6x" ' +
    `width="${c.geometry.width}" height="${c.geometry.height}" alt="">`,
  AboutSite: (c) => `<a id="${c.name}" href="${label(c)}" target="_blank" rel="noopener">${label(c)}</a>`,
};

// The band list's rows come from the core (fill_site.mjs); bands.js finds them by this id.
const LIST_ROWS = {ListViewBMI: {id: 'BandRows', placeholder: 'bandRows'}};

function label(c) {
  return html(c.text) + (Object.hasOwn(CORE_TEXTS, c.name) ? `{{${CORE_TEXTS[c.name]}}}` : '');
}

function captionClasses(c) {
  const classes = [];
  if (c.color !== null) {
    if (!Object.hasOwn(COLOR_CLASSES, c.color)) throw new Error(`${c.name}: no class for the colour ${c.color}`);
    classes.push(COLOR_CLASSES[c.color]);
  }
  if (c.font.bold) classes.push('bold');
  return classes.length ? `class="${classes.join(' ')}" ` : '';
}

// A box the user cannot type into is a result: read-only, so that it can still be focused
// and read out (the style sheet draws it as the desktop draws a disabled box). The form
// limits the length of every box that takes a number and of no other: those get a phone's
// decimal keypad and no spell check.
function box(c) {
  const value = `value="${html(c.text)}"`;
  if (!c.enabled || c.readOnly) return `<input class="result" id="${c.name}" type="text" ${value} readonly>`;
  if (c.maxLength === null) return `<input id="${c.name}" type="text" ${value} autocomplete="off">`;
  return `<input id="${c.name}" type="text" ${value} maxlength="${c.maxLength}" inputmode="decimal" ` +
    'autocomplete="off" spellcheck="false">';
}

// The list: a grid in a frame that holds the form's place, labelled by the page's header strip.
function list(c, page) {
  const rows = LIST_ROWS[c.name];
  if (!rows) throw new Error(`${c.name}: no rows for this list`);
  const header = page.controls.find((h) => h.class === 'sveltara::HeaderStrip');
  const labelled = header ? ` aria-labelledby="${header.name}"` : '';
  const columns = c.columns.map((text) => `<th role="columnheader" scope="col">${html(text)}</th>`).join('');
  return [
    `<div class="list-view" id="${c.name}Frame">`,
    `  <table id="${c.name}" role="grid"${labelled}>`,
    `    <thead><tr role="row">${columns}</tr></thead>`,
    `    <tbody id="${rows.id}">`,
    `      {{${rows.placeholder}}}`,
    '    </tbody>',
    '  </table>',
    '</div>',
  ].join('\n');
}

function controlMarkup(c, page) {
  if (Object.hasOwn(OWN, c.name)) return OWN[c.name](c);
  switch (c.class) {
    case 'QLabel':
      return c.buddy ?
        `<label ${captionClasses(c)}id="${c.name}" for="${c.buddy}">${label(c)}</label>` :
        `<p ${captionClasses(c)}id="${c.name}">${label(c)}</p>`;
    case 'QLineEdit':
      return box(c);
    case 'QPushButton':
      return `<button type="button" id="${c.name}">${html(c.text)}</button>`;
    case 'sveltara::HeaderStrip':
      return `<div class="header-strip" id="${c.name}">${html(c.text)}</div>`;
    case 'QTableWidget':
      return list(c, page);
    default:
      throw new Error(`${c.name}: the page has no element for a ${c.class}`);
  }
}

const indent = (text, by) => text.split('\n').map((line) => by + line).join('\n');

// The page control: the tab list (the first page shown, the arrow keys move between tabs)
// and each page with its controls in the keyboard's order.
export function formMarkup(form) {
  const {pageControl, tabStops} = form;
  const tabs = pageControl.pages.map((page, i) =>
    `<button type="button" role="tab" id="Tab${i + 1}" aria-controls="${page.name}" ` +
    `aria-selected="${i === 0}" tabindex="${i === 0 ? 0 : -1}">${html(page.title)}</button>`);
  const pages = pageControl.pages.map((page, i) => [
    `<section class="sheet" role="tabpanel" id="${page.name}" aria-labelledby="Tab${i + 1}"${i ? ' hidden' : ''}>`,
    ...keyboardOrder(page.controls, tabStops).map((c) => indent(controlMarkup(c, page), '  ')),
    '</section>',
  ].join('\n'));
  return [
    `<div class="page-control" id="${pageControl.name}">`,
    '  <div class="tabs" role="tablist" aria-labelledby="Caption">',
    ...tabs.map((t) => '    ' + t),
    '  </div>',
    ...pages.map((p) => '\n' + indent(p, '  ')),
    '</div>',
  ].join('\n');
}

// The element that holds a control's place: the list's frame, else the control itself.
const placeOf = (c) => (c.class === 'QTableWidget' ? `${c.name}Frame` : c.name);

// The rules that place the window's parts, each inside :where() so that it weighs nothing:
// any rule of the style sheet (the touch layout's above all) overrides it, wherever it
// stands. A label without word wrap takes its caption's width and one that wraps grows with
// its lines, as on the desktop.
export function formStyles(form) {
  const px = (props) => Object.entries(props).map(([k, v]) => `${k}:${v}px`).join(';');
  const rules = [`:where(.client){${px({width: form.width, height: form.height})}}`];
  const {geometry} = form.pageControl;
  const place = ({x, y, width, height}) => ({left: x, top: y, width, height});
  rules.push(`:where(#${form.pageControl.name}){${px(place(geometry))}}`);
  for (const page of form.pageControl.pages) {
    for (const c of page.controls) {
      const box = place(c.geometry);
      if (c.class === 'QLabel') delete box[c.wordWrap ? 'height' : 'width'];
      rules.push(`:where(#${placeOf(c)}){${px(box)}}`);
    }
  }
  return rules.join('') + '\n';
}
