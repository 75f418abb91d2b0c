/*
 * Supplies the look of the pages as one constant stylesheet, with no code that runs. Shared
 * colours are custom properties on :root, and later rules read them through var(), so such a shade
 * is changed in one place. An area view is a flex row of figures and a side panel, and a grid sets
 * the canvases beside their rulers. States such as the current tab, a pressed button, a hidden
 * view or a chosen row are matched through attributes and classes, which the page's markup and
 * script must set.
 */
#include "view/html_script.h"

namespace vell {

// The raw string's css delimiter lets the quotes and parentheses below stand unescaped. The marks
// canvas lies over the cell canvas at its top left corner and takes no pointer events, so they
// reach the cells beneath. The rule for hidden views is needed because the display: flex of an
// area view would otherwise beat the browser's own rule for the hidden attribute. The current tab
// has 1px more bottom padding (5px against 4px) and a bottom margin of -1px, so it covers the
// header's border line without moving the layout.
const char kPageStyle[] = R"css(
:root { color-scheme: light; --ink: #1d1d1f; --muted: #5b5b66; --line: #d4d4da;
        --panel: #f5f5f7; --accent: #0b57d0; }
* { box-sizing: border-box; }
body { margin: 0; color: var(--ink); background: #fff;
       font: 14px/1.4 system-ui, -apple-system, "Segoe UI", "DejaVu Sans", sans-serif; }
header.top { display: flex; flex-wrap: wrap; align-items: baseline; gap: 4px 16px;
             padding: 8px 16px 0; border-bottom: 1px solid var(--line); }
header.top h1 { margin: 0; font-size: 18px; }
header.top .about { margin: 0; color: var(--muted); }
nav.tabs { flex-basis: 100%; }
nav.tabs ul { display: flex; flex-wrap: wrap; gap: 2px; margin: 4px 0 0; padding: 0;
              list-style: none; }
nav.tabs a { display: block; padding: 4px 12px; border: 1px solid transparent;
             border-bottom: none; border-radius: 6px 6px 0 0; color: var(--accent);
             text-decoration: none; }
nav.tabs a[aria-current="page"] { border-color: var(--line); background: #fff;
                                  color: var(--ink); font-weight: 600;
                                  margin-bottom: -1px; padding-bottom: 5px; }
a:focus-visible, button:focus-visible, canvas:focus-visible, tr:focus-visible,
summary:focus-visible { outline: 3px solid var(--accent); outline-offset: 2px; }
main { padding: 12px 16px; }
.view[hidden] { display: none !important; }
.area-view { display: flex; gap: 16px; align-items: flex-start; }
.figures { display: flex; gap: 16px; }
figure { margin: 0; }
figcaption { font-weight: 600; height: 20px; margin-bottom: 4px; white-space: nowrap; }
.grid { display: grid; grid-template-columns: 28px auto; grid-template-rows: 18px auto; }
.ruler-top { grid-column: 2; grid-row: 1; display: block; }
.ruler-left { grid-column: 1; grid-row: 2; display: block; }
.cells { grid-column: 2; grid-row: 2; position: relative; line-height: 0; }
.cells canvas { display: block; image-rendering: pixelated; }
.cells canvas.marks { position: absolute; left: 0; top: 0; pointer-events: none; }
.toolbar { display: flex; gap: 4px; height: 30px; margin-bottom: 6px; }
.toolbar button { font: inherit; padding: 2px 10px; border: 1px solid var(--line);
                  border-radius: 4px; background: #fff; cursor: pointer; }
.toolbar button[aria-pressed="true"] { background: var(--ink); color: #fff; }
.side { flex: 0 0 300px; min-width: 0; }
.side section { background: var(--panel); border-radius: 6px; padding: 8px 12px;
                margin-bottom: 12px; }
.side h2 { font-size: 15px; margin: 0 0 6px; }
.side h3 { font-size: 14px; margin: 8px 0 4px; }
dl { display: grid; grid-template-columns: max-content 1fr; gap: 2px 10px; margin: 0; }
dt { color: var(--muted); }
dd { margin: 0; overflow-wrap: anywhere; }
dd ol { margin: 2px 0 4px; padding: 0; list-style: none; }
.legend ul { list-style: none; margin: 0; padding: 0; columns: 2; }
.legend li { display: flex; align-items: center; gap: 6px; margin: 2px 0; }
.legend canvas { border: 1px solid var(--line); }
table { border-collapse: collapse; margin: 0 0 16px; }
caption { text-align: left; font-weight: 600; padding: 4px 0; }
th, td { border: 1px solid var(--line); padding: 4px 8px; text-align: left;
         vertical-align: top; }
th { background: var(--panel); }
td.number { text-align: right; font-variant-numeric: tabular-nums; }
tr.chosen { background: #fff4c2; }
.severity-error { color: #b3001b; font-weight: 600; }
.severity-warning { color: #8a5a00; font-weight: 600; }
ul.plain { margin: 0; padding-left: 18px; }
.glyphs { font-family: "DejaVu Sans Mono", monospace; }
@media (max-width: 760px) { .area-view { flex-direction: column; } .side { flex: none; width: 100%; } }
)css";

}  // namespace vell
