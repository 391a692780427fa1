# For each cloud given as "x y x y ...", prints the number of hull vertices and their
# coordinates in scipy's order (counter-clockwise for 2D input), one cloud a line.
import sys

import numpy as np
from scipy.spatial import ConvexHull

for arg in sys.argv[1:]:
    v = np.array([float(t) for t in arg.split()]).reshape(-1, 2)
    hull = ConvexHull(v)
    print(len(hull.vertices), " ".join("%.17g %.17g" % tuple(v[i]) for i in hull.vertices))
