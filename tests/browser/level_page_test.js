// vellview --html in Chromium: the page of the example level, loaded from file://, must
// request nothing, show each area whole as the PNG draws it, describe the cell under the
// pointer as vellview --json has it, open at a cell it is linked to, and work from the
// keyboard alone; the page of the broken example lists the check's problems and marks
// them on their cells.
'use strict';
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const {test, before, after} = require('node:test');
const support = require('./support');

let browser;
let level;    // the example level: its folder, page, JSON
let broken;   // the broken example with its check report

before(async () => {
  const folder = support.compiled('example', 'LEV1', support.exampleSource('LEV1.MAP'));
  const json = JSON.parse(support.view(['--json', 'LEV1'], folder).stdout);
  assert.strictEqual(support.view(['--html', 'LEV1.html', 'LEV1'], folder).stdout, 'LEV1.html\n');
  level = {folder, json, page: path.join(folder, 'LEV1.html')};

  const brokenFolder = support.compiled('broken', 'BROKEN', support.exampleSource('BROKEN.MAP'));
  const check = support.run(process.env.VELLMAKE, ['--check', '--format=json', 'BROKEN'],
                            brokenFolder);
  assert.strictEqual(check.status, 1, check.stderr);
  fs.writeFileSync(path.join(brokenFolder, 'check.json'), check.stdout);
  support.view(['--html', 'BROKEN.html', '--check-report', 'check.json', 'BROKEN'], brokenFolder);
  broken = {folder: brokenFolder, report: JSON.parse(check.stdout),
            page: path.join(brokenFolder, 'BROKEN.html')};
  browser = await support.launch();
});

after(async () => {
  if (browser) await browser.close();
});

// The areas of `vellview --json` by the ids the page links them with.
function areasOf(json) {
  const areas = {};
  if (json.MainArea) areas.main = Object.assign({title: 'Main-Area'}, json.MainArea);
  for (const sub of json.SubAreas) {
    areas['sub' + sub.SubAreaNumber] = Object.assign({title: 'Sub-Area ' + sub.SubAreaNumber}, sub);
  }
  return areas;
}

// The first cell of `area` whose Kind and Detail `wanted` accepts.
function findCell(area, wanted) {
  for (let row = 1; row <= 100; row++) {
    for (let column = 1; column <= 100; column++) {
      if (wanted(area.Kind[row - 1][column - 1], area.Detail[row - 1][column - 1])) {
        return {row, column};
      }
    }
  }
  return null;
}

// What the panel must say about city `number`, from the JSON.
function expectedCity(json, number) {
  const city = json.Cities.find((c) => c.CityNumber === number);
  const rows = [];
  for (const [key, store] of Object.entries(city)) {
    if (!key.endsWith('Store') || !store.HasStore) continue;
    const items = store.Items
        .filter((item) => item.ItemName !== '' || item.Value1 || item.Value2 || item.Value3)
        .map((item) => `${item.Slot} ${item.ItemName}: ${item.Value1}, ${item.Value2}` +
                       ('Value3' in item ? `, ${item.Value3}` : ''));
    rows.push({label: key.replace(/Store$/, ' Store'), value: store.StoreName, items});
  }
  rows.push({label: 'Bank', value: city.HasBank ? 'yes' : 'no', items: []});
  rows.push({label: 'Bar', value: city.HasBar ? city.BarName : 'none', items: []});
  return {heading: `City ${number}: ${city.CityName}`, rows};
}

test('the page loads from file:// and asks for nothing beyond itself', async () => {
  const {page, seen} = await support.open(browser, level.page);
  // Every part of the page, and the cells under the pointer.
  for (const id of ['sub1', 'sub2', 'sub3', 'cities', 'main']) {
    await support.showTab(page, id);
    for (const box of await support.pictures(page)) await support.pointAt(page, box, 50, 50);
  }
  assert.deepStrictEqual(support.requestsBeyondThePage(seen), []);
  assert.deepStrictEqual(await page.evaluate(() => window.violations || []), []);
  assert.deepStrictEqual(seen.errors, []);
  // Nothing in the file names another.
  const html = fs.readFileSync(level.page, 'utf8');
  assert.doesNotMatch(html, /\b(src|href)\s*=\s*["']?(https?:|\/\/|file:)/i);
  await page.close();
});

test('each area shows whole when the page opens, at a whole number of pixels a cell', async () => {
  const viewports = [{width: 1280, height: 800}, {width: 1024, height: 640},
                     {width: 800, height: 1000}, {width: 390, height: 844},
                     {width: 1280, height: 800, deviceScaleFactor: 2}];
  for (const viewport of viewports) {
    const {page} = await support.open(browser, level.page, '', viewport);
    for (const id of ['main', 'sub1']) {
      await support.showTab(page, id);
      const [box] = await support.pictures(page);
      const shown = `${id} at ${JSON.stringify(viewport)}: ${JSON.stringify(box)}`;
      assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= viewport.width &&
                box.y + box.height <= viewport.height, shown);
      // The canvas holds 100 cells of `size` screen pixels, shown at that size.
      const ratio = viewport.deviceScaleFactor || 1;
      assert.strictEqual(box.width * ratio, 100 * box.size, shown);
      assert.strictEqual(await page.$eval('.view:not([hidden]) canvas.picture', (c) => c.width),
                         100 * box.size, shown);
      assert.ok(box.size >= 2, shown);
      // The rulers stand beside it, inside the window too.
      const rulers = await page.$$eval('.view:not([hidden]) .ruler-top, .view:not([hidden]) .ruler-left',
                                       (list) => list.map((r) => r.getBoundingClientRect().toJSON()));
      for (const ruler of rulers) assert.ok(ruler.x >= 0 && ruler.y >= 0, shown);
    }
    await page.close();
  }
});

test('a screenshot of each area is its PNG, pixel for pixel', async () => {
  const {page} = await support.open(browser, level.page);
  for (const [id, area] of Object.entries(areasOf(level.json))) {
    await support.showTab(page, id);
    const [box] = await support.pictures(page);
    const images = path.join(level.folder, 'png-' + box.size);
    support.view(['--png', images, '--scale', String(box.size), 'LEV1'], level.folder);
    const name = id === 'main' ? 'LEV1-MAIN.png' : `LEV1-SUB${area.SubAreaNumber}.png`;
    const expected = support.readPng(path.join(images, name));
    const shown = await support.screenshot(page, box);
    assert.deepStrictEqual(support.differences(shown, expected), [], `${id} at ${box.size}`);
  }
  await page.close();
});

test('the cell under the pointer is described as vellview --json has it', async () => {
  const {page} = await support.open(browser, level.page);
  const areas = areasOf(level.json);
  const cases = [
    ['main', {row: 36, column: 10}], ['main', {row: 1, column: 1}],
    ['main', {row: 100, column: 100}],
    ['main', findCell(areas.main, (kind) => kind === 6)],
    ['main', findCell(areas.main, (kind) => kind === 8)],
    ['sub1', findCell(areas.sub1, (kind, detail) => kind === 2 && detail === 3)],
    ['sub1', findCell(areas.sub1, (kind) => kind === 9)],
    ['sub2', findCell(areas.sub2, (kind) => kind === 10)],
    ['sub3', {row: 50, column: 50}],
  ];
  let cities = 0;
  for (const [id, cell] of cases) {
    assert.ok(cell, `a cell of ${id}`);
    await support.showTab(page, id);
    const [box] = await support.pictures(page);
    await support.pointAt(page, box, cell.row, cell.column);
    const shown = await support.panel(page);
    const area = areas[id];
    const at = `${id} ${cell.row},${cell.column}`;
    assert.strictEqual(shown.heading, `${area.title} ${cell.row},${cell.column}`, at);
    assert.strictEqual(shown.row, String(cell.row), at);
    assert.strictEqual(shown.column, String(cell.column), at);
    assert.strictEqual(shown.glyph, area.Rows[cell.row - 1][cell.column - 1], at);
    assert.strictEqual(shown.kind, String(area.Kind[cell.row - 1][cell.column - 1]), at);
    assert.strictEqual(shown.detail, String(area.Detail[cell.row - 1][cell.column - 1]), at);
    const kind = area.Kind[cell.row - 1][cell.column - 1];
    const detail = area.Detail[cell.row - 1][cell.column - 1];
    if (kind === 6) {
      cities++;
      assert.deepStrictEqual(shown.city, expectedCity(level.json, detail), at);
    } else {
      assert.strictEqual(shown.city, undefined, at);
    }
    if (kind === 8) assert.strictEqual(shown.leadsTo, `Leads to Sub-Area ${detail}`, at);
  }
  assert.strictEqual(cities, 1);
  // The names the kind table gives, in one case of each sort.
  await support.showTab(page, 'main');
  const [box] = await support.pictures(page);
  await support.pointAt(page, box, 36, 10);
  assert.strictEqual((await support.panel(page)).look, 'grass');
  await page.close();
});

test('a city goes to its definition and an entrance to its sub-area', async () => {
  const {page} = await support.open(browser, level.page);
  const main = areasOf(level.json).main;
  const city = findCell(main, (kind) => kind === 6);
  const number = main.Detail[city.row - 1][city.column - 1];
  let [box] = await support.pictures(page);
  await page.mouse.click(box.x + (city.column - 0.5) * box.width / 100,
                         box.y + (city.row - 0.5) * box.height / 100);
  assert.strictEqual(await page.evaluate(() => location.hash), `#city/${number}`);
  await support.waitForView(page, 'cities');
  assert.strictEqual(await page.evaluate(() => document.activeElement.id), `city-${number}`);
  // The table lists every city with its name, and where its digit stands.
  const rows = await page.$$eval('#view-cities tbody tr', (list) => list.map((tr) =>
    [...tr.children].map((td) => td.textContent)));
  assert.deepStrictEqual(rows.map((cells) => [Number(cells[0]), cells[1]]),
                         level.json.Cities.map((c) => [c.CityNumber, c.CityName]));
  const placed = rows.find((cells) => Number(cells[0]) === number)[5];
  assert.strictEqual(placed, `Main-Area ${city.row},${city.column}`);

  await page.goBack();
  await support.waitForView(page, 'main');
  const entrance = findCell(main, (kind) => kind === 8);
  const sub = main.Detail[entrance.row - 1][entrance.column - 1];
  [box] = await support.pictures(page);
  await page.mouse.click(box.x + (entrance.column - 0.5) * box.width / 100,
                         box.y + (entrance.row - 0.5) * box.height / 100);
  await support.waitForView(page, `sub${sub}`);
  assert.strictEqual(await page.evaluate(() => location.hash), `#sub${sub}`);
  await page.close();
});

test('a link to a cell opens the page there', async () => {
  const json = areasOf(level.json);
  for (const [hash, id, row, column] of [['#main/36/10', 'main', 36, 10],
                                         ['#sub2/5/7', 'sub2', 5, 7],
                                         ['#sub3/100/1', 'sub3', 100, 1]]) {
    const {page} = await support.open(browser, level.page, hash);
    assert.strictEqual(await support.visibleView(page), 'view-' + id, hash);
    const shown = await support.panel(page);
    assert.strictEqual(shown.heading, `${json[id].title} ${row},${column}`, hash);
    assert.strictEqual(shown.glyph, json[id].Rows[row - 1][column - 1], hash);
    // The keyboard goes on from there.
    assert.ok(await page.evaluate(() => document.activeElement.matches('canvas.picture')), hash);
    assert.strictEqual(await page.evaluate(() => location.hash), hash);
    await page.close();
  }
  const {page} = await support.open(browser, level.page, '#city/2');
  assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'city-2');
  await page.close();
});

test('the page works with the keyboard alone', async () => {
  const {page} = await support.open(browser, level.page);
  const focused = () => page.evaluate(() => {
    const at = document.activeElement;
    return at.tagName === 'CANVAS' ? 'canvas ' + at.closest('.view').id : at.textContent;
  });
  const order = [];
  for (let i = 0; i < 6; i++) {
    await page.keyboard.press('Tab');
    order.push(await focused());
  }
  assert.deepStrictEqual(order, ['Main-Area', 'Sub-Area 1', 'Sub-Area 2', 'Sub-Area 3',
                                 'Cities (5)', 'canvas view-main']);
  // The first cell is chosen when the area takes the focus; the arrows move from it.
  assert.strictEqual((await support.panel(page)).heading, 'Main-Area 1,1');
  for (const key of ['ArrowRight', 'ArrowRight', 'ArrowDown']) await page.keyboard.press(key);
  assert.strictEqual((await support.panel(page)).heading, 'Main-Area 2,3');
  await page.keyboard.down('Shift');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowRight');
  await page.keyboard.up('Shift');
  assert.strictEqual((await support.panel(page)).heading, 'Main-Area 12,13');
  assert.strictEqual(await page.evaluate(() => location.hash), '#main/12/13');

  // To the city, by arrows, and Enter follows it to the table.
  const main = areasOf(level.json).main;
  const city = findCell(main, (kind) => kind === 6);
  const number = main.Detail[city.row - 1][city.column - 1];
  // Shift moves ten cells at a time.
  const move = async (forward, back, distance) => {
    const key = distance > 0 ? forward : back;
    await page.keyboard.down('Shift');
    for (let i = 0; i < Math.floor(Math.abs(distance) / 10); i++) await page.keyboard.press(key);
    await page.keyboard.up('Shift');
    for (let i = 0; i < Math.abs(distance) % 10; i++) await page.keyboard.press(key);
  };
  await move('ArrowDown', 'ArrowUp', city.row - 12);
  await move('ArrowRight', 'ArrowLeft', city.column - 13);
  assert.strictEqual((await support.panel(page)).city.heading.split(':')[0], `City ${number}`);
  await page.keyboard.press('Enter');
  await page.waitForFunction((n) => document.activeElement.id === 'city-' + n, {}, number);
  // From the table, Tab reaches the link to where the city stands, and Enter goes there.
  let label = '';
  for (let i = 0; i < 20 && !label.startsWith('Main-Area '); i++) {
    await page.keyboard.press('Tab');
    label = await focused();
  }
  assert.strictEqual(label, `Main-Area ${city.row},${city.column}`);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.activeElement.tagName === 'CANVAS');
  assert.strictEqual((await support.panel(page)).heading, `Main-Area ${city.row},${city.column}`);
  // Shift+Tab leaves the area for the tabs, and Enter on one shows its part.
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.strictEqual(await focused(), 'Cities (5)');
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  await page.keyboard.press('Enter');
  await support.waitForView(page, 'sub3');
  await page.close();
});

test('the check report: each problem listed with its line, and marked on its cells', async () => {
  const {page, seen} = await support.open(browser, broken.page, '#problems');
  const rows = await page.$$eval('#view-problems tbody tr', (list) => list.map((tr) =>
    [...tr.children].map((td) => td.firstChild ? td.firstChild.textContent : '')));
  assert.deepStrictEqual(rows.map((cells) => cells.slice(0, 5)),
                         broken.report.problems.map((p) => [String(p.line), String(p.column),
                                                             p.severity, p.check, p.message]));
  // Where each problem is placed: "Sub-Area 1 20,22 (9 cells)", "City 2", or nowhere.
  const placed = rows.map((cells, i) => {
    const found = /^(.*) (\d+),(\d+)(?: \((\d+) cells\))?$/.exec(cells[5]);
    return found && {title: found[1], row: Number(found[2]), column: Number(found[3]),
                     count: Number(found[4] || 1), problem: broken.report.problems[i]};
  });
  // The example's city 1 has lines 1 to 13, city 2 lines 14 to 22, and its grids begin at
  // line 23 (sub-area 1) and 124 (the main area); the line after the main area is in none.
  for (const [i, place] of placed.entries()) {
    const line = broken.report.problems[i].line;
    const city = line <= 13 ? 'City 1' : line <= 22 ? 'City 2' : '';
    if (city || line >= 225) assert.strictEqual(rows[i][5], city, JSON.stringify(rows[i]));
    assert.strictEqual(place !== null, line > 23 && line < 225, JSON.stringify(rows[i]));
    const row = /row (\d+) of the grid/.exec(broken.report.problems[i].message);
    if (row) assert.strictEqual(place.row, Number(row[1]));
  }
  assert.deepStrictEqual(placed.filter(Boolean).map((p) => [p.title, p.row, p.column, p.count]),
                         [['Sub-Area 1', 10, 32, 1], ['Sub-Area 1', 20, 22, 9],
                          ['Sub-Area 1', 20, 100, 1], ['Sub-Area 1', 30, 11, 1],
                          ['Sub-Area 1', 40, 98, 1], ['Main-Area', 41, 47, 1],
                          ['Main-Area', 51, 48, 1]]);
  // The cells of each area that differ from its picture are exactly the problems' cells.
  for (const [id, title] of [['main', 'Main-Area'], ['sub1', 'Sub-Area 1']]) {
    await support.showTab(page, id);
    const [box] = await support.pictures(page);
    const images = path.join(broken.folder, 'png-' + box.size);
    support.view(['--png', images, '--scale', String(box.size), 'BROKEN'], broken.folder);
    const expected = support.readPng(path.join(images, id === 'main' ? 'BROKEN-MAIN.png'
                                                                     : 'BROKEN-SUB1.png'));
    const shown = await support.screenshot(page, box);
    const cells = new Set();
    for (const pixel of support.differences(shown, expected, Infinity)) {
      const [x, y] = pixel.split(',').map(Number);
      cells.add(`${Math.floor(y / box.size) + 1},${Math.floor(x / box.size) + 1}`);
    }
    const wanted = new Set();
    for (const place of placed) {
      if (!place || place.title !== title) continue;
      for (let i = 0; i < place.count; i++) wanted.add(`${place.row},${place.column + i}`);
    }
    assert.deepStrictEqual([...cells].sort(), [...wanted].sort(), title);
    // The panel of a marked cell names its problems.
    const first = placed.find((p) => p && p.title === title);
    await support.pointAt(page, box, first.row, first.column);
    const described = await support.panel(page);
    assert.ok(described.problems.some((text) => text.includes(first.problem.message) &&
                                                text.includes(`line ${first.problem.line}`)),
              JSON.stringify(described));
  }
  assert.deepStrictEqual(seen.errors, []);
  if (process.env.SCREENSHOTS) {
    await page.setViewport({width: 1280, height: 760});
    await support.showTab(page, 'sub1');
    const [box] = await support.pictures(page);
    await support.pointAt(page, box, 20, 22);
    support.keepScreenshot('vellview-page-BROKEN.png', await page.screenshot());
  }
  await page.close();
});

test('a screenshot of the example level for the README', {skip: !process.env.SCREENSHOTS},
     async () => {
       const {page} = await support.open(browser, level.page, '', {width: 1280, height: 760});
       const main = areasOf(level.json).main;
       const city = findCell(main, (kind) => kind === 6);
       const [box] = await support.pictures(page);
       await support.pointAt(page, box, city.row, city.column);
       support.keepScreenshot('vellview-page-LEV1.png', await page.screenshot());
       await page.close();
     });
