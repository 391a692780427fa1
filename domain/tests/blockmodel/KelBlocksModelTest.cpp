#include "BlockModelTestSupport.h"

#include "sql/ProjectDatabase.h"
#include "sql/SqlQuery.h"
#include "sql/SqlResult.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

using flatfiles::test::ProjectDatabase;

namespace {

KelBlocksGrid makeBlockGrid(int32_t i0, int32_t j0, int32_t k0, int32_t i1, int32_t j1, int32_t k1,
                            double dx = 5.0, double dy = 5.0, double dz = 2.5)
{
    KelBlocksGrid grid;
    grid.setGridA(dx, dy, dz, 1000.0, 2000.0, 300.0, i0, j0, k0, i1, j1, k1);
    return grid;
}

KelSchema schemaWithGrades()
{
    using kel::blockmodel::test::userBlockField;
    return kel::blockmodel::test::basicSchemaWith({userBlockField("Au", KelValue(0.5), -99.0),
                                                   userBlockField("Rock", KelValue(std::string("none")), -5.0),
                                                   userBlockField("Cu", KelValue(1.5), -999.0)});
}

class BlockModelTest : public ::testing::Test {
protected:
    std::vector<std::string> row(const std::string& sql)
    {
        SqlQuery query(*project.db);
        SqlResult result;
        query(sql, &result);
        std::vector<std::string> cells;
        const int n = result.columns();
        if (result.empty())
            return cells;
        for (int i = 0; i < n; ++i)
            cells.push_back(result.fetch());
        return cells;
    }
    std::string value(const std::string& sql) { return project.value(sql); }

    ProjectDatabase project;
    KelBlocksGrid grid = makeBlockGrid(1, 1, 1, 10, 11, 6);
};

TEST_F(BlockModelTest, BasicSchemaTableDeclarationAndUniqueNames)
{
    std::string name;
    KelBlocksModel first(project.db.get(), grid, KelBlocksModel::basicSchema(), &name, true);
    EXPECT_EQ(name, "ZRM_BLOCKMODEL");
    EXPECT_EQ(first.createBmTableStatement("ZRM_BLOCKMODEL", true),
              "CREATE table ZRM_BLOCKMODEL([SuperIndex]  PRIMARY KEY , [FixedDensity] Real , "
              "[Classification] INTEGER , [Type] INTEGER);");
    EXPECT_EQ(first.createBmTableStatement("T", false),
              "CREATE table T([SuperIndex] ,[FixedDensity] Real , [Classification] INTEGER , [Type] INTEGER);");
    // SQLite keeps the declaration as given, apart from the leading keywords.
    EXPECT_EQ(value("SELECT sql FROM sqlite_master WHERE name = 'ZRM_BLOCKMODEL'"),
              "CREATE TABLE ZRM_BLOCKMODEL([SuperIndex]  PRIMARY KEY , [FixedDensity] Real , "
              "[Classification] INTEGER , [Type] INTEGER)");
    KelBlocksModel second(project.db.get(), grid, KelBlocksModel::basicSchema(), nullptr, true);
    KelBlocksModel third(project.db.get(), grid, KelBlocksModel::basicSchema(), nullptr, true);
    EXPECT_EQ(second.getTableName(), "ZRM_BLOCKMODEL_1");
    EXPECT_EQ(third.getTableName(), "ZRM_BLOCKMODEL_2");
    EXPECT_EQ(value("SELECT COUNT(*) FROM StringTable"), "1");
    EXPECT_EQ(row("SELECT Type, Key, Name FROM StringTable"),
              (std::vector<std::string>{"-1", "Unknown", "Unknown"}));
    // Binding to an existing table creates nothing.
    std::string existing = "ZRM_BLOCKMODEL_1";
    KelBlocksModel bound(project.db.get(), grid, KelBlocksModel::basicSchema(), &existing, false);
    EXPECT_EQ(bound.getTableName(), "ZRM_BLOCKMODEL_1");
    EXPECT_EQ(value("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name LIKE 'ZRM_BLOCKMODEL%'"),
              "3");
}

TEST_F(BlockModelTest, SuperIndexOfKnownBlocks)
{
    KelBlocksModel model(project.db.get(), grid, KelBlocksModel::basicSchema(), nullptr, true);
    EXPECT_EQ(model.getKeyIndex(3, 7, 4), 608);
    KelBlocksGrid small = makeBlockGrid(1, 1, 1, 10, 5, 8);
    KelBlocksModel other(project.db.get(), small, KelBlocksModel::basicSchema(), nullptr, true);
    EXPECT_EQ(other.getKeyIndex(3, 2, 4), 289);
    ASSERT_FALSE(other.putBlockFast(289, nullptr, false));
    EXPECT_EQ(row(other.getQueryMinConvertSuperIndex()), (std::vector<std::string>{"4", "2", "3"}));
    EXPECT_EQ(row(other.getQueryMaxConvertSuperIndex()), (std::vector<std::string>{"4", "2", "3"}));
    EXPECT_EQ(other.getQueryMinConvertSuperIndex(),
              "SELECT min((SuperIndex/66) + 0) as minIZ,min((SuperIndex- (SuperIndex/66) * 66) /11 + 0) as minIY,"
              "min((SuperIndex- (SuperIndex/66)*66) - (((SuperIndex-((SuperIndex/66)*66))/11 )*11)  + 0) as minIX"
              " FROM " + other.getTableName());
    EXPECT_EQ(other.getQueryMaxConvertSuperIndex().substr(0, 31), "SELECT max((SuperIndex/66) + 0)");
}

TEST_F(BlockModelTest, ConvertKeyIndexInvertsEveryBlock)
{
    const std::vector<KelBlocksGrid> grids = {makeBlockGrid(1, 1, 1, 4, 3, 5),
                                              makeBlockGrid(5, 3, 2, 9, 8, 4)};
    for (KelBlocksGrid g : grids) {
        KelBlocksModel model(project.db.get(), g, KelBlocksModel::basicSchema(), nullptr, true);
        std::set<long long> seen;
        for (int32_t k = g.getZMinGridIndex(); k <= g.getZMaxGridIndex(); ++k)
            for (int32_t j = g.getYMinGridIndex(); j <= g.getYMaxGridIndex(); ++j)
                for (int32_t i = g.getXMinGridIndex(); i <= g.getXMaxGridIndex(); ++i) {
                    const long long s = model.getKeyIndex(i, j, k);
                    EXPECT_GT(s, 0);
                    EXPECT_TRUE(seen.insert(s).second);
                    int32_t a = 0, b = 0, c = 0;
                    model.convertKeyIndex(s, &a, &b, &c);
                    EXPECT_EQ(std::make_tuple(a, b, c), std::make_tuple(i, j, k));
                }
    }
}

TEST_F(BlockModelTest, QueryExpressionsOfTheWorkedGrid)
{
    KelBlocksModel model(project.db.get(), grid, KelBlocksModel::basicSchema(), nullptr, true);
    EXPECT_EQ(model.getQueryIz(), "(SuperIndex / 132) + 0");
    EXPECT_EQ(model.getQueryIy(), "(SuperIndex- (SuperIndex/132) * 132) /11 + 0");
    EXPECT_EQ(model.getQueryIx(),
              "(SuperIndex- (SuperIndex/132)*132) - (((SuperIndex-((SuperIndex/132)*132))/11 )*11)  + 0");
    EXPECT_EQ(model.getQueryZ(), "(((SuperIndex/132) + 0)-1) * 2.5 + 300");
    const std::string plain = model.getQueryConvertSuperIndex(false, false, "");
    EXPECT_EQ(plain.rfind("SELECT  (", 0), 0u);
    EXPECT_NE(plain.find(" as ix FROM " + model.getTableName()), std::string::npos);
    const std::string prefixed = model.getQueryConvertSuperIndex(true, false, "SuperIndex");
    EXPECT_EQ(prefixed.rfind("SELECT SuperIndex, (", 0), 0u);
    EXPECT_NE(prefixed.find(",Classification ,[SuperIndex],[FixedDensity],[Classification],[Type] FROM "),
              std::string::npos);
    // SQLite evaluates the expressions back to the indices and the centre.
    ASSERT_FALSE(model.putBlockFast(608, nullptr, false));
    EXPECT_EQ(row("SELECT " + model.getQueryIx() + "," + model.getQueryIy() + "," + model.getQueryIz() +
                  " FROM " + model.getTableName()),
              (std::vector<std::string>{"3", "7", "4"}));
    EXPECT_EQ(std::stod(value("SELECT " + model.getQueryX() + " FROM " + model.getTableName())), 1010.0);
    EXPECT_EQ(std::stod(value("SELECT " + model.getQueryZ() + " FROM " + model.getTableName())), 307.5);

    KelBlocksGrid shifted = makeBlockGrid(5, 1, 1, 9, 3, 3);
    KelBlocksModel other(project.db.get(), shifted, KelBlocksModel::basicSchema(), nullptr, true);
    const std::string ix = other.getQueryIx();
    EXPECT_EQ(ix.substr(ix.size() - 6), ")  + 4");
}

TEST_F(BlockModelTest, RewriteReplacesTokensAndKeepsQuotedText)
{
    KelBlocksModel model(project.db.get(), grid, KelBlocksModel::basicSchema(), nullptr, true);
    struct Case {
        std::string in;
        std::string out;
    };
    const std::string ix = model.getQueryIx();
    const std::string iz = model.getQueryIz();
    const std::vector<Case> cases = {
        {"", ""},
        {"where ix=5", " where" + ix + " = 5"},
        {"IZ > 2 and Rock = 'Ix=1 Granite'", " " + iz + " > 2 and Rock = 'Ix=1 Granite'"},
        {"Iz<=3", iz + " < =3"},
        {"(ix=1)", " (ix=1)"},
        {"a = ix", " a = ix"},
        {"ix*2 > 1", " ix*2 > 1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(model.replaceQueryIndexCoord(c.in), c.out) << c.in;
}

TEST_F(BlockModelTest, WalkReadsPagesOfAThousandInKeyOrder)
{
    KelBlocksGrid big = makeBlockGrid(1, 1, 1, 50, 50, 1);
    KelBlocksModel model(project.db.get(), big, KelBlocksModel::basicSchema(), nullptr, true);
    model.resetIterator();
    long long s = 0;
    EXPECT_FALSE(model.getNext(&s));
    model.begin();
    for (int32_t j = 1; j <= 50; ++j)
        for (int32_t i = 1; i <= 50; ++i)
            ASSERT_FALSE(model.putBlockFast(i, j, 1, nullptr, false));
    model.commit();
    ASSERT_EQ(model.size(), 2500);
    const int64_t before = model.getPageQueryCount();
    model.resetIterator();
    long long last = 0;
    int count = 0;
    while (model.getNext(&s)) {
        EXPECT_GT(s, last);
        last = s;
        ++count;
    }
    EXPECT_EQ(count, 2500);
    EXPECT_EQ(model.getPageQueryCount() - before, 4);
}

TEST_F(BlockModelTest, WalkOfFewBlocksAndJumpAfterGetBlock)
{
    KelBlocksModel model(project.db.get(), grid, KelBlocksModel::basicSchema(), nullptr, true);
    for (long long k : {12LL, 5LL, 9LL, 40LL, 41LL})
        ASSERT_FALSE(model.putBlockFast(k, nullptr, false));
    model.resetIterator();
    std::vector<long long> keys;
    long long s = 0;
    while (model.getNext(&s))
        keys.push_back(s);
    EXPECT_EQ(keys, (std::vector<long long>{5, 9, 12, 40, 41}));
    model.resetIterator();
    ASSERT_TRUE(model.getNext(&s));
    ASSERT_TRUE(model.getBlock(40LL));
    ASSERT_TRUE(model.getNext(&s));
    EXPECT_EQ(s, 41);
    EXPECT_FALSE(model.getNext(&s));
}

TEST_F(BlockModelTest, PutBlockInsertsWithDefaultsOrMissingAndUpdatesPushedColumns)
{
    KelBlocksModel model(project.db.get(), grid, schemaWithGrades(), nullptr, true);
    const std::string t = model.getTableName();
    // New block, use-missing set: column 1 takes its default, later ones their missing value.
    model.pushValue(KelValue(2.5));      // FixedDensity
    model.pushValue(KelValue(int32_t{3}));  // Classification
    EXPECT_FALSE(model.putBlock(100LL, true));
    EXPECT_EQ(row("SELECT FixedDensity, Classification, Type, Au, Rock, Cu FROM " + t),
              (std::vector<std::string>{"2.5", "3", "-1", "-99.0", "-5", "-999.0"}));
    // Without use-missing the defaults are written.
    model.pushValue(KelValue(1.0));
    EXPECT_FALSE(model.putBlock(101LL, false));
    EXPECT_EQ(row("SELECT Classification, Type, Au, Rock, Cu FROM " + t + " WHERE SuperIndex = 101"),
              (std::vector<std::string>{"0", "-1", "0.5", "none", "1.5"}));
    // Existing block: only the pushed columns change.
    model.pushValue(KelValue(7.0));
    model.pushValue(KelValue(int32_t{2}));
    EXPECT_TRUE(model.putBlock(100LL, false));
    EXPECT_EQ(row("SELECT FixedDensity, Classification, Au FROM " + t + " WHERE SuperIndex = 100"),
              (std::vector<std::string>{"7.0", "2", "-99.0"}));
    // Nothing pushed: no statement, true, current block moved.
    EXPECT_TRUE(model.putBlock(101LL, false));
    EXPECT_EQ(model.getCurrentSuperIndex(), 101);
}

TEST_F(BlockModelTest, FastInsertLiteralsAndRejectedDuplicates)
{
    KelBlocksModel model(project.db.get(), grid, schemaWithGrades(), nullptr, true);
    const std::string t = model.getTableName();
    std::vector<KelValue> values = {KelValue(0LL), KelValue(2.7), KelValue(int32_t{1}), KelValue(int32_t{4}),
                                    KelValue(std::numeric_limits<double>::quiet_NaN()),
                                    KelValue(std::string("O'Brien's")), KelValue()};
    EXPECT_FALSE(model.putBlockFast(7LL, &values, false));
    // NaN is written -1, the quote kept, a value of no type becomes the missing value.
    EXPECT_EQ(row("SELECT Au, Rock, Cu FROM " + t + " WHERE SuperIndex = 7"),
              (std::vector<std::string>{"-1.0", "O'Brien's", "-999.0"}));
    values[1] = KelValue(9.9);
    EXPECT_TRUE(model.putBlockFast(7LL, &values, false));
    EXPECT_EQ(value("SELECT FixedDensity FROM " + t + " WHERE SuperIndex = 7"), "2.7");
    // The same through putBlock of a value of no type.
    model.pushValue(KelValue(1.0));
    model.pushValue(KelValue());
    EXPECT_FALSE(model.putBlock(8LL, false));
    EXPECT_EQ(std::stod(value("SELECT Classification FROM " + t + " WHERE SuperIndex = 8")),
              model.getSchema().getMissingValue(2));
    model.pushValue(KelValue(1.0));
    model.pushValue(KelValue(int32_t{2}));
    model.pushValue(KelValue());
    EXPECT_TRUE(model.putBlock(8LL, false));
    EXPECT_EQ(value("SELECT Type FROM " + t + " WHERE SuperIndex = 8"), "-1");
    // Reading gives the values in column order, then false.
    ASSERT_TRUE(model.getBlock(7LL));
    KelValue v;
    std::vector<std::string> read;
    while (model.popValue(&v))
        read.push_back(v.getString());
    ASSERT_EQ(read.size(), 7u);
    EXPECT_EQ(read[5], "O'Brien's");
    EXPECT_DOUBLE_EQ(model.getValue(7LL, 1), 2.7);
    EXPECT_DOUBLE_EQ(model.getValue(70LL, 1), -1.0);
}

TEST_F(BlockModelTest, GetBlockErrorReachesCallerWithoutCompacting)
{
    KelBlocksModel model(project.db.get(), grid, KelBlocksModel::basicSchema(), nullptr, true);
    std::string missing = "NoSuchBlockTable";
    KelBlocksModel broken(project.db.get(), grid, KelBlocksModel::basicSchema(), &missing, false);
    model.begin();
    ASSERT_FALSE(model.putBlockFast(5LL, nullptr, false));
    EXPECT_ANY_THROW(broken.getBlock(5LL));
    // The transaction is still open and ours to commit.
    model.commit();
    EXPECT_EQ(model.size(), 1);
    EXPECT_EQ(broken.size(), 0);
    EXPECT_FALSE(broken.blockExist(1, 1, 1));
}

TEST_F(BlockModelTest, DeleteClearDropAndCounts)
{
    KelBlocksModel model(project.db.get(), grid, KelBlocksModel::basicSchema(), nullptr, true);
    EXPECT_TRUE(model.isEmpty());
    for (long long k = 20; k < 30; ++k)
        ASSERT_FALSE(model.putBlockFast(k, nullptr, false));
    model.deleteBlock(20LL);
    model.deleteBlocks({21, 22});
    EXPECT_EQ(model.size(), 7);
    ASSERT_FALSE(model.putBlockFast(3, 2, 1, nullptr, false));
    EXPECT_TRUE(model.blockExist(3, 2, 1));
    model.deleteBlock(3, 2, 1);
    EXPECT_FALSE(model.blockExist(3, 2, 1));
    model.clear();
    EXPECT_TRUE(model.isEmpty());
    model.dropTable();
    EXPECT_EQ(model.size(), 0);
}

TEST_F(BlockModelTest, InsertValueTakesPushedThenDefaults)
{
    KelBlocksModel model(project.db.get(), grid, schemaWithGrades(), nullptr, true);
    model.pushValue(KelValue(77LL));
    model.pushValue(KelValue(3.25));
    model.insertValue();
    EXPECT_EQ(row("SELECT SuperIndex, FixedDensity, Classification, Type, Au, Rock, Cu FROM " + model.getTableName()),
              (std::vector<std::string>{"77", "3.25", "0", "-1", "0.5", "none", "1.5"}));
    // A second insert of the same key is refused quietly and the pushed values dropped.
    model.pushValue(KelValue(77LL));
    model.insertValue();
    model.insertValue();  // key -1 from the defaults
    EXPECT_EQ(model.size(), 2);
}

TEST_F(BlockModelTest, CopyFromAnotherTable)
{
    KelBlocksModel source(project.db.get(), grid, schemaWithGrades(), nullptr, true);
    KelBlocksModel target(project.db.get(), grid, schemaWithGrades(), nullptr, true);
    for (long long k = 1; k <= 5; ++k)
        ASSERT_FALSE(source.putBlockFast(k, nullptr, false));
    EXPECT_TRUE(target.putBlockFromAnotherTable(source.getTableName(), {2, 4}));
    EXPECT_EQ(target.size(), 2);
    EXPECT_FALSE(target.putBlockFromAnotherTable("Missing", {1}));
    EXPECT_EQ(source.getHashCode(), source.getHashCode());
}

TEST_F(BlockModelTest, HashFollowsValuesAndPlaces)
{
    KelBlocksModel a(project.db.get(), grid, schemaWithGrades(), nullptr, true);
    KelBlocksModel b(project.db.get(), grid, schemaWithGrades(), nullptr, true);
    EXPECT_EQ(a.getHashCode(), 0);
    auto fill = [](KelBlocksModel& m, double first, double second) {
        std::vector<KelValue> r1 = {KelValue(0LL), KelValue(first), KelValue(int32_t{1}), KelValue(int32_t{-1}),
                                    KelValue(0.25), KelValue(std::string("x")), KelValue(-0.0)};
        std::vector<KelValue> r2 = r1;
        r2[1] = KelValue(second);
        ASSERT_FALSE(m.putBlockFast(10LL, &r1, false));
        ASSERT_FALSE(m.putBlockFast(11LL, &r2, false));
    };
    fill(a, 1.0, 2.0);
    fill(b, 1.0, 2.0);
    EXPECT_NE(a.getHashCode(), 0);
    EXPECT_EQ(a.getHashCode(), b.getHashCode());
    b.clear();
    fill(b, 2.0, 1.0);
    EXPECT_NE(a.getHashCode(), b.getHashCode());
}

TEST_F(BlockModelTest, UsedGridAndFindBlocks)
{
    KelBlocksModel model(project.db.get(), grid, KelBlocksModel::basicSchema(), nullptr, true);
    for (int32_t i = 3; i <= 5; ++i)
        for (int32_t k = 1; k <= 4; ++k)
            ASSERT_FALSE(model.putBlockFast(i, 2, k, nullptr, false));
    KelBlocksGrid used;
    model.getUsedGrid(&used, true);
    EXPECT_EQ(std::make_tuple(used.getXMinGridIndex(), used.getXMaxGridIndex(), used.getYMinGridIndex(),
                              used.getYMaxGridIndex(), used.getZMinGridIndex(), used.getZMaxGridIndex()),
              std::make_tuple(3, 5, 2, 2, 1, 4));
    EXPECT_DOUBLE_EQ(used.getXBlockSize(), grid.getXBlockSize());
    EXPECT_DOUBLE_EQ(used.getZGridOrigin(), grid.getZGridOrigin());

    const std::vector<long long> level = model.findBlocks(model.getQueryIz() + " = 3");
    EXPECT_EQ(level, (std::vector<long long>{model.getKeyIndex(3, 2, 3), model.getKeyIndex(4, 2, 3),
                                             model.getKeyIndex(5, 2, 3)}));
    EXPECT_THROW(model.findBlocks("1=1; DELETE FROM " + model.getTableName()), std::invalid_argument);
    EXPECT_THROW(model.findBlocks("1=1 -- trailing"), std::invalid_argument);
    EXPECT_EQ(model.size(), 12);
    EXPECT_EQ(model.findBlocks("Type = ';'").size(), 0u);
}

TEST_F(BlockModelTest, StringTableCodes)
{
    KelBlocksModel model(project.db.get(), grid, KelBlocksModel::basicSchema(), nullptr, true);
    EXPECT_EQ(model.addToStringTable("E1", "Ore"), 0);
    EXPECT_EQ(model.addToStringTable("E2", "Waste's"), 1);
    EXPECT_EQ(model.addToStringTable("E1", "Ore"), 0);
    EXPECT_EQ(model.getTypeByName("Waste's"), 1);
    EXPECT_EQ(model.getTypeByName("Nothing"), -1);
    std::string key, name;
    model.getElementFromStringTable(1, &key, &name);
    EXPECT_EQ(std::make_pair(key, name), std::make_pair(std::string("E2"), std::string("Waste's")));
    model.getElementFromStringTable(42, &key, &name);
    EXPECT_EQ(std::make_pair(key, name), std::make_pair(std::string("Unknown"), std::string("Unknown")));
}

} // namespace
