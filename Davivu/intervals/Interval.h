#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One straight piece of a drill hole: the segment between its from and to positions,
// the along-hole depths of those ends, the hole name, a value carried for the caller
// and the numbers of the prisms built on it. A plain value: copies are independent.
class Interval {
public:
    Interval() = default;

    // Sets every field but the removal flag and the prism list; the hole name is
    // stored upper case.
    void set(int32_t index, double fromDepth, const double fromPos[3], double toDepth,
             const double toPos[3], const std::string& holeName, bool swap, double radius);

    int32_t getIndex() const { return index; }
    bool isDeleted() const { return deleted; }
    bool getSwap() const { return swapped; }
    double radius() const { return radiusValue; }
    void deleteInt(bool value) { deleted = value; }
    void setRadius(double value) { radiusValue = value; }
    std::string getHoleName() const { return holeName; }
    void getIntervalPos(double from[3], double to[3]) const;
    void setIntervalPos(const double from[3], const double to[3]);
    void getIntervalDepth(double* from, double* to) const;
    void addPrism(int32_t prism) { prismIndexes.push_back(prism); }
    std::vector<int32_t> getPrismIndexes() const { return prismIndexes; }

    // Exchanges the two positions and toggles the orientation flag; the depths stay.
    void swap();
    void getIntervalCenter(double out[3]) const;
    void getMiddlePoint(double out[3]) const;
    double length() const;
    // Exact equality of both positions; nothing else is compared.
    bool equal(const Interval& other) const;
    double dist(const double p[3]) const;
    double dist(const double p[3], const double q[3]) const;
    double dist(const Interval& other) const;
    // Parameter of the nearest point of the segment, 0 at the from end, 1 at the to end.
    double nearx(const double p[3]) const;
    double nearx(const Interval& other) const;
    void getBox(double min[3], double max[3]) const;
    double getBoxVolume() const;
    // Mean over the axes of the depth of p inside the box of the two positions:
    // positive inside, negative outside.
    double value(const double p[3]) const;
    // By hole name, then from depth, then to depth.
    bool operator<(const Interval& other) const;

private:
    friend class IntervalsIndex;
    friend class TruncatedPrism;

    bool deleted = false;
    int32_t index = 0;
    bool swapped = false;
    std::string holeName;
    double fromPos[3] = {0.0, 0.0, 0.0};
    double toPos[3] = {0.0, 0.0, 0.0};
    double fromDepth = 0.0;
    double toDepth = 0.0;
    double radiusValue = 0.0;
    std::vector<int32_t> prismIndexes;
};
