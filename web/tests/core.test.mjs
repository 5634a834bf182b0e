// core.js with the page's .wasm and loader, under Node: the API the page uses, against the
// desktop's digits, messages and golden report files. Run by CTest (core_js) with
// SVELTARA_CORE (the build's core folder: core.js, the loader, the .wasm) and
// SVELTARA_GOLDEN_DIR set.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {pathToFileURL} from 'node:url';
import {before, describe, test} from 'node:test';

const coreFolder = process.env.SVELTARA_CORE;
const goldenDir = process.env.SVELTARA_GOLDEN_DIR;
let core;

before(async () => {
  const {loadCore} = await import(pathToFileURL(join(coreFolder, 'core.js')).href);
  // A browser fetches the .wasm beside the script; here it is handed over.
  core = await loadCore({wasmBinary: readFileSync(join(coreFolder, 'sveltara-core.wasm'))});
});

describe('fixed texts', () => {
  test('caption, About texts, the save dialog\'s types and the band table', () => {
    assert.equal(core.windowCaption, 'Sveltara 1.1');
    assert.equal(core.aboutTitle, 'Sveltara 1.0');
    assert.deepEqual(core.fileTypes, [
      {label: 'Text (*.txt)', extension: 'txt', layout: 1, mediaType: 'text/plain;charset=windows-1252'},
      {label: 'Html (*.html)', extension: 'html', layout: 2, mediaType: 'text/html;charset=windows-1252'}]);
    assert.match(core.productPageUrl, /^https?:\/\//);
    assert.ok(core.authorName.length > 0 && core.contactAddress.includes('@'));
    assert.equal(core.bands.length, 8);
    assert.deepEqual(core.bands[0], {caption: '< 15.0', result: 'Very severely underweight'});
    assert.deepEqual(core.bands[3], {caption: '18.5 - 25', result: 'Normal weight'});
    assert.deepEqual(core.bands[7], {caption: '> 40.0', result: 'Very severely obese'});
  });
});

describe('calculations', () => {
  test('the defaults give 20,2 in band 3', () => {
    assert.deepEqual(core.calculateBmi({weight: '62', height: '175'}, '.'),
                     {writes: {BMIResult: '20,2', BmiCategory: 3}, error: null});
  });

  test('the caller\'s decimal separator, and "." or "," as a phone\'s keypad offers it', () => {
    for (const [weight, separator] of [['62,5', ','], ['62.5', ','], ['62,5', '.']]) {
      assert.equal(core.calculateBmi({weight, height: '175'}, separator).writes.BMIResult,
                   '20,4', `${weight} under ${separator}`);
    }
    assert.deepEqual(core.calculateBmi({weight: '62.5,1', height: '175'}, ','), {
      writes: {},
      error: '\'62.5,1\' is not a valid floating point value.',
    });
    // Numbers are written with the caller's separator.
    assert.equal(core.calculateIdealWeight({height2: '175', wrist: '16', ankle: '23',
      legsLength: '88', weight: '69.1', advicePrefix: ''}, ',').writes.EditWeightDiff,
    'You have to drop 0,600000023841858 kg.');
  });

  test('errors show with the full-stop rule, and nothing is written', () => {
    const cases = [
      [{weight: '62', height: '0'}, 'Floating point division by zero.'],
      [{weight: '0', height: '0'}, 'Invalid floating point operation.'],
      [{weight: '', height: '175'}, '\'\' is not a valid floating point value.'],
      // A typed text reaches the message as typed, beyond ASCII too.
      [{weight: 'é€', height: '175'}, '\'é€\' is not a valid floating point value.'],
    ];
    for (const [boxes, message] of cases) {
      assert.deepEqual(core.calculateBmi(boxes, '.'), {writes: {}, error: message});
    }
  });

  test('ideal weight and advice of the worked example', () => {
    const boxes = {height2: '175', wrist: '16', ankle: '23', legsLength: '88', weight: '62',
                   advicePrefix: ''};
    assert.deepEqual(core.calculateIdealWeight(boxes, '.'), {
      writes: {SVResult: '68,5', AdvicePrefix: 'You have to add ',
               EditWeightDiff: 'You have to add 6.5 kg.'},
      error: null,
    });
  });

  test('a bad present weight leaves the ideal weight written', () => {
    const boxes = {height2: '175', wrist: '16', ankle: '23', legsLength: '88', weight: 'abc',
                   advicePrefix: 'You have to drop '};
    assert.deepEqual(core.calculateIdealWeight(boxes, '.'), {
      writes: {SVResult: '68,5'},
      error: '\'abc\' is not a valid floating point value.',
    });
    assert.deepEqual(core.calculateIdealWeight({...boxes, height2: ''}, '.'), {
      writes: {},
      error: '\'\' is not a valid floating point value.',
    });
    // Texts beyond ASCII beside ASCII ones in one result.
    assert.deepEqual(core.calculateIdealWeight({...boxes, weight: 'é€'}, '.'), {
      writes: {SVResult: '68,5'},
      error: '\'é€\' is not a valid floating point value.',
    });
  });

  test('results stay right after the core\'s memory has grown', () => {
    // A report far larger than the core's initial memory makes it grow, which replaces the
    // buffer under every view core.js holds.
    const advice = 'x'.repeat(3 * 1024 * 1024);
    const bytes = core.reportBytes(1, {advice});
    assert.ok(bytes.length > advice.length);
    assert.deepEqual(core.calculateBmi({weight: '62', height: '175'}, '.'),
                     {writes: {BMIResult: '20,2', BmiCategory: 3}, error: null});
    assert.equal(core.reportFileName('report', 2), 'report.html');
  });
});

describe('reports', () => {
  const defaults = {
    date: '12/14/2024', weight: '62', height: '175', bmi: '', bandRange: '< 15.0',
    bandResult: 'Very severely underweight', wrist: '16', ankle: '23', legsLength: '88',
    idealWeight: '', advice: '', firstTabCaption: 'Body Mass Index (BMI)',
    windowCaption: 'Sveltara 1.1', productPageUrl: 'https://www.example.com/sveltara/',
  };
  const calculated = {...defaults, bmi: '20,2', bandRange: '18.5 - 25',
                      bandResult: 'Normal weight', idealWeight: '68,5',
                      advice: 'You have to add 6.5 kg.'};
  const golden = (name) => new Uint8Array(readFileSync(join(goldenDir, name)));

  test('both layouts equal the golden files byte for byte', () => {
    const cases = [[1, defaults, 'defaults.txt'], [2, defaults, 'defaults.html'],
                   [1, calculated, 'calculated.txt'], [2, calculated, 'calculated.html']];
    for (const [layout, values, file] of cases) {
      const bytes = core.reportBytes(layout, values);
      assert.ok(bytes instanceof Uint8Array);
      assert.deepEqual(bytes, golden(file), file);
    }
  });

  test('a layout the core does not know gives no bytes', () => {
    for (const layout of [0, 3, -1]) assert.equal(core.reportBytes(layout, defaults).length, 0);
  });

  test('typed markup stays text in the HTML report', () => {
    const bytes = core.reportBytes(2, {...calculated, advice: '<b>x</b>'});
    const text = Buffer.from(bytes).toString('latin1');
    assert.ok(text.includes('<td>&lt;b&gt;x&lt;/b&gt;</td>'));
    assert.ok(!text.includes('<b>x</b>'));
  });

  test('texts are written in code page 1252', () => {
    const bytes = core.reportBytes(1, {...defaults, advice: 'ändern € 中'});
    const line = Buffer.from('Sveltara Result: \xe4ndern \x80 ?\r\n', 'latin1');
    assert.ok(Buffer.from(bytes).includes(line));
  });

  test('a file name gets its type\'s extension and loses path characters', () => {
    assert.equal(core.reportFileName('report', 1), 'report.txt');
    assert.equal(core.reportFileName('report', 2), 'report.html');
    assert.equal(core.reportFileName('a.txt', 2), 'a.txt');
    assert.equal(core.reportFileName('../x/y', 1), '..xy');
    assert.equal(core.reportFileName(' / ', 1), '');
  });
});
