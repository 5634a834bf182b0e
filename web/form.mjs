// The desktop window's description (app/tform1.ui, the form designer's XML) read into what
// the page draws: the window's client size, the page control and its pages, and each
// control's class, place and size, text, typed limit, state, colour, buddy and tab stop.
// fill_site.mjs writes the page's window from it, so that the two front ends share one
// description of the window.
//
// The reader is our own and small: the form is well-formed XML written by the designer and
// by us, using elements, attributes, text, the five entities, character references and
// comments. Anything else (a DOCTYPE, CDATA, a processing instruction past the first line, a
// tag left open) fails the build rather than being read some way.

const ENTITIES = {amp: '&', lt: '<', gt: '>', quot: '"', apos: "'"};

function decode(text, where) {
  return text.replace(/&(#x[0-9a-fA-F]+|#[0-9]+|\w+);|&/g, (whole, name) => {
    if (name === undefined) throw new Error(`${where}: a bare "&"`);
    if (name.startsWith('#x')) return String.fromCodePoint(parseInt(name.slice(2), 16));
    if (name.startsWith('#')) return String.fromCodePoint(parseInt(name.slice(1), 10));
    if (Object.hasOwn(ENTITIES, name)) return ENTITIES[name];
    throw new Error(`${where}: unknown entity ${whole}`);
  });
}

// XML text -> its root element, {name, attributes, children}; a child is an element or a
// string (text as written, entities decoded).
export function parseXml(text) {
  const source = text.replace(/^\uFEFF/, '');
  let at = 0;
  const fail = (what) => {
    const line = source.slice(0, at).split('\n').length;
    throw new Error(`line ${line}: ${what}`);
  };
  const prolog = /^<\?xml[^?]*\?>/.exec(source);
  if (prolog) at = prolog[0].length;
  const root = {name: null, attributes: {}, children: []};
  const open = [root];
  const tag = /<(\/?)([A-Za-z_][\w.:-]*)((?:\s+[A-Za-z_][\w.:-]*\s*=\s*(?:"[^"<]*"|'[^'<]*'))*)\s*(\/?)>/y;
  const attribute = /([A-Za-z_][\w.:-]*)\s*=\s*(?:"([^"]*)"|'([^']*)')/g;
  while (at < source.length) {
    const lt = source.indexOf('<', at);
    const end = lt < 0 ? source.length : lt;
    if (end > at) {
      const chars = source.slice(at, end);
      if (open.length > 1) open.at(-1).children.push(decode(chars, `line ${source.slice(0, at).split('\n').length}`));
      else if (chars.trim()) fail('text outside the root element');
      at = end;
      continue;
    }
    if (source.startsWith('<!--', at)) {
      const close = source.indexOf('-->', at + 4);
      if (close < 0) fail('a comment is not closed');
      at = close + 3;
      continue;
    }
    tag.lastIndex = at;
    const m = tag.exec(source);
    if (!m) fail(`not a tag this reader knows: ${source.slice(at, at + 20)}`);
    const [, closing, name, attributes, selfClosing] = m;
    if (closing) {
      if (attributes || selfClosing) fail(`a malformed end tag </${name}>`);
      if (open.length < 2 || open.at(-1).name !== name) fail(`</${name}> closes nothing open`);
      open.pop();
    } else {
      if (open.length === 1 && root.children.length) fail('a second root element');
      const element = {name, attributes: {}, children: []};
      for (const [, key, double, single] of attributes.matchAll(attribute)) {
        if (Object.hasOwn(element.attributes, key)) fail(`attribute ${key} given twice`);
        element.attributes[key] = decode(double ?? single, `<${name}>`);
      }
      open.at(-1).children.push(element);
      if (!selfClosing) open.push(element);
    }
    at = tag.lastIndex;
  }
  if (open.length > 1) fail(`<${open.at(-1).name}> is not closed`);
  if (root.children.length !== 1) fail('no root element');
  return root.children[0];
}

const elements = (node, name) => node.children.filter((c) => typeof c !== 'string' && c.name === name);
const only = (node, name) => {
  const found = elements(node, name);
  if (found.length !== 1) throw new Error(`<${node.name}> has ${found.length} <${name}>`);
  return found[0];
};
const text = (node) => node.children.filter((c) => typeof c === 'string').join('');
const number = (node) => {
  const value = Number(text(node).trim());
  if (!Number.isInteger(value)) throw new Error(`<${node.name}> is no whole number: ${text(node)}`);
  return value;
};
const hex = (n) => n.toString(16).padStart(2, '0');

const FONT_FIELDS = {family: 'string', pointsize: 'number', weight: 'number', stylestrategy: 'enum', hintingpreference: 'enum'};

// A property's value by its type, as the designer writes them.
const VALUES = {
  string: text,
  cstring: text,
  enum: (node) => text(node).trim(),
  set: (node) => text(node).trim(),
  number,
  bool: (node) => {
    const value = text(node).trim();
    if (value !== 'true' && value !== 'false') throw new Error(`<bool> is ${value}`);
    return value === 'true';
  },
  rect: (node) => Object.fromEntries(['x', 'y', 'width', 'height'].map((k) => [k, number(only(node, k))])),
  size: (node) => Object.fromEntries(['width', 'height'].map((k) => [k, number(only(node, k))])),
  // The caption's colour while the window is active, as #rrggbb; null without one.
  palette: (node) => {
    const role = elements(only(node, 'active'), 'colorrole').find((r) => r.attributes.role === 'WindowText');
    if (!role) return null;
    const color = only(only(role, 'brush'), 'color');
    return '#' + ['red', 'green', 'blue'].map((k) => hex(number(only(color, k)))).join('');
  },
  // {bold: true, ...}: the family by its name, sizes and weights as numbers, the rest on or off.
  font: (node) => Object.fromEntries(node.children.filter((c) => typeof c !== 'string')
    .map((c) => [c.name, VALUES[FONT_FIELDS[c.name] ?? 'bool'](c)])),
};

function properties(node, kind = 'property') {
  const found = {};
  for (const p of elements(node, kind)) {
    const value = p.children.find((c) => typeof c !== 'string');
    if (!value || !Object.hasOwn(VALUES, value.name)) {
      throw new Error(`${p.attributes.name}: no reader for <${value?.name}>`);
    }
    found[p.attributes.name] = VALUES[value.name](value);
  }
  return found;
}

function control(node) {
  const props = properties(node);
  if (!props.geometry) throw new Error(`${node.attributes.name} has no geometry`);
  return {
    name: node.attributes.name,
    class: node.attributes.class,
    geometry: props.geometry,
    text: props.text ?? '',
    maxLength: props.maxLength ?? null,  // null: no limit
    enabled: props.enabled ?? true,
    readOnly: props.readOnly ?? false,
    buddy: props.buddy ?? null,
    wordWrap: props.wordWrap ?? false,
    color: props.palette ?? null,
    font: props.font ?? {},
    columns: elements(node, 'column').map((c) => properties(c).text ?? ''),
  };
}

// The form's text -> {width, height, pageControl: {name, geometry, pages}, tabStops}; a page
// is {name, title, controls}, in the form's order.
export function readForm(xml) {
  const ui = parseXml(xml);
  if (ui.name !== 'ui') throw new Error(`the form's root is <${ui.name}>, not <ui>`);
  const window = only(ui, 'widget');
  const {geometry} = properties(window);
  const tabWidgets = elements(window, 'widget').filter((w) => w.attributes.class === 'QTabWidget');
  if (tabWidgets.length !== 1) throw new Error(`the window has ${tabWidgets.length} page controls`);
  const pageControl = tabWidgets[0];
  const pages = elements(pageControl, 'widget').map((page) => ({
    name: page.attributes.name,
    title: properties(page, 'attribute').title ?? '',
    controls: elements(page, 'widget').map(control),
  }));
  const tabStops = elements(only(ui, 'tabstops'), 'tabstop').map(text);
  return {
    width: geometry.width,
    height: geometry.height,
    pageControl: {name: pageControl.attributes.name, geometry: properties(pageControl).geometry, pages},
    tabStops,
  };
}

// A page's controls in the order the keyboard meets them: the form's tab stops in their
// order, each label just before the box it names (its buddy), and any other control before
// the next tab stop that follows it in the form (so a list's header strip stays before the
// list), or at the end.
export function keyboardOrder(controls, tabStops) {
  const stop = new Map(tabStops.map((name, i) => [name, i]));
  const keyed = controls.map((c, i) => {
    if (stop.has(c.name)) return {c, key: [stop.get(c.name), 1, i]};
    if (c.buddy && stop.has(c.buddy)) return {c, key: [stop.get(c.buddy), 0, i]};
    const next = controls.slice(i + 1).find((n) => stop.has(n.name));
    return {c, key: [next ? stop.get(next.name) : Infinity, 0, i]};
  });
  const compare = (a, b) => a.key[0] - b.key[0] || a.key[1] - b.key[1] || a.key[2] - b.key[2];
  return keyed.sort(compare).map(({c}) => c);
}
