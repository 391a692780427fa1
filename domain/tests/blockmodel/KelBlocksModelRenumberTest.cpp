#include "blockmodel/KelBlocksModel.h"

#include "sql/ProjectDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

using flatfiles::test::ProjectDatabase;

namespace {

class BlockRenumberTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.setGridA(1, 1, 1, 0, 0, 0, 1, 1, 1, 4, 3, 2);
        model = std::make_unique<KelBlocksModel>(project.db.get(), grid, KelBlocksModel::basicSchema(), nullptr, true);
        // Keys of the former rule: the indices themselves as digits, strides nx and nx * ny.
        for (const auto& b : blocks) {
            const int kx = b[0], ky = b[1], kz = b[2];
            const long long old = kz * 12 + ky * 4 + kx;
            project.exec("INSERT INTO " + model->getTableName() + " VALUES(" + std::to_string(old) + ", " +
                         std::to_string(b[0]) + ".5, " + std::to_string(b[1]) + ", 'it''s')");
        }
    }
    std::string dump()
    {
        return project.value("SELECT group_concat(SuperIndex || ':' || FixedDensity || ':' || Type, ' ') FROM (SELECT * FROM " +
                             model->getTableName() + " ORDER BY SuperIndex)");
    }

    ProjectDatabase project;
    KelBlocksGrid grid;
    std::unique_ptr<KelBlocksModel> model;
    const std::vector<std::array<int, 3>> blocks = {{2, 1, 1}, {3, 2, 1}, {1, 2, 2}};
};

TEST_F(BlockRenumberTest, OldKeysBecomeCurrentKeysWithTheirValues)
{
    // Version 3 or more changes nothing.
    const std::string before = dump();
    EXPECT_EQ(model->correctSuperIndex(3.0), 0);
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(model->correctSuperIndex(2.0), 0);
    std::string expected;
    std::vector<std::pair<long long, std::string>> rows;
    for (const auto& b : blocks)
        rows.push_back({grid.getKeyIndex(b[0], b[1], b[2]), std::to_string(b[0]) + ".5:it's"});
    std::sort(rows.begin(), rows.end());
    for (const auto& r : rows)
        expected += (expected.empty() ? "" : " ") + std::to_string(r.first) + ":" + r.second;
    EXPECT_EQ(dump(), expected);
    EXPECT_EQ(project.value("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE 'temp_%'"), "0");
}

TEST_F(BlockRenumberTest, BlocksOutsideTheGridAreCountedInTheLog)
{
    project.exec("INSERT INTO " + model->getTableName() + " VALUES(-5, 1.0, 0, 'x')");
    EXPECT_EQ(model->correctSuperIndex(1.0), 1);
    EXPECT_EQ(model->size(), 3);
    EXPECT_NE(model->getLog().find("1 blocks could not be placed"), std::string::npos);
}

TEST_F(BlockRenumberTest, FailureRollsBackEverything)
{
    project.exec("CREATE TRIGGER keep BEFORE DELETE ON " + model->getTableName() +
                 " BEGIN SELECT RAISE(ABORT, 'kept'); END;");
    const std::string before = dump();
    EXPECT_ANY_THROW(model->correctSuperIndex(2.0));
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(project.value("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE 'temp_%'"), "0");
    // No transaction is left open: a new one can start and end.
    model->begin();
    model->commit();
}

} // namespace
