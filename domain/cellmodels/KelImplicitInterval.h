#pragma once
#include "objects/KelStream.h"

#include <cstdint>
#include <string>

class Interval;

// An edge of an implicit model: one straight segment between a start and an end point
// with the along-hole depths of both ends. Either a piece of a drill hole (named by its
// hole and depths) or a user or border interval (group word "USER" or "BORDER" and a
// name), which also carries a local frame and four factors its end points come from.
class KelImplicitInterval : public KelStream {
public:
    KelImplicitInterval();
    KelImplicitInterval(const KelImplicitInterval&) = default;
    KelImplicitInterval(KelImplicitInterval&&) = default;
    KelImplicitInterval& operator=(const KelImplicitInterval&) = default;
    KelImplicitInterval& operator=(KelImplicitInterval&&) = default;

    ~KelImplicitInterval() override;
    void setSerialMode(int32_t mode) override;
    KelStream* createInstance() const override;
    void serialize(std::iostream* stream, bool read, bool sized) override;

    // Every field back to its empty value except the orientation flag.
    void clear();
    bool empty() const;
    // Toggles the orientation flag and exchanges start and end points; depths stay.
    void swap();
    // "group_name" for user intervals (or when there is no hole name), else
    // "hole_from_to" with six decimals.
    std::string createID() const;
    bool operator==(const KelImplicitInterval& other) const;
    // By hole name (or group_name when there is none), then from, then to.
    bool operator<(const KelImplicitInterval& other) const;

    Interval toInterval() const;
    void fromInterval(const Interval& interval);
    static KelImplicitInterval createMeanInterval(const KelImplicitInterval& a,
                                                  const KelImplicitInterval& b);

    // Frame in the order point, normal, u, v.
    void setUserVector(const double* p, const double* n, const double* u, const double* v);
    void setUserFactor(double length, double hpos, double vpos, double zpos);
    void affectUserFactor();
    void getUserFactor(double* length, double* hpos, double* vpos, double* zpos) const;
    void getCenter(double* x, double* y, double* z) const;
    double getLength() const;

    int32_t indexPosition = 0;
    std::string holeName;
    std::string userGroup;
    std::string userName;
    double length = 0.0;
    double hpos = 0.0;
    double vpos = 0.0;
    double zpos = 0.0;
    double pX = 0.0, pY = 0.0, pZ = 0.0;
    double uX = 0.0, uY = 0.0, uZ = 0.0;
    double vX = 0.0, vY = 0.0, vZ = 0.0;
    double nX = 0.0, nY = 0.0, nZ = 0.0;
    double from = -1.0;
    double fromX = -1.0, fromY = -1.0, fromZ = -1.0;
    double to = -1.0;
    double toX = -1.0, toY = -1.0, toZ = -1.0;
    bool swapped = false;
};
