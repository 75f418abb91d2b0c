// vellview --diff --html in Chromium, on two versions of the example level with known
// changes (a block of main-area cells, cells of sub-area 2, an item's value and a bar's
// name, sub-area 3 left out): the page opens on the changed cells marked, marks every
// changed cell and no other, shows each area before and after as the PNG draws it, and
// tables the changed city fields and the changed cells by kind.
'use strict';
const assert = require('node:assert');
const path = require('path');
const {test, before, after} = require('node:test');
const support = require('./support');

let browser;
let diff;  // the folder, the page, the changes as JSON and as text, both levels as JSON

// The example with the changes. Lines are counted from 1; a grid row r of the block whose
// header is line h is line h + r.
function changedSource(source) {
  const lines = source.split('\r\n');
  const header = (word) => lines.findIndex((line) => line.trim() === word) + 1;
  const paint = (first, rows, columns, glyph) => {
    for (const row of rows) {
      const line = lines[first + row - 1].split('');
      for (const column of columns) line[column - 1] = glyph;
      lines[first + row - 1] = line.join('');
    }
  };
  paint(header('DEFMAP'), [36, 37, 38, 39, 40], [10, 11, 12, 13, 14], 'W');
  paint(header('DEFSUBMAP 2'), [50], [40, 41, 42], 'M');
  const third = header('DEFSUBMAP 3');
  lines.splice(third - 1, 101);
  return lines.join('\r\n').replace('ITEM 2 Chain_Mail 250 5', 'ITEM 2 Chain_Mail 275 5')
      .replace('The Salty Dog', 'The Salty Cat');
}

before(async () => {
  const source = support.exampleSource('LEV1.MAP');
  support.compiled('old', 'LEV1', source);
  support.compiled('new', 'LEV1', changedSource(source));
  const folder = support.scratch;
  const json = JSON.parse(support.view(['--diff', '--json', 'old/LEV1', 'new/LEV1'], folder, 1).stdout);
  const text = support.view(['--diff', 'old/LEV1', 'new/LEV1'], folder, 1).stdout;
  const written = support.view(['--diff', 'old/LEV1', 'new/LEV1', '--html', 'diff.html'], folder, 1);
  assert.strictEqual(written.stdout, 'diff.html\n');
  diff = {folder, json, lines: text.split('\n').slice(0, -1), page: path.join(folder, 'diff.html'),
          old: JSON.parse(support.view(['--json', 'old/LEV1'], folder).stdout),
          new: JSON.parse(support.view(['--json', 'new/LEV1'], folder).stdout)};
  browser = await support.launch();
});

after(async () => {
  if (browser) await browser.close();
});


function areaId(change) {
  return change.Area === 'MainArea' ? 'main' : 'sub' + change.SubAreaNumber;
}

// The changed cells of area `id`, as "row,column".
function changedCells(id) {
  return diff.json.Changes.filter((c) => c.Change === 'Cell' && areaId(c) === id)
      .map((c) => `${c.Row},${c.Column}`);
}

function cellText(cell) {
  return `${cell.Glyph} ${cell.Name} (${cell.Kind}, ${cell.Detail})`;
}

// The pictures vellview draws of both versions at `size` pixels a cell.
function pngs(size) {
  const folder = path.join(diff.folder, 'png-' + size);
  for (const version of ['old', 'new']) {
    support.view(['--png', path.join(folder, version), '--scale', String(size), version + '/LEV1'],
                 diff.folder);
  }
  support.view(['--diff', 'old/LEV1', 'new/LEV1', '--png', path.join(folder, 'diff'), '--scale',
                String(size)], diff.folder, 1);
  return (version, name) => support.readPng(path.join(folder, version, name));
}

function pngName(id, suffix = '') {
  return id === 'main' ? `LEV1-MAIN${suffix}.png` : `LEV1-SUB${id.slice(3)}${suffix}.png`;
}

test('the known changes are what vellview --diff finds', () => {
  assert.strictEqual(changedCells('main').length, 25);
  assert.strictEqual(changedCells('sub2').length, 3);
  assert.deepStrictEqual(diff.json.Changes.filter((c) => c.Change === 'CityField').map((c) => c.Field),
                         ['Value1', 'BarName']);
  assert.ok(diff.json.Changes.some((c) => c.Change === 'AreaRemoved' && c.SubAreaNumber === 3));
});

test('the page opens on the changed cells marked, and asks for nothing beyond itself',
     async () => {
       const {page, seen} = await support.open(browser, diff.page);
       assert.strictEqual(await support.visibleView(page), 'view-main');
       const [box] = await support.pictures(page);
       assert.match(box.label, /^Main-Area after, changed cells marked/);
       assert.ok(box.y + box.height <= 800 && box.x + box.width <= 1280, JSON.stringify(box));
       assert.strictEqual(await page.$eval('#view-main button[aria-pressed="true"]',
                                           (b) => b.textContent), 'Changes marked');
       const tabs = await page.$$eval('nav a', (links) => links.map((a) => a.textContent));
       assert.deepStrictEqual(tabs, ['Main-Area (25 cells)', 'Sub-Area 2 (3 cells)',
                                     'Sub-Area 3 (removed)', 'City fields (2)', 'Other changes']);
       for (const id of ['sub2', 'sub3', 'cities', 'changes', 'main']) await support.showTab(page, id);
       assert.deepStrictEqual(support.requestsBeyondThePage(seen), []);
       assert.deepStrictEqual(await page.evaluate(() => window.violations || []), []);
       assert.deepStrictEqual(seen.errors, []);
       if (process.env.SCREENSHOTS) {
         await page.setViewport({width: 1280, height: 760});
         await support.pointAt(page, (await support.pictures(page))[0], 38, 12);
         support.keepScreenshot('vellview-diff-page.png', await page.screenshot());
       }
       await page.close();
     });

test('every changed cell is marked, and no other', async () => {
  const {page} = await support.open(browser, diff.page);
  for (const id of ['main', 'sub2']) {
    await support.showTab(page, id);
    const [box] = await support.pictures(page);
    const size = box.size;
    assert.ok(size >= 3, 'cells with room for an outline');
    const picture = pngs(size);
    const shown = await support.screenshot(page, box);
    // A changed cell is drawn as the new version's picture has it; each other cell is not
    // (it is faded), away from the outline along the cells' edges.
    const plain = picture('new', pngName(id));
    const marked = [];
    for (let row = 1; row <= 100; row++) {
      for (let column = 1; column <= 100; column++) {
        let same = true;
        for (let y = 1; y < size - 1; y++) {
          for (let x = 1; x < size - 1; x++) {
            const at = (((row - 1) * size + y) * shown.width + (column - 1) * size + x) * 4;
            for (let part = 0; part < 3; part++) {
              if (shown.data[at + part] !== plain.data[at + part]) same = false;
            }
          }
        }
        if (same) marked.push(`${row},${column}`);
      }
    }
    assert.deepStrictEqual(marked, changedCells(id), id);
    // The marked view is the picture vellview --diff --png draws, outlines included.
    assert.deepStrictEqual(support.differences(shown, picture('diff', pngName(id, '-DIFF'))), [],
                           id);
    // The list of changed cells says each with its old and new cell.
    const listed = await page.$$eval(`#view-${id} .changed-cells li`, (items) =>
      items.map((li) => li.textContent));
    const expected = diff.json.Changes.filter((c) => c.Change === 'Cell' && areaId(c) === id)
        .map((c) => `${c.Row},${c.Column}: ${cellText(c.Old)} → ${cellText(c.New)}`);
    assert.deepStrictEqual(listed, expected, id);
  }
  await page.close();
});

test('before and after, side by side, as the pictures of both versions', async () => {
  const {page} = await support.open(browser, diff.page, '#sub2');
  await page.click('#view-sub2 button[data-mode="side"]');
  const boxes = await support.pictures(page);
  assert.deepStrictEqual(boxes.map((b) => b.label.split(':')[0]),
                         ['Sub-Area 2 before', 'Sub-Area 2 after']);
  const picture = pngs(boxes[0].size);
  for (const [box, version] of [[boxes[0], 'old'], [boxes[1], 'new']]) {
    assert.ok(box.x + box.width <= 1280 && box.y + box.height <= 800, JSON.stringify(box));
    const shown = await support.screenshot(page, box);
    assert.deepStrictEqual(support.differences(shown, picture(version, pngName('sub2'))), [],
                           version);
  }
  // A removed area shows as it was.
  await support.showTab(page, 'sub3');
  const [removed] = await support.pictures(page);
  assert.match(removed.label, /^Sub-Area 3: removed/);
  const shown = await support.screenshot(page, removed);
  assert.deepStrictEqual(support.differences(shown, pngs(removed.size)('old', pngName('sub3'))),
                         []);
  await page.close();
});

test('the cell under the pointer is described before and after', async () => {
  const {page} = await support.open(browser, diff.page);
  const [box] = await support.pictures(page);
  const change = diff.json.Changes.find((c) => c.Change === 'Cell' && areaId(c) === 'main');
  await support.pointAt(page, box, change.Row, change.Column);
  let shown = await support.panel(page);
  assert.deepStrictEqual([shown.heading, shown.before, shown.after, shown.changed],
                         [`Main-Area ${change.Row},${change.Column}`, cellText(change.Old),
                          cellText(change.New), 'yes']);
  // A cell that stayed: the same before and after, as the level has it.
  await support.pointAt(page, box, 1, 1);
  shown = await support.panel(page);
  const main = diff.new.MainArea;
  assert.strictEqual(shown.before, shown.after);
  assert.ok(shown.after.startsWith(`${main.Rows[0][0]} `), shown.after);
  assert.ok(shown.after.endsWith(`(${main.Kind[0][0]}, ${main.Detail[0][0]})`), shown.after);
  assert.strictEqual(shown.changed, 'no');
  // Linked to a changed cell, the page opens there.
  const linked = await support.open(browser, diff.page, `#main/${change.Row}/${change.Column}`);
  assert.strictEqual((await support.panel(linked.page)).changed, 'yes');
  await linked.page.close();
  await page.close();
});

test('the changed city fields and the changed cells by kind as tables', async () => {
  const {page} = await support.open(browser, diff.page, '#cities');
  const rows = await page.$$eval('#view-cities tbody tr', (list) =>
    list.map((tr) => [...tr.children].map((td) => td.textContent)));
  const fields = diff.json.Changes.filter((c) => c.Change === 'CityField');
  const names = Object.fromEntries(diff.new.Cities.map((c) => [c.CityNumber, c.CityName]));
  assert.deepStrictEqual(rows, fields.map((c) => [String(c.City), names[c.City], c.Store || '',
                                                  c.Slot ? String(c.Slot) : '', c.Field,
                                                  JSON.stringify(c.Old), JSON.stringify(c.New)]));
  // The counts of each area's changed cells by kind, before and after.
  for (const id of ['main', 'sub2']) {
    await support.showTab(page, id);
    const counts = await page.$$eval(`#view-${id} table.counts tbody tr`, (list) =>
      list.map((tr) => [...tr.children].map((td) => td.textContent)));
    const expected = new Map();
    for (const c of diff.json.Changes.filter((c) => c.Change === 'Cell' && areaId(c) === id)) {
      for (const [cell, side] of [[c.Old, 0], [c.New, 1]]) {
        if (!expected.has(cell.Name)) expected.set(cell.Name, [0, 0]);
        expected.get(cell.Name)[side]++;
      }
    }
    assert.deepStrictEqual(counts, [...expected].map(([name, [was, is]]) =>
      [name, String(was), String(is)]), id);
  }
  // The other changes, each as vellview --diff says it.
  await support.showTab(page, 'changes');
  const others = await page.$$eval('#view-changes li', (list) => list.map((li) => li.textContent));
  const wanted = diff.json.Changes.map((c, i) => [c, diff.lines[i]])
      .filter(([c]) => c.Change !== 'Cell' && c.Change !== 'CityField').map(([, line]) => line);
  assert.ok(wanted.length >= 2, wanted.join('\n'));
  assert.deepStrictEqual(others, wanted);
  await page.close();
});
