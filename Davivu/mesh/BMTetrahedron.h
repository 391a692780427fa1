#pragma once

// A tetrahedron held by value: four corners, corner after corner, and a flag telling
// whether it stands for a surface. Faces are numbered 0 = corners (0, 1, 2),
// 1 = (0, 1, 3), 2 = (0, 2, 3), 3 = (1, 2, 3).
class BMTetrahedron {
public:
    BMTetrahedron();

    void setPoints(const double points[12], bool haveSurface);
    // Corner indices outside 0..3 are ignored.
    void setPoint(int index, const double p[3]);
    void getPoint(int index, double p[3]) const;
    const double* data() const { return corners; }

    // A face number outside 0..3 leaves the outputs unchanged.
    void getFace(int face, int* a, int* b, int* c) const;
    // A face number outside 0..3 gives corner 0 three times.
    void getTriangle(int face, double p[3], double q[3], double r[3]) const;

    double getVolume() const;
    bool haveSurface() const { return surface; }
    // Border included; a flat tetrahedron contains no point.
    bool isInsideVector(const double point[3]) const;
    // The distance to face 0 taken as a triangle, negative inside the tetrahedron.
    double getSurfaceDistance(const double point[3]) const;

private:
    double corners[12];
    bool surface;
};
