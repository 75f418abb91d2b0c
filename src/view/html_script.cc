#include "view/html_script.h"

namespace vell {

// Plain script that every current browser runs from a file:// address: no modules, no
// requests, nothing but the page's own data.
const char kPageScript[] = R"js(
(function () {
  'use strict';
  const data = JSON.parse(document.getElementById('page-data').textContent);
  const isDiff = data.page === 'diff';
  const BLACK = [0, 0, 0];
  const CELLS = 100;

  // ---- Building the page --------------------------------------------------------------

  function el(tag, attributes) {
    const node = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes || {})) {
      if (value !== null && value !== undefined) node.setAttribute(name, String(value));
    }
    for (let i = 2; i < arguments.length; i++) append(node, arguments[i]);
    return node;
  }

  function append(node, child) {
    if (child === null || child === undefined || child === false) return;
    if (Array.isArray(child)) {
      child.forEach(function (part) { append(node, part); });
    } else {
      node.append(child instanceof Node ? child : String(child));
    }
  }

  // [label, value, field] rows as a definition list; the field names the value for tests
  // and styles.
  function fields(rows) {
    const list = el('dl');
    for (const [label, value, field] of rows) {
      list.append(el('dt', {}, label), el('dd', {'data-field': field}, value));
    }
    return list;
  }

  function go(hash) {
    if (location.hash === hash) {
      route();
    } else {
      location.hash = hash;
    }
  }

  function keepInAddress(hash) {
    try {
      history.replaceState(null, '', hash);
    } catch (error) {
      // Some browsers keep file:// addresses as they are; the page works the same.
    }
  }

  // ---- Looks, areas and cells --------------------------------------------------------

  // Marker bits, one Uint8Array a cell size, from the hexadecimal texts of the page data.
  function markerBits(hex, index) {
    const size = index + 1;
    const bits = new Uint8Array(size * size);
    for (let i = 0; i < bits.length; i++) {
      bits[i] = (parseInt(hex[i >> 2], 16) >> (3 - (i & 3))) & 1;
    }
    return bits;
  }

  const looks = data.looks.map(function (look) {
    // A label's bits, from the smallest labelled cell on, by the Detail it shows.
    const labels = {};
    for (const detail in look.labels || {}) {
      labels[detail] = look.labels[detail].map(function (hex, i) {
        return markerBits(hex, i + data.smallestLabelledCell - 1);
      });
    }
    return Object.assign({}, look, {
      masks: look.marker ? look.marker.map(markerBits) : null,
      labelMasks: look.labels ? labels : null,
      scaled: {}
    });
  });

  // The bits of `masks` (the first for cells of `first` pixels, then one a pixel more) for
  // a cell of `size` pixels: cells larger than the largest take its pixels, each as a block.
  function maskOfSize(masks, first, size, scaled, key) {
    const largest = first + masks.length - 1;
    if (size <= largest) return masks[size - first];
    if (!scaled[key]) {
      const from = masks[masks.length - 1];
      const bits = new Uint8Array(size * size);
      for (let y = 0; y < size; y++) {
        for (let x = 0; x < size; x++) {
          bits[y * size + x] =
              from[Math.floor(y * largest / size) * largest + Math.floor(x * largest / size)];
        }
      }
      scaled[key] = bits;
    }
    return scaled[key];
  }

  // The marker of a cell of `size` pixels.
  function markerMask(look, size) {
    return look.masks ? maskOfSize(look.masks, 1, size, look.scaled, size) : null;
  }

  // What a cell of `size` pixels with `detail` shows over its colour: from the smallest
  // labelled cell on its label (a city's digit, an entrance's letter), else its marker.
  function cellMask(look, detail, size) {
    const labels = look.labelMasks && look.labelMasks[detail];
    if (!labels || size < data.smallestLabelledCell) return markerMask(look, size);
    return maskOfSize(labels, data.smallestLabelledCell, size, look.scaled, detail + '/' + size);
  }

  function prepareArea(area) {
    if (!area || area.lookIndex) return area;
    area.lookIndex = new Uint8Array(CELLS * CELLS);
    area.look.forEach(function (letters, row) {
      for (let column = 0; column < CELLS; column++) {
        const code = letters.charCodeAt(column) - 97;
        area.lookIndex[row * CELLS + column] = code >= 0 && code < looks.length ? code : 255;
      }
    });
    area.cityAt = new Map();
    area.entranceAt = new Map();
    for (const [row, column, city] of area.cities) area.cityAt.set(index(row, column), city);
    for (const [row, column, sub] of area.entrances) area.entranceAt.set(index(row, column), sub);
    return area;
  }

  function index(row, column) { return (row - 1) * CELLS + (column - 1); }

  function lookAt(area, row, column) { return looks[area.lookIndex[index(row, column)]]; }

  function cellText(area, row, column) {
    if (!area) return 'not there';
    const look = lookAt(area, row, column);
    return area.rows[row - 1][column - 1] + ' ' + (look ? look.name : 'unknown') + ' (' +
        area.kind[row - 1][column - 1] + ', ' + area.detail[row - 1][column - 1] + ')';
  }

  // Draws `area` with cells of `size` pixels, each in its look's colour and marker, as the
  // pictures do. With `changed`, the cells not in it are faded and the edges of those
  // beside a changed one are black, outlining the change.
  function paintArea(canvas, area, size, changed) {
    const width = CELLS * size;
    canvas.width = width;
    canvas.height = width;
    const context = canvas.getContext('2d');
    const image = context.createImageData(width, width);
    const pixels = image.data;
    const outlines = size >= data.smallestMarkedCell;
    const isChanged = function (row, column) {
      return row >= 0 && row < CELLS && column >= 0 && column < CELLS &&
          changed[row * CELLS + column] === 1;
    };
    for (let row = 0; row < CELLS; row++) {
      for (let column = 0; column < CELLS; column++) {
        const look = looks[area.lookIndex[row * CELLS + column]];
        const faded = changed && !changed[row * CELLS + column];
        const color = look ? (faded ? look.faded : look.color) : BLACK;
        const markerColor = look ? (faded ? look.fadedMarker : look.markerColor) : BLACK;
        const mask = look ? cellMask(look, area.detail[row][column], size) : null;
        for (let y = 0; y < size; y++) {
          const dy = y === 0 ? -1 : y === size - 1 ? 1 : 0;
          let at = ((row * size + y) * width + column * size) * 4;
          for (let x = 0; x < size; x++, at += 4) {
            let rgb = mask && mask[y * size + x] ? markerColor : color;
            if (faded && outlines) {
              const dx = x === 0 ? -1 : x === size - 1 ? 1 : 0;
              if ((dx && isChanged(row, column + dx)) || (dy && isChanged(row + dy, column)) ||
                  (dx && dy && isChanged(row + dy, column + dx))) {
                rgb = BLACK;
              }
            }
            pixels[at] = rgb[0];
            pixels[at + 1] = rgb[1];
            pixels[at + 2] = rgb[2];
            pixels[at + 3] = 255;
          }
        }
      }
    }
    context.putImageData(image, 0, 0);
  }

  function paintSwatch(canvas, look) {
    const ratio = window.devicePixelRatio || 1;
    const size = Math.max(1, Math.round(14 * ratio));
    canvas.width = size;
    canvas.height = size;
    canvas.style.width = size / ratio + 'px';
    canvas.style.height = size / ratio + 'px';
    const context = canvas.getContext('2d');
    const image = context.createImageData(size, size);
    const mask = markerMask(look, size);
    for (let i = 0; i < size * size; i++) {
      const rgb = mask && mask[i] ? look.markerColor : look.color;
      image.data.set([rgb[0], rgb[1], rgb[2], 255], i * 4);
    }
    context.putImageData(image, 0, 0);
  }

  function paintRulers(top, left, size) {
    const ratio = window.devicePixelRatio || 1;
    const width = CELLS * size;
    const line = Math.max(1, Math.round(ratio));
    top.width = width;
    top.height = Math.round(18 * ratio);
    top.style.width = width / ratio + 'px';
    top.style.height = '18px';
    left.width = Math.round(28 * ratio);
    left.height = width;
    left.style.width = '28px';
    left.style.height = width / ratio + 'px';
    const across = top.getContext('2d');
    const down = left.getContext('2d');
    for (const context of [across, down]) {
      context.fillStyle = '#5b5b66';
      context.font = Math.round(10 * ratio) + 'px system-ui, sans-serif';
    }
    across.textBaseline = 'alphabetic';
    down.textAlign = 'right';
    for (let i = 1; i <= CELLS; i++) {
      const length = (i % 10 === 0 ? 6 : i % 5 === 0 ? 4 : 2) * ratio;
      // A tick for every column only where cells are wide enough to tell them apart.
      if (i % 5 !== 0 && size < 3 * line) continue;
      const at = Math.floor((i - 0.5) * size);
      across.fillRect(at, top.height - length, line, length);
      down.fillRect(left.width - length, at, length, line);
      if (i === 1 || i % 10 === 0) {
        across.textAlign = i === CELLS ? 'right' : i === 1 ? 'left' : 'center';
        across.fillText(String(i), i === CELLS ? width : i === 1 ? 0 : at, top.height - 8 * ratio);
        down.textBaseline = i === CELLS ? 'bottom' : i === 1 ? 'top' : 'middle';
        down.fillText(String(i), left.width - 8 * ratio, i === CELLS ? width : i === 1 ? 0 : at);
      }
    }
  }

  // ---- The area views ----------------------------------------------------------------

  const views = new Map();  // id -> view
  let current = null;

  const problemsByCell = new Map();  // "main/20/22" -> problems
  if (data.check) {
    data.check.problems.forEach(function (problem, number) {
      problem.number = number + 1;
      for (const cell of problem.cells) {
        const key = cell.area + '/' + cell.row + '/' + cell.column;
        if (!problemsByCell.has(key)) problemsByCell.set(key, []);
        problemsByCell.get(key).push(problem);
      }
    });
  }

  function frame(context, x, y, width, height, thickness, color) {
    context.fillStyle = color;
    context.fillRect(x, y, width, thickness);
    context.fillRect(x, y + height - thickness, width, thickness);
    context.fillRect(x, y, thickness, height);
    context.fillRect(x + width - thickness, y, thickness, height);
  }

  function makeFigure(view, caption, area, changed) {
    const picture = el('canvas', {
      class: 'picture', tabindex: 0, role: 'img',
      'aria-label': caption + ': ' + CELLS + ' by ' + CELLS +
          ' cells. Arrow keys move from cell to cell, Enter follows a city or an entrance.'
    });
    const marks = el('canvas', {class: 'marks', 'aria-hidden': 'true'});
    const top = el('canvas', {class: 'ruler-top', 'aria-hidden': 'true'});
    const left = el('canvas', {class: 'ruler-left', 'aria-hidden': 'true'});
    const element = el('figure', {class: 'area-figure'}, el('figcaption', {}, caption),
        el('div', {class: 'grid'}, top, left, el('div', {class: 'cells'}, picture, marks)));
    const figure = {element: element, picture: picture, marks: marks, top: top, left: left,
                    area: prepareArea(area), changed: changed, size: 0};
    const cellAt = function (event) {
      const box = picture.getBoundingClientRect();
      const clamp = function (value) { return Math.min(CELLS, Math.max(1, value)); };
      return {
        row: clamp(Math.floor((event.clientY - box.top) / box.height * CELLS) + 1),
        column: clamp(Math.floor((event.clientX - box.left) / box.width * CELLS) + 1)
      };
    };
    picture.addEventListener('mousemove', function (event) {
      const cell = cellAt(event);
      if (view.hover && view.hover.row === cell.row && view.hover.column === cell.column) return;
      view.hover = cell;
      view.drawMarks();
      view.describe(cell);
    });
    picture.addEventListener('mouseleave', function () {
      view.hover = null;
      view.drawMarks();
      view.describe(view.selected);
    });
    picture.addEventListener('click', function (event) {
      const cell = cellAt(event);
      if (!view.follow(figure, cell)) view.select(cell);
    });
    picture.addEventListener('focus', function () {
      if (!view.selected) view.select({row: 1, column: 1});
    });
    picture.addEventListener('keydown', function (event) {
      const cell = view.selected || {row: 1, column: 1};
      let row = cell.row;
      let column = cell.column;
      const step = event.shiftKey ? 10 : 1;
      switch (event.key) {
        case 'ArrowUp': row -= step; break;
        case 'ArrowDown': row += step; break;
        case 'ArrowLeft': column -= step; break;
        case 'ArrowRight': column += step; break;
        case 'PageUp': row -= 10; break;
        case 'PageDown': row += 10; break;
        case 'Home': column = 1; break;
        case 'End': column = CELLS; break;
        case 'Enter':
        case ' ':
          event.preventDefault();
          view.follow(figure, cell);
          return;
        default:
          return;
      }
      event.preventDefault();
      view.select({row: Math.min(CELLS, Math.max(1, row)),
                   column: Math.min(CELLS, Math.max(1, column))});
    });
    return figure;
  }

  function AreaView(id, title) {
    this.id = id;
    this.title = title;
    this.selected = null;
    this.hover = null;
    this.figures = [];
    this.figureBox = el('div', {class: 'figures'});
    this.stage = el('div', {class: 'stage'});
    this.info = el('section', {class: 'cell-info', 'aria-live': 'polite'});
    this.side = el('aside', {class: 'side'}, this.info);
    this.element = el('section', {class: 'view area-view', id: 'view-' + id, hidden: '',
                                  'aria-label': title}, this.stage, this.side);
    this.stage.append(this.figureBox);
  }

  AreaView.prototype.setFigures = function (figures) {
    this.figures = figures;
    this.figureBox.replaceChildren.apply(this.figureBox, figures.map(function (f) {
      return f.element;
    }));
    if (current === this) this.layout();
  };

  // The largest whole number of screen pixels a cell at which every figure shows whole
  // beside the panel, below the header.
  AreaView.prototype.cellPixels = function () {
    const ratio = window.devicePixelRatio || 1;
    const count = this.figures.length;
    const narrow = window.innerWidth <= 760;
    const top = this.figureBox.getBoundingClientRect().top + window.scrollY;
    const caption = 24;
    const rulers = {top: 18, left: 28};
    const height = window.innerHeight - top - caption - rulers.top - 12;
    const sideWidth = narrow ? 0 : this.side.getBoundingClientRect().width + 16;
    const width = (document.documentElement.clientWidth - 32 - sideWidth - (count - 1) * 16) /
        count - rulers.left;
    return Math.max(1, Math.floor(Math.min(width, height) / CELLS * ratio));
  };

  AreaView.prototype.layout = function () {
    const size = this.cellPixels();
    const ratio = window.devicePixelRatio || 1;
    for (const figure of this.figures) {
      if (figure.size !== size || figure.ratio !== ratio) {
        paintArea(figure.picture, figure.area, size, figure.changed);
        paintRulers(figure.top, figure.left, size);
        figure.marks.width = figure.picture.width;
        figure.marks.height = figure.picture.height;
        for (const canvas of [figure.picture, figure.marks]) {
          canvas.style.width = CELLS * size / ratio + 'px';
          canvas.style.height = CELLS * size / ratio + 'px';
        }
        figure.picture.setAttribute('data-cell-pixels', size);
        figure.size = size;
        figure.ratio = ratio;
      }
    }
    this.drawMarks();
  };

  AreaView.prototype.drawMarks = function () {
    const ratio = window.devicePixelRatio || 1;
    const thickness = Math.max(1, Math.round(ratio));
    for (const figure of this.figures) {
      const size = figure.size;
      const context = figure.marks.getContext('2d');
      context.clearRect(0, 0, figure.marks.width, figure.marks.height);
      if (!size) continue;
      // A problem's cells: a frame inside the cell in the colour of its severity.
      for (const [key, problems] of problemsByCell) {
        const [area, row, column] = key.split('/');
        if (area !== this.id) continue;
        const error = problems.some(function (p) { return p.severity === 'error'; });
        const x = (column - 1) * size;
        const y = (row - 1) * size;
        frame(context, x, y, size, size, thickness, error ? '#ff1744' : '#ffea00');
        if (size > 4 * thickness) {
          frame(context, x + thickness, y + thickness, size - 2 * thickness,
                size - 2 * thickness, thickness, '#000');
        }
      }
      // The chosen cell and the one under the pointer: a frame around the cell.
      for (const cell of [this.selected, this.hover]) {
        if (!cell) continue;
        const x = (cell.column - 1) * size;
        const y = (cell.row - 1) * size;
        frame(context, x - 2 * thickness, y - 2 * thickness, size + 4 * thickness,
              size + 4 * thickness, thickness, '#000');
        frame(context, x - thickness, y - thickness, size + 2 * thickness,
              size + 2 * thickness, thickness, '#fff');
      }
    }
  };

  AreaView.prototype.select = function (cell, focus) {
    this.selected = cell;
    this.drawMarks();
    this.describe(this.hover || cell);
    keepInAddress('#' + this.id + '/' + cell.row + '/' + cell.column);
    if (focus && this.figures.length) {
      const target = this.figures[this.figures.length - 1].picture;
      if (document.activeElement !== target) target.focus({preventScroll: true});
    }
  };

  // Follows the city or entrance at `cell` of `figure`: true when there was one to follow.
  AreaView.prototype.follow = function (figure, cell) {
    const area = figure.area;
    const at = index(cell.row, cell.column);
    if (area.cityAt.has(at) && views.has('cities') && !isDiff) {
      const city = area.cityAt.get(at);
      if (data.cities.some(function (c) { return c.CityNumber === city; })) {
        go('#city/' + city);
        return true;
      }
    }
    if (area.entranceAt.has(at) && views.has('sub' + area.entranceAt.get(at))) {
      go('#sub' + area.entranceAt.get(at));
      return true;
    }
    return false;
  };

  AreaView.prototype.describe = function (cell) {
    const box = this.info;
    box.replaceChildren();
    if (!cell) {
      box.append(el('h2', {}, 'Cell'),
                 el('p', {}, 'Point at a cell, or focus the area and move with the arrow keys.'));
      return;
    }
    box.append(el('h2', {'data-field': 'cell'}, this.title + ' ' + cell.row + ',' + cell.column));
    this.describeCell(box, cell);
  };

  // ---- The level page ----------------------------------------------------------------

  function storeKeys(city) {
    return Object.keys(city).filter(function (key) {
      return city[key] && typeof city[key] === 'object' && 'HasStore' in city[key];
    });
  }

  function itemText(item) {
    let text = item.Slot + ' ' + item.ItemName + ': ' + item.Value1 + ', ' + item.Value2;
    if ('Value3' in item) text += ', ' + item.Value3;
    return text;
  }

  function storeContent(store) {
    const items = store.Items.filter(function (item) {
      return item.ItemName !== '' || item.Value1 || item.Value2 || item.Value3;
    });
    return [store.StoreName,
            items.length ? el('ol', {}, items.map(function (item) {
              return el('li', {}, itemText(item));
            })) : null];
  }

  function cityRows(city) {
    const rows = [];
    for (const key of storeKeys(city)) {
      const store = city[key];
      if (store.HasStore) rows.push([store.Title + ' Store', storeContent(store), key]);
    }
    rows.push(['Bank', city.HasBank ? 'yes' : 'no', 'bank']);
    rows.push(['Bar', city.HasBar ? city.BarName : 'none', 'bar']);
    return rows;
  }

  function findCity(number) {
    return data.cities.find(function (city) { return city.CityNumber === number; });
  }

  function citySection(number) {
    const city = findCity(number);
    const section = el('section', {'data-field': 'city'});
    if (!city) {
      section.append(el('h3', {}, 'City ' + number),
                     el('p', {}, data.level + '.CTY defines no city ' + number + '.'));
      return section;
    }
    section.append(el('h3', {}, 'City ' + number + ': ' + city.CityName), fields(cityRows(city)),
                   el('p', {}, el('a', {href: '#city/' + number}, 'In the table of cities')));
    return section;
  }

  function levelCell(view) {
    return function (box, cell) {
      const area = view.figures[0].area;
      const look = lookAt(area, cell.row, cell.column);
      box.append(fields([
        ['Row', cell.row, 'row'], ['Column', cell.column, 'column'],
        ['Glyph', area.rows[cell.row - 1][cell.column - 1], 'glyph'],
        ['Kind', area.kind[cell.row - 1][cell.column - 1], 'kind'],
        ['Detail', area.detail[cell.row - 1][cell.column - 1], 'detail'],
        ['Shows', look ? look.name : 'unknown', 'look']
      ]));
      const at = index(cell.row, cell.column);
      if (area.cityAt.has(at)) box.append(citySection(area.cityAt.get(at)));
      if (area.entranceAt.has(at)) {
        const sub = area.entranceAt.get(at);
        box.append(el('p', {'data-field': 'leads-to'}, 'Leads to ',
            views.has('sub' + sub) ? el('a', {href: '#sub' + sub}, 'Sub-Area ' + sub)
                                   : 'Sub-Area ' + sub + ', which this level does not have'));
      }
      const problems = problemsByCell.get(view.id + '/' + cell.row + '/' + cell.column);
      if (problems) {
        box.append(el('h3', {}, 'Problems'), el('ul', {class: 'plain', 'data-field': 'problems'},
            problems.map(function (problem) {
              return el('li', {}, el('span', {class: 'severity-' + problem.severity},
                                     problem.severity), ' line ' + problem.line + ': ' +
                        problem.message + ' [' + problem.check + ']');
            })));
      }
    };
  }

  function legend() {
    return el('section', {class: 'legend'}, el('h2', {}, 'Legend'),
        el('ul', {}, looks.map(function (look) {
          const swatch = el('canvas', {'aria-hidden': 'true'});
          paintSwatch(swatch, look);
          const code = look.detail === null ? look.kind : look.kind + ', ' + look.detail;
          return el('li', {}, swatch, look.name + ' (' + code + ')');
        })));
  }

  function placesOf(number) {
    const places = [];
    for (const area of data.areas) {
      for (const [row, column, city] of area.cities) {
        if (city === number) places.push({area: area, row: row, column: column});
      }
    }
    return places;
  }

  function citiesView() {
    const rows = data.cities.map(function (city) {
      const stores = storeKeys(city).filter(function (key) { return city[key].HasStore; });
      return el('tr', {id: 'city-' + city.CityNumber, tabindex: -1},
          el('td', {class: 'number'}, city.CityNumber), el('td', {}, city.CityName),
          el('td', {}, stores.length ? el('ul', {class: 'plain'}, stores.map(function (key) {
            return el('li', {}, city[key].Title + ' Store: ', storeContent(city[key]));
          })) : 'none'),
          el('td', {}, city.HasBank ? 'yes' : 'no'),
          el('td', {}, city.HasBar ? city.BarName : 'none'),
          el('td', {}, placesOf(city.CityNumber).map(function (place, i) {
            return [i ? ', ' : '', el('a', {href: '#' + place.area.id + '/' + place.row + '/' +
                                                  place.column},
                                        place.area.title + ' ' + place.row + ',' + place.column)];
          })));
    });
    const count = data.cities.length;
    return el('section', {class: 'view', id: 'view-cities', hidden: '', 'aria-label': 'Cities'},
        el('table', {class: 'cities'},
            el('caption', {}, count + (count === 1 ? ' city' : ' cities')),
            el('thead', {}, el('tr', {}, ['City', 'Name', 'Stores and items', 'Bank', 'Bar',
                                          'Placed at'].map(function (name) {
              return el('th', {scope: 'col'}, name);
            }))),
            el('tbody', {}, rows)));
  }

  function problemsView() {
    const check = data.check;
    const counted = function (count, one) { return count + ' ' + one + (count === 1 ? '' : 's'); };
    const rows = check.problems.map(function (problem) {
      const first = problem.cells[0];
      return el('tr', {id: 'problem-' + problem.number},
          el('td', {class: 'number'}, problem.line), el('td', {class: 'number'}, problem.column),
          el('td', {class: 'severity-' + problem.severity}, problem.severity),
          el('td', {}, problem.check),
          el('td', {}, problem.message, problem.related.length ? el('ul', {class: 'plain'},
              problem.related.map(function (place) {
                return el('li', {}, 'line ' + place.line + ': ' + place.message);
              })) : null),
          el('td', {}, first && views.has(first.area)
              ? el('a', {href: '#' + first.area + '/' + first.row + '/' + first.column},
                   views.get(first.area).title + ' ' + first.row + ',' + first.column +
                       (problem.cells.length > 1 ? ' (' + problem.cells.length + ' cells)' : ''))
              : problem.city !== null && findCity(problem.city)
                  ? el('a', {href: '#city/' + problem.city}, 'City ' + problem.city)
                  : ''));
    });
    return el('section', {class: 'view', id: 'view-problems', hidden: '',
                          'aria-label': 'Problems'},
        el('p', {}, check.file + ': ' + counted(check.errors, 'error') + ', ' +
                    counted(check.warnings, 'warning')),
        el('table', {},
            el('thead', {}, el('tr', {}, ['Line', 'Column', 'Severity', 'Check', 'Problem',
                                          'Where'].map(function (name) {
              return el('th', {scope: 'col'}, name);
            }))),
            el('tbody', {}, rows)));
  }

  function buildLevelPage(tabs, body) {
    for (const area of data.areas) {
      const view = new AreaView(area.id, area.title);
      view.describeCell = levelCell(view);
      view.side.append(legend());
      view.setFigures([makeFigure(view, area.title, area, null)]);
      views.set(area.id, view);
      tabs.push([area.id, area.title]);
    }
    const cities = citiesView();
    views.set('cities', {element: cities});
    tabs.push(['cities', 'Cities (' + data.cities.length + ')']);
    body.push(cities);
    if (data.check) {
      const problems = problemsView();
      views.set('problems', {element: problems});
      tabs.push(['problems', 'Problems (' + data.check.problems.length + ')']);
      body.push(problems);
    }
    const names = data.areas.map(function (area) { return area.title; });
    return data.cities.length + (data.cities.length === 1 ? ' city' : ' cities') +
        (names.length ? ', ' + names.join(', ') : ', no area');
  }

  // ---- The diff page -----------------------------------------------------------------

  function diffCell(view) {
    return function (box, cell) {
      const changed = view.changed[index(cell.row, cell.column)] === 1;
      box.append(fields([
        ['Row', cell.row, 'row'], ['Column', cell.column, 'column'],
        ['Before', cellText(view.before, cell.row, cell.column), 'before'],
        ['After', cellText(view.after, cell.row, cell.column), 'after'],
        ['Changed', changed ? 'yes' : 'no', 'changed']
      ]));
    };
  }

  function diffFigures(view, mode) {
    const entry = view.entry;
    if (entry.status === 'added') return [makeFigure(view, entry.title + ': added', entry.after)];
    if (entry.status === 'removed') {
      return [makeFigure(view, entry.title + ': removed', entry.before)];
    }
    if (mode === 'side') {
      return [makeFigure(view, entry.title + ' before', entry.before, null),
              makeFigure(view, entry.title + ' after', entry.after, null)];
    }
    return [makeFigure(view, entry.title + ' after, changed cells marked', entry.after,
                       view.changed)];
  }

  function countsTable(entry) {
    return el('table', {class: 'counts'}, el('caption', {}, 'Changed cells by kind'),
        el('thead', {}, el('tr', {}, ['Kind', 'Before', 'After'].map(function (name) {
          return el('th', {scope: 'col'}, name);
        }))),
        el('tbody', {}, entry.counts.map(function (count) {
          return el('tr', {}, el('td', {}, count.look), el('td', {class: 'number'}, count.before),
                    el('td', {class: 'number'}, count.after));
        })));
  }

  function buildDiffPage(tabs, body) {
    const diff = data.diff;
    for (const entry of diff.areas) {
      const view = new AreaView(entry.id, entry.title);
      view.entry = entry;
      view.before = prepareArea(entry.before);
      view.after = prepareArea(entry.after);
      view.changed = new Uint8Array(CELLS * CELLS);
      for (const [row, column] of entry.changed) view.changed[index(row, column)] = 1;
      view.describeCell = diffCell(view);
      if (entry.status === 'changed') {
        const buttons = [['overlay', 'Changes marked'], ['side', 'Before and after']].map(
            function (mode) {
              const button = el('button', {type: 'button', 'data-mode': mode[0],
                                           'aria-pressed': mode[0] === 'overlay'}, mode[1]);
              button.addEventListener('click', function () {
                for (const other of buttons) {
                  other.setAttribute('aria-pressed', String(other === button));
                }
                view.setFigures(diffFigures(view, mode[0]));
              });
              return button;
            });
        view.stage.prepend(el('div', {class: 'toolbar', role: 'group',
                                      'aria-label': 'How the change is shown'}, buttons));
        const summary = el('section', {class: 'changes'},
            el('h2', {}, entry.changed.length + (entry.changed.length === 1 ? ' cell' : ' cells') +
                         ' changed'),
            countsTable(entry),
            el('details', {}, el('summary', {}, 'Each changed cell'),
                el('ul', {class: 'plain changed-cells'}, entry.changed.map(function (cell) {
                  const [row, column] = cell;
                  return el('li', {}, el('a', {href: '#' + entry.id + '/' + row + '/' + column},
                      row + ',' + column), ': ' + cellText(view.before, row, column) + ' → ' +
                      cellText(view.after, row, column));
                }))));
        view.side.append(summary);
      } else {
        view.side.append(el('section', {}, el('h2', {}, entry.title + ' ' + entry.status)));
      }
      view.setFigures(diffFigures(view, 'overlay'));
      views.set(entry.id, view);
      tabs.push([entry.id, entry.title + ' (' + (entry.status === 'changed'
          ? entry.changed.length + (entry.changed.length === 1 ? ' cell' : ' cells')
          : entry.status) + ')']);
    }
    if (diff.cityFields.length) {
      const section = el('section', {class: 'view', id: 'view-cities', hidden: '',
                                     'aria-label': 'City fields'},
          el('table', {class: 'city-fields'},
              el('caption', {}, 'Changed city fields'),
              el('thead', {}, el('tr', {}, ['City', 'Name', 'Store', 'Slot', 'Field', 'Old',
                                            'New'].map(function (name) {
                return el('th', {scope: 'col'}, name);
              }))),
              el('tbody', {}, diff.cityFields.map(function (field) {
                return el('tr', {}, el('td', {class: 'number'}, field.city),
                          el('td', {}, field.cityName), el('td', {}, field.store || ''),
                          el('td', {class: 'number'}, field.slot === null ? '' : field.slot),
                          el('td', {}, field.field), el('td', {}, JSON.stringify(field.old)),
                          el('td', {}, JSON.stringify(field.new)));
              }))));
      views.set('cities', {element: section});
      tabs.push(['cities', 'City fields (' + diff.cityFields.length + ')']);
      body.push(section);
    }
    if (diff.otherChanges.length || !tabs.length) {
      const section = el('section', {class: 'view', id: 'view-changes', hidden: '',
                                     'aria-label': 'Other changes'},
          diff.otherChanges.length
              ? el('ul', {class: 'plain other-changes'}, diff.otherChanges.map(function (line) {
                return el('li', {}, line);
              }))
              : el('p', {}, 'The two versions are the same.'));
      views.set('changes', {element: section});
      tabs.push(['changes', diff.otherChanges.length ? 'Other changes' : 'No changes']);
      body.push(section);
    }
    return 'from ' + data.old + ' to ' + data.new;
  }

  // ---- Tabs and addresses ------------------------------------------------------------

  const tabs = [];
  const body = [];
  const about = isDiff ? buildDiffPage(tabs, body) : buildLevelPage(tabs, body);
  const tabLinks = new Map();
  const nav = el('nav', {class: 'tabs', 'aria-label': 'Parts of the page'},
      el('ul', {}, tabs.map(function (tab) {
        const link = el('a', {href: '#' + tab[0]}, tab[1]);
        tabLinks.set(tab[0], link);
        return el('li', {}, link);
      })));
  const main = el('main', {});
  for (const view of views.values()) {
    if (view instanceof AreaView) main.append(view.element);
  }
  main.append.apply(main, body);
  document.body.append(
      el('header', {class: 'top'},
          el('h1', {}, isDiff ? data.level + ': what changed' : data.level),
          el('p', {class: 'about'}, about), nav),
      main);

  function show(id) {
    if (current && current.id === id) return current;
    for (const [key, view] of views) {
      view.element.hidden = key !== id;
      const link = tabLinks.get(key);
      if (link) {
        if (key === id) {
          link.setAttribute('aria-current', 'page');
        } else {
          link.removeAttribute('aria-current');
        }
      }
    }
    current = views.get(id);
    current.id = id;
    if (current instanceof AreaView) {
      current.layout();
      current.describe(current.selected);
    }
    return current;
  }

  function route() {
    const parts = decodeURIComponent(location.hash.slice(1)).split('/');
    const id = parts[0];
    if (id === 'city' && views.has('cities')) {
      show('cities');
      for (const row of document.querySelectorAll('tr.chosen')) row.classList.remove('chosen');
      const row = document.getElementById('city-' + parts[1]);
      if (row) {
        row.classList.add('chosen');
        row.focus();
      }
      return;
    }
    if (!views.has(id)) {
      show(tabs.length ? tabs[0][0] : null);
      return;
    }
    const view = show(id);
    const row = Number(parts[1]);
    const column = Number(parts[2]);
    if (view instanceof AreaView && parts.length === 3 && row >= 1 && row <= CELLS &&
        column >= 1 && column <= CELLS && Number.isInteger(row) && Number.isInteger(column)) {
      view.select({row: row, column: column}, true);
    }
  }

  let layoutPending = false;
  window.addEventListener('resize', function () {
    if (layoutPending) return;
    layoutPending = true;
    requestAnimationFrame(function () {
      layoutPending = false;
      if (current instanceof AreaView) current.layout();
    });
  });
  window.addEventListener('hashchange', route);
  route();
  document.documentElement.setAttribute('data-ready', 'true');
})();
)js";

}  // namespace vell
