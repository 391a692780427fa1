#pragma once
#include "objects/ZRMP_POINT3D.h"

#include <set>
#include <vector>

class BMMesh;
class KelPolyLine;

// Adds closed tubes along polylines, cylinders and rings of points to a mesh. Every
// triangle faces out of the solid.
class MeshShapes {
public:
    explicit MeshShapes(BMMesh* mesh) : mesh(mesh) {}

    // Resolution: a positive value is the number of points per ring; -s asks for
    // points about s apart.
    void createPolyTube(KelPolyLine& polyline, double radius, bool closeStart, bool closeEnd,
                        double resolution);
    // Ring i keeps clear of avoid set i (one set per vertex).
    void createPolyTube(KelPolyLine& polyline, double radius,
                        const std::vector<std::set<ZRMP_POINT3D>>& avoid, bool closeStart,
                        bool closeEnd, double resolution);
    void createCylinder(const double p0[3], const double p1[3], double radius, bool closeStart,
                        bool closeEnd, double resolution);
    // count points around centre, in the plane perpendicular to the direction
    // (azimuth, dip); pulled in smoothly where avoid points come close.
    static std::vector<ZRMP_POINT3D> createVarioCircle(const std::set<ZRMP_POINT3D>& avoid,
                                                       const double centre[3], double radius,
                                                       double azimuth, double dip, double count);

protected:
    static bool ajustVector(double stepAngle, const double centre[3], ZRMP_POINT3D* point,
                            const std::set<ZRMP_POINT3D>& avoid);
    static void interpolateCircle(std::vector<ZRMP_POINT3D>* ring, const double centre[3],
                                  double radius);
    static void interpolateCircleA(double distance, size_t index, double radius,
                                   std::vector<double>* targets);
    static void interpolateCircleB(std::vector<ZRMP_POINT3D>* ring, const double centre[3],
                                   const std::vector<double>& targets);
    static int pointsPerRing(double radius, double resolution);

private:
    void addFan(const std::vector<ZRMP_POINT3D>& ring, const ZRMP_POINT3D& centre,
                const double outward[3]);
    void addWall(const std::vector<ZRMP_POINT3D>& a, const std::vector<ZRMP_POINT3D>& b,
                 const ZRMP_POINT3D& centreA, const ZRMP_POINT3D& centreB);

    BMMesh* mesh;
};
