# Offsets each polygon given as "x y x y ... ;h" with shapely's mitred buffer (limit 10)
# and prints the vertex count and the vertices of the result's outer ring, one polygon a line.
import sys

from shapely.geometry import Polygon

for arg in sys.argv[1:]:
    coords, h = arg.split(";")
    v = [float(t) for t in coords.split()]
    ring = Polygon(list(zip(v[0::2], v[1::2]))).buffer(float(h), join_style=2, mitre_limit=10.0)
    pts = list(ring.exterior.coords)[:-1]
    print(len(pts), " ".join("%.17g %.17g" % p for p in pts))
