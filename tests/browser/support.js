// What the page tests share: the built programs on levels in a scratch folder, Chromium
// driven over the DevTools protocol with puppeteer-core, and the pixels of PNG files.
//   VELLMAKE, VELLVIEW, SOURCE_DIR and CHROMIUM name the programs and the source tree;
//   SCREENSHOTS, where set, is the folder the README's screenshots are written to.
'use strict';
const assert = require('node:assert');
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const url = require('url');
const puppeteer = require('puppeteer-core');
const {PNG} = require('pngjs');

const vellmake = process.env.VELLMAKE;
const vellview = process.env.VELLVIEW;
const sourceDir = process.env.SOURCE_DIR;

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'vellview-page-'));
process.on('exit', () => fs.rmSync(scratch, {recursive: true, force: true}));

// Runs `program` in `cwd`; its exit status and what it printed.
function run(program, args, cwd) {
  const result = childProcess.spawnSync(program, args, {cwd, encoding: 'utf8'});
  if (result.error) throw result.error;
  return {status: result.status, stdout: result.stdout, stderr: result.stderr};
}

function exampleSource(name) {
  return fs.readFileSync(path.join(sourceDir, 'examples', name), 'latin1');
}

// A folder of the scratch folder holding `source` as NAME.MAP, compiled.
function compiled(folder, name, source) {
  const where = path.join(scratch, folder);
  fs.mkdirSync(where, {recursive: true});
  fs.writeFileSync(path.join(where, name + '.MAP'), source, 'latin1');
  const result = run(vellmake, [name], where);
  assert.strictEqual(result.status, 0, result.stdout + result.stderr);
  return where;
}

// Runs vellview in `cwd` and wants `status`.
function view(args, cwd, status = 0) {
  const result = run(vellview, args, cwd);
  assert.strictEqual(result.status, status, result.stderr);
  return result;
}

function decodePng(buffer) {
  return PNG.sync.read(buffer);
}

function readPng(file) {
  return decodePng(fs.readFileSync(file));
}

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vellview-browser-'));
  process.on('exit', () => fs.rmSync(profile, {recursive: true, force: true}));
  if (process.env.FIREFOX) {
    // Firefox, driven over WebDriver BiDi.
    return puppeteer.launch({browser: 'firefox', executablePath: process.env.FIREFOX,
                             headless: true, userDataDir: profile});
  }
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--disable-quic',
                '--user-data-dir=' + profile];
  // Chromium starts as root only without its sandbox; users' runs keep it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({executablePath: process.env.CHROMIUM, headless: true, args,
                           userDataDir: profile});
}

// Opens `file` (with `hash`) in a new tab of `browser` at the viewport's size, and keeps
// every request it makes, every violation of its security policy and every error.
async function open(browser, file, hash = '', viewport = {width: 1280, height: 800}) {
  const page = await browser.newPage();
  const seen = {requests: [], violations: [], errors: []};
  page.on('request', (request) => seen.requests.push(request.url()));
  page.on('pageerror', (error) => seen.errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') seen.errors.push(message.text());
  });
  await page.evaluateOnNewDocument(() => {
    document.addEventListener('securitypolicyviolation', (event) => {
      window.violations = (window.violations || []).concat(event.blockedURI || event.violatedDirective);
    });
  });
  await page.setViewport(Object.assign({deviceScaleFactor: 1}, viewport));
  const address = url.pathToFileURL(file).href;
  await page.goto(address + hash);
  await page.waitForSelector('html[data-ready]');
  seen.address = address;
  return {page, seen};
}

// The requests of a page opened by `open` for anything but the page itself. A data:
// address carries its bytes within it and goes nowhere (Firefox loads a font of its own
// so), and Firefox reports no request for the page's own file.
function requestsBeyondThePage(seen) {
  return seen.requests.filter((address) => address !== seen.address && !address.startsWith('data:'));
}

// The visible area canvases' boxes and their pixels a cell.
async function pictures(page) {
  return page.$$eval('.view:not([hidden]) canvas.picture', (canvases) => canvases.map((c) => {
    const box = c.getBoundingClientRect();
    return {x: box.x, y: box.y, width: box.width, height: box.height,
            size: Number(c.getAttribute('data-cell-pixels')), label: c.getAttribute('aria-label')};
  }));
}

// The screen's pixels of `box`, decoded.
async function screenshot(page, box) {
  await page.mouse.move(0, 0);
  const buffer = await page.screenshot({
    clip: {x: box.x, y: box.y, width: box.width, height: box.height}, captureBeyondViewport: false});
  return decodePng(Buffer.from(buffer));
}

// Where the pixels of two decoded pictures of one size differ, as "x,y" texts (the first
// `limit` of them).
function differences(a, b, limit = 20) {
  assert.deepStrictEqual([a.width, a.height], [b.width, b.height]);
  const found = [];
  for (let i = 0; i < a.data.length && found.length < limit; i += 4) {
    if (a.data[i] !== b.data[i] || a.data[i + 1] !== b.data[i + 1] || a.data[i + 2] !== b.data[i + 2]) {
      const pixel = i / 4;
      found.push((pixel % a.width) + ',' + Math.floor(pixel / a.width));
    }
  }
  return found;
}

// The pointer on the middle of cell `row`, `column` of `box`.
async function pointAt(page, box, row, column) {
  await page.mouse.move(box.x + (column - 0.5) * box.width / 100,
                        box.y + (row - 0.5) * box.height / 100);
}

// The described cell: each dd of the panel by its field name.
async function panel(page) {
  return page.$eval('.view:not([hidden]) .cell-info', (box) => {
    const fields = {};
    for (const dd of box.querySelectorAll(':scope > dl > dd')) {
      fields[dd.getAttribute('data-field')] = dd.textContent;
    }
    const heading = box.querySelector('h2');
    fields.heading = heading ? heading.textContent : '';
    const city = box.querySelector('[data-field="city"]');
    if (city) {
      fields.city = {
        heading: city.querySelector('h3').textContent,
        rows: [...city.querySelectorAll('dl > dt')].map((dt) => {
          const dd = dt.nextElementSibling;
          const items = [...dd.querySelectorAll('li')].map((li) => li.textContent);
          const own = [...dd.childNodes].filter((n) => n.nodeType === 3).map((n) => n.textContent);
          return {label: dt.textContent, value: own.join(''), items};
        }),
      };
    }
    const leads = box.querySelector('[data-field="leads-to"]');
    if (leads) fields.leadsTo = leads.textContent;
    const problems = box.querySelector('[data-field="problems"]');
    if (problems) fields.problems = [...problems.querySelectorAll('li')].map((li) => li.textContent);
    return fields;
  });
}

// Waits until the part `id` of the page ("main", "cities" ...) is the one shown.
async function waitForView(page, id) {
  await page.waitForFunction((view) => {
    const shown = document.querySelector('.view:not([hidden])');
    return shown && shown.id === view;
  }, {timeout: 5000}, 'view-' + id);
}

// Shows the part `id` of the page by its tab, as a person clicks it.
async function showTab(page, id) {
  await page.click(`nav a[href="#${id}"]`);
  await waitForView(page, id);
}

async function visibleView(page) {
  return page.$eval('.view:not([hidden])', (view) => view.id);
}

function keepScreenshot(name, buffer) {
  if (!process.env.SCREENSHOTS) return;
  fs.mkdirSync(process.env.SCREENSHOTS, {recursive: true});
  fs.writeFileSync(path.join(process.env.SCREENSHOTS, name), buffer);
}

module.exports = {scratch, run, exampleSource, compiled, view, readPng, decodePng, launch, open,
                  requestsBeyondThePage,
                  pictures, screenshot, differences, pointAt, panel, showTab, waitForView, visibleView,
                  keepScreenshot};
