# Reference measures of n-dimensional spheres: the unit area and volume from the Gamma
# function for n = 1 .. 20, then, for each "n r h" argument, the cap's area and volume by
# numerical integration over the axis.
import math
import sys

from scipy.integrate import quad


def unit_area(n):
    return 2.0 * math.pi ** (n / 2.0) / math.gamma(n / 2.0)


def unit_volume(n):
    return math.pi ** (n / 2.0) / math.gamma(n / 2.0 + 1.0)


for n in range(1, 21):
    print("%.17g %.17g" % (unit_area(n), unit_volume(n)))

for arg in sys.argv[1:]:
    n, r, h = arg.split()
    n, r, h = int(n), float(r), float(h)
    # Slices across the axis from the cap's plane x = r - h to the pole x = r.
    volume = quad(lambda x: unit_volume(n - 1) * (r * r - x * x) ** ((n - 1) / 2.0), r - h, r,
                  epsabs=1e-13, epsrel=1e-13, limit=200)[0]
    # Surface: the slice's rim times the arc element; in the angle from the pole.
    theta = math.acos((r - h) / r)
    area = quad(lambda t: unit_area(n - 1) * r ** (n - 1) * math.sin(t) ** (n - 2), 0.0, theta,
                epsabs=1e-13, epsrel=1e-13, limit=200)[0]
    print("%.17g %.17g" % (area, volume))
