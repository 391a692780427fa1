# Writes the Copper Creek collars into a workbook with openpyxl (.xlsx) and one with
# xlwt (.xls): sheet "Collars" first (hole_ID text, x, y, z numbers; the header in
# row 1), then a sheet "Assays" with the first assay intervals, whose blank cells stay
# blank, and a sheet "Edge" of awkward cells. The .xlsx also names the collar cells
# "CollarRange". Arguments: collar.csv assay.csv out.xlsx out.xls
import csv
import sys

import openpyxl
import xlwt
from openpyxl.workbook.defined_name import DefinedName


def rows_of(path, limit=None):
    with open(path, newline="", encoding="utf-8-sig") as f:
        rows = list(csv.reader(f))
    return rows if limit is None else rows[:limit]


def typed(row):
    out = [row[0]]
    for text in row[1:]:
        out.append(float(text) if text != "" else None)
    return out


collars = rows_of(sys.argv[1])
assays = rows_of(sys.argv[2], 301)
edge = [["a", "b", "c"], [" 12.5 ", "abc", None], [7.0, "x", 3.0]]
sheets = [("Collars", [collars[0]] + [typed(r) for r in collars[1:]]),
          ("Assays", [assays[0]] + [typed(r) for r in assays[1:]]),
          ("Edge", edge)]

book = openpyxl.Workbook()
book.remove(book.active)
for name, rows in sheets:
    sheet = book.create_sheet(name)
    for row in rows:
        sheet.append(row)
book.defined_names.append(DefinedName("CollarRange", attr_text="Collars!$A$1:$D$%d" % len(collars)))
book.save(sys.argv[3])

old = xlwt.Workbook()
for name, rows in sheets:
    sheet = old.add_sheet(name)
    for r, row in enumerate(rows):
        for c, value in enumerate(row):
            if value is not None:
                sheet.write(r, c, value)
old.save(sys.argv[4])
