# Labels the 26-connected regions of the cells with a value above 0 in a block file (one
# integer a line, x fastest) with scipy and prints the labels in the file's order.
import sys

import numpy as np
from scipy import ndimage

nx, ny, nz = (int(v) for v in sys.argv[2:5])
values = np.loadtxt(sys.argv[1], dtype=np.int64).reshape(nz, ny, nx)
labels, count = ndimage.label(values > 0, structure=np.ones((3, 3, 3), dtype=int))
print(count)
print(" ".join(str(v) for v in labels.ravel()))
