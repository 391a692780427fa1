#include "sets/SectionSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

KelSection seriesTemplate(double azimuth, double dip, double x, double y, double z)
{
    KelSection s;
    s.setName("T");
    s.setAngles(azimuth, dip);
    s.setCorridor(5.0, 5.0);
    s.setAnchorPoint(x, y, z);
    return s;
}

std::vector<std::string> storedNames(SectionSet& set)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < set.size(); ++i)
        names.push_back(set.getSection(i).getName());
    return names;
}

std::vector<double> anchorOf(SectionSet& set, const std::string& name)
{
    const int32_t index = set.findSectionIndexByName(name);
    EXPECT_GE(index, 0) << name;
    if (index < 0)
        return {};
    double x = 0, y = 0, z = 0;
    set.getSection(index).getAnchorPoint(&x, &y, &z);
    return {x, y, z};
}

struct SeriesCase {
    double first;
    double step;
    int direction;
    double dip;
    std::vector<std::string> names;
    std::vector<std::vector<double>> anchors;
};

class SectionSeries : public ::testing::TestWithParam<SeriesCase> {};

TEST_P(SectionSeries, NamesAndAnchorsStepOneCorridorApart)
{
    const SeriesCase& c = GetParam();
    SectionSet set;
    KelSection templ = seriesTemplate(90.0, c.dip, 1000.0, 2000.0, 300.0);
    set.generateSections(templ, static_cast<int>(c.names.size()), c.first, c.step, c.direction, "N", false, 0,
                         "Series");
    ASSERT_EQ(storedNames(set), c.names);
    for (size_t i = 0; i < c.names.size(); ++i) {
        const std::vector<double> anchor = anchorOf(set, c.names[i]);
        ASSERT_EQ(anchor.size(), 3u);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(anchor[static_cast<size_t>(k)], c.anchors[i][static_cast<size_t>(k)], 1e-9) << c.names[i];
        EXPECT_EQ(set.getInfoPath(set.findSectionIndexByName(c.names[i])), "Series");
    }
    EXPECT_EQ(templ.getName(), c.names.back());
}

INSTANTIATE_TEST_SUITE_P(
    Series, SectionSeries,
    ::testing::Values(
        SeriesCase{100, 50, 1, 0.0, {"N+000100.00", "N+000150.00", "N+000200.00"},
                   {{1010, 2000, 300}, {1020, 2000, 300}, {1030, 2000, 300}}},
        SeriesCase{100, 50, -1, 0.0, {"N+000100.00", "N+000150.00"}, {{990, 2000, 300}, {980, 2000, 300}}},
        SeriesCase{-25, 25, 1, 0.0, {"N-000025.00", "N+000000.00"}, {{1010, 2000, 300}, {1020, 2000, 300}}},
        SeriesCase{0, 1, 1, 90.0, {"N+000000.00", "N+000001.00"}, {{1000, 2000, 310}, {1000, 2000, 320}}}));

TEST(SectionSeriesNames, TakenNamesAreReplacedInPlaceAndLongPrefixesKeptWhole)
{
    SectionSet set;
    KelSection other;
    other.setName("Other");
    set.addSection(other, true, "", "");
    KelSection templ = seriesTemplate(90.0, 0.0, 0.0, 0.0, 0.0);
    set.generateSections(templ, 2, 100, 50, 1, "N", false, 0, "");
    ASSERT_EQ(set.size(), 3);
    const int32_t second = set.findSectionIndexByName("N+000150.00");
    KelSection moved = seriesTemplate(90.0, 0.0, 500.0, 0.0, 0.0);
    set.generateSections(moved, 2, 100, 50, 1, "N", false, 0, "");
    EXPECT_EQ(set.size(), 3);
    EXPECT_EQ(set.findSectionIndexByName("N+000150.00"), second);
    EXPECT_NEAR(anchorOf(set, "N+000150.00")[0], 520.0, 1e-9);

    const std::string prefix(80, 'p');
    KelSection longName = seriesTemplate(0.0, 0.0, 0.0, 0.0, 0.0);
    set.generateSections(longName, 1, 123456.78, 1, 1, prefix, false, 0, "");
    EXPECT_EQ(longName.getName(), prefix + "+123456.78");
    EXPECT_GE(set.findSectionIndexByName(prefix + "+123456.78"), 0);

    KelSection fixed = seriesTemplate(0.0, 0.0, 0.0, 0.0, 0.0);
    set.generateSections(fixed, 1, 100, 1, 1, "N", true, 3, "");
    EXPECT_EQ(fixed.getName(), "N+00100.00");

    KelSection none = seriesTemplate(0.0, 0.0, 0.0, 0.0, 0.0);
    const int32_t before = set.size();
    set.generateSections(none, 0, 1, 1, 1, "Z", false, 0, "");
    EXPECT_EQ(set.size(), before);
    EXPECT_EQ(none.getName(), "T");
}

TEST(SectionViewPort, LargerSideStaysAndTheOtherFollowsTheRatio)
{
    SectionSet set;
    KelSection wide;
    wide.setName("Wide");
    wide.setCameraWindow(100.0, 50.0);
    KelSection tall;
    tall.setName("Tall");
    tall.setCameraWindow(40.0, 80.0);
    set.addSection(wide, true, "", "");
    set.addSection(tall, true, "", "");
    set.updateSectionViewPort(2.0);
    double w = 0, h = 0;
    set.getSection(set.findSectionIndexByName("Wide")).getCameraWindow(&w, &h);
    EXPECT_DOUBLE_EQ(w, 100.0);
    EXPECT_DOUBLE_EQ(h, 50.0);
    set.getSection(set.findSectionIndexByName("Tall")).getCameraWindow(&w, &h);
    EXPECT_DOUBLE_EQ(w, 160.0);
    EXPECT_DOUBLE_EQ(h, 80.0);
    EXPECT_TRUE(set.getUndoList().empty());
}

TEST(SectionViewCopy, CopyFormatAndSameViewRecordOneUndoEachAndUndoRevertsThem)
{
    SectionSet set;
    KelSection a;
    a.setName("A");
    a.setAngles(10.0, 0.0);
    a.setCameraWindow(30.0, 20.0);
    KelSection b;
    b.setName("B");
    b.setAngles(45.0, 0.0);
    b.setCameraWindow(90.0, 90.0);
    KelSection c;
    c.setName("C");
    c.setAngles(45.0, 0.0);
    c.setCameraWindow(70.0, 60.0);
    set.addSection(a, true, "", "");
    set.addSection(b, true, "", "");
    set.addSection(c, true, "", "");

    KelSection selection;
    selection.setName("Sel");
    selection.setAngles(120.0, -30.0);
    selection.setCameraWindow(0.0005, 44.0);
    set.setSelection(selection);
    set.copyFormatTo("a");
    set.copyFormatTo("Missing");
    ASSERT_EQ(set.getUndoList(), (std::vector<std::string>{"Copy Format a"}));
    double azimuth = 0, dip = 0, w = 0, h = 0;
    KelSection copied = set.getSection(set.findSectionIndexByName("A"));
    copied.getAngles(&azimuth, &dip);
    copied.getCameraWindow(&w, &h);
    EXPECT_DOUBLE_EQ(azimuth, 120.0);
    EXPECT_DOUBLE_EQ(dip, -30.0);
    EXPECT_DOUBLE_EQ(w, 100.0);
    EXPECT_DOUBLE_EQ(h, 44.0);

    set.applySameView(set.findSectionIndexByName("C"), {set.findSectionIndexByName("B"), 99});
    ASSERT_EQ(set.getUndoList(), (std::vector<std::string>{"Copy Format a", "Apply Same View B"}));
    set.getSection(set.findSectionIndexByName("B")).getCameraWindow(&w, &h);
    EXPECT_DOUBLE_EQ(w, 70.0);
    EXPECT_DOUBLE_EQ(h, 60.0);

    set.undo();
    set.getSection(set.findSectionIndexByName("B")).getCameraWindow(&w, &h);
    EXPECT_DOUBLE_EQ(w, 90.0);
    set.undo();
    set.getSection(set.findSectionIndexByName("A")).getAngles(&azimuth, &dip);
    EXPECT_DOUBLE_EQ(azimuth, 10.0);
    set.getSection(set.findSectionIndexByName("A")).getCameraWindow(&w, &h);
    EXPECT_DOUBLE_EQ(w, 30.0);
    EXPECT_DOUBLE_EQ(h, 20.0);
}

} // namespace
