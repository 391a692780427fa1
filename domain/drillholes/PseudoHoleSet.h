#pragma once
#include "drillholes/HoleCadObjects.h"

#include <cstdint>
#include <string>
#include <vector>

// One pseudo hole: a straight segment across a CAD outline in a plane, with the
// outline's values, tag and name; its length is the zone's thickness along the plane.
class PseudoCard {
public:
    double getLength() const { return length; }
    double getX1() const { return x1; }
    double getY1() const { return y1; }
    double getZ1() const { return z1; }
    double getX2() const { return x2; }
    double getY2() const { return y2; }
    double getZ2() const { return z2; }
    const std::vector<double>& getValues() const { return values; }
    void setColor(int32_t value) { color = value; }
    double getIndex() const { return index; }
    std::string getPrismTag() const { return prismTag; }
    std::string getPrismName() const { return prismName; }

    double length = 0.0;
    double x1 = 0.0, y1 = 0.0, z1 = 0.0;
    double x2 = 0.0, y2 = 0.0, z2 = 0.0;
    std::vector<double> values;
    int32_t color = 0;
    int32_t index = 0;
    std::string prismTag;
    std::string prismName;
};

// The pseudo holes made by cutting visible prisms with the current section, or named
// figures with a family of parallel planes.
class PseudoHoleSet {
public:
    PseudoHoleSet();
    PseudoHoleSet(const PseudoHoleSet&) = default;
    PseudoHoleSet& operator=(const PseudoHoleSet&) = default;
    ~PseudoHoleSet();

    static PseudoHoleSet* getMaster(PseudoHoleSet* set);

    bool createPseudoHoles();
    bool estimateZoneThickness(std::vector<std::string> names);
    void clear() { cards.clear(); }
    long size() const { return static_cast<long>(cards.size()); }
    PseudoCard getPseudoHole(long index) const { return cards.at(static_cast<size_t>(index)); }

protected:
    // The crossing points of the closed outline with the plane, one per edge at most. A
    // crossing on a vertex moves that vertex off the plane by a few small steps; an
    // outline that stays on the plane after them gives no crossing on that edge.
    static std::vector<double> cutOutline(const std::vector<double>& outline, const double plane[4]);
    // Orders the crossings along the line where the two planes meet, from a point far
    // before the data, and appends one card per pair; the number of cards added, or -1
    // for an odd number of crossings.
    int32_t appendCards(const HoleCadObjects::Object& object, const double plane[4], const double extents[6],
                        bool named);

    std::vector<PseudoCard> cards;
};
