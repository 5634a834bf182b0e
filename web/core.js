// The web page's way into Sveltara's C++ core (WebAssembly): every calculation, rule and
// report byte comes from the same code as the desktop program's. See docs/web.md.
import createSveltaraCore from './sveltara-core.js';

let loading = null;

// Resolves to the core; the module is loaded and compiled once. `moduleOptions` is for
// running outside a browser (tests, benchmarks under Node: {wasmBinary}).
export async function loadCore(moduleOptions = {}) {
  loading ??= createSveltaraCore(moduleOptions).then(makeCore);
  return loading;
}

const encoder = new TextEncoder();
const decoder = new TextDecoder();

function makeCore(module) {
  const exports = {
    input: module._sveltara_input,
    bmi: module._sveltara_bmi,
    idealWeight: module._sveltara_ideal_weight,
    reportBytes: module._sveltara_report_bytes,
    reportFileName: module._sveltara_report_file_name,
    fixedText: module._sveltara_fixed_text,
  };
  // The memory can grow during a call, which replaces its views: take them afresh.
  const bytes = () => module.HEAPU8;
  const words = () => module.HEAPU32;

  // Writes `texts` as UTF-8 into the core's input room, after a table of (pointer, length)
  // pairs; returns the table's address.
  function putTexts(texts) {
    let size = texts.length * 8;
    for (const text of texts) size += text.length * 3;
    const base = exports.input(size);
    let at = base + texts.length * 8;
    const heap = bytes();
    const table = words();
    texts.forEach((text, i) => {
      const length = putText(heap, at, text);
      table[(base >> 2) + i * 2] = at;
      table[(base >> 2) + i * 2 + 1] = length;
      at += length;
    });
    return base;
  }

  // UTF-8 of `text` at `at`; the page's texts are mostly short ASCII, written directly.
  function putText(heap, at, text) {
    for (let i = 0; i < text.length; i++) {
      const c = text.charCodeAt(i);
      if (c >= 0x80) return encoder.encodeInto(text, heap.subarray(at, at + text.length * 3)).written;
      heap[at + i] = c;
    }
    return text.length;
  }

  // Text `index` of a result table (see binding.cpp), or undefined when not written.
  function resultText(result, index) {
    const table = words();
    const entry = (result >> 2) + 2 + index * 3;
    if (table[entry + 2] === 0) return undefined;
    const at = table[entry];
    const length = table[entry + 1];
    const heap = bytes();
    let ascii = '';
    for (let i = 0; i < length; i++) {
      const c = heap[at + i];
      if (c >= 0x80) return decoder.decode(heap.subarray(at, at + length));
      ascii += String.fromCharCode(c);
    }
    return ascii;
  }

  function resultBytes(result) {
    const table = words();
    const entry = (result >> 2) + 2;
    return bytes().slice(table[entry], table[entry] + table[entry + 1]);
  }

  const separator = (decimalSeparator) => String(decimalSeparator).codePointAt(0) ?? 0x2e;
  const fixed = (which) => resultText(exports.fixedText(which), 0);

  const bands = [];
  for (let row = 0; fixed(4 + row * 2) !== undefined; row++) {
    bands.push({caption: fixed(4 + row * 2), result: fixed(5 + row * 2)});
  }

  return Object.freeze({
    windowCaption: fixed(0),
    productPageUrl: fixed(1),
    authorName: fixed(2),
    contactAddress: fixed(3),
    bands: Object.freeze(bands.map(Object.freeze)),

    calculateBmi({weight, height}, decimalSeparator) {
      const table = putTexts([String(weight), String(height)]);
      const t = words();
      const result = exports.bmi(t[table >> 2], t[(table >> 2) + 1], t[(table >> 2) + 2],
                                 t[(table >> 2) + 3], separator(decimalSeparator));
      const writes = {};
      const bmiResult = resultText(result, 0);
      if (bmiResult !== undefined) writes.BMIResult = bmiResult;
      const band = module.HEAP32[result >> 2];
      if (band >= 0) writes.BmiCategory = band;
      return {writes, error: resultText(result, 1) ?? null};
    },

    calculateIdealWeight({height2, wrist, ankle, legsLength, weight, advicePrefix},
                         decimalSeparator) {
      const table = putTexts([height2, wrist, ankle, legsLength, weight, advicePrefix ?? '']
                                 .map(String));
      const result = exports.idealWeight(table, separator(decimalSeparator));
      const writes = {};
      const names = ['SVResult', 'AdvicePrefix', 'EditWeightDiff'];
      names.forEach((name, i) => {
        const text = resultText(result, i);
        if (text !== undefined) writes[name] = text;
      });
      return {writes, error: resultText(result, 3) ?? null};
    },

    reportBytes(layout, values) {
      const order = ['date', 'weight', 'height', 'bmi', 'bandRange', 'bandResult', 'wrist',
                     'ankle', 'legsLength', 'idealWeight', 'advice', 'firstTabCaption',
                     'windowCaption', 'productPageUrl'];
      const table = putTexts(order.map((name) => String(values[name] ?? '')));
      return resultBytes(exports.reportBytes(layout, table));
    },

    reportFileName(typedName, layout) {
      const table = putTexts([String(typedName)]);
      const t = words();
      return resultText(exports.reportFileName(t[table >> 2], t[(table >> 2) + 1], layout), 0);
    },
  });
}
