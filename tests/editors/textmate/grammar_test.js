// The VS Code grammar of map sources, tokenized with vscode-textmate and
// vscode-oniguruma, the libraries VS Code colours with: every glyph of every grid of the
// example level must get the scope of the kind of cell the compile makes of it, and the
// words of the city blocks their scopes.
//   SOURCE_DIR=... LEVEL_JSON=... node grammar_test.js
'use strict';
const fs = require('fs');
const path = require('path');
const test = require('node:test');
const assert = require('node:assert');
const textmate = require('vscode-textmate');
const oniguruma = require('vscode-oniguruma');

const source = process.env.SOURCE_DIR;
const levelJson = process.env.LEVEL_JSON;
const grammarPath = path.join(source, 'editors/vscode/syntaxes/vellmap.tmLanguage.json');

async function loadGrammar() {
  const wasm = fs.readFileSync(require.resolve('vscode-oniguruma/release/onig.wasm')).buffer;
  await oniguruma.loadWASM(wasm);
  const registry = new textmate.Registry({
    onigLib: Promise.resolve({
      createOnigScanner: (patterns) => new oniguruma.OnigScanner(patterns),
      createOnigString: (text) => new oniguruma.OnigString(text),
    }),
    loadGrammar: async () =>
        textmate.parseRawGrammar(fs.readFileSync(grammarPath, 'utf8'), grammarPath),
  });
  return registry.loadGrammar('source.vellmap');
}

// The scopes of each character of each line of `text`.
function scopesOf(grammar, text) {
  const lines = text.split(/\r\n|\r|\n/);
  let state = textmate.INITIAL;
  return lines.map((line) => {
    const result = grammar.tokenizeLine(line, state);
    state = result.ruleStack;
    const scopes = [];
    for (const token of result.tokens) {
      for (let i = token.startIndex; i < Math.min(token.endIndex, line.length); ++i) {
        scopes[i] = token.scopes;
      }
    }
    return {line, scopes};
  });
}

// The kind names the grammar puts in its glyph scopes, by Kind.
const kindNames = {1: 'water', 2: 'grass', 3: 'mountain', 4: 'desert', 5: 'forest', 6: 'city',
                   7: 'wall', 8: 'entrance', 9: 'exit', 10: 'special', 15: 'kind15', 16: 'kind16'};

function glyphKind(scopes) {
  const last = scopes ? scopes[scopes.length - 1] : '';
  const parts = last.split('.');
  return parts.length >= 2 && parts[parts.length - 1] === 'vellmap' ? parts[parts.length - 2]
                                                                     : last;
}

test('every glyph of the example level gets the scope of its kind', async () => {
  const grammar = await loadGrammar();
  const text = fs.readFileSync(path.join(source, 'examples/LEV1.MAP'), 'latin1');
  const lines = scopesOf(grammar, text);
  const level = JSON.parse(fs.readFileSync(levelJson, 'utf8'));
  const areas = level.SubAreas.map((area) => [`DEFSUBMAP ${area.SubAreaNumber}`, area]);
  areas.push(['DEFMAP', level.MainArea]);
  const wrong = [];
  for (const [header, area] of areas) {
    const first = lines.findIndex((l) => l.line === header);
    assert.notStrictEqual(first, -1, header);
    for (let row = 0; row < 100; ++row) {
      const {line, scopes} = lines[first + 1 + row];
      for (let column = 0; column < 100; ++column) {
        const kind = area.Kind[row][column];
        const wanted = kind === 2 && area.Detail[row][column] === 3 ? 'treasure' : kindNames[kind];
        const found = glyphKind(scopes[column]);
        if (found !== wanted) {
          wrong.push(`${header} row ${row + 1} column ${column + 1} '${line[column]}': ` +
                     `${found}, not ${wanted}`);
        }
      }
    }
  }
  assert.deepStrictEqual(wrong.slice(0, 20), []);
});

test('keywords, numbers, names and skipped lines get their scopes', async () => {
  const grammar = await loadGrammar();
  const lines = scopesOf(grammar, [
    'DEFCITY 3', 'name', 'Old Harbor', 'MAGIC', 'The Rune Shop', 'ITEM 1 Orb_of_Light 50 $FF 1',
    'a line the store skips', 'ENDDEF', 'ENDITEM', 'BAR', 'The Salty Dog', 'ENDDEF', '; a note',
    'DEFSUBMAP 2', 'AWX$<' + 'G'.repeat(95) + 'WWW', 'DEFMAP', 'AWX$<',
  ].join('\r\n'));
  const at = (line, column) => lines[line].scopes[column][lines[line].scopes[column].length - 1];
  const cases = [
    [0, 0, 'keyword.control.vellmap'], [0, 8, 'constant.numeric.vellmap'],
    [1, 0, 'keyword.control.vellmap'], [2, 0, 'string.unquoted.name.vellmap'],
    [2, 9, 'string.unquoted.name.vellmap'], [3, 0, 'keyword.control.vellmap'],
    [4, 0, 'string.unquoted.name.vellmap'], [5, 0, 'keyword.control.vellmap'],
    [5, 5, 'constant.numeric.vellmap'], [5, 7, 'string.unquoted.name.vellmap'],
    [5, 20, 'constant.numeric.vellmap'], [5, 23, 'constant.numeric.vellmap'],
    [5, 27, 'constant.numeric.vellmap'], [6, 0, 'comment.line.skipped.vellmap'],
    // ENDDEF inside a store block is skipped like any other line.
    [7, 0, 'comment.line.skipped.vellmap'], [8, 0, 'keyword.control.vellmap'],
    [9, 0, 'keyword.control.vellmap'], [10, 4, 'string.unquoted.name.vellmap'],
    [11, 0, 'keyword.control.vellmap'], [12, 0, 'comment.line.vellmap'],
    [13, 10, 'constant.numeric.vellmap'],
    [14, 0, 'comment.grass.vellmap'], [14, 1, 'constant.language.water.vellmap'],
    [14, 2, 'variable.other.special.vellmap'], [14, 3, 'constant.character.treasure.vellmap'],
    [14, 4, 'entity.other.attribute-name.exit.vellmap'],
    [14, 100, 'comment.ignored.past-column-100.vellmap'],
    [16, 0, 'entity.name.tag.entrance.vellmap'], [16, 3, 'comment.grass.vellmap'],
    [16, 4, 'comment.grass.vellmap'],
  ];
  for (const [line, column, scope] of cases) {
    assert.strictEqual(at(line, column), scope, `line ${line + 1}, column ${column + 1}`);
  }
});

// The legend of the server's semantic tokens, from `vellmake --lsp` itself.
function serverLegend() {
  const {spawnSync} = require('child_process');
  const message = (body) => {
    const text = JSON.stringify(body);
    return `Content-Length: ${Buffer.byteLength(text)}\r\n\r\n${text}`;
  };
  const input = message({jsonrpc: '2.0', id: 1, method: 'initialize', params: {capabilities: {}}}) +
                message({jsonrpc: '2.0', method: 'exit'});
  const run = spawnSync(process.env.VELLMAKE, ['--lsp'], {input, timeout: 10000});
  const output = run.stdout.toString('utf8');
  const body = output.slice(output.indexOf('\r\n\r\n') + 4);
  return JSON.parse(body).result.capabilities.semanticTokensProvider.legend;
}

test('the extension colours every token type of the server with a scope of the grammar', () => {
  const manifest = JSON.parse(
      fs.readFileSync(path.join(source, 'editors/vscode/package.json'), 'utf8'));
  const grammarText = fs.readFileSync(grammarPath, 'utf8');
  const scopes = manifest.contributes.semanticTokenScopes[0].scopes;
  const legend = serverLegend();
  assert.deepStrictEqual(Object.keys(scopes).sort(), [...legend.tokenTypes].sort());
  for (const [type, [scope]] of Object.entries(scopes)) {
    assert.ok(grammarText.includes(`"${scope}"`), `${type}: ${scope} is no scope of the grammar`);
  }
  const declared = manifest.contributes.semanticTokenTypes.map((t) => t.id);
  const standard = ['keyword', 'number', 'string'];
  assert.deepStrictEqual(declared.sort(),
                         legend.tokenTypes.filter((t) => !standard.includes(t)).sort());
});

test('the extension takes a map source by its first line', () => {
  const manifest = JSON.parse(
      fs.readFileSync(path.join(source, 'editors/vscode/package.json'), 'utf8'));
  const firstLine = new RegExp(manifest.contributes.languages[0].firstLine);
  for (const name of ['LEV1.MAP', 'BROKEN.MAP']) {
    const text = fs.readFileSync(path.join(source, 'examples', name), 'latin1');
    assert.ok(firstLine.test(text.split(/\r\n|\n/)[0]), name);
  }
  assert.ok(!firstLine.test('DEFCITY2'));
  assert.ok(!firstLine.test('Archive member included to satisfy reference'));
});
