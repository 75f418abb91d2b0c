// velltiled for Tiled 1.8 and later. Each time Tiled saves the map of one of a level's
// areas (LEV1-MAIN.tmx, LEV1-SUB1.tmx to LEV1-SUB3.tmx, or the same names ending in .tmj),
// this writes the area back into the level's map source (velltiled import), checks the
// level (vellmake --check), and lists each problem of that area in the Issues view
// (View > Views and Toolbars > Issues). Activating a problem there (a double click, or
// Enter) selects its cell; Map > Next velltiled Problem (F8) goes from one to the next.
//
// Installed where Tiled looks for extensions (~/.config/tiled/extensions/); Tiled reads it
// when it starts. velltiled and vellmake are looked for on Tiled's PATH: where they are
// elsewhere, write their full paths below.

var velltiled = (function () {
  var programs = {velltiled: "velltiled", vellmake: "vellmake"};

  // LEV1-MAIN.tmx: the level LEV1, its main area.
  var areaMap = /^(.+)-(MAIN|SUB[1-3])\.(tmx|tmj|json)$/i;
  // "velltiled: LEV1-MAIN.tmx: row 3, column 4 (x 3, y 2 in Tiled): ..."
  var cellProblem = /^velltiled: (.+?): row \d+, column \d+ \(x (\d+), y (\d+) in Tiled\): (.*)$/;
  // "LEV1-MAIN.tmx: Main-Area, lines 374 to 473 of LEV1.MAP: ..."
  var blockLines = /^(.+?): (?:Main-Area|Sub-Area \d), lines (\d+) to (\d+) of (.+?): /;

  // The problems of the last save: {severity, text, fileName, x, y}, x and y (counted from
  // 0, as Tiled counts) only for a problem of one cell.
  var problems = [];
  var next = 0;

  function folderOf(path) {
    var slash = path.lastIndexOf("/");
    return slash < 0 ? "." : path.substring(0, slash);
  }

  function nameOf(path) {
    return path.substring(path.lastIndexOf("/") + 1);
  }

  // Runs `program` and waits for it: -1 as its status when it cannot be started. (Tiled's
  // Process.exec throws on an exit status other than 0, the very case reported here.)
  function run(program, args, folder) {
    var process = new Process();
    process.workingDirectory = folder;
    process.start(program, args);
    if (!process.waitForFinished(60000)) {
      process.kill();
      return {status: -1, output: "", errors: ""};
    }
    return {status: process.exitCode, output: process.readStdOut(), errors: process.readStdErr()};
  }

  function lines(text) {
    return text.split("\n").filter(function (line) { return line.length > 0; });
  }

  // The open map of `fileName`, opened if it is not.
  function mapOf(fileName) {
    var assets = tiled.openAssets;
    for (var i = 0; i < assets.length; ++i) {
      if (assets[i].isTileMap && assets[i].fileName == fileName) return assets[i];
    }
    return tiled.open(fileName);
  }

  // Makes the map of `fileName` the current one and selects its cell (x, y) in its area's
  // layer, the one tile layer of vellmarch tiles.
  function selectCell(fileName, x, y) {
    var map = mapOf(fileName);
    if (!map || !map.isTileMap) return;
    tiled.activeAsset = map;
    for (var i = 0; i < map.layerCount; ++i) {
      var layer = map.layerAt(i);
      if (!layer.isTileLayer) continue;
      var tile = layer.tileAt(x, y);
      if (tile && tile.property("glyph") !== undefined) map.currentLayer = layer;
    }
    map.selectedArea.set(Qt.rect(x, y, 1, 1));
    var view = tiled.mapEditor.currentMapView;
    if (view) view.centerOn((x + 0.5) * map.tileWidth, (y + 0.5) * map.tileHeight);
  }

  function report(problem) {
    problems.push(problem);
    var activated = problem.x === undefined ? undefined : function () {
      selectCell(problem.fileName, problem.x, problem.y);
    };
    if (problem.severity == "error") {
      tiled.error(problem.text, activated);
    } else {
      tiled.warn(problem.text, activated);
    }
  }

  function check(level, folder, mapFile, blockOutput) {
    var block = null;
    var found = lines(blockOutput);
    for (var i = 0; i < found.length && !block; ++i) block = blockLines.exec(found[i]);
    if (!block) return;
    var first = Number(block[2]), last = Number(block[3]), source = block[4];
    var checked = run(programs.vellmake, ["--check", "--format=json", level], folder);
    var report_;
    try {
      report_ = JSON.parse(checked.output);
    } catch (e) {
      tiled.error("vellmake --check " + level + ": " + (checked.errors || checked.output).trim());
      return;
    }
    var shown = 0;
    report_.problems.forEach(function (problem) {
      if (problem.line < first || problem.line > last) return;
      var column = Math.min(Math.max(problem.column, 1), 100);
      report({
        severity: problem.severity,
        text: source + ":" + problem.line + ":" + problem.column + ": " + problem.message +
              " [" + problem.check + "]",
        fileName: mapFile,
        x: column - 1,
        y: problem.line - first
      });
      ++shown;
    });
    tiled.log("vellmake --check " + level + ": " +
              (shown == 0 ? "no problem" : shown == 1 ? "1 problem" : shown + " problems") +
              " in the area of " + nameOf(mapFile));
  }

  function saved(asset) {
    if (!asset.isTileMap) return;
    var name = nameOf(asset.fileName);
    var area = areaMap.exec(name);
    if (!area) return;
    var folder = folderOf(asset.fileName);
    problems = [];
    next = 0;
    var imported = run(programs.velltiled, ["import", name], folder);
    if (imported.status < 0) {
      report({severity: "error", text: "velltiled cannot be run: is it on Tiled's PATH?"});
      return;
    }
    var output = (imported.output + imported.errors).trim();
    if (output.length > 0) tiled.log(output);
    lines(imported.errors).forEach(function (line) {
      var cell = cellProblem.exec(line);
      if (cell) {
        report({severity: "error", text: line.substring("velltiled: ".length),
                fileName: folder + "/" + cell[1], x: Number(cell[2]), y: Number(cell[3])});
      } else {
        report({severity: "error", text: line.replace(/^velltiled: /, "")});
      }
    });
    if (imported.status == 0) check(area[1], folder, asset.fileName, imported.output);
  }

  tiled.assetSaved.connect(saved);

  var nextProblem = tiled.registerAction("VelltiledNextProblem", function () {
    var cells = problems.filter(function (problem) { return problem.x !== undefined; });
    if (cells.length == 0) {
      tiled.log("velltiled: no problem of a cell since the last save");
      return;
    }
    var problem = cells[next++ % cells.length];
    selectCell(problem.fileName, problem.x, problem.y);
    tiled.log(problem.text);
  });
  nextProblem.text = "Next velltiled Problem";
  nextProblem.shortcut = "F8";
  tiled.extendMenu("Map", [{separator: true}, {action: "VelltiledNextProblem"}]);

  return {
    programs: programs,
    // The problems of the last save, for the Console: velltiled.problems()
    problems: function () { return problems.slice(); }
  };
})();
