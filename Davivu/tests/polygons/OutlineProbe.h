#pragma once
// Reaches the private steps of the outline operations from the tests.
#include "objects/KelPoint3D.h"
#include "polygons/KelPolygon.h"

#include <memory>
#include <vector>

struct KelPolygonOutlineProbe {
    static std::unique_ptr<KelPoint3D> interpolated(const KelPolygon& p, long start, double d)
    {
        return std::unique_ptr<KelPoint3D>(p.getInterpolated(start, d));
    }
    static void segment(const std::vector<long>& tags, long index, long* previous, long* next)
    {
        KelPolygon::getSegment(tags, index, previous, next);
    }
    static void spline(const std::vector<double>& X, const std::vector<double>& Y,
                       std::vector<double>* A, std::vector<double>* B, std::vector<double>* C,
                       std::vector<double>* D)
    {
        KelPolygon::bSpline(X, Y, A, B, C, D);
    }
    static double splineAt(long piece, double t, const std::vector<double>& X,
                           const std::vector<double>& A, const std::vector<double>& B,
                           const std::vector<double>& C, const std::vector<double>& D)
    {
        return KelPolygon::bSplineF(piece, t, X, A, B, C, D);
    }
    static void counterClockWise(KelPolygon& p) { p.setCounterClockWise(); }
};
