#include "BlockModelTestSupport.h"

#include "sql/ProjectDatabase.h"
#include "sql/SqlQuery.h"
#include "sql/SqlResult.h"
#include "kelui/MessageBoxTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using flatfiles::test::ProjectDatabase;

namespace {

KelSchema valuesTestSchema(bool withCalculated)
{
    using kel::blockmodel::test::userBlockField;
    KelSchema schema = kel::blockmodel::test::basicSchemaWith(
        {userBlockField("Au", KelValue(0.5), -99.0), userBlockField("Rock", KelValue(std::string("none")), -5.0),
         userBlockField("Count", KelValue(int32_t{3}), -7.0)});
    if (withCalculated)
        schema.addField("AuX2", 0.0, false, true, true, "Au*2", -99.0, 2, 6, false, 1.0);
    return schema;
}

class BlockValuesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.setGridA(5.0, 5.0, 2.5, 1000.0, 2000.0, 300.0, 1, 1, 1, 10, 11, 6);
        model = std::make_unique<KelBlocksModel>(project.db.get(), grid, valuesTestSchema(true), nullptr, true);
        for (long long k : {600LL, 608LL, 700LL}) {
            std::vector<KelValue> r = {KelValue(k), KelValue(2.0), KelValue(int32_t{1}), KelValue(int32_t{-1}),
                                       KelValue(static_cast<double>(k) / 100.0), KelValue(std::string("It's ore")),
                                       KelValue(int32_t{4})};
            ASSERT_FALSE(model->putBlockFast(k, &r, false));
        }
    }
    std::string cell(const std::string& column, long long key)
    {
        return project.value("SELECT " + column + " FROM " + model->getTableName() +
                             " WHERE SuperIndex = " + std::to_string(key));
    }

    ProjectDatabase project;
    KelBlocksGrid grid;
    std::unique_ptr<KelBlocksModel> model;
};

TEST_F(BlockValuesTest, SetValueOfTheCurrentBlock)
{
    struct Case {
        KelValue value;
        std::string stored;
    };
    const std::vector<Case> cases = {
        {KelValue(2.5), "2.5"},
        {KelValue(std::numeric_limits<double>::quiet_NaN()), "-1.0"},
        {KelValue(1.0 / 3.0), "0.333333333333333"},
        {KelValue(), "-99.0"},  // no type: the field's missing value
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(model->getBlock(608LL));
        model->setValue(4, c.value);
        EXPECT_EQ(cell("Au", 608), c.stored);
        EXPECT_EQ(cell("Au", 600), "6.0");
    }
    ASSERT_TRUE(model->getBlock(700LL));
    model->setValue(5, KelValue(std::string("Ba'al")));
    EXPECT_EQ(cell("Rock", 700), "Ba'al");
    model->setValue(600LL, "Count", KelValue(int32_t{9}));
    EXPECT_EQ(cell("Count", 600), "9");
    EXPECT_EQ(model->getCurrentSuperIndex(), 700);
}

TEST_F(BlockValuesTest, SetValuesToAllAndClear)
{
    ASSERT_TRUE(model->getBlock(600LL));
    model->setValues({"Au", "Rock"}, {KelValue(8.0), KelValue(std::string("x'y"))});
    EXPECT_EQ(cell("Au", 600) + "|" + cell("Rock", 600), "8.0|x'y");
    EXPECT_EQ(cell("Au", 608), "6.08");
    model->setValueToAll(6, KelValue(int32_t{12}));
    EXPECT_EQ(project.value("SELECT COUNT(*) FROM " + model->getTableName() + " WHERE Count = 12"), "3");
    model->clearValues();
    EXPECT_EQ(project.value("SELECT COUNT(*) FROM " + model->getTableName() +
                            " WHERE FixedDensity = 0 AND Classification = 0 AND Type = -1 AND Au = 0.5 "
                            "AND Rock = 'none' AND Count = 3"),
              "3");
    EXPECT_EQ(project.value("SELECT SUM(SuperIndex) FROM " + model->getTableName()), "1908");
}

TEST_F(BlockValuesTest, ComputeValueByPositionUsesDefaults)
{
    const std::vector<double> v = model->computeValueByPosition(3, 7, 4);
    const std::vector<double> expected = {608.0, 0.0, 0.0, -1.0, 0.5, 4.0, 3.0, 1.0};
    EXPECT_EQ(v, expected);
}

TEST_F(BlockValuesTest, CalculatedFieldOfTheCurrentBlock)
{
    ASSERT_TRUE(model->getBlock(700LL));
    EXPECT_DOUBLE_EQ(model->getValue(7, true).getNumber(), 14.0);
    EXPECT_EQ(model->getValue(-1, true).getType(), 0);
}

TEST_F(BlockValuesTest, CacheRoundTripKeepsTextAndWritesNumbers)
{
    ASSERT_TRUE(model->loadToRam(false));
    EXPECT_TRUE(model->isInRam());
    std::vector<std::string> cached;
    for (int32_t i = 0; i < model->getRamSchema().size(); ++i)
        cached.push_back(model->getRamSchema().getName(i));
    // Text fields and the non-removable basic fields stay in the table.
    EXPECT_EQ(cached, (std::vector<std::string>{"SuperIndex", "Au", "Count"}));
    model->resetIterator();
    long long s = 0;
    std::vector<long long> keys;
    while (model->getNext(&s)) {
        keys.push_back(s);
        model->setValue(4, KelValue(model->getValue(4, true).getNumber() / 3.0));
    }
    EXPECT_EQ(keys, (std::vector<long long>{600, 608, 700}));
    EXPECT_FALSE(model->getNext(&s));
    // Not yet in the table.
    EXPECT_EQ(cell("Au", 600), "6.0");
    // A field not cached is read from the table, memory mode stays.
    EXPECT_DOUBLE_EQ(model->getValueRam(608LL, 1), 2.0);
    EXPECT_TRUE(model->isInRam());
    EXPECT_DOUBLE_EQ(model->getValueRam(999LL, 4), -1.0);
    EXPECT_FALSE(model->getBlock(999LL));
    EXPECT_DOUBLE_EQ(model->getValue(4, true).getNumber(), -1.0);
    EXPECT_EQ(model->saveToDisk(), 0);
    EXPECT_FALSE(model->isInRam());
    EXPECT_EQ(cell("Au", 600), "2.0");
    EXPECT_EQ(cell("Au", 700), "2.33333333333333");
    EXPECT_EQ(cell("Rock", 608), "It's ore");
    EXPECT_EQ(cell("Count", 608), "4");
}

TEST_F(BlockValuesTest, CacheDeleteAndEmptyCache)
{
    ASSERT_TRUE(model->loadToRam(true));
    model->deleteBlock(608LL);
    EXPECT_DOUBLE_EQ(model->getValueRam(608LL, 4), -1.0);
    EXPECT_EQ(project.value("SELECT COUNT(*) FROM " + model->getTableName()), "2");
    model->clearRam();
    model->clear();
    ASSERT_TRUE(model->loadToRam(false));
    model->resetIterator();
    long long s = 0;
    EXPECT_FALSE(model->getNext(&s));
    model->clearRam();
}

TEST_F(BlockValuesTest, FailedLoadLeavesTableMode)
{
    model->dropTable();
    EXPECT_FALSE(model->loadToRam(false));
    EXPECT_FALSE(model->isInRam());
}

TEST_F(BlockValuesTest, FailedWritesAreCountedAndShownOnce)
{
    project.exec("CREATE TRIGGER refuse BEFORE UPDATE ON " + model->getTableName() +
                 " WHEN NEW.SuperIndex IN (600, 700) BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    ASSERT_TRUE(model->loadToRam(false));
    model->resetIterator();
    long long s = 0;
    while (model->getNext(&s))
        model->setValue(4, KelValue(42.0));
    kel::ui::test::ScriptedMessageBoxes boxes;
    boxes.expect(kel::ui::ScriptedBox{"2 Blocks has failed to save correctly", kel::ui::ReplyOk, "Error"});
    EXPECT_EQ(model->saveToDisk(), 2);
    EXPECT_EQ(cell("Au", 608), "42.0");
    EXPECT_EQ(cell("Au", 600), "6.0");
    EXPECT_FALSE(model->isInRam());
}

} // namespace
