// vellmake --check --format=sarif on the shipped broken example and a table of map
// sources: each log must be valid against the SARIF 2.1.0 JSON schema (the one the SARIF
// SDK ships in @microsoft/sarif-multitool-linux, validated by Ajv with its formats) and
// say what --format=json says; --format=github must say the same, one line a problem.
//   VELLMAKE=... SOURCE_DIR=... node --test sarif_schema_test.js
'use strict';
const assert = require('node:assert');
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const test = require('node:test');
const Ajv2020 = require('ajv/dist/2020');
const addFormats = require('ajv-formats');

const vellmake = process.env.VELLMAKE;
const sourceDir = process.env.SOURCE_DIR;
const schema = JSON.parse(fs.readFileSync(
    require.resolve('@microsoft/sarif-multitool-linux/sarif-2.1.0.json'), 'utf8'));
const ajv = new Ajv2020({allErrors: true, strict: false});
addFormats(ajv);
const validate = ajv.compile(schema);

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'vellmake-sarif-'));
process.on('exit', () => fs.rmSync(scratch, {recursive: true, force: true}));

function check(level, cwd, format, extra = []) {
  const result = childProcess.spawnSync(vellmake, ['--check', '--format=' + format, ...extra, level],
                                        {cwd, encoding: 'utf8'});
  assert.ok(result.status === 0 || result.status === 1, result.stderr);
  return result;
}

function grid(fill, changes = {}) {
  const rows = [];
  for (let row = 1; row <= 100; row++) rows.push(changes[row] || fill.repeat(100));
  return rows.join('\r\n') + '\r\n';
}

const city = 'DEFCITY 1\r\nNAME\r\nHarbor\r\nARMOR\r\nThe Shield\r\nITEM 1 Mail 40 2\r\n' +
             'ENDITEM\r\nBANK\r\nBAR\r\nThe Dog\r\nENDDEF\r\n';

// [name, folder, level, map source (null for a shipped example), extra options]
const cases = [
  ['the broken example', 'examples', 'BROKEN', null, []],
  ['the example level, which has no problem', 'examples', 'LEV1', null, []],
  ['the broken example, warnings as errors', 'examples', 'BROKEN', null, ['--werror']],
  ['a store left open and a city never placed', 'open', 'LEV1',
   'DEFCITY 1\r\nNAME\r\nHarbor\r\nARMOR\r\nThe Shield\r\nITEM 1 Mail 40 2\r\nBANK\r\n' +
   'ENDDEF\r\nDEFMAP\r\n' + grid('G'), []],
  ['a blank line, then HALT', 'halt', 'LEV1', city + '\r\nHALT\r\n', []],
  ['a folder whose name needs escaping', 'Levels of 2026 é,#%', 'LEV1',
   city + 'DEFMAP\r\n' + grid('G', {5: 'G'.repeat(40) + '2' + 'G'.repeat(59)}), []],
  ['a grid that ends early', 'short', 'LEV1', city + 'DEFSUBMAP 1\r\n' + 'W'.repeat(100) + '\r\n',
   []],
];

for (let [name, folder, level, source, extra] of cases) {
  test(name, () => {
    // The level is named from the folder above its own, as in a repository.
    let cwd = sourceDir;
    if (source !== null) {
      cwd = scratch;
      fs.mkdirSync(path.join(scratch, folder), {recursive: true});
      fs.writeFileSync(path.join(scratch, folder, level + '.MAP'), source, 'latin1');
    }
    level = path.join(folder, level);
    const sarif = check(level, cwd, 'sarif', extra);
    const log = JSON.parse(sarif.stdout);
    assert.ok(validate(log), JSON.stringify(validate.errors, null, 2));
    const report = JSON.parse(check(level, cwd, 'json', extra).stdout);
    assert.strictEqual(sarif.status, check(level, cwd, 'text', extra).status);

    // Every check is a rule, as --check --list names them.
    const list = childProcess.spawnSync(vellmake, ['--check', '--list'], {encoding: 'utf8'}).stdout;
    const rules = log.runs[0].tool.driver.rules;
    assert.deepStrictEqual(rules.map((rule) => [rule.id, rule.defaultConfiguration.level]),
                           list.trim().split('\n').map((line) => line.split(/ +/).slice(0, 2)));
    for (const rule of rules) assert.ok(list.includes(rule.shortDescription.text), rule.id);

    // Each problem a result, as the JSON report has it.
    const results = log.runs[0].results;
    assert.strictEqual(results.length, report.problems.length);
    results.forEach((result, i) => {
      const problem = report.problems[i];
      assert.strictEqual(result.ruleId, problem.check);
      assert.strictEqual(rules[result.ruleIndex].id, problem.check);
      assert.strictEqual(result.level, problem.severity);
      assert.strictEqual(result.message.text, problem.message);
      const location = result.locations[0].physicalLocation;
      assert.strictEqual(decodeURIComponent(location.artifactLocation.uri), report.file);
      assert.deepStrictEqual(location.region, {startLine: problem.line,
                                               startColumn: problem.column,
                                               endColumn: problem.end_column});
      assert.deepStrictEqual((result.relatedLocations || []).map((related) =>
        [related.physicalLocation.region.startLine, related.physicalLocation.region.startColumn,
         related.message.text]),
                             problem.related.map((place) => [place.line, place.column,
                                                             place.message]));
    });

    // The same problems as workflow commands, one line each.
    const lines = check(level, cwd, 'github', extra).stdout.split('\n').slice(0, -1);
    assert.deepStrictEqual(lines, report.problems.map((problem) => {
      const escape = (text) => text.replace(/%/g, '%25').replace(/\r/g, '%0D')
          .replace(/\n/g, '%0A');
      const property = (text) => escape(text).replace(/:/g, '%3A').replace(/,/g, '%2C');
      const message = [problem.message].concat(problem.related.map((place) =>
        `line ${place.line}: ${place.message}`)).join('\n');
      const end = problem.end_column > problem.column ? `,endColumn=${problem.end_column - 1}` : '';
      return `::${problem.severity} file=${property(report.file)},line=${problem.line},` +
             `col=${problem.column}${end},title=${property(problem.check)}::${escape(message)}`;
    }));
  });
}

test('the schema rejects what is no SARIF log', () => {
  assert.ok(!validate({version: '2.1.0'}));
  assert.ok(!validate({version: '2.1.0', runs: [{tool: {driver: {}}}]}));
  const broken = JSON.parse(check('examples/BROKEN', sourceDir, 'sarif').stdout);
  assert.ok(validate(broken));
  const region = broken.runs[0].results[0].locations[0].physicalLocation.region;
  region.startColumn = 0;
  assert.ok(!validate(broken));
  region.startColumn = 1;
  broken.runs[0].results[0].locations[0].physicalLocation.artifactLocation.uri = 'a b#c#d';
  assert.ok(!validate(broken));
});
