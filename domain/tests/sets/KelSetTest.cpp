#include "sets/KelSet.h"

#include "SetTestSupport.h"

#include "kelui/MessageBoxTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kel::sets::test::TempProject;
using kel::sets::test::TestSet;

std::vector<std::string> setNamesInOrder(TestSet& set)
{
    return set.getAllNames();
}

TEST(KelSetRegistry, EmptySetHasNoElement)
{
    TestSet set;
    EXPECT_EQ(set.size(), 0);
    EXPECT_EQ(set.getElement(0), nullptr);
    EXPECT_EQ(set.getElement(-1), nullptr);
    EXPECT_EQ(set.getNameByIndex(0), "");
    EXPECT_EQ(set.getKeyByIndex(0), "");
    KelSetInfo none = set.getInfo(3);
    EXPECT_TRUE(none.m_name.empty());
    EXPECT_TRUE(none.m_key.empty());
}

TEST(KelSetRegistry, DuplicateKeyIsRefusedAndChangesNothing)
{
    TestSet set;
    ASSERT_NE(set.add("Pit", "k1"), nullptr);
    set.clearNewAdded();
    auto* row = new kel::sets::test::TestRow();
    row->m_name = "Other";
    row->m_key = "k1";
    auto* element = new kel::sets::test::TestElement();
    EXPECT_FALSE(set.addInfo(row, element));
    EXPECT_EQ(set.size(), 1);
    EXPECT_EQ(set.sizeInfo(), 1);
    EXPECT_EQ(set.findName("Other"), -1);
    EXPECT_EQ(set.findKey("k1"), 0);
    EXPECT_TRUE(set.getNewAdded().empty());
    delete row;
    delete element;
}

TEST(KelSetRegistry, LaterRowWinsSharedLowerCaseName)
{
    TestSet set;
    set.add("Pit", "k1");
    set.add("PIT", "k2");
    EXPECT_EQ(set.findName("pit"), 1);
    EXPECT_EQ(set.getNewAdded().size(), 2u);
    EXPECT_EQ(set.getNewAdded()[1].first, "pit");
    EXPECT_EQ(set.getNewAdded()[1].second, "k2");
    set.clearInfo();
    EXPECT_EQ(set.getNewAdded().size(), 2u);
    set.clearNewAdded();
    EXPECT_TRUE(set.getNewAdded().empty());
}

TEST(KelSetRegistry, RemovingByIndexesUsesPositionsBeforeTheCall)
{
    TestSet set;
    for (int i = 0; i < 5; ++i)
        set.add("E" + std::to_string(i), "k" + std::to_string(i));
    EXPECT_FALSE(set.remove(std::vector<int32_t>{3, 1, 7}));
    EXPECT_EQ(setNamesInOrder(set), (std::vector<std::string>{"E0", "E2", "E4"}));
    EXPECT_EQ(set.findName("E4"), 2);
    EXPECT_EQ(set.findKey("k2"), 1);
    EXPECT_EQ(set.findKey("k3"), -1);
}

TEST(KelSetRegistry, RemovingByNameMovesLaterElementsDown)
{
    TestSet set;
    for (int i = 0; i < 5; ++i)
        set.add("E" + std::to_string(i), "k" + std::to_string(i), "p" + std::to_string(i));
    EXPECT_TRUE(set.remove(std::string("e2")));
    EXPECT_FALSE(set.remove(std::string("E2")));
    EXPECT_EQ(set.size(), 4);
    EXPECT_EQ(set.findName("E3"), 2);
    EXPECT_EQ(set.findKey("k4"), 3);
    EXPECT_EQ(set.element(2)->payload, "p3");
    EXPECT_EQ(set.element(3)->getKey(), "k4");
}

TEST(KelSetRegistry, SetElementTakesNewObjectsInRangeOnly)
{
    TestSet set;
    set.add("A", "ka", "old");
    auto* fresh = new kel::sets::test::TestElement();
    fresh->payload = "new";
    EXPECT_TRUE(set.setElement(std::string("a"), fresh));
    EXPECT_TRUE(fresh->isModified());
    EXPECT_EQ(set.element(0)->payload, "new");
    kel::sets::test::TestElement outside;
    EXPECT_FALSE(set.setElement(1, &outside));
    EXPECT_FALSE(set.setElement(std::string("missing"), &outside));
}

TEST(KelSetRegistry, InfoCopyCarriesConcreteValues)
{
    TestSet set;
    set.add("North's", "k1", "x", 1, 2.5);
    KelSetInfo copy = set.getInfo(0);
    ASSERT_EQ(copy.m_values.size(), 4u);
    EXPECT_EQ(copy.m_values[0].getStringValue(), "North's");
    EXPECT_EQ(copy.m_values[2].getLong(), 1);
    double density = 0;
    copy.m_values[3].getValue(&density);
    EXPECT_DOUBLE_EQ(density, 2.5);
    copy.m_name = "changed";
    EXPECT_EQ(set.getNameByIndex(0), "North's");
}

// An element added in memory is never taken for a corrupted one, even while the set
// has a project database without its stream.
TEST(KelSetRegistry, ElementAddedInMemoryIsLoaded)
{
    TempProject project;
    TestSet set;
    set.setDb(project.db());
    set.add("Fresh", "k1", "in memory");
    EXPECT_TRUE(set.row(0)->m_loaded);
    EXPECT_TRUE(set.row(0)->m_streamRead);
    kel::ui::test::ScriptedMessageBoxes boxes;   // any box fails the test
    ASSERT_NE(set.getElement(0), nullptr);
    EXPECT_EQ(set.element(0)->payload, "in memory");
    EXPECT_EQ(set.size(), 1);
}

TEST(KelSetRegistry, MasterlessSettingsAreProcessWide)
{
    const std::string before = KelSet::getUserName();
    KelSet::setUserName("geologist");
    EXPECT_EQ(KelElement::getUserName(), "geologist");
    KelSet::setUserName(before);
    const int32_t engine = KelSet::getDisplayEngine();
    KelSet::setDisplayEngine(KelSet::DISPLAY_VTK);
    EXPECT_EQ(KelSet::getDisplayEngine(), 1);
    KelSet::setDisplayEngine(engine);
}

TEST(KelSetRegistry, TableExistIsExactAndQuotesTheName)
{
    TempProject project;
    project.run("CREATE TABLE ZRM_SET_GIS (a)");
    TestSet set;
    set.setDb(project.db());
    EXPECT_TRUE(set.tableExist("ZRM_SET_GIS"));
    EXPECT_FALSE(set.tableExist("zrm_set_gis"));
    EXPECT_FALSE(set.tableExist("x' OR '1'='1"));
}

} // namespace
