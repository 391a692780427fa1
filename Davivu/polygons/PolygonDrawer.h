#pragma once
#include <utility>
#include <vector>

// Draws a closed 2D outline around points, circles and thick segments: every shape is
// sampled into a cloud of tagged points (the grid), the convex or concave hull of the
// cloud is taken, and the shapes touching the hull are reported.
//
// Grid tags: circle i -> i (kind 0); segment j -> -(j + 1) (kind 1); point k ->
// k + 1000000 (kind 2).
class PolygonDrawer {
public:
    using XY = std::pair<double, double>;
    using Circles = std::vector<std::pair<XY, double>>;
    using Segments = std::vector<std::pair<XY, XY>>;
    using Grid = std::vector<std::pair<XY, long>>;

    PolygonDrawer() = default;
    PolygonDrawer(const PolygonDrawer&) = default;
    PolygonDrawer(PolygonDrawer&&) = default;
    PolygonDrawer& operator=(const PolygonDrawer&) = default;
    PolygonDrawer& operator=(PolygonDrawer&&) = default;

    void setPoints(const std::vector<XY>& points);
    void setCircles(const Circles& circles);
    // Every circle gets the radius max(radius, 0.01).
    void setCircles(const Circles& circles, double radius);
    // Every segment gets the width max(width, 0.01).
    void setSegments(const Segments& segments, double width);
    // Missing widths count as 0; max(extra, 0.01) is added to every width.
    void setSegments(const Segments& segments, const std::vector<double>& widths, double extra);

    // The hull's vertices in ring order, the first repeated at the end; empty without a
    // hull. When ids is given it receives, in ascending tag order, the decoded id of
    // every distinct hull tag of the given kind, and kinds that kind alongside.
    std::vector<XY> convexHull(double step, std::vector<long>* ids, long kind,
                               std::vector<long>* kinds);
    // The k-nearest-neighbours concave hull, k growing from max(3, (count - 1) * ratio)
    // until a hull holds every grid point. Seeds the process-wide generator with seed;
    // the nearest-point searches are exact, so equal inputs give equal hulls.
    std::vector<XY> concaveHull(double step, double ratio, long seed, std::vector<long>* ids,
                                long kind, std::vector<long>* kinds);

    // Two segments of width 0 joining circles i and j along their sides.
    void createCircleSegments(long i, long j);
    // Joins every circle to up to n of its nearest circles.
    void createCircleSegments(long n);

    const std::vector<XY>& getPoints() const { return points; }
    const Circles& getCircles() const { return circles; }
    const Segments& getSegments() const { return segments; }
    const std::vector<double>& getWidths() const { return widths; }
    const Grid& getGrid() const { return grid; }

    // Indices of the convex hull's vertices as a closed counter-clockwise ring from the
    // lowest point in (x, y) order; collinear points and points without finite
    // coordinates dropped; a repeated vertex reported by its last occurrence.
    static std::vector<long> convexHull(const std::vector<XY>& points);

protected:
    Grid createGrid(double step);
    void fillCircle(const std::pair<XY, double>& circle, double step, long tag, Grid* out,
                    bool clear);
    void extendSegment(const std::pair<XY, XY>& segment, double width, long tag, Grid* out,
                       bool clear);
    static double distance(const XY& p, const XY& q);
    static bool isInsideVector(const XY& p, const std::pair<XY, double>& circle);
    static double length(const std::pair<XY, XY>& segment);
    static XY center(const std::pair<XY, XY>& segment);

    std::vector<XY> points;
    Circles circles;
    Segments segments;
    std::vector<double> widths;
    Grid grid;

private:
    void decodeTags(const std::vector<long>& tags, std::vector<long>* ids, long kind,
                    std::vector<long>* kinds) const;
};
