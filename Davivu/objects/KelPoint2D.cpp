#include "objects/KelPoint2D.h"

#include "geometry/GeometryEuclidean.h"

#include <cmath>

KelPoint2D::KelPoint2D(double x, double y) : x(x), y(y) {}

KelPoint2D::KelPoint2D(const KelPoint2D& other) : KelLightWeightObject(), x(other.x), y(other.y) {}

KelStream* KelPoint2D::createInstance() const { return new KelPoint2D(); }

void KelPoint2D::serialize(std::iostream* stream, bool read, bool sized)
{
    int32_t size = 0;
    const int32_t start = serializeStart(stream, read, sized, size);
    XmlHeader(stream, "KelPoint2D", read);
    inout(stream, swapXY ? y : x, "xCoord", read);
    inout(stream, swapXY ? x : y, "yCoord", read);
    XmlFooter(stream, "KelPoint2D", read);
    serializeEnd(stream, read, sized, start, size);
    swapXY = false;
}

double KelPoint2D::distance(const KelPoint2D& other) const { return distance(*this, other); }

KelPoint2D* KelPoint2D::segmentIntersect(double x1, double y1, double x2, double y2, double x3,
                                         double y3, double x4, double y4)
{
    constexpr double offLine = 0.001; // distance from the line over the segment's length
    const double p1[2] = {x1, y1};
    const double p2[2] = {x2, y2};
    const double p3[2] = {x3, y3};
    const double p4[2] = {x4, y4};
    int ival = 0;
    double p[2] = {0.0, 0.0};
    GeometryEuclidean::lines_exp_int_2d(p1, p2, p3, p4, &ival, p);
    if (ival == 0)
        return nullptr;
    double u[2];
    GeometryEuclidean::segment_contains_point_2d(p1, p2, p, u);
    if (u[0] < 0.0 || u[0] > 1.0 || u[1] > offLine)
        return nullptr;
    GeometryEuclidean::segment_contains_point_2d(p3, p4, p, u);
    if (u[0] < 0.0 || u[0] > 1.0 || u[1] > offLine)
        return nullptr;
    return new KelPoint2D(p[0], p[1]);
}

KelPoint2D* KelPoint2D::pointIntersect(double x1, double y1, double x2, double y2, double px,
                                       double py, double d)
{
    const double corners[4][2] = {{d, d}, {d, -d}, {-d, d}, {-d, -d}};
    for (const auto& c : corners) {
        KelPoint2D* hit = segmentIntersect(x1, y1, x2, y2, px, py, px + c[0], py + c[1]);
        if (hit != nullptr)
            return hit;
    }
    return nullptr;
}

double KelPoint2D::segmentDistance(double x1, double y1, double x2, double y2, double px, double py)
{
    const double p1[2] = {x1, y1};
    const double p2[2] = {x2, y2};
    const double p[2] = {px, py};
    return GeometryEuclidean::segment_point_dist_2d(p1, p2, p);
}

double KelPoint2D::distance(double x1, double y1, double x2, double y2)
{
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

double KelPoint2D::distance(const KelPoint2D& a, const KelPoint2D& b)
{
    return distance(a.x, a.y, b.x, b.y);
}
