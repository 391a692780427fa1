#include "drillholes/PseudoHoleSet.h"

#include "sets/SchemaManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Cuts given outlines without the CAD object set.
class CuttingPseudoHoles : public PseudoHoleSet {
public:
    using PseudoHoleSet::appendCards;
    using PseudoHoleSet::cutOutline;
};

HoleCadObjects::Object flatOutline(const std::vector<double>& points)
{
    HoleCadObjects::Object object;
    object.name = "Zone";
    object.tag = "Z1";
    object.points = points;
    object.plane[2] = 1.0;
    return object;
}

const double extents[6] = {0, 10, 0, 10, 0, 0};

TEST(PseudoHoles, SquarePrismGivesOneCardAcrossIt)
{
    CuttingPseudoHoles set;
    const double plane[4] = {1, 0, 0, -5};
    ASSERT_EQ(set.appendCards(flatOutline({0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0}), plane, extents, true), 1);
    ASSERT_EQ(set.size(), 1);
    const PseudoCard card = set.getPseudoHole(0);
    EXPECT_NEAR(card.getLength(), 10.0, 1e-9);
    EXPECT_NEAR(card.getX1(), 5.0, 1e-9);
    EXPECT_NEAR(card.getY1(), 0.0, 1e-9);
    EXPECT_NEAR(card.getY2(), 10.0, 1e-9);
    EXPECT_EQ(card.getPrismName(), "Zone");
    EXPECT_EQ(card.getPrismTag(), "Z1");
    EXPECT_EQ(card.getIndex(), 0.0);
    EXPECT_EQ(static_cast<int32_t>(card.getValues().size()), SchemaManager::getMaster().size());
}

TEST(PseudoHoles, VertexOnThePlaneCountsOnce)
{
    CuttingPseudoHoles set;
    const double plane[4] = {1, 0, 0, -5};
    const std::vector<double> diamond{0, 5, 0, 5, 0, 0, 10, 5, 0, 5, 10, 0};
    EXPECT_EQ(CuttingPseudoHoles::cutOutline(diamond, plane).size(), 6u);
    ASSERT_EQ(set.appendCards(flatOutline(diamond), plane, extents, false), 1);
    EXPECT_NEAR(set.getPseudoHole(0).getLength(), 10.0, 0.01);
    EXPECT_EQ(set.getPseudoHole(0).getPrismName(), "");
}

TEST(PseudoHoles, UShapeGivesTwoCardsAlongTheCut)
{
    CuttingPseudoHoles set;
    const double plane[4] = {0, 1, 0, -5};
    const std::vector<double> u{0, 0, 0, 10, 0, 0, 10, 10, 0, 7, 10, 0, 7, 3, 0, 3, 3, 0, 3, 10, 0, 0, 10, 0};
    ASSERT_EQ(set.appendCards(flatOutline(u), plane, extents, true), 2);
    EXPECT_NEAR(set.getPseudoHole(0).getLength(), 3.0, 1e-9);
    EXPECT_NEAR(set.getPseudoHole(1).getLength(), 3.0, 1e-9);
    // Pairs follow the cut: each card spans one arm, never the gap between the arms.
    const double middle0 = (set.getPseudoHole(0).getX1() + set.getPseudoHole(0).getX2()) / 2;
    const double middle1 = (set.getPseudoHole(1).getX1() + set.getPseudoHole(1).getX2()) / 2;
    EXPECT_NEAR(std::fabs(middle0 - middle1), 7.0, 1e-9);
}

TEST(PseudoHoles, VertexThatStaysOnThePlaneEndsTheNudging)
{
    // The plane x = y holds the direction (1, 1, 1): moving the vertex never leaves it.
    const double plane[4] = {1, -1, 0, 0};
    const std::vector<double> square{0, 0, 0, 10, -2, 0, 12, 8, 0, -2, 10, 0};
    const std::vector<double> crossings = CuttingPseudoHoles::cutOutline(square, plane);
    EXPECT_LE(crossings.size(), 12u);
    EXPECT_EQ(crossings.size() % 3, 0u);
}

TEST(PseudoHoles, ManyCrossingsAreAllKept)
{
    // A comb with thirty teeth crosses the plane sixty times.
    std::vector<double> comb;
    for (int i = 0; i < 30; ++i) {
        comb.insert(comb.end(), {2.0 * i, 0, 0, 2.0 * i, 10, 0, 2.0 * i + 1, 10, 0, 2.0 * i + 1, 0.5, 0});
    }
    comb.insert(comb.end(), {60, 0.5, 0, 60, -1, 0, 0, -1, 0});
    const double plane[4] = {0, 1, 0, -5};
    EXPECT_EQ(CuttingPseudoHoles::cutOutline(comb, plane).size(), 180u);
}

} // namespace
