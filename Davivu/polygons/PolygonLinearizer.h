#pragma once
#include "polygons/KelPolygon.h"

#include <utility>
#include <vector>

// Finds four pairs of corresponding corner vertices on two planar outlines of
// neighbouring sections. Both outlines are turned about the vertical axis by the angle
// that gives the first its greatest x-extent; at each horizontal end the two ends of the
// steepest nearby edge are the corners. The z of the outlines (a tag) is not used.
class PolygonLinearizer {
public:
    PolygonLinearizer();
    PolygonLinearizer(const PolygonLinearizer& other);
    PolygonLinearizer(PolygonLinearizer& other);
    PolygonLinearizer& operator=(const PolygonLinearizer&) = delete;
    ~PolygonLinearizer();

    // Rotates both outlines by the angle found for the first; 0 (the difference of the
    // two angles applied).
    double setPolygons(KelPolygon& first, KelPolygon& second);
    // (vertex of first, vertex of second): left top, left bottom, right top, right
    // bottom corners as the outlines' directions of travel pair them; -1 where no edge
    // near an extremity has a finite slope.
    std::vector<std::pair<long, long>> match();
    // leftIndex <= rightIndex as findExtremities gives them; true when the way from the
    // rightmost vertex forward to the leftmost is the upper side.
    bool isTopSide(KelPolygon& polygon, long leftIndex, long rightIndex);

protected:
    double findBestRotation(KelPolygon& polygon, double* ratio);
    double findBestRotation(double from, double to, double step, KelPolygon& polygon,
                            double* ratio);
    // Points normalised into the unit box; rightIndex raised by n when below leftIndex.
    std::vector<std::pair<double, double>> findExtremities(KelPolygon& polygon, long* leftIndex,
                                                           long* rightIndex);
    // |dx / dy| of every edge, the closing edge last.
    std::vector<double> slope(std::vector<std::pair<double, double>>& points);
    long minXminY(bool start, long leftIndex, long rightIndex,
                  std::vector<std::pair<double, double>>& points, std::vector<double>& slopes);
    long minXmaxY(bool start, long leftIndex, long rightIndex,
                  std::vector<std::pair<double, double>>& points, std::vector<double>& slopes);
    long maxXminY(bool start, long leftIndex, long rightIndex,
                  std::vector<std::pair<double, double>>& points, std::vector<double>& slopes);
    long maxXmaxY(bool start, long leftIndex, long rightIndex,
                  std::vector<std::pair<double, double>>& points, std::vector<double>& slopes);
    double get1DLength(KelPolygon& polygon);
    void inverse(long a, long b, long c, long* out1, long* out2);

    double maxExtent = 0.0;
    double maxExtentAngle = 0.0;
    double minExtent = 1e60;
    double minExtentAngle = 0.0;
    KelPolygon rotatedFirst;
    KelPolygon rotatedSecond;

private:
    // The steepest of the four edges around `around`; its start or end vertex.
    static long steepestNear(bool start, long around, std::vector<double>& slopes);
};
