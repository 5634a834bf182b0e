// The reader of the desktop's form (web/form.mjs) and the page's window drawn from it
// (web/form_page.mjs), on small forms of the designer's kind; the page drawn from the real
// form is checked in the browsers (tests/web/test_page.py, against tests/window.json).
import assert from 'node:assert/strict';
import {describe, test} from 'node:test';

import {keyboardOrder, parseXml, readForm} from '../form.mjs';
import {formMarkup, formStyles} from '../form_page.mjs';

describe('parseXml', () => {
  test('elements, attributes, kept spaces, entities, references, comments', () => {
    const root = parseXml('<?xml version="1.0"?>\n<!-- a note -->\n<ui a="1" b=\'x &amp; y\'>' +
      '<string>  two &lt;spaces&gt; &#65;&#x42; </string><empty/></ui>\n');
    assert.deepEqual(root, {name: 'ui', attributes: {a: '1', b: 'x & y'}, children: [
      {name: 'string', attributes: {}, children: ['  two <spaces> AB ']},
      {name: 'empty', attributes: {}, children: []}]});
  });

  const broken = [
    ['<ui><a></ui>', /<\/ui> closes nothing open/, 'a tag closed out of order'],
    ['<ui><a>', /<a> is not closed/, 'a tag left open'],
    ['<ui>&nbsp;</ui>', /unknown entity/, 'an entity XML does not define'],
    ['<ui>a & b</ui>', /a bare "&"/, 'an ampersand that starts nothing'],
    ['<!DOCTYPE ui><ui/>', /not a tag this reader knows/, 'a DOCTYPE'],
    ['<ui><![CDATA[x]]></ui>', /not a tag this reader knows/, 'CDATA'],
    ['<ui a="1" a="2"/>', /given twice/, 'an attribute given twice'],
    ['<ui/><ui/>', /a second root element/, 'two roots'],
    ['', /no root element/, 'nothing'],
  ];
  for (const [xml, message, why] of broken) {
    test(`fails on ${why}`, () => assert.throws(() => parseXml(xml), message));
  }
});

const rect = (x, y, w, h) =>
  `<property name="geometry"><rect><x>${x}</x><y>${y}</y><width>${w}</width><height>${h}</height></rect></property>`;
const navy = '<property name="palette"><palette><active><colorrole role="WindowText"><brush>' +
  '<color alpha="255"><red>0</red><green>0</green><blue>128</blue></color></brush></colorrole></active></palette></property>';
const form = (controls, tabStops) => `<ui version="4.0"><widget class="QWidget" name="Form">${rect(0, 0, 300, 200)}
  <widget class="QTabWidget" name="Pages">${rect(8, 8, 280, 180)}
    <widget class="QWidget" name="Sheet1"><attribute name="title"><string>First &amp; only</string></attribute>
      ${controls}
    </widget>
  </widget></widget><tabstops>${tabStops.map((t) => `<tabstop>${t}</tabstop>`).join('')}</tabstops></ui>`;

describe('the page drawn from a form', () => {
  const xml = form(`
      <widget class="QLineEdit" name="Result">${rect(60, 40, 30, 21)}<property name="readOnly"><bool>true</bool></property></widget>
      <widget class="QLabel" name="Note">${rect(10, 90, 100, 13)}${navy}<property name="text"><string>a &lt;note&gt;</string></property></widget>
      <widget class="QLineEdit" name="Weight">${rect(60, 10, 30, 21)}<property name="text"><string>62</string></property><property name="maxLength"><number>4</number></property></widget>
      <widget class="QLabel" name="WeightLabel">${rect(10, 13, 40, 13)}${navy}<property name="text"><string>Weight:</string></property><property name="buddy"><cstring>Weight</cstring></property></widget>
      <widget class="QLineEdit" name="Off">${rect(60, 64, 30, 21)}<property name="enabled"><bool>false</bool></property></widget>
      <widget class="QLabel" name="Wrapped">${rect(10, 110, 120, 13)}${navy}<property name="wordWrap"><bool>true</bool></property></widget>`,
  ['Pages', 'Weight', 'Off', 'Result']);

  test('the keyboard order: tab stops in order, each label before its box, any other control before the next stop after it or last', () => {
    const {pageControl, tabStops} = readForm(xml);
    assert.deepEqual(keyboardOrder(pageControl.pages[0].controls, tabStops).map((c) => c.name),
      ['Note', 'WeightLabel', 'Weight', 'Off', 'Result', 'Wrapped']);
  });

  test('controls as elements, with texts escaped; read-only and disabled boxes as results', () => {
    const markup = formMarkup(readForm(xml));
    assert.match(markup, /<button type="button" role="tab" id="Tab1" aria-controls="Sheet1" aria-selected="true" tabindex="0">First &amp; only<\/button>/);
    assert.match(markup, /<label class="navy" id="WeightLabel" for="Weight">Weight:<\/label>\n *<input id="Weight" type="text" value="62" maxlength="4" inputmode="decimal" autocomplete="off" spellcheck="false">/);
    assert.match(markup, /<input class="result" id="Off" type="text" value="" readonly>\n *<input class="result" id="Result" type="text" value="" readonly>/);
    assert.match(markup, /<p class="navy" id="Note">a &lt;note&gt;<\/p>/);
  });

  test('places that weigh nothing; a label sized by its caption, or by its lines when it wraps', () => {
    const rules = formStyles(readForm(xml));
    assert.ok(rules.startsWith(':where(.client){width:300px;height:200px}:where(#Pages){left:8px;top:8px;width:280px;height:180px}'));
    assert.match(rules, /:where\(#Weight\)\{left:60px;top:10px;width:30px;height:21px\}/);
    assert.match(rules, /:where\(#WeightLabel\)\{left:10px;top:13px;height:13px\}/);
    assert.match(rules, /:where\(#Wrapped\)\{left:10px;top:110px;width:120px\}/);
  });

  test('fails on what the page cannot draw', () => {
    const red = navy.replace('<red>0</red>', '<red>1</red>');
    const cases = [
      [`<widget class="QComboBox" name="Choice">${rect(0, 0, 9, 9)}</widget>`, /no element for a QComboBox/],
      [`<widget class="QLabel" name="Odd">${rect(0, 0, 9, 9)}${red}</widget>`, /no class for the colour #010080/],
      ['<widget class="QLabel" name="Nowhere"></widget>', /Nowhere has no geometry/],
    ];
    for (const [control, message] of cases) {
      assert.throws(() => formMarkup(readForm(form(control, []))), message);
    }
  });
});
