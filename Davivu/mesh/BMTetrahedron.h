#pragma once

// A solid tetrahedron held by value: four corners (x, y, z each) and whether it
// carries a surface.
class BMTetrahedron {
public:
    BMTetrahedron() = default;

    // Twelve doubles, corner after corner.
    void setPoints(const double corners[12], bool haveSurface);
    void setPoint(int corner, const double p[3]);
    void getPoint(int corner, double p[3]) const;
    bool haveSurface() const { return surface; }

private:
    double corners[12] = {};
    bool surface = false;
};
