#pragma once
#include "mesh/BMMesh.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class KelPolygon;

// Cuts a copy of a triangle mesh by planes into outline polygons: the crossing segments
// are linked end to end into chains; chains that stay open are joined or closed by
// geometric rules. Also gives axis-aligned slices, series of slices and the volume
// estimated from slice areas.
class MeshSlicer {
public:
    using Polygons = std::vector<std::shared_ptr<KelPolygon>>;

    MeshSlicer();

    void setMesh(const BMMesh& mesh);
    // Empties out and fills it with the outlines of the plane through (x, y, z) whose
    // normal has the given azimuth and dip (degrees). Only the listed triangles are cut
    // when a list is given. Outlines are left open. False when chains had to be placed by
    // the joining rules and some could not be.
    bool makeAslice(double azimuth, double dip, double x, double y, double z, Polygons* out,
                    const std::vector<int32_t>* triangles = nullptr);
    // Type 1 cuts z = position, 2 cuts y = position, 3 cuts x = position; outlines are
    // closed, and for types 2 and 3 read (x, z, y) and (y, z, x).
    bool sliceOrtho(double halfWidth, double position, int32_t type, Polygons* out);
    // One vector of outlines per position from `from` towards `to` in steps of `step`.
    void sliceAllOrtho(double step, int32_t type, double from, double to,
                       std::vector<Polygons>* out);
    // int(length / step) inclined slices, each moved by step along the plane normal;
    // appends the closed outlines of every slice.
    bool sliceAll(double step, double x, double y, double z, double azimuth, double dip,
                  double length, std::vector<Polygons>* out);
    // Volume from slices of the given step along Z (1), Y (2) or X (3); an outline nested
    // in an odd number of others is a hole and subtracts.
    double computeVolumeAbs(double step, int32_t type, double* spread);
    double computeVolumeRel(int32_t count, int32_t type, double* spread);

private:
    using Chain = std::deque<double>;

    bool sliceFace(int32_t index, double a, double b, double c, double d,
                   std::vector<double>* segments) const;
    void sliceFaces(double a, double b, double c, double d, std::vector<double>* segments,
                    const std::vector<int32_t>* triangles) const;
    bool sliceTriangle(int32_t index, double a, double b, double c, double d, double p[6]) const;
    static bool getChainExtremities(const Chain& chain, double e[6]);
    static bool getChainExtremitiesVector(const Chain& chain, double v[6]);
    static double getExtremitiesDistance(const Chain& chain);
    static double getExtremitiesAngle(const Chain& chain);
    static double chainLength(const Chain& chain);
    static void chainToPolygon(Chain* chain, KelPolygon* polygon);
    static void copyPoint(std::size_t k, const Chain& chain, Chain* target);
    static Chain joinChains(const Chain& a, const Chain& b, int32_t mode);
    static double getMinDistance(const Chain& a, const Chain& b, int32_t* mode);
    static bool neighbourJoining(std::vector<Chain>* chains, Polygons* out);
    static double sqrdist(const double& x1, const double& y1, const double& z1, const double& x2,
                          const double& y2, const double& z2);

    BMMesh mesh;
};
