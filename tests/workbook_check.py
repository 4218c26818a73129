#!/usr/bin/python3
"""Reads a readout's workbook back with openpyxl and holds it against the tables of the same run.

Usage: workbook_check.py WORKBOOK EXPECTED.json

EXPECTED names what the workbook must hold: {"separator": ";", "decimalChar": ",",
"header": ["Tag", "Zeit"], "dateHeader": "Datum und Zeit", "sheets": [{"name": "000 Gerät",
"kind": "device", "table": PATH, "names": ["Wert 1", ...], "charts": 1, "series": 3,
"start": "2024-05-14T08:00" or null} | {"name": ..., "kind": "unknown", "table": PATH,
"size": 1234}]}. Every sheet's cells are checked: the heading and caption as the table has them
(the heading without the decimal character), the header row, per row the day (without a start)
or the row's date and time typed as a date (with the first row's moment "start"), the label
typed as a time of day (as text where its minutes are no clock's), and every value as a number
equal to the table's, with the number format of its decimal places, empty where the table's
field is empty; beside the values, a note in the rows after a step other than the record's usual
interval (the step that occurs most often, the smaller of two as frequent) naming both in minutes,
and nothing in the others; the header frozen, its autofilter,
and the charts that the sheet's drawing holds (openpyxl does not load charts: they are read
from the workbook's parts). Prints one line per fault and exits 1 when there is one.
"""
import datetime
import json
import posixpath
import sys
import zipfile
import xml.etree.ElementTree as ET

import openpyxl
from openpyxl.utils import get_column_letter

faults = []


def fault(where, text):
    faults.append(f"{where}: {text}")


def table_lines(path):
    with open(path, "rb") as f:
        text = f.read().decode("cp1252")
    lines = text.split("\r\n")
    if lines and lines[-1] == "":
        lines.pop()
    return lines


NS = {
    "m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
    "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
    "rel": "http://schemas.openxmlformats.org/package/2006/relationships",
    "c": "http://schemas.openxmlformats.org/drawingml/2006/chart",
}


def rels_of(zf, part):
    folder, name = posixpath.split(part)
    path = posixpath.join(folder, "_rels", name + ".rels")
    if path not in zf.namelist():
        return []
    root = ET.fromstring(zf.read(path))
    return [(r.get("Type").rsplit("/", 1)[-1], posixpath.normpath(posixpath.join(folder, r.get("Target"))))
            for r in root.findall("rel:Relationship", NS)]


def charts_by_sheet(path):
    """{sheet name: [the series' value references of each chart on it]}"""
    result = {}
    with zipfile.ZipFile(path) as zf:
        book = ET.fromstring(zf.read("xl/workbook.xml"))
        book_rels = ET.fromstring(zf.read("xl/_rels/workbook.xml.rels"))
        targets = {r.get("Id"): posixpath.normpath(posixpath.join("xl", r.get("Target")))
                   for r in book_rels.findall("rel:Relationship", NS)}
        for sheet in book.findall("m:sheets/m:sheet", NS):
            part = targets[sheet.get("{%s}id" % NS["r"])]
            charts = []
            for kind, drawing in rels_of(zf, part):
                if kind != "drawing":
                    continue
                for kind2, chart in rels_of(zf, drawing):
                    if kind2 != "chart":
                        continue
                    root = ET.fromstring(zf.read(chart))
                    # A line chart's values are c:val, a scatter chart's (on a time axis) c:yVal.
                    charts.append([f.text for f in root.findall(".//c:ser/c:val/c:numRef/c:f", NS) +
                                   root.findall(".//c:ser/c:yVal/c:numRef/c:f", NS)])
            result[sheet.get("name")] = charts
    return result


def days_of(labels):
    """1 for the first row, one more each time a label is smaller than the one before."""
    days, day, previous = [], 1, None
    for label in labels:
        first, second = (int(n) for n in label.split(":"))
        minute = first * 60 + second
        if previous is not None and minute < previous:
            day += 1
        previous = minute
        days.append(day)
    return days


def gap_steps(labels, days):
    """The usual interval, and per row the step that brought it where that is another one."""
    minutes = [(d - 1) * 1440 + int(l.split(":")[0]) * 60 + int(l.split(":")[1]) for l, d in zip(labels, days)]
    steps = [b - a for a, b in zip(minutes, minutes[1:])]
    if not steps:
        return 0, {}
    counts = {}
    for step in steps:
        counts[step] = counts.get(step, 0) + 1
    interval = min(counts, key=lambda step: (-counts[step], step))
    return interval, {r + 1: step for r, step in enumerate(steps) if step != interval}


def check_records(ws, where, sheet, expected, charts):
    sep, dc = expected["separator"], expected["decimalChar"]
    lines = table_lines(sheet["table"])
    heading = ws.cell(1, 1).value or ""
    if heading.replace(".", dc[:1] or ".") != lines[0]:
        fault(where, f"heading {heading!r} is not the table's {lines[0]!r}")
    if ws.cell(2, 1).value != lines[1]:
        fault(where, f"caption {ws.cell(2, 1).value!r} is not the table's {lines[1]!r}")
    start = sheet.get("start")
    header = ([expected["dateHeader"]] + expected["header"][1:] if start else expected["header"]) + sheet["names"]
    shown = [ws.cell(3, c + 1).value for c in range(len(header))]
    if shown != header:
        fault(where, f"header {shown} is not {header}")
    rows = [line.split(sep) if sep else [line] for line in lines[2:]]
    days = days_of([fields[0] for fields in rows])
    if ws.max_row != 3 + len(rows):
        fault(where, f"{ws.max_row - 3} rows, the table has {len(rows)}")
    columns = len(sheet["names"])
    interval, gaps = gap_steps([fields[0] for fields in rows], days)
    for r, fields in enumerate(rows):
        row = 4 + r
        day, label = ws.cell(row, 1), ws.cell(row, 2)
        first, second = (int(n) for n in fields[0].split(":"))
        if start:
            f0, s0 = (int(n) for n in rows[0][0].split(":"))
            moment = datetime.datetime.fromisoformat(start) + datetime.timedelta(
                minutes=(days[r] - 1) * 1440 + first * 60 + second - (f0 * 60 + s0))
            if not day.is_date or day.value != moment or day.number_format != "yyyy-mm-dd hh:mm":
                fault(where, f"row {r + 1}: {day.value!r} ({day.number_format!r}) is not the date {moment}")
        elif day.data_type != "n" or day.value != days[r]:
            fault(where, f"row {r + 1}: day {day.value!r} ({day.data_type}), expected {days[r]}")
        if second < 60:
            value = label.value
            minutes = (value.total_seconds() / 60 if isinstance(value, datetime.timedelta) else
                       value.hour * 60 + value.minute if isinstance(value, (datetime.time, datetime.datetime)) else None)
            if not label.is_date or label.number_format != "[hh]:mm" or minutes != first * 60 + second:
                fault(where, f"row {r + 1}: label {value!r} ({label.number_format!r}) is not the time {fields[0]!r}")
        elif label.data_type != "s" or label.value != fields[0]:
            fault(where, f"row {r + 1}: label {label.value!r} ({label.data_type}), the table's is {fields[0]!r}")
        for j in range(columns + 1):
            cell = ws.cell(row, 3 + j)
            text = fields[j + 1] if j + 1 < len(fields) else ""
            if j == columns and r in gaps:
                told = cell.value if isinstance(cell.value, str) else ""
                if not told.startswith(f"{expected['gapWord']}") or f"{gaps[r]} min" not in told or \
                        f"{interval} min" not in told:
                    fault(where, f"row {r + 1}: {cell.value!r} tells no gap of {gaps[r]} min (interval {interval} min)")
            elif j == columns and cell.value is not None:
                fault(where, f"row {r + 1}: a cell beyond the last column: {cell.value!r}")
            if j == columns:
                continue
            if text == "":
                if cell.value is not None:
                    fault(where, f"row {r + 1} column {j + 1}: {cell.value!r} where the table's field is empty")
                continue
            number = text.replace(dc[:1], ".") if dc else text
            places = len(number.split(".")[1]) if "." in number else 0
            wanted_format = "0" if places == 0 else "0." + "0" * places
            if cell.data_type != "n" or not isinstance(cell.value, (int, float)):
                fault(where, f"row {r + 1} column {j + 1}: {cell.value!r} is no number ({cell.data_type})")
            elif cell.value != float(number):
                fault(where, f"row {r + 1} column {j + 1}: {cell.value!r} is not the table's {text!r}")
            if cell.number_format != wanted_format:
                fault(where, f"row {r + 1} column {j + 1}: format {cell.number_format!r}, expected {wanted_format!r}")
    if ws.freeze_panes != "A4":
        fault(where, f"frozen at {ws.freeze_panes!r}, expected below the header (A4)")
    wanted_filter = f"A3:{get_column_letter(2 + max(columns, 1))}{3 + len(rows)}"
    if ws.auto_filter.ref != wanted_filter:
        fault(where, f"autofilter {ws.auto_filter.ref!r}, expected {wanted_filter!r}")
    for c in range(1, 3 + columns):
        width = ws.column_dimensions[get_column_letter(c)].width
        if not width or width < 6:
            fault(where, f"column {get_column_letter(c)} has no fitting width ({width!r})")
    if len(charts) != sheet["charts"]:
        fault(where, f"{len(charts)} charts, expected {sheet['charts']}")
    for series in charts:
        if len(series) != sheet["series"]:
            fault(where, f"a chart of {len(series)} series, expected {sheet['series']}")
        quoted = "'" + sheet["name"].replace("'", "''") + "'!"
        for ref in series:
            if not (ref.startswith(quoted) or ref.startswith(sheet["name"] + "!")):
                fault(where, f"a series of another sheet: {ref}")


def check_unknown(ws, where, sheet, expected, charts):
    dc = expected["decimalChar"]
    lines = table_lines(sheet["table"])
    heading = ws.cell(1, 1).value or ""
    if heading.replace(".", dc[:1] or ".") != (lines[0] if lines else ""):
        fault(where, f"heading {heading!r} is not the table's {lines[:1]!r}")
    if ws.cell(2, 1).value != (lines[1] if len(lines) > 1 else None):
        fault(where, f"caption {ws.cell(2, 1).value!r} is not the table's {lines[1:2]!r}")
    size = ws.cell(4, 2)
    if size.data_type != "n" or size.value != sheet["size"]:
        fault(where, f"size {size.value!r}, expected {sheet['size']}")
    if charts:
        fault(where, "a chart on the sheet of an unknown record")


def check_overview(ws, expected):
    """The first sheet: a line per record, its number a link to its sheet, its rows counted."""
    lines = {}
    for row in ws.iter_rows(min_row=5):
        cell = row[0]
        if cell.value is not None:
            lines[str(cell.value)] = row
    for sheet in expected["sheets"]:
        number = sheet["name"][:3]
        where = "overview, record " + number
        row = lines.get(number)
        if row is None:
            fault(where, "no line")
            continue
        link = row[0].hyperlink
        target = link.location if link is not None else None
        quoted = "'" + sheet["name"].replace("'", "''") + "'!A1"
        if target != quoted:
            fault(where, f"links to {target!r}, not to {quoted!r}")
        if sheet["kind"] != "unknown":
            rows = len(table_lines(sheet["table"])) - 2
            if row[5].value != rows:
                fault(where, f"{row[5].value!r} rows, the table has {rows}")
        if charts_on(ws):
            fault(where, "a chart on the overview")


def charts_on(ws):
    return False


def main():
    path, expected_path = sys.argv[1], sys.argv[2]
    with open(expected_path, encoding="utf-8") as f:
        expected = json.load(f)
    book = openpyxl.load_workbook(path)
    names = [expected["overview"]] + [sheet["name"] for sheet in expected["sheets"]]
    if book.sheetnames != names:
        fault("workbook", f"sheets {book.sheetnames}, expected {names}")
    charts = charts_by_sheet(path)
    if expected["overview"] in book.sheetnames:
        check_overview(book[expected["overview"]], expected)
    for sheet in expected["sheets"]:
        if sheet["name"] not in book.sheetnames:
            continue
        ws = book[sheet["name"]]
        where = "sheet " + sheet["name"]
        if sheet["kind"] == "unknown":
            check_unknown(ws, where, sheet, expected, charts.get(sheet["name"], []))
        else:
            check_records(ws, where, sheet, expected, charts.get(sheet["name"], []))
    for line in faults:
        print(line)
    if faults:
        return 1
    print(f"ok: {len(names)} sheets")
    return 0


if __name__ == "__main__":
    sys.exit(main())
