#pragma once
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

// The working object of the inscribed-circle searches of KelPolygon, made for one call
// over an outline's 2D points. Every circle is found by refining a 34 x 34 grid of
// candidate centres over a box, the box shrinking to one grid cell around the winner
// until a cell is no larger than the tolerance.
class PolygonInscribedCircles {
public:
    struct Circle {
        double x = 0.0;
        double y = 0.0;
        double radius = 0.0;
        // Indices into `circles` of the circles linked to this one.
        std::set<int32_t> neighbours;
    };
    struct Box {
        double minX = 0.0;
        double minY = 0.0;
        double maxX = 0.0;
        double maxY = 0.0;
    };
    using Candidates = std::vector<std::pair<double, double>>;

    // Edge i runs from point i to point (i + 1) mod n.
    explicit PolygonInscribedCircles(std::vector<std::pair<double, double>> outline);

    // The largest circle, then chains of touching circles grown from the chain ends,
    // branches beside inner circles and new seeds, until no circle of at least
    // minRadius = sqrt(|area| * areaFraction / pi) fits. A circle without a positive
    // radius always ends the search.
    std::vector<Circle> findCircles(double areaFraction, double tolerance);
    // The free circle with the best penalised clearance; (0, 0, 0) when none scores.
    Circle largestCircle(double tolerance, bool clear);
    // The largest circle touching exactly one chain end (inner false) or exactly one
    // inner circle (inner true).
    Circle touchingCircle(double tolerance, bool inner);
    // True when any circle was added.
    bool growChains(double tolerance);
    std::set<int32_t> linkedCircles(const Circle& circle, double tolerance) const;
    double clearance(const std::pair<double, double>& point, bool penalise) const;
    Circle bestTouchingPoint(const Candidates& candidates, double tolerance, bool inner) const;
    double touchClearance(const std::pair<double, double>& point, double tolerance,
                          bool inner) const;
    Circle bestFreePoint(const Candidates& candidates) const;
    Candidates searchGrid(const Box& box, double* cellSize) const;
    Candidates freePoints(const Candidates& candidates) const;
    Candidates insidePoints(const Candidates& candidates) const;
    Box boundingBox() const;
    std::vector<double> pointArray() const;
    double outlineArea() const;

    double minRadius = 0.0;
    std::vector<std::pair<double, double>> points;
    std::vector<Circle> circles;

private:
    // Shrinks a box around the selected candidate of each grid until a cell is no
    // larger than the tolerance.
    template <typename Select> Circle refine(double tolerance, Select select) const;
    // Accepted as a circle of the list: at least minRadius and positive.
    bool counts(const Circle& circle) const;
};
