"""Prints what xlrd reads from an .xls workbook, one item a line.

SHEET <index> <name as UTF-8 hex> <rows> <columns>
CELL <sheet> <row> <column> <type> <value> <format as UTF-8 hex> <font weight> <italic>
     <font height> <horizontal alignment> <fill pattern> <pattern colour>
Texts are UTF-8 hex ("-" when empty); numbers are Python's repr of the float.
"""
import sys

import xlrd


def hexof(text):
    return text.encode('utf-8').hex() or '-'


book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
for index, sheet in enumerate(book.sheets()):
    print('SHEET', index, hexof(sheet.name), sheet.nrows, sheet.ncols)
    for r in range(sheet.nrows):
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            if cell.ctype == xlrd.XL_CELL_TEXT:
                value = hexof(cell.value)
            elif cell.ctype == xlrd.XL_CELL_NUMBER:
                value = repr(cell.value)
            else:
                value = '-'
            xf = book.xf_list[cell.xf_index]
            font = book.font_list[xf.font_index]
            fmt = book.format_map.get(xf.format_key)
            print('CELL', index, r, c, cell.ctype, value,
                  hexof(fmt.format_str) if fmt else '-',
                  font.weight, int(font.italic), font.height,
                  xf.alignment.hor_align, xf.background.fill_pattern,
                  xf.background.pattern_colour_index)
