/* The readout report's charts: one per record, drawn on a canvas from the rows in the page.
 *
 * Each record section holds its rows in two script elements: zr-meta (JSON: row count,
 * columns with name, colour, decimal places and stored minimum and maximum, marked row
 * spans) and zr-data (base64 of the minutes of the rows as 32-bit integers, the stored
 * values column by column as 16-bit integers, then the two label numbers of each row, all
 * little-endian). A chart never draws more than two points per series and pixel column: the
 * lowest and the highest value of the rows that fall into it, taken anew for every span the
 * user zooms into. A plot of more rows than pixel columns is painted pixel by pixel: stroking
 * long paths of many points costs a browser far more than the points are worth. A plot of
 * fewer rows is drawn with the canvas's own lines and rectangles: an image of the whole plot
 * would cost more to make and copy than its few lines, and the browser paints them only
 * when the chart comes into view.
 *
 * Columns whose ranges differ widely (one would fill less than a tenth of a scale shared with
 * the others) are drawn each against its own range, shown beside its name in the legend: on
 * one scale a column of 23.4 beside one of 12040 would be a flat line. The legend's switch
 * ("eine Skala" / "je Spalte") shows either view. Every text on the plot is placed in parts of
 * the plot's size, so that the axes stay where they belong when the page is printed. */
"use strict";
(function () {
  var texts = JSON.parse(document.getElementById("zr-texts").textContent);
  var NO_VALUE = -32768; // 0x8000 reads as 0, so no stored value is -32768
  var PAD = { left: 64, right: 64, top: 12, bottom: 38 };
  var MINUTE_STEPS = [1, 2, 5, 10, 15, 20, 30, 60, 120, 180, 240, 360, 720, 1440, 2880, 7200, 14400, 43200, 144000];
  var POWERS = [1, 10, 100];

  function bytesOf(text) {
    if (typeof Uint8Array.fromBase64 === "function") return Uint8Array.fromBase64(text);
    var s = atob(text), bytes = new Uint8Array(s.length);
    for (var i = 0; i < s.length; i++) bytes[i] = s.charCodeAt(i);
    return bytes;
  }

  function pad2(n) { return n < 10 ? "0" + n : String(n); }

  // The table's text of a stored value k with d decimal places: k / 10^d with exactly d
  // decimals, at least one digit before the point, the decimal character for the point.
  function valueText(k, d) {
    var digits = String(k < 0 ? -k : k);
    while (digits.length < d + 1) digits = "0" + digits;
    if (d > 0) digits = digits.slice(0, digits.length - d) + texts.decimalChar + digits.slice(digits.length - d);
    return (k < 0 ? "-" : "") + digits;
  }

  function clockText(minute) {
    var m = ((minute % 1440) + 1440) % 1440;
    return pad2(Math.floor(m / 60)) + ":" + pad2(m % 60);
  }
  // The day of a minute on the running axis: day 1 is the first row's.
  function dayOf(minute) { return Math.floor(minute / 1440) + 1; }
  function dayText(day) { return texts.day + " " + day; }
  // A calendar day (days since 1970-01-01 of the logger's clock, which knows no zone) as the
  // page's language writes it: 14.05.2024, 2024-05-14, 14/05/2024.
  function dateText(days) {
    var d = new Date(days * 86400000), y = String(d.getUTCFullYear()), m = pad2(d.getUTCMonth() + 1),
        day = pad2(d.getUTCDate());
    while (y.length < 4) y = "0" + y;
    return texts.lang === "en" ? y + "-" + m + "-" + day : day + (texts.lang === "fr" ? "/" : ".") + m +
        (texts.lang === "fr" ? "/" : ".") + y;
  }
  // A start as the field holds it, as the settings take it: "2024-05-14 08:00" (or with a "T"),
  // "14.05.2024 08:00", the time of day left out where it is not known. Its day and time in
  // minutes since 1970 ({day, time}; time null without one); null for no start, NaN for a text
  // that is none or a date that cannot be true.
  function startOf(text) {
    text = (text || "").trim();
    if (!text) return null;
    var m = /^(?:(\d{4})-(\d{2})-(\d{2})|(\d{1,2})\.(\d{1,2})\.(\d{4}))(?:[ T]+(\d{1,2}):(\d{2}))?$/.exec(text);
    if (!m) return NaN;
    var y = +(m[1] || m[6]), mo = +(m[2] || m[5]), d = +(m[3] || m[4]);
    var day = Date.UTC(y, mo - 1, d) / 86400000, back = new Date(day * 86400000);
    if (back.getUTCFullYear() !== y || back.getUTCMonth() !== mo - 1 || back.getUTCDate() !== d) return NaN;
    if (m[7] && (+m[7] > 23 || +m[8] > 59)) return NaN;
    return { day: day, time: m[7] ? +m[7] * 60 + +m[8] : null };
  }

  // The first index whose minute is not below m (a.length when none).
  function lowerBound(a, m) {
    var lo = 0, hi = a.length;
    while (lo < hi) { var mid = (lo + hi) >> 1; if (a[mid] < m) lo = mid + 1; else hi = mid; }
    return lo;
  }
  // The first index whose minute is above m.
  function upperBound(a, m) {
    var lo = 0, hi = a.length;
    while (lo < hi) { var mid = (lo + hi) >> 1; if (a[mid] <= m) lo = mid + 1; else hi = mid; }
    return lo;
  }

  function element(tag, className, text) {
    var e = document.createElement(tag);
    if (className) e.className = className;
    if (text != null) e.textContent = text;
    return e;
  }

  // Tick values for a number axis from lo to hi, about count of them.
  function numberTicks(lo, hi, count) {
    var raw = (hi - lo) / Math.max(1, count), magnitude = Math.pow(10, Math.floor(Math.log10(raw)));
    var step = magnitude * ([1, 2, 5, 10].find(function (f) { return f * magnitude >= raw; }) || 10);
    var ticks = [], first = Math.ceil(lo / step) * step;
    for (var t = first; t <= hi + step * 1e-9; t += step) ticks.push(Math.abs(t) < step * 1e-9 ? 0 : t);
    return { ticks: ticks, decimals: Math.max(0, -Math.floor(Math.log10(step) + 1e-9)) };
  }

  function Chart(section) {
    var meta = JSON.parse(section.querySelector("script.zr-meta").textContent);
    var bytes = bytesOf(section.querySelector("script.zr-data").textContent);
    var n = meta.rows, c = meta.columns.length;
    this.id = section.id;
    this.section = section;
    this.rows = n;
    this.minute = new Int32Array(bytes.buffer, 0, n);
    this.values = new Int16Array(bytes.buffer, 4 * n, n * c);
    this.labels = new Uint8Array(bytes.buffer, 4 * n + 2 * n * c, 2 * n);
    this.series = meta.columns.map(function (column, j) {
      return { index: j, name: column.name, colour: column.colour, pixel: pixelOf(column.colour),
               tint: pixelOf(column.colour, 0.08), decimals: column.decimals, min: column.min, max: column.max,
               lower: column.lower, upper: column.upper,
               on: column.decimals !== null, points: 0 };
    });
    this.marks = meta.marks;
    this.gaps = meta.gaps || [];
    // Minute 0 of the running axis as a moment (minutes since 1970), when the start is known.
    this.zero = meta.zero;
    this.start = meta.start;
    var first = this.minute[0], last = this.minute[n - 1];
    // Rows that all share one moment get a span around it.
    this.full = last > first ? [first, last] : [first - 1, first + 1];
    this.view = this.full.slice();
    this.spansDays = dayOf(first) !== dayOf(last);
    this.perColumn = this.rangesDiffer();
    this.draws = 0;
    this.pixelColumns = 0;
    this.build(section.querySelector(".zr-chart"));
  }

  Chart.prototype.build = function (box) {
    var self = this;
    var legend = element("div", "zr-legend");
    var all = element("button", null, texts.all), none = element("button", null, texts.none);
    all.type = none.type = "button";
    all.onclick = function () { self.setAll(true); };
    none.onclick = function () { self.setAll(false); };
    legend.append(all, none);
    this.boxes = this.series.map(function (s) {
      var label = element("label"), box = element("input"), swatch = element("span", "zr-swatch");
      box.type = "checkbox";
      box.checked = s.on;
      box.disabled = s.decimals === null;
      swatch.style.background = s.colour;
      s.scaleText = element("span", "zr-scale");
      label.append(box, swatch, document.createTextNode(s.name), s.scaleText);
      if (!s.on) label.className = "zr-off";
      box.onchange = function () { s.on = box.checked; label.className = s.on ? "" : "zr-off"; self.redraw(); };
      legend.append(label);
      return box;
    });
    var switcher = element("span", "zr-switch");
    this.scaleButtons = [texts.oneScale, texts.perColumn].map(function (text, k) {
      var button = element("button", null, text);
      button.type = "button";
      button.onclick = function () { self.setPerColumn(k === 1); };
      switcher.append(button);
      return button;
    });
    legend.append(switcher);
    this.showScaleChoice();
    this.plot = element("div", "zr-plot");
    // The canvas holds the plot's pixels alone; the frame and the axes' texts are the page's,
    // which lays them out only where they are seen.
    this.canvas = element("canvas", "zr-canvas");
    this.canvas.style.cssText = "position:absolute;left:" + PAD.left + "px;top:" + PAD.top + "px;width:calc(100% - " +
        (PAD.left + PAD.right) + "px);height:calc(100% - " + (PAD.top + PAD.bottom) + "px);outline:1px solid #888";
    this.axes = element("div", "zr-axes");
    this.overlay = element("div", "zr-overlay");
    this.overlay.style.cssText = "position:absolute;left:0;top:0;right:0;bottom:0";
    this.cursor = element("div");
    this.cursor.style.cssText = "position:absolute;top:" + PAD.top + "px;bottom:" + PAD.bottom +
        "px;width:0;border-left:1px solid #333;display:none;pointer-events:none";
    this.selection = element("div");
    this.selection.style.cssText = "position:absolute;top:" + PAD.top + "px;bottom:" + PAD.bottom +
        "px;background:rgba(30,100,200,0.15);border:1px solid rgba(30,100,200,0.5);display:none;pointer-events:none";
    this.overlay.append(this.cursor, this.selection);
    this.plot.append(this.canvas, this.axes, this.overlay);
    this.readout = element("div", "zr-readout", texts.hint);
    var tools = element("div", "zr-tools"), reset = element("button", null, texts.showAll);
    reset.type = "button";
    reset.onclick = function () { self.zoom(self.full[0], self.full[1]); };
    this.spanText = element("span");
    // The start of the record: the axis, the pointer and the span follow a start given here.
    var startLabel = element("label", "zr-start", texts.start + " ");
    // A text field, as the settings' start: a date picker would fetch its icon.
    var start = element("input");
    start.type = "text";
    start.size = 16;
    start.placeholder = "2024-05-14 08:00";
    if (this.start) start.value = this.start.replace("T", " ");
    start.onchange = function () { start.className = self.setStart(start.value) ? "" : "zr-wrong"; };
    startLabel.append(start);
    this.startField = start;
    tools.append(reset, this.spanText, startLabel);
    box.append(legend, this.plot, this.readout, tools);

    this.overlay.addEventListener("mousemove", function (e) { self.pointer(e); });
    this.overlay.addEventListener("mouseleave", function () { if (!self.dragFrom) self.hidePointer(); });
    this.overlay.addEventListener("mousedown", function (e) {
      if (e.button !== 0 || !self.inPlot(e.offsetX)) return;
      self.dragFrom = e.offsetX;
      e.preventDefault();
    });
    window.addEventListener("mouseup", function (e) {
      if (self.dragFrom == null) return;
      var from = self.dragFrom, to = e.clientX - self.overlay.getBoundingClientRect().left;
      self.dragFrom = null;
      self.selection.style.display = "none";
      if (Math.abs(to - from) >= 5) self.zoom(self.minuteAt(Math.min(from, to)), self.minuteAt(Math.max(from, to)));
    });
    this.overlay.addEventListener("dblclick", function () { self.zoom(self.full[0], self.full[1]); });
  };

  Chart.prototype.setAll = function (on) {
    var self = this;
    this.series.forEach(function (s, j) {
      if (s.decimals === null) return;
      s.on = on;
      self.boxes[j].checked = on;
      self.boxes[j].parentNode.className = on ? "" : "zr-off";
    });
    this.redraw();
  };

  // Whether the shown columns' ranges differ so widely over the whole record that one of them
  // would fill less than a tenth of a scale shared by all. A column that never changes needs
  // no room of its own.
  Chart.prototype.rangesDiffer = function () {
    var lo = Infinity, hi = -Infinity, spans = [];
    this.series.forEach(function (s) {
      if (!s.on || s.min === null) return;
      var scale = POWERS[s.decimals];
      lo = Math.min(lo, s.min / scale);
      hi = Math.max(hi, s.max / scale);
      if (s.max > s.min) spans.push((s.max - s.min) / scale);
    });
    return spans.length > 0 && spans.some(function (span) { return span < (hi - lo) / 10; });
  };

  Chart.prototype.setPerColumn = function (on) {
    this.perColumn = on;
    this.showScaleChoice();
    this.redraw();
  };

  Chart.prototype.showScaleChoice = function () {
    var self = this;
    this.scaleButtons.forEach(function (button, k) {
      var chosen = (k === 1) === self.perColumn;
      button.className = chosen ? "zr-on" : "";
      button.setAttribute("aria-pressed", String(chosen));
    });
  };

  Chart.prototype.zoom = function (from, to) {
    // Less than a minute shows nothing more: labels count in minutes.
    if (to - from < 1) { var middle = (from + to) / 2; from = middle - 0.5; to = middle + 0.5; }
    this.view = [Math.max(from, this.full[0] - 1), Math.min(to, this.full[1] + 1)];
    this.redraw();
  };

  Chart.prototype.redraw = function () {
    this.measure();
    this.draw();
  };

  // Reads the plot's size.
  Chart.prototype.measure = function () {
    this.width = this.plot.clientWidth;
    this.height = this.plot.clientHeight;
  };

  Chart.prototype.inPlot = function (x) { return x >= PAD.left && x <= this.width - PAD.right; };
  Chart.prototype.minuteAt = function (x) {
    var pw = this.width - PAD.left - PAD.right;
    return this.view[0] + (Math.min(Math.max(x, PAD.left), this.width - PAD.right) - PAD.left) / pw * (this.view[1] - this.view[0]);
  };
  Chart.prototype.xOf = function (minute) {
    return PAD.left + (minute - this.view[0]) / (this.view[1] - this.view[0]) * (this.width - PAD.left - PAD.right);
  };

  // The colour "#rrggbb", over white at alpha when given, as one pixel of an ImageData seen
  // through a Uint32Array.
  function pixelOf(colour, alpha) {
    var a = alpha === undefined ? 1 : alpha;
    var bytes = new Uint8Array([0, 0, 0, 255]);
    for (var i = 0; i < 3; i++) bytes[i] = Math.round(255 * (1 - a) + parseInt(colour.slice(1 + 2 * i, 3 + 2 * i), 16) * a);
    return new Uint32Array(bytes.buffer)[0];
  }
  var GRID = pixelOf("#e6e6e6");
  // A step between two rows other than the record's interval: the stretch between them.
  var GAP = pixelOf("#7f7f7f", 0.18);

  // The plot's pixels, transparent at first over the page's white, for a chart of many rows:
  // painted column by column, so that each column's run of pixels is one fill, and copied
  // into the image's row-by-row order once painted.
  function Painter(image) {
    this.image = image;
    this.width = image.width;
    this.height = image.height;
    this.pixels = new Uint32Array(this.width * this.height);
    this.colour = 0;
  }
  // The rows from the one at ya to the one at yb, both included, of pixel column c, clipped
  // to the plot: [top, bottom], or null when nothing of them is inside.
  function rowsOf(c, ya, yb, width, height) {
    if (c < 0 || c >= width) return null;
    var top = Math.floor(Math.min(ya, yb)), bottom = Math.ceil(Math.max(ya, yb));
    if (bottom < 0 || top >= height) return null;
    return [Math.max(top, 0), Math.min(bottom, height - 1)];
  }
  Painter.prototype.span = function (c, ya, yb) {
    var rows = rowsOf(c, ya, yb, this.width, this.height);
    if (rows) this.pixels.fill(this.colour, c * this.height + rows[0], c * this.height + rows[1] + 1);
  };
  // A line from (xa, ya) to (xb, yb), xa not after xb: in each column the run of pixels
  // between the heights at which it enters and leaves the column.
  Painter.prototype.segment = function (xa, ya, xb, yb) {
    if (xb - xa < 1e-9) { this.span(Math.floor(xa), ya, yb); return; }
    var first = Math.max(Math.floor(xa), 0), last = Math.min(Math.floor(xb), this.width - 1);
    for (var c = first; c <= last; c++) {
      var from = Math.max(xa, c), to = Math.min(xb, c + 1);
      this.span(c, ya + (yb - ya) * (from - xa) / (xb - xa), ya + (yb - ya) * (to - xa) / (xb - xa));
    }
  };
  Painter.prototype.row = function (y) {
    if (y < 0 || y >= this.height) return;
    for (var c = 0; c < this.width; c++) this.pixels[c * this.height + y] = this.colour;
  };
  Painter.prototype.block = function (c0, c1, y0, y1) {
    for (var c = Math.max(0, Math.floor(c0)); c <= Math.min(this.width - 1, Math.floor(c1)); c++) this.span(c, y0, y1);
  };
  // The painted pixels in the image.
  Painter.prototype.finish = function () {
    var out = new Uint32Array(this.image.data.buffer), w = this.width, h = this.height, pixels = this.pixels;
    for (var c = 0; c < w; c++) {
      for (var y = 0, from = c * h, to = c; y < h; y++, from++, to += w) out[to] = pixels[from];
    }
  };

  // The colour of a pixel as the canvas takes it.
  var cssColours = new Map();
  function cssOf(pixel) {
    var css = cssColours.get(pixel);
    if (css === undefined) {
      var bytes = new Uint8Array(new Uint32Array([pixel]).buffer);
      css = "rgb(" + bytes[0] + "," + bytes[1] + "," + bytes[2] + ")";
      cssColours.set(pixel, css);
    }
    return css;
  }

  // The same runs, rows and lines drawn on the canvas itself, for a chart of few rows; the
  // lines of one colour go into one path, stroked before anything of another colour.
  function CanvasPainter(ctx, width, height) {
    this.ctx = ctx;
    this.width = width;
    this.height = height;
    this.colour = 0;
    this.open = null;  // the colour of the path not yet stroked
    this.endX = NaN;   // where that path ends
    this.endY = NaN;
    ctx.clearRect(0, 0, width, height);
    ctx.lineWidth = 1;
    ctx.lineJoin = "round";
  }
  CanvasPainter.prototype.stroke = function () {
    if (this.open === null) return;
    this.ctx.strokeStyle = cssOf(this.open);
    this.ctx.stroke();
    this.open = null;
  };
  CanvasPainter.prototype.fill = function (x, y, w, h) {
    if (this.open !== null && this.open !== this.colour) this.stroke();
    this.ctx.fillStyle = cssOf(this.colour);
    this.ctx.fillRect(x, y, w, h);
  };
  CanvasPainter.prototype.span = function (c, ya, yb) {
    var rows = rowsOf(c, ya, yb, this.width, this.height);
    if (rows) this.fill(c, rows[0], 1, rows[1] - rows[0] + 1);
  };
  // A pixel row's height y is its top edge; the line runs through the row's middle.
  CanvasPainter.prototype.segment = function (xa, ya, xb, yb) {
    if (this.open !== this.colour) {
      this.stroke();
      this.ctx.beginPath();
      this.open = this.colour;
      this.endX = NaN;
    }
    if (xa !== this.endX || ya !== this.endY) this.ctx.moveTo(xa, ya + 0.5);
    this.ctx.lineTo(xb, yb + 0.5);
    this.endX = xb;
    this.endY = yb;
  };
  CanvasPainter.prototype.row = function (y) {
    if (y >= 0 && y < this.height) this.fill(0, y, this.width, 1);
  };
  CanvasPainter.prototype.block = function (c0, c1, y0, y1) {
    var first = Math.max(0, Math.floor(c0)), last = Math.min(this.width - 1, Math.floor(c1));
    var rows = rowsOf(first, y0, y1, this.width, this.height);
    if (rows && last >= first) this.fill(first, rows[0], last - first + 1, rows[1] - rows[0] + 1);
  };
  CanvasPainter.prototype.finish = function () { this.stroke(); };

  // Paints one series over the rows i0 to i1 - 1: every row and the lines between them when
  // they are no more than the pixel columns, else per column the lowest and the highest
  // value of its rows, joined to the next column. A row without a value in this column
  // breaks the line. Returns the points taken: at most two per pixel column.
  Chart.prototype.paintSeries = function (painter, s, i0, i1, yAt) {
    var top = Infinity, bottom = -Infinity;
    var yOf = function (value) {
      var y = yAt(value);
      if (y < top) top = y;
      if (y > bottom) bottom = y;
      return y;
    };
    var points = this.paintRows(painter, s, i0, i1, yOf);
    // How much of the plot's height the drawn points span, from 0 to 1.
    s.extent = points > 0 ? (bottom - top) / Math.max(1, painter.height - 1) : 0;
    return points;
  };
  Chart.prototype.paintRows = function (painter, s, i0, i1, yOf) {
    var values = this.values, minute = this.minute, base = s.index * this.rows, scale = POWERS[s.decimals];
    var columns = painter.width, v0 = this.view[0], perMinute = columns / (this.view[1] - this.view[0]);
    var points = 0, havePrevious = false, previousX = 0, previousY = 0;
    painter.colour = s.pixel;
    if (i1 - i0 <= columns) {
      for (var r = i0; r < i1; r++) {
        var k = values[base + r];
        if (k === NO_VALUE) { havePrevious = false; continue; }
        var x = (minute[r] - v0) * perMinute, y = yOf(k / scale);
        if (havePrevious) {
          painter.segment(previousX, previousY, x, y);
        } else {
          // A row on its own is a small cross.
          painter.span(Math.floor(x), y - 2, y + 2);
          painter.span(Math.floor(x) - 1, y, y);
          painter.span(Math.floor(x) + 1, y, y);
        }
        havePrevious = true; previousX = x; previousY = y; points++;
      }
      return points;
    }
    var bucket = -1, low = 0, high = 0, firstValue = 0, lastValue = 0, broken = false;
    var flush = function () {
      var x = bucket + 0.5;
      if (havePrevious && !broken) painter.segment(previousX, previousY, x, yOf(firstValue / scale));
      painter.span(bucket, yOf(low / scale), yOf(high / scale));
      points += low === high ? 1 : 2;
      havePrevious = true; previousX = x; previousY = yOf(lastValue / scale); broken = false;
    };
    for (var q = i0; q < i1; q++) {
      var v = values[base + q];
      if (v === NO_VALUE) { broken = true; continue; }
      var b = Math.floor((minute[q] - v0) * perMinute);
      if (b >= columns) b = columns - 1;
      if (b < 0) b = 0;
      if (b !== bucket) {
        if (bucket >= 0) flush();
        bucket = b; low = high = firstValue = v;
      } else {
        if (v < low) low = v;
        if (v > high) high = v;
      }
      lastValue = v;
    }
    if (bucket >= 0) flush();
    return points;
  };

  // The value range of the shown series over the rows i0 to i1 - 1; over all rows it is known
  // from the record's figures.
  Chart.prototype.valueRange = function (i0, i1) {
    var lo = Infinity, hi = -Infinity;
    for (var j = 0; j < this.series.length; j++) {
      if (!this.series[j].on) continue;
      var range = this.seriesRange(this.series[j], i0, i1);
      if (range) { lo = Math.min(lo, range[0]); hi = Math.max(hi, range[1]); }
    }
    return withMargin(lo, hi);
  };

  // The lowest and highest value of one series over the rows i0 to i1 - 1, null when it has
  // none there.
  Chart.prototype.seriesRange = function (s, i0, i1) {
    var scale = POWERS[s.decimals];
    if (i0 === 0 && i1 === this.rows) return s.min === null ? null : [s.min / scale, s.max / scale];
    var lo = Infinity, hi = -Infinity;
    for (var r = i0, base = s.index * this.rows; r < i1; r++) {
      var k = this.values[base + r];
      if (k === NO_VALUE) continue;
      if (k < lo) lo = k;
      if (k > hi) hi = k;
    }
    return lo <= hi ? [lo / scale, hi / scale] : null;
  };

  function withMargin(lo, hi) {
    if (!(lo <= hi)) { lo = 0; hi = 1; }
    if (lo === hi) { lo -= 1; hi += 1; }
    var margin = (hi - lo) * 0.04;
    return [lo - margin, hi + margin];
  }

  Chart.prototype.draw = function () {
    var W = this.width, H = this.height;
    if (!(W > PAD.left + PAD.right) || !(H > PAD.top + PAD.bottom)) return;
    var ratio = window.devicePixelRatio || 1;
    var pw = W - PAD.left - PAD.right, ph = H - PAD.top - PAD.bottom;
    var columns = Math.max(1, Math.round(pw * ratio)), pixelRows = Math.max(1, Math.round(ph * ratio));
    if (this.canvas.width !== columns || this.canvas.height !== pixelRows) {
      this.canvas.width = columns;
      this.canvas.height = pixelRows;
    }
    // A plot of many rows puts its pixels: a canvas kept in memory takes them with a copy.
    var ctx = this.context || (this.context = this.canvas.getContext("2d", { willReadFrequently: true }));
    this.pixelColumns = columns;
    var i0 = lowerBound(this.minute, this.view[0]), i1 = upperBound(this.minute, this.view[1]);
    this.span = [i0, i1];
    this.yRange = this.valueRange(i0, i1);
    var yRange = this.yRange;
    var yIn = function (range) {
      return function (value) { return (range[1] - value) / (range[1] - range[0]) * (pixelRows - 1); };
    };
    var yOf = yIn(yRange);
    // On a scale of its own, each series spans its own range over the rows in view.
    var ranges = this.series.map(function (s) {
      if (!this.perColumn || !s.on) return null;
      var range = this.seriesRange(s, i0, i1);
      return range ? withMargin(range[0], range[1]) : null;
    }, this);
    var xOf = function (minute) { return (minute - this.view[0]) / (this.view[1] - this.view[0]) * columns; }.bind(this);

    var image = i1 - i0 > columns ? ctx.createImageData(columns, pixelRows) : null;
    var painter = image ? new Painter(image) : new CanvasPainter(ctx, columns, pixelRows);
    // The marked spans, tinted across the plot.
    var shown = this.marks.filter(function (m) { return this.series[m[0]].on; }, this);
    for (var i = 0; i < shown.length; i++) {
      var m = shown[i], from = xOf(this.minute[m[2]]), to = xOf(this.minute[m[3]]);
      painter.colour = this.series[m[0]].tint;
      painter.block(from - 1, Math.max(to, from + 2), 0, pixelRows - 1);
    }
    // The gaps: the stretch between two rows whose step is not the record's interval.
    painter.colour = GAP;
    for (var g = 0; g < this.gaps.length; g++) {
      var gr = this.gaps[g], gfrom = xOf(this.minute[gr - 1]), gto = xOf(this.minute[gr]);
      if (gto < 0 || gfrom > columns) continue;
      painter.block(gfrom, Math.max(gto, gfrom + 2), 0, pixelRows - 1);
    }
    // The grid, then the series.
    // On scales of their own the first shown column's scale stands at the left, the second's
    // at the right, each in its colour, and the legend gives every column's range.
    var tickCount = Math.max(2, Math.floor(ph / 45));
    var axes = [];
    if (this.perColumn) {
      for (var a = 0; a < this.series.length && axes.length < 2; a++) {
        if (ranges[a]) axes.push({ range: ranges[a], colour: this.series[a].colour, ticks: numberTicks(ranges[a][0], ranges[a][1], tickCount) });
      }
    } else {
      axes.push({ range: yRange, colour: null, ticks: numberTicks(yRange[0], yRange[1], tickCount) });
    }
    painter.colour = GRID;
    if (axes.length > 0) {
      var gridOf = yIn(axes[0].range);
      for (var t = 0; t < axes[0].ticks.ticks.length; t++) painter.row(Math.round(gridOf(axes[0].ticks.ticks[t])));
    }
    var time = this.timeTicks(pw);
    for (var u = 0; u < time.ticks.length; u++) painter.span(Math.round(xOf(time.ticks[u])), 0, pixelRows - 1);
    for (var j = 0; j < this.series.length; j++) {
      var s = this.series[j];
      s.points = s.on ? this.paintSeries(painter, s, i0, i1, ranges[j] ? yIn(ranges[j]) : yOf) : 0;
      if (!s.on) s.extent = 0;
      s.scaleText.textContent = ranges[j] ? " (" + this.rangeText(s, i0, i1) + ")" : "";
    }
    // The channels' limits: a line in the column's colour across the plot, on its scale.
    for (var q = 0; q < this.series.length; q++) {
      var ls = this.series[q];
      if (!ls.on) continue;
      var limitY = ranges[q] ? yIn(ranges[q]) : yOf, lscale = POWERS[ls.decimals];
      painter.colour = ls.pixel;
      [ls.lower, ls.upper].forEach(function (limit) {
        if (limit == null) return;
        var row = Math.round(limitY(limit / lscale));
        if (row >= 0 && row < pixelRows) painter.row(row);
      });
    }
    // At the limit: a bar along the top; outside a channel's limits: one below it; unchanged:
    // along the bottom.
    var bar = Math.round(6 * ratio);
    for (var k = 0; k < shown.length; k++) {
      var mark = shown[k], start = xOf(this.minute[mark[2]]), end = xOf(this.minute[mark[3]]);
      painter.colour = this.series[mark[0]].pixel;
      if (mark[1] === 0) painter.block(start - 1, Math.max(end, start + 2), 0, bar - 1);
      else if (mark[1] === 2) painter.block(start - 1, Math.max(end, start + 2), bar + 1, 2 * bar);
      else painter.block(start - 1, Math.max(end, start + 2), pixelRows - bar, pixelRows - 1);
    }
    painter.finish();
    if (image) ctx.putImageData(image, 0, 0);

    // The axes' texts.
    // Placed in parts of the plot's size, not in pixels: printed, the plot has another size
    // than on screen, and the texts go with it.
    var labels = [];
    for (var side = 0; side < axes.length; side++) {
      var axis = axes[side], y = axis.ticks, range = axis.range;
      for (var n = 0; n < y.ticks.length; n++) {
        var value = element("span", "zr-y", y.ticks[n].toFixed(y.decimals).replace(".", texts.decimalChar));
        var down = (range[1] - y.ticks[n]) / (range[1] - range[0]);
        value.style.cssText = (side === 0 ? "right:calc(100% - " + (PAD.left - 6) + "px)" : "left:calc(100% - " + (PAD.right - 6) + "px)") +
            ";top:" + partOf(PAD.top, PAD.top + PAD.bottom, down) + ";transform:translateY(-50%)" +
            (axis.colour ? ";color:" + axis.colour : "");
        if (side === 1) value.className = "zr-y zr-y2";
        labels.push(value);
      }
    }
    for (var w = 0; w < time.ticks.length; w++) {
      var tick = time.ticks[w];
      // Every label names its day when the record spans days, the first one always: its date
      // where the start is known.
      var dayName = this.dayName(tick);
      var text = time.step >= 1440 ? dayName : this.clockOf(tick);
      if (time.step < 1440 && (this.spansDays || w === 0)) text += "\n" + dayName;
      var label = element("span", "zr-x", text);
      var across = (tick - this.view[0]) / (this.view[1] - this.view[0]);
      label.style.cssText = "left:" + partOf(PAD.left, PAD.left + PAD.right, across) + ";top:calc(100% - " +
          (PAD.bottom - 4) + "px);transform:translateX(-50%);text-align:center";
      labels.push(label);
    }
    this.axes.replaceChildren.apply(this.axes, labels);
    this.spanText.textContent = this.rowLabel(Math.min(i0, this.rows - 1)) + " – " + this.rowLabel(Math.max(i1 - 1, 0)) +
        " · " + Math.max(0, i1 - i0) + " / " + this.rows;
    this.draws++;
  };

  // A place along the plot: from pixels before it, a part of the length the plot leaves.
  function partOf(before, outside, part) {
    return "calc(" + before + "px + " + part.toFixed(5) + " * (100% - " + outside + "px))";
  }

  // "lowest … highest" of a series over the rows in view, as the table writes its numbers.
  Chart.prototype.rangeText = function (s, i0, i1) {
    var range = this.seriesRange(s, i0, i1), scale = POWERS[s.decimals];
    return valueText(Math.round(range[0] * scale), s.decimals) + " … " + valueText(Math.round(range[1] * scale), s.decimals);
  };

  // Times of day on the axis: a step from MINUTE_STEPS that leaves room for the labels.
  Chart.prototype.timeTicks = function (pw) {
    var span = this.view[1] - this.view[0], step = MINUTE_STEPS[MINUTE_STEPS.length - 1];
    for (var i = 0; i < MINUTE_STEPS.length; i++) {
      if (MINUTE_STEPS[i] / span * pw >= 70) { step = MINUTE_STEPS[i]; break; }
    }
    var ticks = [];
    for (var t = Math.ceil(this.view[0] / step) * step; t <= this.view[1]; t += step) ticks.push(t);
    return { step: step, ticks: ticks };
  };

  // The day of a point of the axis: its date where the start is known, else "Tag 2".
  Chart.prototype.dayName = function (minute) {
    return this.zero == null ? dayText(dayOf(minute)) : dateText(Math.floor((this.zero + minute) / 1440));
  };
  // The time of day of a point of the axis, "05:10".
  Chart.prototype.clockOf = function (minute) {
    return clockText(this.zero == null ? minute : this.zero + minute);
  };
  // A row as its day and its label, "Tag 2, 05:10", or its date and time, "14.05.2024 05:10".
  Chart.prototype.rowLabel = function (r) {
    var label = pad2(this.labels[2 * r]) + ":" + pad2(this.labels[2 * r + 1]);
    return this.zero == null ? dayText(dayOf(this.minute[r])) + ", " + label : this.dayName(this.minute[r]) + " " + label;
  };
  // A start given in the field: minute 0 of the axis is that day's midnight, a day later when
  // the first row's label lies before the start's time of day; an empty field takes it back
  // to "Tag 1, Tag 2". False for a text that is no start (nothing changes then).
  Chart.prototype.setStart = function (text) {
    var start = startOf(text);
    if (start !== null && typeof start !== "object") return false;
    if (start === null) {
      this.zero = null;
    } else {
      var first = ((this.minute[0] % 1440) + 1440) % 1440;
      this.zero = start.day * 1440 + (start.time !== null && first < start.time ? 1440 : 0);
    }
    this.redraw();
    return true;
  };

  Chart.prototype.hidePointer = function () {
    this.cursor.style.display = "none";
    this.readout.textContent = texts.hint;
  };

  // The row nearest to the pointer, its label and the values of the shown columns.
  Chart.prototype.pointer = function (e) {
    var x = e.offsetX;
    if (this.dragFrom != null) {
      this.selection.style.display = "block";
      this.selection.style.left = Math.min(x, this.dragFrom) + "px";
      this.selection.style.width = Math.abs(x - this.dragFrom) + "px";
    }
    // A chart not drawn yet has no rows on show.
    if (!this.span || !this.inPlot(x) || this.span[1] <= this.span[0]) { this.hidePointer(); return; }
    var m = this.minuteAt(x), r = lowerBound(this.minute, m);
    if (r >= this.span[1]) r = this.span[1] - 1;
    if (r > this.span[0] && m - this.minute[r - 1] < this.minute[r] - m) r--;
    if (r < this.span[0]) r = this.span[0];
    this.showRow(r);
  };

  Chart.prototype.showRow = function (r) {
    this.cursor.style.display = "block";
    this.cursor.style.left = Math.round(this.xOf(this.minute[r])) + "px";
    var parts = [element("span", null, this.rowLabel(r) + " · " + texts.row + " " + (r + 1))];
    parts[0].style.fontWeight = "600";
    for (var j = 0; j < this.series.length; j++) {
      var s = this.series[j];
      if (!s.on) continue;
      var k = this.values[s.index * this.rows + r];
      var part = element("span", null, s.name + ": " + (k === NO_VALUE ? "–" : valueText(k, s.decimals)));
      part.style.color = s.colour;
      part.dataset.column = String(j);
      parts.push(part);
    }
    this.readout.replaceChildren.apply(this.readout, parts);
    this.pointedRow = r;
  };

  var charts = [];
  var sections = document.querySelectorAll("section.zr-record");
  for (var i = 0; i < sections.length; i++) {
    if (sections[i].querySelector(".zr-chart")) charts.push(new Chart(sections[i]));
  }
  // Every plot has the width of the page's column and the same height: the page is laid out
  // for the first of them, not once per chart, and anew only when the window's size changes.
  var plotSize = null;
  function drawChart(chart) {
    if (!plotSize) {
      charts[0].measure();
      plotSize = [charts[0].width, charts[0].height];
    }
    chart.width = plotSize[0];
    chart.height = plotSize[1];
    chart.draw();
  }
  function drawAll() {
    plotSize = null;
    for (var k = 0; k < charts.length; k++) drawChart(charts[k]);
  }

  // A chart is drawn when its record comes near the screen. Drawn at once, a long report
  // would hold a plot's pixels for every record (a megabyte each) and keep the reader waiting
  // for records far below; the page lays out only the records near the screen for the same
  // reason. Printing draws every chart.
  var bySection = new Map();
  var observer = null;
  if (typeof IntersectionObserver === "function") {
    var first = true;
    observer = new IntersectionObserver(function (entries) {
      for (var k = 0; k < entries.length; k++) {
        if (!entries[k].isIntersecting) continue;
        var chart = bySection.get(entries[k].target);
        observer.unobserve(entries[k].target);
        if (chart.draws === 0) drawChart(chart);
      }
      if (first) { first = false; drawn(); }
    }, { rootMargin: "100% 0px" });
    charts.forEach(function (c) { bySection.set(c.section, c); observer.observe(c.section); });
  } else {
    drawAll();
  }

  var pending = false;
  window.addEventListener("resize", function () {
    if (pending) return;
    pending = true;
    requestAnimationFrame(function () {
      pending = false;
      plotSize = null;
      charts.forEach(function (c) { if (c.draws > 0) drawChart(c); });
    });
  });
  // The summary alone draws its own charts: the report's are left as they are.
  window.addEventListener("beforeprint", function () { if (!document.body.classList.contains("zr-print-summary")) drawAll(); });
  window.addEventListener("afterprint", drawAll);

  // For those who check the page: every chart with its series and what it drew, drawing them
  // all, and when the first frame that shows the charts near the screen was done.
  window.zrReport = {
    drawnAt: null,
    drawAll: drawAll,
    // Lays the page out for a print of "summary" or "report", of the chosen record numbers
    // ("000", ...) or all; returns the summary's pages that it holds.
    setPrint: function (mode, chosen) { return setPrint(mode, chosen); },
    charts: charts.map(function (c) {
      return {
        id: c.id, rows: c.rows, full: c.full.slice(),
        get pixelColumns() { return c.pixelColumns; },
        get draws() { return c.draws; },
        get series() {
          return c.series.map(function (s) { return { name: s.name, on: s.on, points: s.points, extent: s.extent }; });
        },
        get perColumn() { return c.perColumn; },
        setPerColumn: function (on) { c.setPerColumn(on); },
        zoom: function (from, to) { c.zoom(from, to); },
        showRow: function (r) { if (c.draws === 0) drawChart(c); c.showRow(r); return c.readout.textContent; },
        setStart: function (text) { c.startField.value = text; return c.setStart(text); },
        get zero() { return c.zero; },
        get gaps() { return c.gaps.length; },
        get axisText() { return c.axes.textContent; }
      };
    })
  };
  // What a print holds: the whole report (the browser's own print as well), the summary alone,
  // and either of them for the chosen records only. The summary's pages are numbered anew for
  // what is printed.
  var records = document.querySelector("table.zr-records");
  var chooseBoxes = [];
  var printBar = element("div", "zr-printbar");
  var printMode = null;
  function setPrint(mode, chosen) {
    printMode = mode;
    document.body.classList.toggle("zr-print-summary", mode === "summary");
    var only = chosen ? new Set(chosen) : null;
    if (!only && chosenOnly.checked) only = new Set(chooseBoxes.filter(function (b) { return b.checked; }).map(function (b) { return b.value; }));
    document.querySelectorAll("[data-record]").forEach(function (e) {
      if (e.tagName === "TR") return;
      e.classList.toggle("zr-unchosen", only !== null && !only.has(e.getAttribute("data-record")));
    });
    document.querySelectorAll("section.zr-record").forEach(function (e) {
      e.classList.toggle("zr-unchosen", only !== null && !only.has(e.id.slice(1)));
    });
    var pages = [].filter.call(document.querySelectorAll("article.zr-page"), function (p) { return !p.classList.contains("zr-unchosen"); });
    pages.forEach(function (p, i) {
      var numbers = [String(i + 1), String(pages.length)], k = 0;
      p.querySelector(".zr-page-number").textContent = texts.page.replace(/%s/g, function () { return numbers[k++]; });
    });
    return pages.length;
  }
  var summaryButton = element("button", null, texts.printSummary), reportButton = element("button", null, texts.printReport);
  summaryButton.type = reportButton.type = "button";
  summaryButton.onclick = function () { setPrint("summary"); window.print(); };
  reportButton.onclick = function () { setPrint("report"); window.print(); };
  var chosenLabel = element("label"), chosenOnly = element("input");
  chosenOnly.type = "checkbox";
  chosenLabel.append(chosenOnly, document.createTextNode(" " + texts.printChosen));
  var seeSummary = element("a", null, texts.showSummary);
  seeSummary.href = "#zr-summary";
  printBar.append(summaryButton, reportButton, chosenLabel, seeSummary);
  var header = document.querySelector("body > header");
  if (header) header.after(printBar);
  if (records) {
    var headRow = records.tHead.rows[0], chooseHead = element("th", "zr-choose");
    var chooseAll = element("input");
    chooseAll.type = "checkbox";
    chooseAll.checked = true;
    chooseAll.title = texts.chooseAll;
    chooseHead.append(chooseAll, document.createTextNode(" " + texts.chosen));
    headRow.prepend(chooseHead);
    [].forEach.call(records.tBodies[0].rows, function (row) {
      var cell = element("td", "zr-choose"), box = element("input");
      box.type = "checkbox";
      box.checked = true;
      box.value = row.getAttribute("data-record");
      box.onchange = function () { chosenOnly.checked = true; };
      cell.append(box);
      row.prepend(cell);
      chooseBoxes.push(box);
    });
    chooseAll.onchange = function () { chooseBoxes.forEach(function (b) { b.checked = chooseAll.checked; }); };
  }
  // The browser's own print command prints what was last chosen, else the whole report.
  window.addEventListener("beforeprint", function () { if (printMode === null) setPrint("report"); });
  window.addEventListener("afterprint", function () { printMode = null; });

  function drawn() {
    requestAnimationFrame(function () {
      setTimeout(function () {
        window.zrReport.drawnAt = performance.now();
        document.documentElement.setAttribute("data-zr-drawn", String(charts.length));
      }, 0);
    });
  }
  if (!observer || charts.length === 0) drawn();
})();
