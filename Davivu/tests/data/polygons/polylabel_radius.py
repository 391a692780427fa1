# For each outline given as "x y x y ...", prints the distance from shapely's polylabel
# (tolerance 0.01) to the outline's boundary: the radius of the largest inscribed circle.
import sys

from shapely.geometry import Polygon
from shapely.ops import polylabel

for arg in sys.argv[1:]:
    v = [float(t) for t in arg.split()]
    shape = Polygon(list(zip(v[0::2], v[1::2])))
    label = polylabel(shape, tolerance=0.01)
    print("%.17g %.17g %.17g" % (label.x, label.y, shape.exterior.distance(label)))
