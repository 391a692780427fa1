#include "cellmodels/KelImplicitModel.h"

#include "SheetDriving.h"

#include <gtest/gtest.h>

namespace {

class KelImplicitModelSheet : public ::testing::Test {
protected:
    void SetUp() override { flatfiles::test::forgetSheets(); }
    void TearDown() override { flatfiles::test::forgetSheets(); }
    kel::ui::test::ScriptedWindows windows;
};

TEST_F(KelImplicitModelSheet, ShowsSixParametersAndAppliesThemOnOk)
{
    KelImplicitModel model;
    windows->expectModal([&](CWnd& window) {
        flatfiles::test::SheetDriver user(*windows, window);
        EXPECT_EQ(user.rows("General"),
                  (std::vector<std::string>{"m_limitByEmptyHoles", "m_maxSearchRadius",
                                            "m_maxExpansion", "m_forced", "m_borderSize",
                                            "m_only3Tetrahedrons"}));
        ASSERT_NE(user.item("m_maxSearchRadius"), nullptr);
        EXPECT_EQ(user.item("m_maxSearchRadius")->caption, "Search Radius");
        EXPECT_EQ(user.item("m_only3Tetrahedrons")->caption, "three Tetrahedra");
        user.type("m_maxSearchRadius", "60");
        user.type("m_borderSize", "25");
        user.tick("m_limitByEmptyHoles");
        user.tick("m_forced");
        user.ok();
    });
    EXPECT_TRUE(model.edit());
    EXPECT_DOUBLE_EQ(model.getMaxSearchRadius(), 60);
    EXPECT_DOUBLE_EQ(model.getBorderSize(), 25);
    EXPECT_FALSE(model.isLimitedByHoles());
    EXPECT_TRUE(model.isForced());
    EXPECT_DOUBLE_EQ(model.getMaxExpansion(), 1000);
}

TEST_F(KelImplicitModelSheet, CancelChangesNothing)
{
    KelImplicitModel model;
    windows->expectModal([&](CWnd& window) {
        flatfiles::test::SheetDriver user(*windows, window);
        user.type("m_maxExpansion", "5");
        user.tick("m_only3Tetrahedrons");
        user.cancel();
    });
    EXPECT_FALSE(model.edit());
    EXPECT_DOUBLE_EQ(model.getMaxExpansion(), 1000);
    EXPECT_TRUE(model.isOnly3Tetrahedrons());
}

} // namespace
