// Firefox for the browser tests, driven through its built-in WebDriver BiDi by puppeteer-core
// (geckodriver is not packaged). harness.py starts this script and talks to it one line of
// JSON per command and one per answer:
//   -> {"op": "get", "url": "..."}        <- {"ok": result} or {"error": "message"}
// The first argument is the folder where npm installed puppeteer-core; the second a JSON
// object {language, downloads}.
import {createRequire} from 'node:module';
import path from 'node:path';
import readline from 'node:readline';

const require = createRequire(path.join(process.argv[2], 'package.json'));
const puppeteer = require('puppeteer-core');
const {language, downloads} = JSON.parse(process.argv[3]);

const browser = await puppeteer.launch({
  browser: 'firefox',
  executablePath: '/usr/bin/firefox-esr',
  headless: true,
  extraPrefsFirefox: {
    'intl.accept_languages': language,
    // A headless window never has the system's focus; without this the page is never
    // focused, and Enter or Space on a button presses nothing.
    'focusmanager.testmode': true,
    // Every download straight into the test's own folder, without asking.
    'browser.download.folderList': 2,
    'browser.download.dir': downloads,
    'browser.download.useDownloadDir': true,
    'browser.download.always_ask_before_handling_new_types': false,
    'browser.download.start_downloads_in_tmp_dir': false,
  },
});
const page = (await browser.pages())[0] ?? await browser.newPage();

// The keys tests send are WebDriver's key code points (selenium's Keys); puppeteer names them.
const KEYS = {
  '\uE004': 'Tab', '\uE007': 'Enter', '\uE009': 'Control', '\uE00C': 'Escape',
  '\uE012': 'ArrowLeft', '\uE014': 'ArrowRight', '\uE017': 'Delete', '\uE032': 'F2',
};
const MODIFIERS = new Set(['Control']);

// As WebDriver's element send keys: a modifier stays down until the end of the call.
async function sendKeys(selector, keys) {
  if (selector) {
    const element = await page.$(selector);
    if (!element) throw new Error(`no element ${selector}`);
    await element.evaluate(e => { if (document.activeElement !== e) e.focus(); });
  }
  const held = [];
  try {
    for (const key of keys) {
      for (const part of key.split(/([\uE000-\uF8FF])/u).filter(Boolean)) {
        const name = KEYS[part];
        if (name === undefined && /[\uE000-\uF8FF]/u.test(part)) throw new Error(`key ${escape(part)}`);
        if (MODIFIERS.has(name)) {
          await page.keyboard.down(name);
          held.push(name);
        } else if (name) {
          await page.keyboard.press(name);
        } else {
          await page.keyboard.type(part);
        }
      }
    }
  } finally {
    for (const name of held.reverse()) await page.keyboard.up(name);
  }
}

// "eager": a load is done once the document is parsed and its scripts have run.
const until = (pageLoad) => (pageLoad === 'eager' ? 'domcontentloaded' : 'load');

const ops = {
  get: ({url, pageLoad}) => page.goto(url, {waitUntil: until(pageLoad)}),
  reload: ({pageLoad}) => page.reload({waitUntil: until(pageLoad)}),
  // A function body with `arguments`, as selenium's execute_script; a promise is awaited.
  js: ({script, args}) => page.evaluate(new Function(script), ...args),
  click: async ({selector}) => {
    const element = await page.$(selector);
    if (!element) throw new Error(`no element ${selector}`);
    await element.click();
  },
  keys: ({selector, keys}) => sendKeys(selector, keys),
  choose: async ({selector, text}) => {
    const value = await page.$eval(selector, (s, t) =>
      [...s.options].find(o => o.textContent === t)?.value, text);
    if (value === undefined) throw new Error(`no option ${text}`);
    await page.select(selector, value);
  },
  viewport: ({width, height, scale}) =>
    page.setViewport(width === null ? null : {width, height, deviceScaleFactor: scale}),
  screenshot: ({file}) => page.screenshot({path: file}),
  quit: () => browser.close(),
};

const lines = readline.createInterface({input: process.stdin});
for await (const line of lines) {
  const command = JSON.parse(line);
  let answer;
  try {
    const result = await ops[command.op](command);
    answer = {ok: command.op === 'js' ? (result ?? null) : null};
  } catch (e) {
    answer = {error: String(e.message ?? e)};
  }
  process.stdout.write(JSON.stringify(answer) + '\n');
  if (command.op === 'quit') break;
}
// Also when the harness went away without a quit.
await browser.close().catch(() => {});
process.exit(0);
