#pragma once

// A scalar function of space whose zero level is a surface to extract, positive inside:
// the extractor faces the triangles toward the negative side. The value
// 3.4028234663852886e38 (the largest single-precision value) marks a point without a
// value. Functors are owned by their concrete type; users only borrow them.
class IsoFunctor {
public:
    virtual double function(double x, double y, double z) = 0;
    virtual void getBox(double* xmin, double* xmax, double* ymin, double* ymax, double* zmin,
                        double* zmax) const = 0;
    virtual double getCellSize() const = 0;
    virtual void setCellSize(double size) = 0;

protected:
    IsoFunctor() = default;
    IsoFunctor(const IsoFunctor&) = default;
    IsoFunctor& operator=(const IsoFunctor&) = default;
    ~IsoFunctor() = default;
};
