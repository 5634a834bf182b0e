// The window's behaviour: the tab switch copy of the height, the three buttons, the About
// link. The calculations, the error texts, the report and the file name rule come from the
// WebAssembly core, the same code as the desktop program's.
import { initTabs } from './tabs.js';
import { BandTable } from './bands.js';
import { showError, SaveDialog } from './dialogs.js';
import { decimalSeparator, shortDate } from './locale.js';
import { compileWasm } from './wasm.js';
import { loadCore } from './core.js';

const $ = (id) => document.getElementById(id);
const language = navigator.language;

// State the handlers share, as the desktop's unit-level state.
let bmiCategory = 0;
let advicePrefix = '';
const bands = new BandTable($('ListViewBMI'));
const saveDialog = new SaveDialog();

// The core: its .wasm is being compiled since the page's head was read (wasm.js); core.js
// and emscripten's loader are bundled into this script, so the core is instantiated in the
// turn the compile ends. Its module name carries its content's hash (web/hash_site.mjs), as
// every file's, so it is always this page's build. Exported for a script that asks the
// page which core it runs (the deploy test): the promise of it.
const corePromise = loadCore({}, compileWasm(new URL('sveltara-core.wasm', import.meta.url)));

// A result as a screen reader says it, in the page's own words: the box's label and the
// value, then what goes with it ("Body Mass Index 20,2, Normal weight").
function spoken(box, ...more) {
  const label = document.querySelector(`label[for="${box}"]`).textContent.trim().replace(/:$/, '');
  return [`${label} ${$(box).value}`, ...more].join(', ');
}

// Says `text` through the polite live region; emptied first, so that the same result
// calculated twice is said twice.
function announce(text) {
  const region = $('ResultAnnouncement');
  region.textContent = '';
  if (text) setTimeout(() => { region.textContent = text; }, 100);
}

// Any failure of a handler ends up in the error display, as on the desktop.
async function run(handler) {
  let core;
  try {
    core = await corePromise;
    const error = await handler(core);
    if (error) await showError(core.windowCaption, error);
  } catch (e) {
    await showError(core ? core.windowCaption : $('Caption').textContent, String(e && e.message ? e.message : e));
  }
}

// Applies what a handler wrote, in the order written; texts only ever go in as text.
function apply(writes) {
  for (const [field, value] of Object.entries(writes)) {
    if (field === 'BmiCategory') {
      bmiCategory = value;
      bands.select(value);
    } else if (field === 'AdvicePrefix') {
      advicePrefix = value;
    } else {
      $(field).value = value;
    }
  }
}

function calculateBmi(core) {
  const { writes, error } = core.calculateBmi(
    { weight: $('EnterWeight').value, height: $('EnterHeight').value }, decimalSeparator(language));
  apply(writes);
  announce(error ? '' : spoken('BMIResult', bands.result(bmiCategory)));
  return error;
}

function calculateIdealWeight(core) {
  const { writes, error } = core.calculateIdealWeight({
    height2: $('EnterHeight2').value,
    wrist: $('EnterWrist').value,
    ankle: $('EnterAnkle').value,
    legsLength: $('EnterLegsLength').value,
    weight: $('EnterWeight').value,
    advicePrefix,
  }, decimalSeparator(language));
  apply(writes);
  announce(error ? '' : spoken('SVResult', $('EditWeightDiff').value));
  return error;
}

function reportValues(core) {
  return {
    date: shortDate(language, new Date()),
    weight: $('EnterWeight').value,
    height: $('EnterHeight').value,
    bmi: $('BMIResult').value,
    bandRange: bands.caption(bmiCategory),
    bandResult: bands.result(bmiCategory),
    wrist: $('EnterWrist').value,
    ankle: $('EnterAnkle').value,
    legsLength: $('EnterLegsLength').value,
    idealWeight: $('SVResult').value,
    advice: $('EditWeightDiff').value,
    firstTabCaption: $('Tab1').textContent,
    windowCaption: $('Caption').textContent,
    productPageUrl: core.productPageUrl,
  };
}

// On a touch screen that can share files, the report goes to the system's share sheet
// (where "Save to Files" and the like are); elsewhere it arrives as a download.
function canShare(file) {
  return matchMedia('(pointer: coarse)').matches && navigator.canShare?.({ files: [file] }) === true;
}

// The report of the chosen type as a file of that name. Runs within the Save button's own
// click (or Enter): the share sheet opens only with the user's activation, which Safari does
// not carry past an await.
function deliverReport(core, { name, filterIndex }) {
  // The selected type alone decides the layout; a type the core does not list builds nothing.
  const type = core.fileTypes[filterIndex - 1];
  const bytes = type ? core.reportBytes(type.layout, reportValues(core)) : new Uint8Array();
  const file = new File([bytes], name, { type: type ? type.mediaType : '' });
  if (!canShare(file)) {
    download(file);
    return;
  }
  navigator.share({ files: [file] }).catch((e) => {
    // Closing the share sheet is no failure; a sheet that cannot open leaves the download.
    if (e?.name !== 'AbortError') download(file);
  });
}

// The report arrives as a download of the file's name.
function download(file) {
  const url = URL.createObjectURL(file);
  const a = document.createElement('a');
  a.href = url;
  a.download = file.name;
  a.hidden = true;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

async function saveResults(core) {
  await saveDialog.execute((typed, fileType) => core.reportFileName(typed, fileType),
    (chosen) => deliverReport(core, chosen));
  return null;
}

function initAboutLink() {
  const link = $('AboutSite');
  // The link turns red under the pointer and blue again only over the bare page.
  link.addEventListener('pointermove', () => link.classList.add('hot'));
  $('TabSheet3').addEventListener('pointermove', (e) => {
    if (e.target === e.currentTarget) link.classList.remove('hot');
  });
}

// The page's scripts have all run by DOMContentLoaded; this one, a module, runs before it.
const documentScriptsRun = new Promise((resolve) => {
  document.addEventListener('DOMContentLoaded', resolve, { once: true });
});

// The window is drawn whole by the HTML (the core's texts are written in at build time), so
// the page is usable as soon as the handlers are attached; a click before the core has
// loaded waits for it in run().
async function start() {
  // The page's own choice of the first tab: no copy of the height.
  const tabs = initTabs(document.querySelector('[role="tablist"]'), () => {
    $('EnterHeight2').value = $('EnterHeight').value;
  });
  tabs.select(0);
  $('ButtonCalcBMI').addEventListener('click', () => run(calculateBmi));
  $('ButtonCalcWeight').addEventListener('click', () => run(calculateIdealWeight));
  $('ButtonSaveResults').addEventListener('click', () => run(saveResults));
  initAboutLink();
  document.documentElement.dataset.ready = 'true';
  performance.mark('sveltara-usable');

  try {
    await corePromise;
  } catch (e) {
    document.documentElement.dataset.core = 'failed';
    // Too old a browser has its message already (browser-check.js, which runs after this
    // script) and no window.
    await documentScriptsRun;
    if (document.documentElement.dataset.browser === 'unsupported') return;
    await showError($('Caption').textContent, `The calculator could not be loaded: ${e && e.message ? e.message : e}`);
    return;
  }
  document.documentElement.dataset.core = 'loaded';
  performance.mark('sveltara-core-loaded');

  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }
}

start();

export { corePromise as core };
