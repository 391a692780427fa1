#pragma once
#include "intervals/LinkedAssay.h"

#include <deque>

// An ordered run of assays along a hole with running totals. The gaps between assays
// enter the profit at the dilution grade and the metal at the grade of the assay added
// after them. Good when the profit is >= 0, waste otherwise.
class LinkedInterval {
public:
    LinkedInterval() = default;
    // Note the order: cut-off first, then dilution grade.
    LinkedInterval(double cutOff, double dilution);

    void setGrade(double cutOff, double dilution);
    // Empties the assays and the totals; keeps dilution and cut-off.
    void clear();

    bool empty() const { return assays.empty(); }
    // -1 when empty.
    double getFrom() const;
    double getTo() const;
    double getLength() const { return length; }
    double getLengthZ() const { return lengthZ; }
    double getProfit() const { return profit; }
    double getMetal() const { return metal; }
    double getGrade() const { return metal / length; }
    double getDilution() const { return dilution; }
    double getCutOff() const { return cutOff; }
    const std::deque<LinkedAssay>& getAssays() const { return assays; }

    // Prepends or appends the assay; false when it fits at neither end.
    bool add(const LinkedAssay& assay);
    // What `add` would count for the assay, without adding it.
    bool getNewAssayValues(const LinkedAssay& assay, double* outProfit, double* outLength,
                           double* outLengthZ) const;
    // Takes off the end assay starting where `assay` starts, with what `add` counted for it.
    bool remove(const LinkedAssay& assay);
    // Remove an end assay; the totals stay.
    bool popFrom(LinkedAssay& out);
    bool popTo(LinkedAssay& out);
    void merge(LinkedInterval other);

    double distance(const LinkedAssay& assay) const;
    double distance(const LinkedInterval& other) const;
    void createDummy(double dummyLength, double dummyLengthZ);

protected:
    void createGap(const LinkedAssay& a, const LinkedAssay& b, double* outProfit,
                   double* outLength, double* outLengthZ) const;

private:
    // 1 to prepend, 2 to append, 0 when the assay fits at neither end.
    int placeOf(const LinkedAssay& assay) const;

    double dilution = 0;
    double cutOff = 0;
    std::deque<LinkedAssay> assays;
    double metal = 0;
    double profit = 0;
    double length = 0;
    double lengthZ = 0;
};
