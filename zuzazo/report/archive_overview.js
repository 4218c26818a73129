/* The archive overview's script: sorts the table by the column whose heading is clicked, by
 * each cell's data-k (a number or a text), the other way round on a second click, and shows only
 * the entries whose headings hold the text typed. */
"use strict";
(function () {
  var table = document.getElementById("zr-archive");
  if (!table) { document.documentElement.setAttribute("data-zr-drawn", "0"); return; }
  var heads = table.tHead.rows[0].cells, body = table.tBodies[0];
  var keys = [...body.rows].map(function (row) {
    return { row: row, keys: [...row.cells].map(function (cell) {
      var k = cell.dataset.k, n = Number(k);
      return k !== "" && !isNaN(n) ? n : (k || cell.textContent);
    }) };
  });
  var sorted = -1, down = false;
  // Shows only the entries whose headings hold the text typed, whatever its case.
  var filter = document.getElementById("zr-filter"), shown = document.getElementById("zr-shown");
  var headingColumn = [...heads].findIndex(function (h) { return h.dataset.col === "headings"; });
  if (filter) {
    filter.addEventListener("input", function () {
      var wanted = filter.value.trim().toLocaleLowerCase(), count = 0;
      keys.forEach(function (k) {
        var on = wanted === "" || k.row.cells[headingColumn].textContent.toLocaleLowerCase().includes(wanted);
        k.row.hidden = !on;
        if (on) count++;
      });
      var numbers = [String(count), String(keys.length)], i = 0;
      shown.textContent = shown.dataset.pattern.replace(/%s/g, function () { return numbers[i++]; });
    });
  }
  [...heads].forEach(function (head, j) {
    head.tabIndex = 0;
    var sort = function () {
      down = sorted === j ? !down : false;
      sorted = j;
      keys.sort(function (a, b) {
        var x = a.keys[j], y = b.keys[j];
        var order = typeof x === "number" && typeof y === "number" ? x - y : String(x).localeCompare(String(y));
        return down ? -order : order;
      });
      [...heads].forEach(function (h, i) { h.setAttribute("aria-sort", i === j ? (down ? "descending" : "ascending") : "none"); });
      body.append.apply(body, keys.map(function (k) { return k.row; }));
    };
    head.addEventListener("click", sort);
    head.addEventListener("keydown", function (e) { if (e.key === "Enter") sort(); });
  });
  // For those who check the page: it is laid out and ready, as a report says when drawn.
  requestAnimationFrame(function () {
    setTimeout(function () {
      window.zrDrawnAt = performance.now();
      document.documentElement.setAttribute("data-zr-drawn", "0");
    }, 0);
  });
})();
