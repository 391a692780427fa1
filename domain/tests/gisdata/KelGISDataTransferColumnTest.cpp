#include "gisdata/KelGISDataTransferColumn.h"

#include "gisdata/KelGISData.h"

#include "GisTestSupport.h"
#include "sql/ProjectDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using flatfiles::test::ProjectDatabase;
using namespace kel::gisdata::test;

namespace {

struct ModeCase {
    const char* values;
    int32_t mode;
    const char* chosen;
};

class ConcatValue : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ConcatValue, ChoosesFirstOrMostFrequent)
{
    EXPECT_EQ(KelGISDataTransferColumn::getConcatTransferValue(GetParam().values, GetParam().mode),
              GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(Values, ConcatValue,
                         ::testing::Values(ModeCase{"2,9,9,10", 4, "9"}, ModeCase{"10,10,9,9", 4, "10"},
                                           ModeCase{"7", 4, "7"}, ModeCase{" a ,b", 0, "a"}, ModeCase{"", 0, ""},
                                           ModeCase{"b,a,a", 1, "a"}));

class Transfer : public ::testing::Test {
protected:
    std::unique_ptr<KelGISData> make(const KelSchema& schema, std::string name)
    {
        return std::make_unique<KelGISData>(project.db.get(), schema, &name, true);
    }
    static void interval(KelGISData& table, const std::string& hole, double from, double to,
                         std::vector<KelValue> values)
    {
        std::vector<KelValue> row{KelValue(hole), KelValue(from), KelValue(to)};
        row.insert(row.end(), values.begin(), values.end());
        ASSERT_TRUE(table.addLine(row, table.getSchema()));
    }
    static void depth(KelGISData& table, const std::string& hole, double at, std::vector<KelValue> values)
    {
        std::vector<KelValue> row{KelValue(hole), KelValue(at)};
        row.insert(row.end(), values.begin(), values.end());
        ASSERT_TRUE(table.addLine(row, table.getSchema()));
    }
    std::vector<std::string> column(KelGISData& table, const std::string& name)
    {
        std::vector<std::vector<KelValue>> rows;
        table.getValues({name}, &rows, "", "idx");
        std::vector<std::string> texts;
        for (const auto& row : rows)
            texts.push_back(row.at(0).getString());
        return texts;
    }

    ProjectDatabase project;
};

TEST_F(Transfer, IntervalTargetTakesDepthSamplesOnItsBounds)
{
    auto target = make(intervalSchema({"Au"}), "target");
    KelSchema samples = depthSchema({"Au"});
    auto source = make(samples, "source");
    interval(*target, "O'Hara", 0, 10, {KelValue(-1.0)});
    interval(*target, "O'Hara", 10, 20, {KelValue(-1.0)});
    interval(*target, "Other", 0, 10, {KelValue(-5.0)});
    depth(*source, "O'Hara", 5, {KelValue(1.0)});
    depth(*source, "O'Hara", 10, {KelValue(4.0)});
    depth(*source, "O'Hara", 15, {KelValue(6.0)});
    KelGISDataTransferColumn transfer;
    ASSERT_TRUE(transfer.transferColumn(target.get(), source.get(), {"Au"}, {KelGISDataTransferColumn::TRANSFER_AVERAGE}));
    EXPECT_EQ(column(*target, "Au"), (std::vector<std::string>{"2.5", "5", "-5"}));
    ASSERT_TRUE(transfer.transferColumn(target.get(), source.get(), {"Au"}, {KelGISDataTransferColumn::TRANSFER_SUM}));
    EXPECT_EQ(column(*target, "Au"), (std::vector<std::string>{"5", "10", "-5"}));
    ASSERT_TRUE(transfer.transferColumn(target.get(), source.get(), {"Au"}, {KelGISDataTransferColumn::TRANSFER_HIGHEST}));
    EXPECT_EQ(column(*target, "Au"), (std::vector<std::string>{"4", "6", "-5"}));
}

TEST_F(Transfer, IntervalTargetTakesSourceIntervalsHoldingItsMiddle)
{
    KelSchema own = intervalSchema({});
    addText(own, "Rock", true);
    auto target = make(own, "target");
    KelSchema logged = intervalSchema({});
    addText(logged, "Rock", true);
    auto source = make(logged, "source");
    interval(*target, "DH1", 0, 10, {KelValue(std::string("?"))});
    interval(*target, "DH1", 2, 8, {KelValue(std::string("?"))});
    interval(*source, "DH1", 0, 5, {KelValue(std::string("gra"))});
    interval(*source, "DH1", 5, 12, {KelValue(std::string("sch"))});
    KelGISDataTransferColumn transfer;
    ASSERT_TRUE(transfer.transferColumn(target.get(), source.get(), {"Rock"}, {KelGISDataTransferColumn::TRANSFER_SUM}));
    // The middle 5 lies on the boundary: both source intervals count, and the most
    // frequent (first in byte order) text is taken whatever the mode.
    EXPECT_EQ(column(*target, "Rock"), (std::vector<std::string>{"gra", "gra"}));
}

TEST_F(Transfer, DepthTargetsMatchExactDepthsAndFullPrecisionKeys)
{
    auto target = make(depthSchema({"Au"}), "target");
    // A table of another program, without the uniqueness of hole and depth.
    project.exec("CREATE TABLE source (idx INTEGER PRIMARY KEY, HoleName TEXT, Depth REAL, Au REAL)");
    project.exec("INSERT INTO source (HoleName, Depth, Au) VALUES ('DH1', 12.3456789, 2), ('DH1', 12.3456789, 9), "
                 "('DH1', 12.3456789, 9), ('DH1', 20.5, 3)");
    auto source = std::make_unique<KelGISData>(project.db.get(), "source", nullptr);
    depth(*target, "DH1", 12.3456789, {KelValue(-1.0)});
    depth(*target, "DH1", 20, {KelValue(-1.0)});
    KelGISDataTransferColumn transfer;
    ASSERT_TRUE(transfer.transferColumn(target.get(), source.get(), {"Au"}, {KelGISDataTransferColumn::TRANSFER_MODE}));
    EXPECT_EQ(column(*target, "Au"), (std::vector<std::string>{"9", "-1"}));
}

TEST_F(Transfer, DepthTargetTakesTheIntervalsItLiesIn)
{
    auto target = make(depthSchema({"Au"}), "target");
    auto source = make(intervalSchema({"Au"}), "source");
    depth(*target, "DH1", 10, {KelValue(-1.0)});
    interval(*source, "DH1", 0, 10, {KelValue(1.0)});
    interval(*source, "DH1", 10, 20, {KelValue(3.0)});
    KelGISDataTransferColumn transfer;
    ASSERT_TRUE(transfer.transferColumn(target.get(), source.get(), {"Au"}, {KelGISDataTransferColumn::TRANSFER_AVERAGE}));
    EXPECT_EQ(column(*target, "Au"), (std::vector<std::string>{"2"}));
}

TEST_F(Transfer, PointsAndMismatchedKindsAndRefusals)
{
    auto points = make(pointSchema({"Au"}), "points");
    auto others = make(pointSchema({"Au"}), "others");
    auto depths = make(depthSchema({"Au"}), "depths");
    ASSERT_TRUE(points->addLine({KelValue(1.0), KelValue(2.0), KelValue(3.0), KelValue(-1.0)}, points->getSchema()));
    ASSERT_TRUE(others->addLine({KelValue(1.0), KelValue(2.0), KelValue(3.0), KelValue(8.0)}, others->getSchema()));
    depth(*depths, "DH1", 1, {KelValue(4.0)});
    KelGISDataTransferColumn transfer;
    ASSERT_TRUE(transfer.transferColumn(points.get(), depths.get(), {"Au"}, {0}));
    EXPECT_EQ(column(*points, "Au"), (std::vector<std::string>{"-1"}));
    ASSERT_TRUE(transfer.transferColumn(points.get(), others.get(), {"Au"}, {KelGISDataTransferColumn::TRANSFER_SUM}));
    EXPECT_EQ(column(*points, "Au"), (std::vector<std::string>{"8"}));
    EXPECT_TRUE(transfer.transferColumn(points.get(), others.get(), {}, {}));
    EXPECT_FALSE(transfer.transferColumn(points.get(), others.get(), {"Missing"}, {0}));
    EXPECT_FALSE(transfer.transferColumn(points.get(), others.get(), {"Au"}, {7}));
    EXPECT_FALSE(transfer.transferColumn(points.get(), nullptr, {"Au"}, {0}));
}

TEST_F(Transfer, FailingStatementRollsBackAndEndsTheTransaction)
{
    auto target = make(intervalSchema({"Au", "Cu"}), "target");
    auto source = make(depthSchema({"Au"}), "source");
    interval(*target, "DH1", 0, 10, {KelValue(-1.0), KelValue(-1.0)});
    depth(*source, "DH1", 5, {KelValue(1.0)});
    KelGISDataTransferColumn transfer;
    EXPECT_FALSE(transfer.transferColumn(target.get(), source.get(), {"Au", "Cu"}, {1, 1})) << "the source has no Cu";
    EXPECT_EQ(column(*target, "Au"), (std::vector<std::string>{"-1"}));
    // No transaction is left open: a new one can begin.
    EXPECT_NO_THROW(project.exec("BEGIN; COMMIT;"));
}

} // namespace
