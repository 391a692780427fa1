#pragma once
#include "intervals/IntervalsIndex.h"
#include "intervals/IsoFunctor.h"

#include <string>
#include <vector>

// The field of an envelope around mineralised intervals. The drill-hole segments are
// cut into short composites, each carrying its signed distance to the nearest
// mineralised interval (negative within half the interval's length of its middle);
// the field at a point sums those distances weighted by the inverse fifteenth power
// of the point's distance to each composite. That sum is negative inside the envelope;
// function answers its negation, positive inside, so that the extractor faces the
// envelope's triangles outward.
class IntervalsMesh : public IsoFunctor {
public:
    IntervalsMesh() = default;

    void addInterval(double fromDepth, const double fromPos[3], double toDepth,
                     const double toPos[3], const std::string& holeName, bool swap);
    // A straight segment of a hole's trace; it is composited by init.
    void addHole(double fromDepth, const double fromPos[3], double toDepth, const double toPos[3],
                 const std::string& holeName, bool swap);
    void setMaxSearchRadius(double radius) { maxSearchRadius = radius; }
    // Builds the composites from the segments and intervals added so far.
    void init();

    double function(double x, double y, double z) override;
    // The box of the mineralised intervals grown by 10 and by the margin.
    void getBox(double* xmin, double* xmax, double* ymin, double* ymax, double* zmin,
                double* zmax) const override;
    double getCellSize() const override { return cellSize; }
    void setCellSize(double size) override { cellSize = size; }

private:
    void createComposites();
    void computeComposites(const Interval& segment, IntervalsIndex* target);
    void computeComposite(Interval* composite);
    // The weighted sum of the composites' distances: negative inside the envelope.
    double distanceField(double x, double y, double z);

    double maxSearchRadius = 10.0;
    double boxMargin = 50.0;
    double cellSize = 5.0;
    IntervalsIndex composites;
    IntervalsIndex intervals;
    std::vector<Interval> holes;
};
