# Reference answers for the outline tests, one line per argument "command|payload":
#   hull|x y x y ...      scipy's ConvexHull: the count and the vertex indices, counter-clockwise
#   buffer|x y ...;h      shapely's mitred buffer (limit 10): the count and the vertices of
#                         the exterior ring, 0 when empty, -1 when it falls into pieces
#   valid|x y ...         1 when shapely finds the ring a valid polygon, else 0
import sys

from scipy.spatial import ConvexHull
from shapely.geometry import Polygon


def coords(text):
    v = [float(t) for t in text.split()]
    return list(zip(v[0::2], v[1::2]))


for arg in sys.argv[1:]:
    command, payload = arg.split("|", 1)
    if command == "hull":
        hull = ConvexHull(coords(payload))
        print(len(hull.vertices), " ".join(str(i) for i in hull.vertices))
    elif command == "buffer":
        ring, h = payload.split(";")
        shape = Polygon(coords(ring)).buffer(float(h), join_style=2, mitre_limit=10.0)
        if shape.is_empty:
            print(0)
        elif shape.geom_type != "Polygon":
            print(-1)
        else:
            pts = list(shape.exterior.coords)[:-1]
            print(len(pts), " ".join("%.17g %.17g" % p for p in pts))
    elif command == "valid":
        print(1 if Polygon(coords(payload)).is_valid else 0)
    else:
        raise SystemExit("unknown command " + command)
