#include "BlockModelTestSupport.h"

#include "sql/ProjectDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using flatfiles::test::ProjectDatabase;

namespace {

KelBlocksGrid displayTestGrid()
{
    KelBlocksGrid grid;
    grid.setGridA(10.0, 20.0, 5.0, 0.0, 0.0, 0.0, 1, 1, 1, 4, 4, 4);
    return grid;
}

KelSchema angleSchema(bool withSecondAzimuth)
{
    using kel::blockmodel::test::userBlockField;
    std::vector<KelSchema::field> fields;
    for (const char* n : {"Azimuth", "Dip", "Spin", "Azimuth2"})
        if (withSecondAzimuth || std::string(n) != "Azimuth2")
            fields.push_back(userBlockField(n, KelValue(0.0), -999.0));
    return kel::blockmodel::test::basicSchemaWith(fields);
}

TEST(BlockDisplay, BoxCornersInFixedOrder)
{
    ProjectDatabase project;
    KelBlocksGrid grid = displayTestGrid();
    KelBlocksModel model(project.db.get(), grid, KelBlocksModel::basicSchema(), nullptr, true);
    double box[24];
    double cx = 0, cy = 0, cz = 0;
    model.getDisplayBlock(1, 1, 1, 1.0, false, box, &cx, &cy, &cz);
    EXPECT_EQ(std::vector<double>(box, box + 3), (std::vector<double>{cx - 5, cy - 10, cz - 2.5}));
    EXPECT_EQ(std::vector<double>(box + 21, box + 24), (std::vector<double>{cx + 5, cy + 10, cz + 2.5}));
    KelBlocksModel::getDisplayBlock(0, 0, 0, 10, 20, 5, box);
    const std::vector<double> expected = {-5, -10, -2.5, -5, -10, 2.5, 5, -10, 2.5, 5, -10, -2.5,
                                          5,  10,  -2.5, -5, 10,  -2.5, -5, 10, 2.5, 5, 10,  2.5};
    EXPECT_EQ(std::vector<double>(box, box + 24), expected);
    model.getDisplayBlock(2, 2, 2, 1.0, true, box);
    EXPECT_DOUBLE_EQ(box[21] - box[0], 20.0 / 3);
    EXPECT_DOUBLE_EQ(box[22] - box[1], 20.0);
    EXPECT_DOUBLE_EQ(box[23] - box[2], 20.0 / 9);
    model.getDisplayBlock(2, 2, 2, 0.5, false, box);
    EXPECT_DOUBLE_EQ(box[21] - box[0], 5.0);
    // The model is not placed: its transformation leaves the box as it is.
    EXPECT_FALSE(model.isTransformed());
    double moved[24];
    std::copy(box, box + 24, moved);
    model.transformDisplayBlock(moved);
    EXPECT_EQ(std::vector<double>(moved, moved + 24), std::vector<double>(box, box + 24));
}

TEST(BlockDisplay, AnglesTypesAndDefaults)
{
    ProjectDatabase project;
    KelBlocksGrid grid = displayTestGrid();
    KelBlocksModel full(project.db.get(), grid, angleSchema(true), nullptr, true);
    const int32_t code = full.addToStringTable("E'1", "Ore body");
    std::vector<KelValue> r = {KelValue(0LL),   KelValue(2.0),  KelValue(int32_t{1}), KelValue(code),
                               KelValue(45.0), KelValue(-10.0), KelValue(5.0),       KelValue(90.0)};
    ASSERT_FALSE(full.putBlockFast(20LL, &r, false));
    r[3] = KelValue(int32_t{-1});
    ASSERT_FALSE(full.putBlockFast(21LL, &r, false));
    r[3] = KelValue(int32_t{77});
    ASSERT_FALSE(full.putBlockFast(22LL, &r, false));
    ASSERT_TRUE(full.getBlock(20LL));
    double a = 0, d = 0, s = 0, a2 = -999.0;
    EXPECT_TRUE(full.getAngles(&a, &d, &s, &a2));
    EXPECT_EQ(std::vector<double>({a, d, s, a2}), (std::vector<double>{45, -10, 5, 90}));
    EXPECT_EQ(full.getBlockType(), "Ore body");
    ASSERT_TRUE(full.getBlock(21LL));
    EXPECT_EQ(full.getBlockType(), "Unknown");
    ASSERT_TRUE(full.getBlock(22LL));
    EXPECT_EQ(full.getBlockType(), "Unknown");
    // The same name under another key gets a new code; the name finds the first.
    const int32_t second = full.addToStringTable("E2", "Ore body");
    EXPECT_GT(second, code);
    EXPECT_EQ(full.getTypeByName("Ore body"), code);
    std::string key, name;
    full.getElementFromStringTable(code, &key, &name);
    EXPECT_EQ(key, "E'1");

    std::vector<KelValue> defaults;
    full.getValues(&defaults, true, true);
    ASSERT_EQ(defaults.size(), 8u);
    EXPECT_EQ(defaults[3].getLong(), -1);
    EXPECT_EQ(defaults[4].getNumber(), 0.0);

    KelBlocksModel partial(project.db.get(), grid, angleSchema(false), nullptr, true);
    r.pop_back();
    ASSERT_FALSE(partial.putBlockFast(20LL, &r, false));
    ASSERT_TRUE(partial.getBlock(20LL));
    a2 = -999.0;
    EXPECT_FALSE(partial.getAngles(&a, &d, &s, &a2));
    EXPECT_EQ(std::vector<double>({a, d, s, a2}), (std::vector<double>{45, -10, 5, -999}));
}

TEST(BlockDisplay, SingleValueReadsFollowWrites)
{
    ProjectDatabase project;
    KelBlocksGrid grid = displayTestGrid();
    KelBlocksModel model(project.db.get(), grid, angleSchema(true), nullptr, true);
    ASSERT_FALSE(model.putBlockFast(20LL, nullptr, false));
    ASSERT_TRUE(model.getBlock(20LL));
    EXPECT_EQ(model.getValue(4, true).getNumber(), 0.0);
    model.setValue(4, KelValue(30.0));
    EXPECT_EQ(model.getValue(4, true).getNumber(), 30.0);
}

TEST(BlockDisplay, FractionFieldNames)
{
    ProjectDatabase project;
    KelBlocksGrid grid = displayTestGrid();
    KelBlocksModel model(project.db.get(), grid, KelBlocksModel::basicSchema(), nullptr, true);
    KelSchema schema = KelBlocksModel::basicSchema();
    const std::vector<std::string> expected = {"Percent_Env", "Percent_Env_Pit", "Percent_Env_2",
                                               "Percent_Env_3"};
    for (const std::string& name : expected) {
        const int32_t index = model.addFractionField(&schema, "Pit");
        ASSERT_GE(index, 0);
        EXPECT_EQ(schema.getName(index), name);
        EXPECT_TRUE(schema.getField(index).isFraction);
    }
    EXPECT_NE(model.getLog().find("Fraction field Percent_Env_3 added to the schema."), std::string::npos);
}

} // namespace
