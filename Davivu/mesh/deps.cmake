# The R*-trees of the mesh kernel are our own (SpatialTree.cpp): nothing to link.
