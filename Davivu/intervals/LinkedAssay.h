#pragma once

// One assay of a drill hole: a depth range, its elevations and a grade measured against a
// cut-off. Depths grow from the collar; `from` <= `to` and `zFrom` <= `zTo` always hold
// (a hole drilled downwards stores negated elevations).
class LinkedAssay {
public:
    LinkedAssay() = default;

    void set(double from, double zFrom, double to, double zTo, double grade, double cutOff);
    // Move one end; the new end's elevation is the old one scaled by the depth ratio, or
    // interpolated between the ends when the old end lies at depth 0.
    void setFrom(double x);
    void setTo(double x);
    void setGrade(double g) { grade = g; }
    void setCaping(bool use, double value)
    {
        useCapping = use;
        capping = value;
    }

    double getFrom() const { return from; }
    double getTo() const { return to; }
    double getLength() const { return length; }
    double getLengthZ() const { return lengthZ; }
    double getZFrom() const { return zFrom; }
    double getZTo() const { return zTo; }
    double getCutOff() const { return cutOff; }
    // The capped grade.
    double getGrade() const { return useCapping && capping < grade ? capping : grade; }
    double getNormalizedGrade() const { return getGrade() - cutOff; }
    double getProfit() const { return getNormalizedGrade() * length; }

    bool isNextTo(const LinkedAssay& b) const { return from >= b.to; }
    bool isPreviousTo(const LinkedAssay& b) const { return b.from >= to; }
    bool isIntersect(const LinkedAssay& b) const;
    double distance(const LinkedAssay& b) const;
    double distanceZ(const LinkedAssay& b) const;
    // The part of the assay inside [a, b] into `out`; false when neither end lies in it.
    bool getAssayInside(double a, double b, bool whole, LinkedAssay& out) const;

private:
    double elevationAt(double depth) const;

    bool useCapping = false;
    double capping = 0;
    double grade = 0;
    double cutOff = 0;
    double from = 0;
    double to = 0;
    double length = 0;
    double lengthZ = 0;
    double zFrom = 0;
    double zTo = 0;
};
