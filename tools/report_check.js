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
//   node tools/report_check.js screenshot REPORT PNG [--width W] [--height H]
//   node tools/report_check.js time REPORT
//       seconds from the start of loading until the charts near the screen are drawn, and
//       how long drawing every other chart takes (as printing does; a reader's scrolling
//       draws them one by one)
"use strict";

const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const url = require("url");

function usage() {
  process.stderr.write(fs.readFileSync(__filename, "utf8").split("\n").slice(1, 15).map((l) => l.replace(/^\/\/ ?/, "")).join("\n") + "\n");
  process.exit(2);
}

const args = process.argv.slice(2);
const mode = args[0];
if (!["check", "screenshot", "time"].includes(mode) || args.length < 2) usage();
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
      const head = /^(\d+:\d+) · \S+ (\d+)$/.exec(shown[0] || "");
      if (!head) { fail(failures, `${chart.id}: no row under the pointer (${JSON.stringify(shown)})`); continue; }
      const line = rows[Number(head[2]) - 1];
      if (!line) { fail(failures, `${chart.id}: row ${head[2]} is not in ${table}`); continue; }
      if (line[0] !== head[1]) fail(failures, `${chart.id}: label ${head[1]} under the pointer, ${line[0]} in the table`);
      shown.slice(1).forEach((text, j) => {
        const value = text.slice(text.indexOf(": ") + 2);
        const expected = line[j + 1] === undefined ? "–" : line[j + 1];
        if (value !== expected) fail(failures, `${chart.id} row ${head[2]} value ${j + 1}: ${value} shown, ${expected} in the table`);
      });
      compared++;
    }
  }
  console.log(`${compared} pointer positions compared with the tables`);

  const foreign = page.requests.filter((r) => r !== reportUrl);
  if (foreign.length > 0) fail(failures, "requests beyond the report: " + foreign.join(", "));
  if (!page.requests.includes(reportUrl)) fail(failures, "the report itself was never requested");
  for (const p of page.problems) fail(failures, p);
  console.log(`${page.requests.length} request(s): ${page.requests.join(", ")}`);
  return failures;
}

async function main() {
  if (!fs.existsSync(reportPath)) {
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
    } else if (mode === "screenshot") {
      const width = Number(option("--width", 1100)), height = Number(option("--height", 1500));
      const page = await Page.open(browser, width, height);
      if ((await page.load(reportUrl, 120000)) === null) throw new Error(page.problems.join("; "));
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
