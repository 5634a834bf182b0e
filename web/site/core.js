// The web page's way into Sveltara's C++ core (WebAssembly): every calculation, rule and
// report byte comes from the same code as the desktop program's. See docs/web.md.
// The page bundles this and emscripten's loader into its own script (web/CMakeLists.txt);
// tests and benchmarks under Node import it from the build's core folder, beside the loader.
import createSveltaraCore from './sveltara-core.js';

let loading = null;

// Resolves to the core; the module is loaded and compiled once. `compiled`, a promise of
// the .wasm compiled (the page's, started as its head is read: see wasm.js), is
// instantiated; without it emscripten's loader fetches the .wasm beside it and compiles it
// while it streams in. `moduleOptions` is for running outside a browser
// (tests, benchmarks under Node: {wasmBinary}).
export async function loadCore(moduleOptions = {}, compiled = null) {
  loading ??= instantiate({...moduleOptions}, compiled).then(makeCore);
  return loading;
}

function instantiate(options, compiled) {
  if (!compiled) return createSveltaraCore(options);
  // The loader takes the instance through its hook, but never hears of a failure there.
  // Instantiated at once once compiled: the asynchronous form waits for a turn of the page's
  // event loop, which a browser may first spend on drawing the page (WebKit does).
  let failed;
  const failure = new Promise((resolve, reject) => { failed = reject; });
  options.instantiateWasm = (imports, receive) => {
    compiled.then((module) => receive(new WebAssembly.Instance(module, imports))).catch(failed);
    return {};
  };
  return Promise.race([createSveltaraCore(options), failure]);
}

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// The names of the core's layout (binding.cpp's Layout), in its order: where a result's
// number and texts (data, size, present) lie, and an input text's (data, size), in bytes.
const LAYOUT = ['resultNumber', 'resultTexts', 'textBytes', 'textData', 'textSize',
                'textPresent', 'inBytes', 'inData', 'inSize'];

// The layout of `module`, a loaded core, as the core gives it.
export function coreLayout(module) {
  const at = module._sveltara_layout() >> 2;
  const words = module.HEAPU32;
  if (words[at] !== LAYOUT.length) {
    throw new Error(`The core's layout has ${words[at]} entries; core.js knows ${LAYOUT.length}`);
  }
  return Object.freeze(Object.fromEntries(LAYOUT.map((name, i) => [name, words[at + 1 + i]])));
}

function makeCore(module) {
  // The layout in 32-bit words, as the memory is indexed below; read once.
  const layout = coreLayout(module);
  const numberWord = layout.resultNumber >> 2;
  const textsWord = layout.resultTexts >> 2;
  const textWords = layout.textBytes >> 2;
  const dataWord = layout.textData >> 2;
  const sizeWord = layout.textSize >> 2;
  const presentWord = layout.textPresent >> 2;
  const inBytes = layout.inBytes;
  const inWords = layout.inBytes >> 2;
  const inDataWord = layout.inData >> 2;
  const inSizeWord = layout.inSize >> 2;

  // The module's exported functions, looked up at each call: the loader puts the instance's
  // own function in place of its forwarding wrapper at the first call.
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
    let size = texts.length * inBytes;
    for (let i = 0; i < texts.length; i++) size += texts[i].length * 3;
    if (size > inputSize) {
      inputSize = Math.max(size, 1024);
      inputBase = module._sveltara_input(inputSize);
    }
    const base = inputBase;
    const heap = bytes();
    const table = words();
    let at = base + texts.length * inBytes;
    for (let i = 0, entry = base >> 2; i < texts.length; i++, entry += inWords) {
      const length = putText(heap, at, texts[i]);
      table[entry + inDataWord] = at;
      table[entry + inSizeWord] = length;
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
    const first = (result >> 2) + textsWord;
    let start = Infinity;
    let end = 0;
    for (let i = 0, entry = first; i < count; i++, entry += textWords) {
      if (table[entry + presentWord] === 0) continue;
      start = Math.min(start, table[entry + dataWord]);
      end = Math.max(end, table[entry + dataWord] + table[entry + sizeWord]);
    }
    const texts = new Array(count);  // a hole reads as undefined
    if (end === 0) return texts;
    const whole = readText(heap, start, end - start);
    const ascii = whole.length === end - start;
    for (let i = 0, entry = first; i < count; i++, entry += textWords) {
      if (table[entry + presentWord] === 0) continue;
      const at = table[entry + dataWord];
      const length = table[entry + sizeWord];
      texts[i] = ascii ? whole.substring(at - start, at - start + length)
                       : readText(heap, at, length);
    }
    return texts;
  }

  const resultText = (result, index) => resultTexts(result, index + 1)[index];

  function resultBytes(result) {
    const table = words();
    const entry = (result >> 2) + textsWord;
    const at = table[entry + dataWord];
    return bytes().slice(at, at + table[entry + sizeWord]);
  }

  const separator = (decimalSeparator) => String(decimalSeparator).codePointAt(0) ?? 0x2e;
  // A list the core gives one item at a time, up to the first index with nothing.
  const list = (item) => {
    const items = [];
    for (let i = 0, texts; (texts = item(i)) !== null; i++) items.push(texts);
    return items;
  };
  const texts = (result, count) => (words()[(result >> 2) + textsWord + presentWord] === 0
    ? null : resultTexts(result, count));
  const resultNumber = (result) => words()[(result >> 2) + numberWord] | 0;

  const fixedTexts = Object.fromEntries(list((i) => texts(module._sveltara_fixed_text(i), 2)));
  const bands = list((row) => texts(module._sveltara_band(row), 2))
    .map(([caption, result]) => Object.freeze({caption, result}));
  const fileTypes = list((i) => {
    const result = module._sveltara_file_type(i + 1);
    const found = texts(result, 3);
    return found && Object.freeze({label: found[0], extension: found[1], layout: resultNumber(result),
                                   mediaType: found[2]});
  });
  const reportFields = list((i) => texts(module._sveltara_report_field(i), 1)).map(([name]) => name);

  return Object.freeze({
    ...fixedTexts,
    fixedTexts: Object.freeze(fixedTexts),
    bands: Object.freeze(bands),
    fileTypes: Object.freeze(fileTypes),

    calculateBmi({weight, height}, decimalSeparator) {
      const result = module._sveltara_bmi(putTexts([String(weight), String(height)]),
                                          separator(decimalSeparator));
      const [bmiResult, error] = resultTexts(result, 2);
      const writes = {};
      if (bmiResult !== undefined) writes.BMIResult = bmiResult;
      const band = resultNumber(result);
      if (band >= 0) writes.BmiCategory = band;
      return {writes, error: error ?? null};
    },

    calculateIdealWeight({height2, wrist, ankle, legsLength, weight, advicePrefix},
                         decimalSeparator) {
      const table = putTexts([String(height2), String(wrist), String(ankle), String(legsLength),
                              String(weight), String(advicePrefix ?? '')]);
      const result = module._sveltara_ideal_weight(table, separator(decimalSeparator));
      const [idealWeight, prefix, advice, error] = resultTexts(result, 4);
      // Plain property names rather than a loop over them: this is the page's hottest path.
      const writes = {};
      if (idealWeight !== undefined) writes.SVResult = idealWeight;
      if (prefix !== undefined) writes.AdvicePrefix = prefix;
      if (advice !== undefined) writes.EditWeightDiff = advice;
      return {writes, error: error ?? null};
    },

    reportBytes(layout, values) {
      const table = putTexts(reportFields.map((name) => String(values[name] ?? '')));
      return resultBytes(module._sveltara_report_bytes(layout, table));
    },

    reportFileName(typedName, fileType) {
      return resultText(module._sveltara_report_file_name(putTexts([String(typedName)]), fileType),
                        0);
    },
  });
}
