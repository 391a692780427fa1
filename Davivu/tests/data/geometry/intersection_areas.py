# Reads polygons, one a line as "x y x y ...", and prints the area of the intersection of
# each consecutive pair (lines 1 and 2, 3 and 4, ...) as shapely computes it.
import sys

from shapely.geometry import Polygon

with open(sys.argv[1]) as f:
    polygons = []
    for line in f:
        v = [float(t) for t in line.split()]
        polygons.append(Polygon(list(zip(v[0::2], v[1::2]))))
for a, b in zip(polygons[0::2], polygons[1::2]):
    print("%.9g" % a.intersection(b).area)
