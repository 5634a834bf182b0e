// The web page's way into Sveltara's C++ core (WebAssembly): every calculation, rule and
// report byte comes from the same code as the desktop program's. See docs/web.md.
import createSveltaraCore from './sveltara-core.js';

// The build this core belongs to, written by the build (web/stamp_site.cmake); the page
// runs only with a core of its own build.
export const BUILD = 'dev';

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
  // The instance's own functions: the module's `_sveltara_*` properties are wrappers that
  // forward through `arguments` on every call, which costs as much as a BMI.
  const wasm = module.asm;
  const exports = {
    input: wasm.sveltara_input,
    bmi: wasm.sveltara_bmi,
    idealWeight: wasm.sveltara_ideal_weight,
    reportBytes: wasm.sveltara_report_bytes,
    reportFileName: wasm.sveltara_report_file_name,
    fixedText: wasm.sveltara_fixed_text,
  };
  // Views of the core's memory. Growing the memory (only ever during a call) detaches the
  // old buffer, which leaves the old views empty: then they are taken afresh.
  let heapBytes = module.HEAPU8;
  let heapWords = module.HEAPU32;
  const bytes = () => (heapBytes.length !== 0 ? heapBytes : (heapBytes = module.HEAPU8));
  const words = () => (heapWords.length !== 0 ? heapWords : (heapWords = module.HEAPU32));

  // The core's input room stays where it is until a larger one is asked for.
  let inputBase = 0;
  let inputSize = 0;

  // Writes `texts` as UTF-8 into the core's input room, after a table of (pointer, length)
  // pairs; returns the table's address.
  function putTexts(texts) {
    let size = texts.length * 8;
    for (let i = 0; i < texts.length; i++) size += texts[i].length * 3;
    if (size > inputSize) {
      inputSize = Math.max(size, 1024);
      inputBase = exports.input(inputSize);
    }
    const base = inputBase;
    const heap = bytes();
    const table = words();
    let at = base + texts.length * 8;
    for (let i = 0, entry = base >> 2; i < texts.length; i++, entry += 2) {
      const length = putText(heap, at, texts[i]);
      table[entry] = at;
      table[entry + 1] = length;
      at += length;
    }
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

  // UTF-8 bytes as text. A TextDecoder call costs about as much as reading a dozen
  // characters one by one, so short ASCII is read directly.
  function readText(heap, at, length) {
    if (length > 12) return decoder.decode(heap.subarray(at, at + length));
    let ascii = '';
    for (let i = 0; i < length; i++) {
      const c = heap[at + i];
      if (c >= 0x80) return decoder.decode(heap.subarray(at, at + length));
      ascii += String.fromCharCode(c);
    }
    return ascii;
  }

  // Texts 0..count-1 of a result table (see binding.cpp), undefined where not written. The
  // core lays them out one after another, so they are decoded in one step and cut apart
  // (when all are ASCII, a character per byte).
  function resultTexts(result, count) {
    const table = words();
    const heap = bytes();
    const first = (result >> 2) + 2;
    let start = Infinity;
    let end = 0;
    for (let i = 0, entry = first; i < count; i++, entry += 3) {
      if (table[entry + 2] === 0) continue;
      start = Math.min(start, table[entry]);
      end = Math.max(end, table[entry] + table[entry + 1]);
    }
    const texts = new Array(count);  // a hole reads as undefined
    if (end === 0) return texts;
    const whole = readText(heap, start, end - start);
    const ascii = whole.length === end - start;
    for (let i = 0, entry = first; i < count; i++, entry += 3) {
      if (table[entry + 2] === 0) continue;
      const at = table[entry];
      const length = table[entry + 1];
      texts[i] = ascii ? whole.substring(at - start, at - start + length)
                       : readText(heap, at, length);
    }
    return texts;
  }

  const resultText = (result, index) => resultTexts(result, index + 1)[index];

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
      const [bmiResult, error] = resultTexts(result, 2);
      const writes = {};
      if (bmiResult !== undefined) writes.BMIResult = bmiResult;
      const band = words()[result >> 2] | 0;
      if (band >= 0) writes.BmiCategory = band;
      return {writes, error: error ?? null};
    },

    calculateIdealWeight({height2, wrist, ankle, legsLength, weight, advicePrefix},
                         decimalSeparator) {
      const table = putTexts([String(height2), String(wrist), String(ankle), String(legsLength),
                              String(weight), String(advicePrefix ?? '')]);
      const result = exports.idealWeight(table, separator(decimalSeparator));
      const [idealWeight, prefix, advice, error] = resultTexts(result, 4);
      // Plain property names rather than a loop over them: this is the page's hottest path.
      const writes = {};
      if (idealWeight !== undefined) writes.SVResult = idealWeight;
      if (prefix !== undefined) writes.AdvicePrefix = prefix;
      if (advice !== undefined) writes.EditWeightDiff = advice;
      return {writes, error: error ?? null};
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
