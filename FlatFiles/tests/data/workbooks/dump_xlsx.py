# Prints what openpyxl reads of a workbook, one fact a line:
#   sheet <name>
#   row <n>: <value>|<value>...      (None for an empty cell, numbers as Python writes them)
#   bold <n>: <0 or 1 per cell>
#   size <n>: <font size per cell>
#   width <column letter> <stored width>
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
for sheet in book.worksheets:
    print("sheet", sheet.title)
    for n, row in enumerate(sheet.iter_rows(), start=1):
        print("row %d: %s" % (n, "|".join(str(cell.value) for cell in row)))
        print("bold %d: %s" % (n, " ".join("1" if cell.font.b else "0" for cell in row)))
        print("size %d: %s" % (n, " ".join("%g" % cell.font.sz for cell in row)))
    for key in sorted(sheet.column_dimensions):
        dim = sheet.column_dimensions[key]
        if dim.customWidth:
            print("width %s %r" % (key, dim.width))
