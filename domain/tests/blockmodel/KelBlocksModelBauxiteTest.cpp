// The bauxite block model of the pit data: 120 x 120 x 26 blocks, one value a line,
// x fastest, then y, then z from the lowest level.
#include "BlockModelTestSupport.h"

#include "sql/ProjectDatabase.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <tuple>
#include <vector>

using flatfiles::test::ProjectDatabase;

namespace {

TEST(BauxiteBlocks, CountsSumsKeysAndPagesOfTheRealModel)
{
    std::ifstream in(std::string(KEL_PROJECT_TESTDATA_DIR) + "/pit/bauxitemed.dat");
    ASSERT_TRUE(in.good());
    ProjectDatabase project;
    KelBlocksGrid grid;
    grid.setGridA(10.0, 10.0, 10.0, 0.0, 0.0, 0.0, 1, 1, 1, 120, 120, 26);
    KelBlocksModel model(project.db.get(),
                         grid,
                         kel::blockmodel::test::basicSchemaWith(
                             {kel::blockmodel::test::userBlockField("Value", KelValue(0.0), -999999.0)}),
                         nullptr, true);
    model.begin();
    std::vector<KelValue> row = {KelValue(0LL), KelValue(2.0), KelValue(int32_t{0}), KelValue(int32_t{-1}),
                                 KelValue(0.0)};
    double value = 0.0;
    long long lines = 0;
    for (int32_t iz = 1; iz <= 26; ++iz)
        for (int32_t iy = 1; iy <= 120; ++iy)
            for (int32_t ix = 1; ix <= 120; ++ix) {
                ASSERT_TRUE(static_cast<bool>(in >> value));
                row[4] = KelValue(value);
                ASSERT_FALSE(model.putBlockFast(ix, iy, iz, &row, false));
                ++lines;
            }
    model.commit();
    EXPECT_EQ(lines, 374400);
    EXPECT_EQ(model.size(), 374400);
    EXPECT_EQ(project.value("SELECT CAST(sum(Value) AS INTEGER) FROM " + model.getTableName()), "-289153731");
    EXPECT_EQ(model.getKeyIndex(60, 60, 13), 197653);
    EXPECT_DOUBLE_EQ(model.getValue(197653LL, 4), 2512.0);

    KelBlocksGrid used;
    model.getUsedGrid(&used, true);
    EXPECT_EQ(std::make_tuple(used.getXMinGridIndex(), used.getXMaxGridIndex(), used.getYMinGridIndex(),
                              used.getYMaxGridIndex(), used.getZMinGridIndex(), used.getZMaxGridIndex()),
              std::make_tuple(1, 120, 1, 120, 1, 26));

    const int64_t before = model.getPageQueryCount();
    model.resetIterator();
    long long key = 0, previous = 0, walked = 0;
    double sum = 0.0;
    while (model.getNext(&key)) {
        ASSERT_GT(key, previous);
        previous = key;
        sum += model.getValue(4, false).getNumber();
        ++walked;
    }
    EXPECT_EQ(walked, 374400);
    EXPECT_DOUBLE_EQ(sum, -289153731.0);
    // 375 pages of rows, then the refill that finds none.
    EXPECT_EQ(model.getPageQueryCount() - before, 376);
}

} // namespace
