#!/usr/bin/env node
// Opens a readout report in headless Chromium over the DevTools protocol (a pipe, no port)
// and checks it, photographs it or times it. Needs only Node and Debian's chromium.
//
//   node tools/report_check.js check REPORT [--separator TEXT]
//       every device and diagnosis record, scrolled to as a reader would, has its chart with
//       one series per value column,
//       no series draws more than two points per pixel column (also after a zoom), the page
//       requested nothing but itself, the console shows no error, and the values under the
//       pointer are the numbers of the record's table (the tables the report lists, split
//       at TEXT, default ";")
//       and, with the page laid out for print, every axis text where the screen has it
//   node tools/report_check.js cases ZUZAZO FOLDER
//       reports of made-up dumps, written by the program ZUZAZO into FOLDER, each checked for
//       what it must show: every column's variation, the days, the language's numbers, and
//       the overview of a made-up archive of 500 dumps (printing how long it took to write
//       and to show)
//   node tools/report_check.js screenshot REPORT PNG [--width W] [--height H] [--at ID]
//       (with --at, scrolled to the element of that id, e.g. s000: a record's summary page)
//   node tools/report_check.js print REPORT PDF [--summary] [--records 000,002]
//       the report (or with --summary its summary) as Chromium prints it, of the chosen
//       records or all, with the pages and the seconds it took
//   node tools/report_check.js time REPORT
//       seconds from the start of loading until the charts near the screen are drawn, and
//       how long drawing every other chart takes (as printing does; a reader's scrolling
//       draws them one by one)
"use strict";

const { spawn, spawnSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const url = require("url");

function usage() {
  process.stderr.write(fs.readFileSync(__filename, "utf8").split("\n").slice(1, 22).map((l) => l.replace(/^\/\/ ?/, "")).join("\n") + "\n");
  process.exit(2);
}

const args = process.argv.slice(2);
const mode = args[0];
if (!["check", "cases", "screenshot", "print", "time"].includes(mode) || args.length < 2) usage();
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const reportPath = path.resolve(args[1]);
const reportUrl = url.pathToFileURL(reportPath).href;

// ---- Chromium over --remote-debugging-pipe: JSON messages ended by a NUL byte, commands on
// fd 3, answers and events on fd 4.
class Browser {
  constructor() {
    this.profile = fs.mkdtempSync(path.join(os.tmpdir(), "zr-report-check-"));
    const flags = [
      "--headless", "--disable-gpu", "--remote-debugging-pipe", `--user-data-dir=${this.profile}`,
      "--no-first-run", "--no-default-browser-check", "--disable-extensions", "--disable-sync",
      "--disable-background-networking", "--disable-component-update", "--disable-default-apps",
      "--hide-scrollbars", "--mute-audio", "--force-device-scale-factor=1", "about:blank",
    ];
    // Chromium's sandbox refuses to run as root.
    if (process.getuid && process.getuid() === 0) flags.unshift("--no-sandbox");
    this.process = spawn(process.env.CHROMIUM || "chromium", flags, { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
    this.stderr = "";
    this.process.stderr.on("data", (d) => { this.stderr += d; });
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = [];
    let buffered = "";
    this.process.stdio[4].on("data", (chunk) => {
      buffered += chunk.toString("utf8");
      let end;
      while ((end = buffered.indexOf("\0")) >= 0) {
        const message = JSON.parse(buffered.slice(0, end));
        buffered = buffered.slice(end + 1);
        this.dispatch(message);
      }
    });
    this.exited = new Promise((resolve) => this.process.on("exit", resolve));
  }
  dispatch(message) {
    if (message.id !== undefined && this.waiting.has(message.id)) {
      const { resolve, reject } = this.waiting.get(message.id);
      this.waiting.delete(message.id);
      if (message.error) reject(new Error(`${message.error.message} (${message.error.code})`));
      else resolve(message.result);
    } else if (message.method) {
      for (const listener of this.listeners) listener(message);
    }
  }
  send(method, params = {}, sessionId) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    this.process.stdio[3].write(JSON.stringify(message) + "\0");
    return new Promise((resolve, reject) => this.waiting.set(id, { resolve, reject }));
  }
  on(listener) { this.listeners.push(listener); }
  async close() {
    try { await Promise.race([this.send("Browser.close"), new Promise((r) => setTimeout(r, 3000))]); } catch (e) { /* gone already */ }
    this.process.kill();
    await this.exited;
    try { fs.rmSync(this.profile, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 }); } catch (e) { /* a crash reporter may hold it a little longer */ }
  }
}

class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.requests = [];
    this.problems = [];
    browser.on((m) => {
      if (m.sessionId !== sessionId) return;
      if (m.method === "Network.requestWillBeSent") this.requests.push(m.params.request.url);
      if (m.method === "Runtime.consoleAPICalled" && (m.params.type === "error" || m.params.type === "assert")) {
        this.problems.push("console " + m.params.type + ": " + m.params.args.map((a) => a.value ?? a.description).join(" "));
      }
      if (m.method === "Runtime.exceptionThrown") {
        const d = m.params.exceptionDetails;
        this.problems.push("exception: " + (d.exception && d.exception.description || d.text) + ` at ${d.lineNumber}:${d.columnNumber}`);
      }
      if (m.method === "Log.entryAdded" && m.params.entry.level === "error") this.problems.push("log: " + m.params.entry.text);
    });
  }
  send(method, params) { return this.browser.send(method, params, this.sessionId); }
  async evaluate(expression) {
    const r = await this.send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error("page: " + (r.exceptionDetails.exception && r.exceptionDetails.exception.description || r.exceptionDetails.text));
    return r.result.value;
  }
  static async open(browser, width, height) {
    const { targetId } = await browser.send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await browser.send("Target.attachToTarget", { targetId, flatten: true });
    const page = new Page(browser, sessionId);
    for (const domain of ["Network", "Runtime", "Log", "Page"]) await page.send(domain + ".enable");
    await page.send("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: 1, mobile: false });
    return page;
  }
  // Loads url and waits until the report says every chart is drawn.
  async load(address, timeoutMs) {
    const started = Date.now();
    await this.send("Page.navigate", { url: address });
    for (;;) {
      const drawn = await this.evaluate("document.documentElement.getAttribute('data-zr-drawn')").catch(() => null);
      if (drawn !== null && drawn !== undefined) return Number(drawn);
      if (this.problems.length > 0 && Date.now() - started > 2000) return null;
      if (Date.now() - started > timeoutMs) throw new Error(`the report drew no chart within ${timeoutMs / 1000} s`);
      await new Promise((r) => setTimeout(r, 50));
    }
  }
}

function fail(failures, text) { failures.push(text); }

// The rows of a table file as lists of fields: code page 1252 decoded as Latin-1 is good
// enough for numbers and labels.
function tableRows(file, separator) {
  const lines = fs.readFileSync(file).toString("latin1").split("\r\n");
  return lines.slice(2).filter((l) => l.length > 0).map((l) => l.split(separator));
}

async function check(page) {
  const failures = [];
  const charts = await page.load(reportUrl, 120000);
  if (charts === null) fail(failures, "the page stopped before drawing its charts");
  // Each record as a reader scrolls to it: its chart is drawn when it comes near the screen.
  const sectionIds = await page.evaluate(`[...document.querySelectorAll("section.zr-record")].map((s) => s.id)`);
  for (const id of sectionIds) {
    await page.evaluate(`new Promise((done) => { document.getElementById(${JSON.stringify(id)}).scrollIntoView();
      requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 0))); })`);
  }
  const state = await page.evaluate(`(() => {
    const sections = [...document.querySelectorAll("section.zr-record")].map((s) => ({
      id: s.id, kind: s.dataset.kind, rows: Number(s.dataset.rows || 0), columns: Number(s.dataset.columns || 0),
      canvas: !!s.querySelector("canvas") }));
    const charts = window.zrReport ? window.zrReport.charts.map((c) => ({ id: c.id, rows: c.rows,
      pixelColumns: c.pixelColumns, draws: c.draws, series: c.series })) : null;
    const tables = [...document.querySelectorAll("#zr-tables li code")].map((c) => c.textContent);
    return { sections, charts, tables };
  })()`);
  if (!state.charts) {
    fail(failures, "the page made no charts (window.zrReport is missing)");
  } else {
    const byId = new Map(state.charts.map((c) => [c.id, c]));
    for (const s of state.sections) {
      if (s.kind !== "device" && s.kind !== "diagnosis") continue;
      if (s.rows === 0) continue;
      const chart = byId.get(s.id);
      if (!chart || !s.canvas) { fail(failures, `${s.id}: no chart`); continue; }
      if (chart.draws < 1) fail(failures, `${s.id}: the chart was never drawn`);
      if (chart.series.length !== s.columns) fail(failures, `${s.id}: ${chart.series.length} series for ${s.columns} columns`);
      for (const series of chart.series) {
        if (series.points > 2 * chart.pixelColumns) {
          fail(failures, `${s.id} ${series.name}: ${series.points} points on ${chart.pixelColumns} pixel columns`);
        }
      }
      if (!chart.series.some((series) => series.points > 0) && chart.series.some((series) => series.on)) {
        fail(failures, `${s.id}: no series drew a point`);
      }
    }
    console.log(`${state.sections.length} records, ${state.charts.length} charts, ` +
                `${state.charts.reduce((n, c) => n + c.series.length, 0)} series`);
  }

  // A zoom into the middle half of each chart draws anew, within the pixel columns.
  const zoomed = await page.evaluate(`window.zrReport.charts.map((c) => {
    const before = c.draws, f = c.full, quarter = (f[1] - f[0]) / 4;
    c.zoom(f[0] + quarter, f[1] - quarter);
    const after = c.draws;
    return { id: c.id, redrawn: after > before, pixelColumns: c.pixelColumns, points: c.series.map((s) => s.points) };
  })`);
  for (const z of zoomed) {
    if (!z.redrawn) fail(failures, `${z.id}: a zoom did not draw anew`);
    if (z.points.some((p) => p > 2 * z.pixelColumns)) fail(failures, `${z.id}: too many points after a zoom`);
  }
  await page.evaluate(`window.zrReport.charts.forEach((c) => c.zoom(c.full[0], c.full[1]))`);

  // The pointer over each chart (at a quarter, the middle and three quarters of its width)
  // shows the numbers of the row's line in the record's table.
  const separator = option("--separator", ";");
  const tablesById = new Map();
  for (const t of state.tables) {
    const m = /(\d{3})\.(TXT|CSV)$/i.exec(t);
    // A table named relative to the folder that the report was written from: its own.
    if (m) tablesById.set("r" + m[1], path.resolve(path.dirname(reportPath), t));
  }
  const pageDecimal = await page.evaluate(`JSON.parse(document.getElementById("zr-texts").textContent).decimalChar`);
  const tableDecimal = option("--decimal-char", pageDecimal);
  let compared = 0;
  for (const chart of state.charts || []) {
    const table = tablesById.get(chart.id);
    if (!table || !fs.existsSync(table)) continue;
    const rows = tableRows(table, separator);
    const box = await page.evaluate(`(() => {
      const o = document.querySelector("#${chart.id} .zr-overlay"); o.scrollIntoView({ block: "center" });
      const r = o.getBoundingClientRect(); return { left: r.left, top: r.top, width: r.width, height: r.height }; })()`);
    for (const at of [0.25, 0.5, 0.75]) {
      const x = box.left + 64 + (box.width - 64 - 14) * at, y = box.top + box.height / 2;
      await page.send("Input.dispatchMouseEvent", { type: "mouseMoved", x, y });
      const shown = await page.evaluate(`[...document.querySelectorAll("#${chart.id} .zr-readout span")].map((s) => s.textContent)`);
      // "Tag 2, 05:10 · Zeile 12" (or with the date where the start is known, "14.05.2024
      // 05:10"): the row's day, its label and its number.
      const head = /^(?:\S+ \d+,|\d{2}[./]\d{2}[./]\d{4}|\d{4}-\d{2}-\d{2}) (\d+:\d+) · \S+ (\d+)$/.exec(shown[0] || "");
      if (!head) { fail(failures, `${chart.id}: no row under the pointer (${JSON.stringify(shown)})`); continue; }
      const line = rows[Number(head[2]) - 1];
      if (!line) { fail(failures, `${chart.id}: row ${head[2]} is not in ${table}`); continue; }
      if (line[0] !== head[1]) fail(failures, `${chart.id}: label ${head[1]} under the pointer, ${line[0]} in the table`);
      shown.slice(1).forEach((text, j) => {
        const value = text.slice(text.indexOf(": ") + 2);
        // The page writes its numbers with the decimal sign of its language, the table with its own.
        const expected = line[j + 1] === undefined ? "–" : line[j + 1].replace(tableDecimal, pageDecimal);
        if (value !== expected) fail(failures, `${chart.id} row ${head[2]} value ${j + 1}: ${value} shown, ${expected} in the table`);
      });
      compared++;
    }
  }
  console.log(`${compared} pointer positions compared with the tables`);

  await checkPrintLayout(page, failures);

  const foreign = page.requests.filter((r) => r !== reportUrl);
  if (foreign.length > 0) fail(failures, "requests beyond the report: " + foreign.join(", "));
  if (!page.requests.includes(reportUrl)) fail(failures, "the report itself was never requested");
  for (const p of page.problems) fail(failures, p);
  console.log(`${page.requests.length} request(s): ${page.requests.join(", ")}`);
  return failures;
}

// Where each chart's axis texts lie, as parts of its plot: the value labels' middles from the
// plot's top, the time labels' middles from its left; and whether each time label lies below
// the plot and above whatever follows the chart.
const AXIS_PLACES = `window.zrReport.charts.filter((c) => c.draws > 0).map((c) => {
  const section = document.getElementById(c.id), plot = section.querySelector("canvas").getBoundingClientRect();
  const next = section.querySelector(".zr-figures").getBoundingClientRect();
  const middle = (r, a, b) => (r[a] + r[b]) / 2;
  const ys = [...section.querySelectorAll(".zr-axes span.zr-y")].map((e) => {
    const r = e.getBoundingClientRect(); return { text: e.textContent, at: (middle(r, "top", "bottom") - plot.top) / plot.height };
  });
  const xs = [...section.querySelectorAll(".zr-axes span.zr-x")].map((e) => {
    const r = e.getBoundingClientRect();
    return { text: e.textContent, at: (middle(r, "left", "right") - plot.left) / plot.width,
             below: r.top >= plot.bottom - 1, clear: r.bottom <= next.top + 1 };
  });
  return { id: c.id, ys, xs };
})`;

// Laid out for print, as Chromium prints the page, the axis texts stay where the screen has
// them: the same texts at the same parts of the plot, the time labels between the plot and
// the figures.
async function checkPrintLayout(page, failures) {
  const settle = `new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 0))))`;
  await page.evaluate("window.zrReport.drawAll()");
  await page.evaluate(settle);
  const screen = await page.evaluate(AXIS_PLACES);
  await page.send("Emulation.setEmulatedMedia", { media: "print" });
  await page.evaluate(settle);
  const printed = await page.evaluate(AXIS_PLACES);
  await page.send("Emulation.setEmulatedMedia", { media: "" });
  let labels = 0;
  screen.forEach((s, i) => {
    const p = printed[i];
    const texts = (list) => list.map((l) => l.text).join("|");
    if (texts(s.ys) !== texts(p.ys) || texts(s.xs) !== texts(p.xs)) {
      fail(failures, `${s.id}: printed axes show other texts than the screen's`);
      return;
    }
    s.ys.forEach((l, k) => {
      if (Math.abs(l.at - p.ys[k].at) > 0.02) fail(failures, `${s.id}: value label ${l.text} at ${l.at.toFixed(3)} of the plot on screen, ${p.ys[k].at.toFixed(3)} printed`);
    });
    s.xs.forEach((l, k) => {
      const q = p.xs[k];
      if (Math.abs(l.at - q.at) > 0.02) fail(failures, `${s.id}: time label ${l.text} at ${l.at.toFixed(3)} of the plot on screen, ${q.at.toFixed(3)} printed`);
      for (const [where, place] of [["on screen", l], ["printed", q]]) {
        if (!place.below) fail(failures, `${s.id}: time label ${l.text} reaches into the plot ${where}`);
        if (!place.clear) fail(failures, `${s.id}: time label ${l.text} runs into the figures ${where}`);
      }
    });
    labels += s.ys.length + s.xs.length;
  });
  // Printing itself goes through.
  const pdf = await page.send("Page.printToPDF", { printBackground: true });
  if (!pdf.data || Buffer.from(pdf.data, "base64").subarray(0, 5).toString() !== "%PDF-") fail(failures, "printing made no PDF");
  console.log(`${labels} axis labels of ${screen.length} charts compared on screen and printed`);
  await checkSummaryPrint(page, failures);
}

// ---- Made-up dumps: a 1024-byte header, then the records back to back -----------------------

// A record: its heading line, for a diagnosis record the line "D", then the rows, each as
// 00 00 minute hour and its values (16-bit, high byte first), rows parted by FF FF.
function recordBytes(heading, kind, rows) {
  const bytes = [...Buffer.from(heading + "\n", "latin1")];
  if (kind === "diagnosis") bytes.push(0x44, 0x0a);
  rows.forEach((row, i) => {
    if (i > 0) bytes.push(0xff, 0xff);
    bytes.push(0, 0, row[1], row[0]);
    for (const v of row[2]) bytes.push((v >> 8) & 0xff, v & 0xff);
  });
  return bytes;
}

// Header byte 0 is 1, entry 0 the dump's end, entries 2, 3, ... the records' ends.
function dumpBytes(records) {
  const header = new Array(1024).fill(0);
  header[0] = 1;
  const put = (j, value) => { header[1 + 3 * j] = value >> 16; header[2 + 3 * j] = (value >> 8) & 0xff; header[3 + 3 * j] = value & 0xff; };
  let end = 1024;
  records.forEach((r, i) => { end += r.length; put(2 + i, end); });
  put(0, end);
  return Buffer.from(header.concat(...records));
}

// Rows of the hours given, one column counting up.
function hourlyRows(hours) { return hours.map((h, i) => [h % 24, 0, [i]]); }

// A diagnosis record whose first column is about 1000 times smaller than its second: 23.4 to
// 24.9 beside 11890 to 12040.
const WIDE = recordBytes("Diagnose weit", "diagnosis",
  Array.from({ length: 16 }, (_, i) => [8, i, [234 + i, 11890 + 10 * i]]));

const CASES = [
  {
    what: "columns 1000 times apart: each drawn over more than half the plot's height",
    dump: [WIDE], options: ["--decimals-diagnosis", "10"],
    async check(page, fail) {
      const series = await page.evaluate("window.zrReport.charts[0].series");
      const perColumn = await page.evaluate("window.zrReport.charts[0].perColumn");
      if (!perColumn) fail("the chart opened on one scale");
      series.forEach((s) => { if (!(s.extent > 0.5)) fail(`${s.name} spans ${s.extent} of the plot's height`); });
      // On one scale the small column is the flat line that the switch is there for.
      await page.evaluate("window.zrReport.charts[0].setPerColumn(false)");
      const shared = await page.evaluate("window.zrReport.charts[0].series");
      if (!(shared[0].extent < 0.05)) fail(`on one scale the first column spans ${shared[0].extent}`);
    },
  },
  {
    what: "a record over midnight twice names days 1 to 3",
    dump: [recordBytes("Zwei Mitternachten", "device", hourlyRows([20, 22, 24, 26, 28, 36, 44, 46, 48, 50, 52]))],
    // German words are checked, so the report is German whatever the machine's locale says.
    options: ["--lang", "de"],
    async check(page, fail) {
      const axis = await page.evaluate(`[...document.querySelectorAll("#r000 .zr-axes span.zr-x")].map((e) => e.textContent)`);
      for (const day of ["Tag 1", "Tag 2", "Tag 3"]) {
        if (!axis.some((t) => t.includes(day))) fail(`the time axis does not name ${day}: ${JSON.stringify(axis)}`);
      }
      const first = await page.evaluate("window.zrReport.charts[0].showRow(0)");
      const last = await page.evaluate("window.zrReport.charts[0].showRow(10)");
      if (!first.startsWith("Tag 1, 20:00")) fail(`the first row reads ${first}`);
      if (!last.startsWith("Tag 3, 04:00")) fail(`the last row reads ${last}`);
      const period = await page.evaluate(`document.querySelector("#r000 .zr-period").textContent`);
      if (!period.includes("(3 Tage")) fail(`the period reads ${period}`);
    },
  },
  {
    what: "a record whose heading holds a date: the axis, the pointer and the period in dates; the start field redraws them",
    dump: [recordBytes("Kühlraum 31.12.2024 20:00", "device", hourlyRows([20, 22, 24, 26, 28, 36, 44, 46]))],
    options: ["--lang", "de"],
    async check(page, fail) {
      const axisText = () => page.evaluate(`[...document.querySelectorAll("#r000 .zr-axes span.zr-x")].map((e) => e.textContent).join(" ")`);
      const axis = await axisText();
      for (const day of ["31.12.2024", "01.01.2025"]) {
        if (!axis.includes(day)) fail(`the time axis does not name ${day}: ${axis}`);
      }
      if (axis.includes("Tag ")) fail(`the time axis still counts days: ${axis}`);
      const first = await page.evaluate("window.zrReport.charts[0].showRow(0)");
      if (!first.startsWith("31.12.2024 20:00")) fail(`the first row reads ${first}`);
      const period = await page.evaluate(`document.querySelector("#r000 .zr-period").textContent`);
      if (!period.includes("31.12.2024 20:00 – 01.01.2025 22:00")) fail(`the period reads ${period}`);
      // Two steps of 8 hours where the rows come every 2: the gaps, told and shaded on the chart.
      const gaps = await page.evaluate(`document.querySelector("#r000 .zr-gaps").textContent`);
      if (!gaps.startsWith("2 Lücken")) fail(`the gaps read ${gaps}`);
      if ((await page.evaluate("window.zrReport.charts[0].gaps")) !== 2) fail("the chart shades no two gaps");
      // Another start redraws the axis and the pointer; an empty one goes back to the days.
      if (!(await page.evaluate(`window.zrReport.charts[0].setStart("2025-03-10 19:00")`))) fail("a start was refused");
      const moved = await axisText();
      if (!moved.includes("10.03.2025") || moved.includes("31.12.2024")) fail(`after a new start the axis reads ${moved}`);
      const pointer = await page.evaluate("window.zrReport.charts[0].showRow(0)");
      if (!pointer.startsWith("10.03.2025 20:00")) fail(`after a new start the first row reads ${pointer}`);
      if (await page.evaluate(`window.zrReport.charts[0].setStart("31.02.2025")`)) fail("31.02.2025 was taken as a start");
      await page.evaluate(`window.zrReport.charts[0].setStart("")`);
      const days = await axisText();
      if (!days.includes("Tag 1") || days.includes("2025")) fail(`without a start the axis reads ${days}`);
    },
  },
  {
    what: "a record of 21 columns, each flagged twice, fits its printed summary page whole",
    // 35 unchanged rows, then 5 at the limit, in every column.
    dump: [recordBytes("Voll belegt", "device", Array.from({ length: 40 }, (_, r) =>
      [8 + Math.floor(r / 60), r % 60, Array.from({ length: 21 }, (_, j) => (r < 35 ? 100 * j : 32767))]))],
    options: ["--lang", "de"],
    async check(page, fail) {
      await page.evaluate(`window.zrReport.setPrint("summary", null)`);
      await page.send("Emulation.setEmulatedMedia", { media: "print" });
      // The width of an A4 page's print area (186 mm) at 96 pixels an inch.
      await page.send("Emulation.setDeviceMetricsOverride", { width: 703, height: 1000, deviceScaleFactor: 1, mobile: false });
      await page.evaluate(`new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)))`);
      const cut = await page.evaluate(`[...document.querySelectorAll("article.zr-page .zr-page-body")]
        .filter((b) => b.scrollHeight > b.clientHeight + 1).map((b) => b.parentNode.id + ": " + b.scrollHeight + " > " + b.clientHeight)`);
      if (cut.length > 0) fail(`summary pages cut off in print: ${cut.join(", ")}`);
      const rows = await page.evaluate(`document.querySelectorAll("#s000 table")[1].tBodies[0].rows.length`);
      if (rows !== 21) fail(`the page's table of flags has ${rows} rows, not one per column`);
      await page.send("Emulation.setEmulatedMedia", { media: "" });
    },
  },
  ...[["de", "23,4"], ["fr", "23,4"], ["en", "23.4"]].map(([lang, number]) => ({
    what: `a report in ${lang} writes ${number}`,
    dump: [WIDE], options: ["--decimals-diagnosis", "10", "--decimal-char", lang === "en" ? "," : ".", "--lang", lang],
    async check(page, fail) {
      const figures = await page.evaluate(`document.querySelector("#r000 .zr-figures tbody td").textContent`);
      if (figures !== number) fail(`the first minimum reads ${figures}`);
      const row = await page.evaluate("window.zrReport.charts[0].showRow(0)");
      if (!row.includes(": " + number)) fail(`the pointer reads ${row}`);
      await page.evaluate("window.zrReport.charts[0].setPerColumn(false)");
      const axis = await page.evaluate(`[...document.querySelectorAll("#r000 .zr-axes span.zr-y")].map((e) => e.textContent)`);
      const other = number.includes(",") ? "." : ",";
      if (axis.length === 0 || axis.some((t) => t.includes(other))) fail(`the value axis reads ${JSON.stringify(axis)}`);
    },
  })),
];

// The pages of a PDF and the text of one of them, as poppler's tools read them.
function pdfPages(file) {
  const info = spawnSync("pdfinfo", [file], { encoding: "utf8" });
  const m = /^Pages:\s+(\d+)/m.exec(info.stdout || "");
  return m ? Number(m[1]) : -1;
}
function pdfPageText(file, n) {
  return spawnSync("pdftotext", ["-f", String(n), "-l", String(n), "-layout", file, "-"], { encoding: "utf8" }).stdout || "";
}

// The summary printed by Chromium: one page for each page of it (the dump's, then one per
// record, each with its record's title and its page number), also for chosen records only.
async function checkSummaryPrint(page, failures) {
  const layout = `[...document.querySelectorAll("article.zr-page:not(.zr-unchosen)")].map((p) => ({
    record: p.dataset.record || null, number: p.querySelector(".zr-page-number").textContent }))`;
  const records = await page.evaluate(`[...document.querySelectorAll("article.zr-page-record")].map((p) => p.dataset.record)`);
  const choices = [null];
  if (records.length > 1) choices.push([records[records.length - 1]]);
  for (const chosen of choices) {
    const expected = await page.evaluate(`window.zrReport.setPrint("summary", ${JSON.stringify(chosen)})`);
    const pages = await page.evaluate(layout);
    const pdf = await page.send("Page.printToPDF", { printBackground: true, preferCSSPageSize: true });
    const file = path.join(os.tmpdir(), `zr-summary-${process.pid}.pdf`);
    fs.writeFileSync(file, Buffer.from(pdf.data, "base64"));
    const printed = pdfPages(file);
    const what = chosen ? `the summary of record ${chosen.join(", ")}` : "the summary";
    if (printed !== expected || pages.length !== expected) {
      fail(failures, `${what} printed as ${printed} pages, for ${expected} pages of it`);
    } else {
      pages.forEach((p, i) => {
        const text = pdfPageText(file, i + 1);
        if (!text.includes(p.number)) fail(failures, `${what}: printed page ${i + 1} lacks its number "${p.number}"`);
        if (p.record && !new RegExp(`\\b${p.record}\\b`).test(text)) fail(failures, `${what}: printed page ${i + 1} is not record ${p.record}'s`);
      });
    }
    fs.rmSync(file, { force: true });
    console.log(`${what}: ${printed} printed pages for ${expected} pages`);
  }
  await page.evaluate(`window.zrReport.setPrint("report", null)`);
}

// An archive of count made-up dumps in folder/archive (as $XDG_DATA_HOME/vazorevuviz/archive
// holds it), one a minute from 2026-12-01 00:00 UTC on, each with its sidecar.
function makeArchive(folder, count) {
  const archive = path.join(folder, "data", "vazorevuviz", "archive");
  fs.rmSync(path.join(folder, "data"), { recursive: true, force: true });
  fs.mkdirSync(archive, { recursive: true });
  const names = [];
  for (let i = 0; i < count; i++) {
    const t = new Date(Date.UTC(2026, 11, 1) + i * 60000).toISOString().replace(/\.\d+Z$/, "Z");
    const name = t.replace(/[-:]/g, "").replace("T", "-").slice(0, 15) + "-COM3";
    // Rows over i % 3 + 1 days: a row every 8 hours.
    const rows = Array.from({ length: 3 * (i % 3) + 2 }, (_, r) => [(8 * r) % 24, 0, [r + i]]);
    // The newest entry is a full logger's: 298 records, each with a heading of its own, and
    // 298 tables on disk.
    const records = i === count - 1 ? Array.from({ length: 298 }, (_, r) => recordBytes(`Kühlraum ${r} Messung ${i}`, "device", rows))
                                    : [recordBytes(`Messung ${i}`, "device", rows)];
    const dump = dumpBytes(records);
    fs.writeFileSync(path.join(archive, name + ".dat"), dump);
    const tables = [];
    if (i === count - 1) {
      const folderOfTables = path.join(folder, "tables");
      fs.mkdirSync(folderOfTables, { recursive: true });
      for (let r = 0; r < 298; r++) {
        const table = path.join(folderOfTables, `Messung${String(r).padStart(3, "0")}.TXT`);
        fs.writeFileSync(table, "Messung\r\n");
        tables.push(table);
      }
    }
    fs.writeFileSync(path.join(archive, name + ".json"), JSON.stringify({
      time: t, port: "COM3", baud: 9600, size: dump.length, sha256: "", verdict: "header accepted", outcome: "converted",
      tables, settings: {} }, null, 2));
    names.push(name);
  }
  return names;
}

// The overview of an archive of 500 dumps lists every entry and links each one's report,
// written beside its dump with --all.
async function checkArchiveOverview(browser, zuzazo, folder, failures) {
  const names = makeArchive(folder, 500);
  const env = { ...process.env, XDG_DATA_HOME: path.join(folder, "data"), XDG_CONFIG_HOME: path.join(folder, ".config"),
                XDG_CACHE_HOME: path.join(folder, ".cache") };
  const overview = path.join(folder, "data", "vazorevuviz", "archive", "archive.html");
  const run = (args) => {
    const started = Date.now();
    const made = require("child_process").spawnSync(zuzazo, ["report", "--archive", ...args], { env, encoding: "utf8" });
    if (made.status !== 0) fail(failures, `zuzazo report --archive ${args.join(" ")} ended with ${made.status}: ${made.stderr}`);
    return (Date.now() - started) / 1000;
  };
  const withReports = run(["--all"]);
  const pageAlone = run([]);
  const page = await Page.open(browser, 1280, 900);
  if ((await page.load(url.pathToFileURL(overview).href, 60000)) === null) {
    fail(failures, "archive overview: " + page.problems.join("; "));
    return;
  }
  // From the start of loading until the page was laid out and its first frame shown.
  const shown = (await page.evaluate("window.zrDrawnAt")) / 1000;
  const listed = await page.evaluate(`[...document.querySelectorAll("#zr-archive tbody tr")].map((tr) => ({
    name: tr.id, link: (tr.querySelector("a.zr-report") || {}).href || null }))`);
  if (listed.length !== names.length) fail(failures, `archive overview: ${listed.length} entries listed of ${names.length}`);
  const wanted = new Set(names);
  for (const l of listed) {
    if (!wanted.delete(l.name)) fail(failures, `archive overview: ${l.name} listed twice or unknown`);
    if (!l.link) { fail(failures, `archive overview: ${l.name} has no link to its report`); continue; }
    const file = url.fileURLToPath(l.link);
    if (path.basename(file) !== l.name + ".html" || !fs.existsSync(file)) fail(failures, `archive overview: ${l.name} links ${l.link}`);
  }
  // Sorted by its size column, ascending then descending.
  const sizes = await page.evaluate(`(() => { const th = document.querySelectorAll("#zr-archive thead th")[3];
    const read = () => [...document.querySelectorAll("#zr-archive tbody tr")].map((tr) => Number(tr.cells[3].dataset.k));
    th.click(); const up = read(); th.click(); return [up, read()]; })()`);
  const ordered = (list, sign) => list.every((v, i) => i === 0 || sign * (v - list[i - 1]) >= 0);
  if (!ordered(sizes[0], 1) || !ordered(sizes[1], -1)) fail(failures, "archive overview: the size column does not sort");
  // A full logger's entry fits the window, at 1280 and at 700 pixels: no wider than it, its
  // line not taller than a few lines of text, its report's link on the screen.
  for (const width of [1280, 700]) {
    await page.send("Emulation.setDeviceMetricsOverride", { width, height: 900, deviceScaleFactor: 1, mobile: false });
    await page.evaluate(`new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)))`);
    const fit = await page.evaluate(`(() => { const row = document.getElementById(${JSON.stringify(names[names.length - 1])});
      const link = row.querySelector("a.zr-report").getBoundingClientRect();
      return { page: document.documentElement.scrollWidth, row: row.getBoundingClientRect().height, link: link.right,
               tables: row.cells[9].querySelector("summary").textContent }; })()`);
    if (fit.page > width) fail(failures, `archive overview at ${width} px: the page is ${fit.page} px wide`);
    if (fit.row > 120) fail(failures, `archive overview at ${width} px: the full logger's line is ${fit.row} px tall`);
    if (fit.link > width) fail(failures, `archive overview at ${width} px: the report's link ends at ${fit.link} px`);
    if (fit.tables !== "298 tables" && fit.tables !== "298 Tabellen" && fit.tables !== "298 tableaux") {
      fail(failures, `archive overview: the full logger's tables read ${fit.tables}`);
    }
    console.log(`case: the archive overview at ${width} px: ${fit.page} px wide, the full logger's line ${fit.row.toFixed(0)} px tall`);
  }
  await page.send("Emulation.setDeviceMetricsOverride", { width: 1280, height: 900, deviceScaleFactor: 1, mobile: false });
  // Filtered by heading text: only the entries whose headings hold it.
  const filtered = await page.evaluate(`(() => { const f = document.getElementById("zr-filter"); f.value = "messung 49";
    f.dispatchEvent(new Event("input")); return [...document.querySelectorAll("#zr-archive tbody tr")].filter((tr) => !tr.hidden)
      .map((tr) => tr.querySelector(".zr-headings").textContent); })()`);
  const expected = names.filter((_, i) => `Messung ${i}`.toLowerCase().includes("messung 49")).length;
  if (filtered.length !== expected || filtered.some((h) => !h.toLowerCase().includes("messung 49"))) {
    fail(failures, `archive overview: filtered by "messung 49" it shows ${filtered.length} entries, not ${expected}`);
  }
  for (const p of page.problems) fail(failures, `archive overview: ${p}`);
  console.log(`case: the overview of ${names.length} archived dumps lists and links each ` +
              `(written in ${pageAlone.toFixed(2)} s, with every report ${withReports.toFixed(2)} s; shown in ${shown.toFixed(2)} s)`);
}

async function checkCases(browser, zuzazo, folder) {
  const failures = [];
  fs.mkdirSync(folder, { recursive: true });
  await checkArchiveOverview(browser, zuzazo, folder, failures);
  for (const [i, c] of CASES.entries()) {
    const dump = path.join(folder, `case${i}.dat`), report = path.join(folder, `case${i}.html`);
    fs.writeFileSync(dump, dumpBytes(c.dump));
    // Settings of its own: nothing stored on this machine plays a part.
    const env = { ...process.env, XDG_CONFIG_HOME: path.join(folder, ".config"), XDG_CACHE_HOME: path.join(folder, ".cache") };
    const made = require("child_process").spawnSync(zuzazo, ["report", dump, "-o", report, ...c.options], { env, encoding: "utf8" });
    if (made.status !== 0) { fail(failures, `${c.what}: zuzazo report ended with ${made.status}: ${made.stderr}`); continue; }
    const page = await Page.open(browser, 1200, 900);
    const address = url.pathToFileURL(report).href;
    if ((await page.load(address, 60000)) === null) { fail(failures, `${c.what}: ${page.problems.join("; ")}`); continue; }
    await c.check(page, (text) => fail(failures, `${c.what}: ${text}`));
    for (const p of page.problems) fail(failures, `${c.what}: ${p}`);
    console.log(`case: ${c.what}`);
  }
  return failures;
}

async function main() {
  if (mode !== "cases" && !fs.existsSync(reportPath)) {
    console.error(`no report ${reportPath}`);
    process.exit(1);
  }
  const browser = new Browser();
  let status = 0;
  try {
    if (mode === "check") {
      const page = await Page.open(browser, 1200, 900);
      const failures = await check(page);
      for (const f of failures) console.error("FAILED: " + f);
      console.log(failures.length === 0 ? "report check: passed" : `report check: ${failures.length} failure(s)`);
      status = failures.length === 0 ? 0 : 1;
    } else if (mode === "cases") {
      const failures = await checkCases(browser, args[1], path.resolve(args[2] || "report-cases"));
      for (const f of failures) console.error("FAILED: " + f);
      console.log(failures.length === 0 ? "report cases: passed" : `report cases: ${failures.length} failure(s)`);
      status = failures.length === 0 ? 0 : 1;
    } else if (mode === "print") {
      const page = await Page.open(browser, 1200, 900);
      if ((await page.load(reportUrl, 120000)) === null) throw new Error(page.problems.join("; "));
      const started = Date.now();
      const chosen = option("--records", null);
      if (args.includes("--summary") || chosen) {
        await page.evaluate(`window.zrReport.setPrint(${JSON.stringify(args.includes("--summary") ? "summary" : "report")}, ` +
                            `${JSON.stringify(chosen ? chosen.split(",") : null)})`);
      }
      const pdf = await page.send("Page.printToPDF", { printBackground: true, preferCSSPageSize: true });
      fs.writeFileSync(args[2], Buffer.from(pdf.data, "base64"));
      console.log(`${args[2]}: ${pdfPages(args[2])} pages, ${fs.statSync(args[2]).size} bytes, printed in ${((Date.now() - started) / 1000).toFixed(1)} s`);
    } else if (mode === "screenshot") {
      const width = Number(option("--width", 1100)), height = Number(option("--height", 1500));
      const page = await Page.open(browser, width, height);
      if ((await page.load(reportUrl, 120000)) === null) throw new Error(page.problems.join("; "));
      const at = option("--at", null);
      if (at) {
        await page.evaluate(`document.getElementById(${JSON.stringify(at)}).scrollIntoView()`);
        await page.evaluate(`new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 50))))`);
      }
      // The pointer on the first chart, so the picture shows the values of a row.
      const box = await page.evaluate(`(() => { const o = document.querySelector(".zr-overlay");
        if (!o) return null; const r = o.getBoundingClientRect(); return { left: r.left, top: r.top, width: r.width, height: r.height }; })()`);
      if (box && box.top + box.height < height) {
        await page.send("Input.dispatchMouseEvent", { type: "mouseMoved", x: box.left + 64 + (box.width - 78) * 0.62, y: box.top + box.height * 0.45 });
      }
      const shot = await page.send("Page.captureScreenshot", { format: "png" });
      fs.writeFileSync(args[2], Buffer.from(shot.data, "base64"));
      for (const p of page.problems) console.error("page: " + p);
      console.log(args[2]);
    } else {
      const page = await Page.open(browser, 1200, 900);
      const started = Date.now();
      if ((await page.load(reportUrl, 120000)) === null) throw new Error(page.problems.join("; "));
      const drawnAt = await page.evaluate("window.zrReport.drawnAt");
      const loaded = (Date.now() - started) / 1000;
      const everyChart = await page.evaluate(`(() => { const t = performance.now(); window.zrReport.drawAll();
        return { ms: performance.now() - t, charts: window.zrReport.charts.length }; })()`);
      console.log(`charts near the screen drawn ${(drawnAt / 1000).toFixed(2)} s after the start of loading ` +
                  `(${loaded.toFixed(2)} s with the browser's own work); all ${everyChart.charts} charts ` +
                  `drawn in ${(everyChart.ms / 1000).toFixed(2)} s more`);
      for (const p of page.problems) { console.error("page: " + p); status = 1; }
    }
  } catch (e) {
    console.error("report_check: " + e.message);
    if (browser.stderr) console.error(browser.stderr.split("\n").slice(-5).join("\n"));
    status = 1;
  } finally {
    await browser.close();
  }
  process.exit(status);
}

main();
