// Colours are custom properties, so dark mode and print only swap values.
// The sheet holds no '<' or '&', which keeps the page well-formed XML.
#include "core/export/html/html_style.h"

#include "core/export/html/chart_series.h"

namespace baudstat {

namespace {
// Okabe-Ito colours; on white the yellow is too faint, so black takes its place.
constexpr const char* kLightColours =
    "--page: #ffffff; --ink: #1b1b1b; --muted: #5a5a5a; --rule: #c8c8c8; --track: #ececec;"
    " --s0: #0072b2; --s1: #d55e00; --s2: #009e73; --s3: #cc79a7; --s4: #e69f00; --s5: #56b4e9; --s6: #000000;";
// On a dark page the same hues, lighter where needed, and white for black.
constexpr const char* kDarkColours =
    "--page: #161616; --ink: #ececec; --muted: #a8a8a8; --rule: #4a4a4a; --track: #2c2c2c;"
    " --s0: #56b4e9; --s1: #e69f00; --s2: #009e73; --s3: #cc79a7; --s4: #f0e442; --s5: #d55e00; --s6: #f5f5f5;";

constexpr const char* kLayout = R"(
html { background: var(--page); color: var(--ink); }
body { margin: 0 auto; max-width: 120rem; padding: 1rem 1.5rem; font: 1rem/1.45 system-ui, -apple-system, "Segoe UI", Roboto, sans-serif; overflow-wrap: break-word; }
h1 { font-size: 1.6rem; margin: 0.5rem 0 0.25rem; }
h2 { font-size: 1.15rem; margin: 0 0 0.5rem; }
.subtitle, .range { margin: 0 0 0.75rem; color: var(--muted); }
.note { color: var(--muted); font-size: 0.9rem; }
.tiles { display: grid; grid-template-columns: repeat(auto-fit, minmax(11rem, 1fr)); gap: 0.75rem; margin: 0.5rem 0 1.5rem; }
.tile { border: 1px solid var(--rule); border-radius: 0.5rem; padding: 0.6rem 0.9rem; min-width: 0; }
.tile p { margin: 0; }
.tile-label, .tile-detail { color: var(--muted); font-size: 0.85rem; }
.tile-value { font-size: 1.5rem; font-weight: 650; font-variant-numeric: tabular-nums; }
main { display: grid; grid-template-columns: minmax(0, 1fr); gap: 2rem 2.5rem; }
section { min-width: 0; }
@media (min-width: 75rem) {
  main { grid-template-columns: repeat(2, minmax(0, 1fr)); }
  .wide { grid-column: 1 / -1; }
}
@media (min-width: 110rem) {
  main { grid-template-columns: repeat(3, minmax(0, 1fr)); }
}
svg.chart { display: block; width: 100%; height: auto; }
svg.bar-chart { max-height: 24rem; }
svg text { fill: var(--ink); font-size: 14px; font-family: inherit; }
svg .tick-label, svg .axis-title, svg .bar-x-tick, svg .bar-y-tick { font-size: 13px; }
.share-track { fill: var(--track); }
.share-bar { fill: var(--series); }
.day-bar, .hour-bar { fill: var(--s0); }
.day-calls { fill: var(--s1); stroke: var(--page); stroke-width: 1; }
.grid-line { stroke: var(--rule); stroke-width: 1; }
.axis-line, .tick { stroke: var(--ink); stroke-width: 1; }
.ceiling { stroke: var(--muted); stroke-width: 1.5; stroke-dasharray: 6 4; }
.cps-line, .legend-line { fill: none; stroke: var(--series); stroke-width: 2; }
.cps-point, .legend-point { fill: var(--series); stroke: var(--page); stroke-width: 1; }
.legend { list-style: none; padding: 0; margin: 0.5rem 0; display: flex; flex-wrap: wrap; gap: 0.25rem 1.25rem; }
.legend li { display: flex; align-items: center; gap: 0.4rem; }
.legend-mark { flex: none; }
.key { color: var(--muted); font-size: 0.9rem; }
.key-bar { color: var(--s0); }
.key-point { color: var(--s1); }
table { border-collapse: collapse; width: 100%; font-variant-numeric: tabular-nums; }
caption { text-align: left; font-weight: 600; padding: 0.25rem 0; }
th, td { padding: 0.2rem 0.5rem; border-bottom: 1px solid var(--rule); text-align: left; }
thead th { border-bottom: 2px solid var(--ink); vertical-align: bottom; }
tbody + tbody { border-top: 2px solid var(--rule); }
tfoot th, tfoot td { font-weight: 600; }
.number { text-align: right; }
td.number, tbody th.number, td.date { white-space: nowrap; }
th.name { font-weight: normal; overflow-wrap: anywhere; }
.bar-cell { width: 35%; min-width: 3rem; }
svg.row-bar { display: block; width: 100%; height: 0.8rem; }
.row-bar-whole { fill: var(--s0); }
#calls-by-speed-table .row-bar-whole { fill: var(--track); }
.row-bar-part { fill: var(--s2); }
.scroll { overflow-x: auto; max-width: 100%; }
#protocol-speed-table td { font-size: 0.85rem; }
.cell-cps { display: block; color: var(--muted); font-size: 0.8rem; }
.eff-0 { background: color-mix(in srgb, var(--s0) 4%, transparent); }
.eff-1 { background: color-mix(in srgb, var(--s0) 14%, transparent); }
.eff-2 { background: color-mix(in srgb, var(--s0) 26%, transparent); }
.eff-3 { background: color-mix(in srgb, var(--s0) 40%, transparent); }
.eff-4 { background: color-mix(in srgb, var(--s0) 56%, transparent); }
details summary { cursor: pointer; color: var(--muted); }
footer { margin-top: 2rem; color: var(--muted); font-size: 0.9rem; }
@media (max-width: 30rem) {
  body { padding: 0.5rem; font-size: 0.95rem; }
  th, td { padding: 0.2rem 0.25rem; }
  table { font-size: 0.85rem; }
  .tiles { grid-template-columns: repeat(2, minmax(0, 1fr)); }
  .tile-value { font-size: 1.2rem; }
}
@media print {
  body { max-width: none; }
  main { display: block; }
  section { break-inside: avoid; margin-bottom: 1.5rem; }
  .scroll { overflow: visible; }
}
)";

std::string SeriesRules() {
  std::string rules;
  for (size_t colour = 0; colour < kSeriesLooks; ++colour) {
    const std::string index = std::to_string(colour);
    rules += ".series-c" + index + " { --series: var(--s" + index + "); }\n";
  }
  return rules;
}
}  // namespace

std::string PageStyle() {
  std::string style = std::string(":root { color-scheme: light dark; ") + kLightColours + " }\n";
  style += std::string("@media (prefers-color-scheme: dark) { :root { ") + kDarkColours + " } }\n";
  // Print on a light background whatever the screen's scheme.
  style += std::string("@media print { :root { color-scheme: light; ") + kLightColours + " } }\n";
  style += SeriesRules();
  return style + kLayout;
}

}  // namespace baudstat
