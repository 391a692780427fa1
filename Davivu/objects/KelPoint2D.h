#pragma once
#include "objects/KelLightWeightObject.h"

#include <iosfwd>

// A persistent 2D point with segment, distance and intersection helpers.
class KelPoint2D : public KelLightWeightObject {
public:
    explicit KelPoint2D(double x = 0.0, double y = 0.0);
    // Copies the coordinates only: stream state and swap flag are those of a new point.
    KelPoint2D(const KelPoint2D& other);
    KelPoint2D& operator=(const KelPoint2D& other) = default;

    ~KelPoint2D() override = default;
    KelStream* createInstance() const override;
    using KelStream::createInstance;
    // One block "KelPoint2D" with "xCoord" and "yCoord"; with the swap flag set the two
    // keys are bound to y and x. The flag is cleared after every call.
    void serialize(std::iostream* stream, bool read, bool sized) override;

    double getX() const { return x; }
    double getY() const { return y; }
    void setSwapXY(bool swap) { swapXY = swap; }
    double distance(const KelPoint2D& other) const;

    // The crossing of two segments (both ends included) as a new point owned by the
    // caller, or null.
    static KelPoint2D* segmentIntersect(double x1, double y1, double x2, double y2, double x3,
                                        double y3, double x4, double y4);
    // The first crossing of the segment with the diagonals of a cross of half size d
    // around (px, py), or null; owned by the caller.
    static KelPoint2D* pointIntersect(double x1, double y1, double x2, double y2, double px,
                                      double py, double d);
    static double segmentDistance(double x1, double y1, double x2, double y2, double px, double py);
    static double distance(double x1, double y1, double x2, double y2);
    static double distance(const KelPoint2D& a, const KelPoint2D& b);

protected:
    bool swapXY = false;
    double x = 0.0;
    double y = 0.0;
};
