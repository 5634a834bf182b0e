// How long one calculation takes in the WebAssembly core under Node, through core.js as the
// page calls it (texts in, texts out). Medians of batches; a benchmark to read, not a test.
// Usage:
//   node --no-experimental-fetch web/bench/core_bench.mjs build-web/core
import {readFileSync} from 'node:fs';
import {join, resolve} from 'node:path';
import {pathToFileURL} from 'node:url';

// The build's core folder: core.js beside the loader and the .wasm the page has.
const folder = resolve(process.argv[2] ?? 'build-web/core');
const {loadCore, coreLayout} = await import(pathToFileURL(join(folder, 'core.js')).href);
const wasmBinary = readFileSync(join(folder, 'sveltara-core.wasm'));
const core = await loadCore({wasmBinary});

const BATCH = 20000;
const BATCHES = 31;

const median = (values) => values.sort((x, y) => x - y)[values.length >> 1];

// Nanoseconds per call, the medians of BATCHES batches of BATCH calls after a warm-up: of
// the time on the clock, and of the processor time this process used (which a busy shared
// machine inflates less).
function measure(call) {
  for (let i = 0; i < BATCH * 5; i++) call();
  const wall = [];
  const cpu = [];
  for (let b = 0; b < BATCHES; b++) {
    const startCpu = process.cpuUsage();
    const start = process.hrtime.bigint();
    for (let i = 0; i < BATCH; i++) call();
    wall.push(Number(process.hrtime.bigint() - start) / BATCH);
    const used = process.cpuUsage(startCpu);
    cpu.push(((used.user + used.system) * 1000) / BATCH);
  }
  return {wall: median(wall), cpu: median(cpu)};
}

// The same calculation straight into the module, inputs already in its memory: what the
// C++ costs without core.js's texts in and out.
const {default: createModule} = await import(pathToFileURL(join(folder, 'sveltara-core.js')).href);
const module = await createModule({wasmBinary});
const idealWeightTable = (() => {
  const texts = ['175', '16', '23', '88', '62', ''];
  const {inBytes, inData, inSize} = coreLayout(module);
  const base = module._sveltara_input(256);
  let at = base + texts.length * inBytes;
  texts.forEach((text, i) => {
    const entry = base + i * inBytes;
    module.HEAPU8.set(new TextEncoder().encode(text), at);
    module.HEAPU32[(entry + inData) >> 2] = at;
    module.HEAPU32[(entry + inSize) >> 2] = text.length;
    at += text.length;
  });
  return base;
})();

const bmiBoxes = {weight: '62', height: '175'};
const idealBoxes = {height2: '175', wrist: '16', ankle: '23', legsLength: '88', weight: '62',
                    advicePrefix: ''};
const results = {
  'BMI through core.js': measure(() => core.calculateBmi(bmiBoxes, '.')),
  'ideal weight + advice through core.js':
      measure(() => core.calculateIdealWeight(idealBoxes, '.')),
  'ideal weight + advice, the core alone':
      measure(() => module._sveltara_ideal_weight(idealWeightTable, 0x2e)),
  'BMI error through core.js': measure(() => core.calculateBmi({weight: 'x', height: '1'}, '.')),
};
console.log(`medians of ${BATCHES} batches of ${BATCH} calls, ns per call`);
console.log(`${''.padEnd(40)} ${'clock'.padStart(8)} ${'processor'.padStart(10)}`);
for (const [name, {wall, cpu}] of Object.entries(results)) {
  console.log(`${name.padEnd(40)} ${wall.toFixed(0).padStart(8)} ${cpu.toFixed(0).padStart(10)}`);
}
