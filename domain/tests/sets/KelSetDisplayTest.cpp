#include "sets/KelSet.h"

#include "SetTestSupport.h"
#include "sets/KelLayers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kel::sets::test::TestSet;

TEST(KelSetDisplay, LayerListsGrowShrinkAndAnswer)
{
    TestSet set;
    set.add("A", "k1");
    set.setLayer(0, "0003");
    EXPECT_EQ(set.getLayer(0), "0003");
    set.setLayer(0, "0003");
    EXPECT_EQ(set.getLayer(0), "0003");
    set.setLayer(0, "0012");
    EXPECT_EQ(set.getLayer(0), "0003,0012");
    set.removeFromLayer(0, "0003");
    EXPECT_EQ(set.getLayer(0), ",0012");
    EXPECT_FALSE(set.isInLayer(0, "0003"));
    EXPECT_TRUE(set.isInLayer(0, "0012"));
    set.removeFromLayer(0, "");
    set.removeFromLayer(0, "0099");
    EXPECT_EQ(set.getLayer(0), ",0012");
}

TEST(KelSetDisplay, MembershipOfIndexLists)
{
    TestSet set;
    set.add("A", "k1");
    set.add("B", "k2");
    set.setLayerID(0, "0001,0002");
    set.setLayerID(1, "0002");
    EXPECT_TRUE(set.isNotInLayer({}, "0001"));
    EXPECT_FALSE(set.isInLayer(std::vector<int32_t>{}, "0001"));
    EXPECT_TRUE(set.isInLayer(std::vector<int32_t>{0, 1}, "0001"));
    EXPECT_FALSE(set.isNotInLayer({0, 1}, "0001"));
    EXPECT_TRUE(set.isNotInLayer({0, 1}, "0002"));
}

TEST(KelSetDisplay, WithoutActiveLayersEveryElementIsCurrent)
{
    TestSet set;
    set.add("A", "k1");
    set.add("B", "k2");
    set.setLayerID(1, "0004");
    EXPECT_TRUE(set.isInCurrentLayer(0));
    EXPECT_TRUE(set.isInCurrentLayer(1));
    EXPECT_TRUE(set.isInCurrentLayer(std::string("b")));
    set.setToCurrentLayer(0);
    EXPECT_EQ(set.getLayer(0), "");
}

TEST(KelSetDisplay, VisibleElementsJoinALayer)
{
    TestSet set;
    set.add("Shown", "k1", "x", KelSet::SHOW_VISIBLE);
    set.add("Hidden", "k2", "x", KelSet::SHOW_INVISIBLE);
    set.setLayerToVisibleElement("0007");
    EXPECT_EQ(set.getLayer(0), "0007");
    EXPECT_EQ(set.getLayer(1), "");
}

// The project's layers as master for one test: three layers, the given ones active.
class ActiveLayers {
public:
    explicit ActiveLayers(const std::vector<std::string>& active) : m_before(KelLayers::getMaster(nullptr))
    {
        KelLayers::getMaster(&m_layers);
        for (const char* name : {"North", "South", "Deep"})
            m_layers.add(name);
        for (const std::string& id : active)
            m_layers.setActiveLayer(id, true);
    }
    ~ActiveLayers()
    {
        if (m_before)
            KelLayers::getMaster(m_before);
    }

private:
    KelLayers* m_before;
    KelLayers m_layers;
};

TEST(KelSetDisplay, NewRowsTakeTheCurrentLayers)
{
    ActiveLayers layers({"0001", "0003"});
    TestSet set;
    set.add("A", "k1");
    EXPECT_EQ(set.getLayer(0), "0001,0003");
    auto* row = new kel::sets::test::TestRow();
    row->m_name = "B";
    row->m_key = "k2";
    row->m_layers = "0002";
    ASSERT_TRUE(set.addInfo(row, new kel::sets::test::TestElement()));
    EXPECT_EQ(set.getLayer(1), "0002");
}

TEST(KelSetDisplay, CurrentLayerMembership)
{
    TestSet set;
    set.add("A", "k1");
    set.add("B", "k2");
    set.add("C", "k3");
    set.setLayerID(0, ",0003");
    set.setLayerID(1, " 0001 ,0002\n");
    ActiveLayers layers({"0003"});
    EXPECT_TRUE(set.isInCurrentLayer(0));
    EXPECT_FALSE(set.isInCurrentLayer(1));
    EXPECT_FALSE(set.isInCurrentLayer(2));
    EXPECT_TRUE(set.isInCurrentLayer(std::string("a")));
    set.setToCurrentLayer(2);
    EXPECT_EQ(set.getLayer(2), "0003");
    set.setToCurrentLayer(1);
    EXPECT_EQ(set.getLayer(1), " 0001 ,0002\n");
}

TEST(KelSetDisplay, TrimmedListEndsAreLayers)
{
    TestSet set;
    set.add("A", "k1");
    set.setLayerID(0, " 0002\t");
    ActiveLayers layers({"0002"});
    EXPECT_TRUE(set.isInCurrentLayer(0));
}

TEST(KelSetDisplay, PropertiesAndRanges)
{
    TestSet set;
    EXPECT_FALSE(set.isUsingColor());
    set.add("A", "k1", "x", KelSet::SHOW_INVISIBLE);
    EXPECT_TRUE(set.isUsingColor());
    set.row(0)->m_usingColor = false;
    EXPECT_FALSE(set.isUsingColor());
    EXPECT_EQ(set.getShow(-1), KelSet::SHOW_VISIBLE);
    EXPECT_EQ(set.getShow(1), KelSet::SHOW_VISIBLE);
    EXPECT_EQ(set.getShow(0), KelSet::SHOW_INVISIBLE);
    set.setShow(5, 1);
    set.setShow(0, KelSet::SHOW_VISIBLE);
    EXPECT_EQ(set.getShow(0), KelSet::SHOW_VISIBLE);
    set.setColor(10, 20, 30, 0);
    int32_t r = 0, g = 0, b = 0;
    set.getColor(&r, &g, &b, 0);
    EXPECT_EQ((std::vector<int32_t>{r, g, b}), (std::vector<int32_t>{10, 20, 30}));
    set.setTransparency(0, 40);
    set.setRendering(0, KelSet::RENDERING_PBR);
    set.setDisplay(0, KelSet::DISPLAY_MODE_FACEWIRE);
    EXPECT_EQ(set.getTransparency(0), 40);
    EXPECT_EQ(set.getRendering(0), 8);
    EXPECT_EQ(set.getDisplay(0), 5);
    EXPECT_FALSE(set.needRepaint());
    set.setNeedRepaint(true);
    EXPECT_TRUE(set.needRepaint());
    bool ascending = true;
    EXPECT_EQ(set.getSort(&ascending), -1);
    EXPECT_FALSE(ascending);
    set.setSort(2, true);
    EXPECT_EQ(set.getSort(&ascending), 2);
    EXPECT_TRUE(ascending);
    set.setFileName("/p/\xC3\xA9t\xC3\xA9.kqmd");
    EXPECT_EQ(set.getFileNameW(), u"/p/\u00e9t\u00e9.kqmd");
}

} // namespace
