"""Reference statistics computed with numpy, one result a line, numbers as repr.

quantiles <assay.csv> <column>
    per hole with a value in the column: <hole> <median> <lower quartile>
    <upper quartile> <mode or NULL when several values share the highest count>;
    quartiles by the averaged inverted distribution function
polyfit <assay.csv> <x column> <y column>
    the least-squares line through the rows holding both: <slope> <intercept>
polyfit <x1> <y1> <x2> <y2> ...
    the same through the given points
"""
import csv
import sys

import numpy as np


def rows(path):
    with open(path, newline='', encoding='utf-8-sig') as f:
        return list(csv.DictReader(f))


def quantiles(path, column):
    holes = {}
    for row in rows(path):
        if row[column] != '':
            holes.setdefault(row['hole_ID'], []).append(float(row[column]))
    for hole, values in holes.items():
        a = np.array(values)
        cuts = np.percentile(a, [50, 25, 75], method='averaged_inverted_cdf')
        distinct, counts = np.unique(a, return_counts=True)
        best = counts == counts.max()
        mode = repr(float(distinct[best][0])) if best.sum() == 1 else 'NULL'
        print(hole, *(repr(float(c)) for c in cuts), mode)


def polyfit(args):
    if len(args) == 3:
        x, y = [], []
        for row in rows(args[0]):
            if row[args[1]] != '' and row[args[2]] != '':
                x.append(float(row[args[1]]))
                y.append(float(row[args[2]]))
    else:
        x = [float(v) for v in args[0::2]]
        y = [float(v) for v in args[1::2]]
    slope, intercept = np.polyfit(np.array(x), np.array(y), 1)
    print(repr(float(slope)), repr(float(intercept)))


if sys.argv[1] == 'quantiles':
    quantiles(sys.argv[2], sys.argv[3])
else:
    polyfit(sys.argv[2:])
