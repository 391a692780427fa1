#include "BlockModelTestSupport.h"

#include "blockmodel/BmEstimation.h"
#include "blockmodel/BmPitOptimization.h"
#include "blockmodel/KelSimulation.h"

#include "sql/ProjectDatabase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

using flatfiles::test::ProjectDatabase;

namespace {

using kel::blockmodel::test::userBlockField;

KelSchema reportSchema()
{
    KelSchema schema = kel::blockmodel::test::basicSchemaWith({userBlockField("Au", KelValue(0.0), -99.0)});
    schema.addFractionField("Percent_Env", "Percent_Env", 0.0, -1.0);
    schema.addField("AuX2", 0.0, false, true, true, "Au*2", -99.0, 2, 6, false, 1.0);
    schema.addField("Level", 0.0, false, true, true, "iz", -99.0, 2, 6, false, 1.0);
    schema.addField("Xc", 0.0, false, true, true, "x", -99.0, 2, 6, false, 1.0);
    schema.addField("Rich", 0.0, false, true, true, "Au > 2", -99.0, 2, 6, false, 1.0);
    KelSchema::field profit = userBlockField("Profit", KelValue(0.0), -1.0);
    profit.isPredefined = true;
    schema.addField(profit);
    return schema;
}

class BlockReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.setGridA(2.0, 4.0, 5.0, 100.0, 200.0, 10.0, 1, 1, 1, 4, 4, 6);
        model = std::make_unique<KelBlocksModel>(project.db.get(), grid, reportSchema(), nullptr, true);
    }
    // Stored values: key, density, class, type, Au, fraction, profit.
    void put(int32_t ix, int32_t iz, int32_t cls, double density, double au, double fraction = 1.0,
             double profit = 0.0)
    {
        std::vector<KelValue> r = {KelValue(0LL), KelValue(density), KelValue(cls), KelValue(int32_t{-1}),
                                   KelValue(au), KelValue(fraction), KelValue(profit)};
        ASSERT_FALSE(model->putBlockFast(ix, 1, iz, &r, false));
    }
    std::vector<bool> selected() const { return std::vector<bool>(static_cast<size_t>(model->getSchema().size()), false); }
    int32_t field(const std::string& name) const { return model->getSchema().getIndex(name, true); }

    ProjectDatabase project;
    KelBlocksGrid grid;
    std::unique_ptr<KelBlocksModel> model;
    const double volume = 2.0 * 4.0 * 5.0;
};

TEST_F(BlockReportTest, CalculatedVariablesSeeTheBlock)
{
    const long long key = model->getKeyIndex(3, 1, 4);
    std::vector<double> row = {double(key), 2.0, 0.0, -1.0, 1.5, 1.0, 0.0};
    EXPECT_DOUBLE_EQ(model->getCalculatedVarValue(field("AuX2"), row), 3.0);
    EXPECT_DOUBLE_EQ(model->getCalculatedVarValue(field("Level"), row), 4.0);
    EXPECT_DOUBLE_EQ(model->getCalculatedVarValue(field("Xc"), row), 104.0);
    std::string missing = "Nope * 2";
    EXPECT_DOUBLE_EQ(model->getCalculatedVarValue(missing, row), -1.0);
    std::vector<KelValue> stored = {KelValue(key), KelValue(2.0), KelValue(int32_t{0}), KelValue(int32_t{-1}),
                                    KelValue(1.5), KelValue(1.0), KelValue(0.0)};
    const std::vector<double> computed = model->computeValue(stored);
    ASSERT_EQ(computed.size(), 4u);
    EXPECT_DOUBLE_EQ(computed[0], 3.0);
    EXPECT_DOUBLE_EQ(computed[1], 4.0);
}

TEST_F(BlockReportTest, FieldFacts)
{
    EXPECT_TRUE(model->isFieldEstimable(field("Au")));
    for (const char* name : {"Percent_Env", "Profit", "AuX2", "SuperIndex"})
        EXPECT_FALSE(model->isFieldEstimable(field(name))) << name;
    EXPECT_TRUE(model->isFieldType(3));
    EXPECT_EQ(model->getIndexType(), 3);
    EXPECT_EQ(model->getEstimations()->getIndexClassification(), std::vector<int32_t>{2});
    model->setModeDensityVariable(true);
    EXPECT_TRUE(model->getModeDensityVariable());
}

TEST_F(BlockReportTest, BenchReportAccumulatesPerClass)
{
    put(1, 3, 1, 2.0, 1.0);
    put(2, 3, 1, 2.0, 3.0);
    put(3, 3, 1, 5.0, -99.0, 1.0, 8.0);  // graded nowhere: counts in the averages only
    put(1, 4, 2, 3.0, 4.0, 0.25);
    put(1, 5, 6, 2.0, 2.0);
    std::vector<bool> fields = selected();
    model->calculatePredefinedForReport(fields, "None", "Percent_Env", "FixedDensity", 0.0, "-", "Bench");
    int32_t entries = 0, classes = 0;
    model->getReportSize(&entries, &classes);
    EXPECT_EQ(entries, 3);
    EXPECT_EQ(classes, 4);
    EXPECT_EQ(model->getCustomSortValues(), (std::vector<double>{3, 4, 5}));
    const int32_t n = model->getSchema().size();
    // Bench 3, class 1: density (2 + 2 + 5) / 3, Au weighted by tonnage (2V*1 + 2V*3) / 4V.
    EXPECT_DOUBLE_EQ(model->getReportValue(3, 1, 0), 3.0);
    EXPECT_DOUBLE_EQ(model->getReportValue(3, 1, 1), 3.0);
    EXPECT_DOUBLE_EQ(model->getReportValue(3, 1, 2), 1.0);
    EXPECT_DOUBLE_EQ(model->getReportValue(3, 1, field("Au")), 2.0);
    EXPECT_DOUBLE_EQ(model->getReportValue(3, 1, field("AuX2")), 0.0) << "not selected";
    EXPECT_DOUBLE_EQ(model->getReportValue(3, 1, field("Profit")), 8.0 / 3.0);
    EXPECT_DOUBLE_EQ(model->getReportValue(3, 1, n), 2 * volume);
    EXPECT_DOUBLE_EQ(model->getReportValue(3, 1, n + 1), 4 * volume);
    // An empty class row keeps -1 in the class column and 0 elsewhere.
    EXPECT_DOUBLE_EQ(model->getReportValue(3, 0, 2), -1.0);
    EXPECT_DOUBLE_EQ(model->getReportValue(3, 0, n), 0.0);
    // Bench 4: a quarter of the block counts.
    EXPECT_DOUBLE_EQ(model->getReportValue(4, 2, n), 0.25 * volume);
    EXPECT_DOUBLE_EQ(model->getReportValue(4, 2, n + 1), 0.75 * volume);
    EXPECT_DOUBLE_EQ(model->getReportValue(4, 2, field("Percent_Env")), 0.25);
    // The largest class 6 gives 7 rows; the class names stay 4.
    EXPECT_DOUBLE_EQ(model->getReportValue(5, 6, 2), 6.0);
    EXPECT_DOUBLE_EQ(model->getReportValue(5, 6, field("Au")), 2.0);
    // A selected calculated field is a grade of its own.
    model->deleteBlock(3, 1, 3);
    fields[static_cast<size_t>(field("AuX2"))] = true;
    model->calculatePredefinedForReport(fields, "None", "Percent_Env", "FixedDensity", 0.0, "-", "");
    EXPECT_DOUBLE_EQ(model->getReportValue(3, 1, field("AuX2")), 4.0);
    EXPECT_DOUBLE_EQ(model->getReportValue(3, 1, 1), 2.0);
}

TEST_F(BlockReportTest, FilterAndCutOff)
{
    put(1, 3, 1, 2.0, 1.0);
    put(2, 3, 1, 2.0, 3.0);
    struct Case {
        std::string filter, cutOffVariable;
        double cutOff;
        double tonnage;
    };
    const std::vector<Case> cases = {
        {"Rich", "-", 0.0, 2.0},
        {"None", "Au > 2", 0.0, 2.0},
        {"", "Au", 1.0, 4.0},
        {"", "Au", 1.5, 2.0},
        {"", "AuX2", 6.5, 0.0},
        {"", "-", 99.0, 4.0},
    };
    for (const Case& c : cases) {
        std::vector<bool> fields = selected();
        model->calculatePredefinedForReport(fields, c.filter, "", "FixedDensity", c.cutOff, c.cutOffVariable, "");
        EXPECT_DOUBLE_EQ(model->getReportValue(3, 1, model->getSchema().size() + 1), c.tonnage * volume)
            << c.filter << " " << c.cutOffVariable << " " << c.cutOff;
    }
}

TEST_F(BlockReportTest, SortByAFieldSkipsItsMissingValue)
{
    put(1, 3, 0, 2.0, -99.0);
    put(2, 3, 0, 2.0, -3.0);
    put(3, 3, 0, 2.0, 4.0);
    std::vector<bool> fields = selected();
    model->calculatePredefinedForReport(fields, "None", "", "FixedDensity", 0.0, "-", "Au");
    EXPECT_EQ(model->getCustomSortValues(), (std::vector<double>{-3, 4}));
    EXPECT_DOUBLE_EQ(model->getReportValue(-3, 0, field("Au")), -3.0);
    EXPECT_DOUBLE_EQ(model->getReportValue(-3, 0, 0), -3.0);
}

TEST_F(BlockReportTest, PanelsHistogramsAndTables)
{
    EXPECT_FALSE(model->isIrregular());
    KelBlockHistogram first, second;
    first.addPair(1.0, 1.0);
    second.addPair(2.0, 1.0);
    model->setHistogram("Au", first);
    model->setHistogram("Au", second);
    EXPECT_TRUE(model->isIrregular());
    KelBlockHistogram read;
    ASSERT_TRUE(model->getHistogram("Au", &read));
    EXPECT_EQ(read.getHistogram(), second.getHistogram());
    EXPECT_FALSE(model->getHistogram("Cu", &read));
    model->setIsPanel();
    EXPECT_FALSE(model->isIrregular());
    EXPECT_FALSE(model->isPanelMain());
    BmPanelsManager panels;
    panels.addPanels("view_p");
    model->setPanelsManager(panels);
    EXPECT_TRUE(model->isPanelMain());
    model->removeHistogram("Au");
    EXPECT_FALSE(model->haveHistograms());

    KelSchema schema = KelBlocksModel::basicSchema();
    schema.addField(userBlockField("Flag", KelValue(true), -1.0));
    KelBlocksModel flags(project.db.get(), grid, schema, nullptr, true);
    EXPECT_EQ(flags.createBmTableStatement("T", false),
              "CREATE table T([SuperIndex] ,[FixedDensity] Real , [Classification] INTEGER , [Type] INTEGER , [Flag] );");
}

TEST_F(BlockReportTest, BlockListsAndTags)
{
    for (int32_t ix = 1; ix <= 4; ++ix)
        for (int32_t iz = 1; iz <= 3; ++iz)
            put(ix, iz, 0, ix == 2 ? 0.0 : 2.0, 1.0);
    EXPECT_EQ(model->getAllBlocks().size(), 12u);
    std::set<long long> keys{-5};
    model->getAllBlocks(&keys);
    EXPECT_EQ(keys.size(), 13u);
    const std::vector<long long> sample = model->getRandomBlocks(5, 0.318);
    EXPECT_EQ(sample.size(), 5u);
    EXPECT_EQ(model->getRandomBlocks(5, 0.318), sample);
    EXPECT_NE(model->getRandomBlocks(5, 0.7071), sample);
    const std::vector<long long> all = model->getRandomBlocks(50, 0.5);
    EXPECT_EQ(std::set<long long>(all.begin(), all.end()).size(), 12u);
    EXPECT_EQ(all.size(), 12u);
    EXPECT_DOUBLE_EQ(model->getTag("Au"), 1.0);
    EXPECT_DOUBLE_EQ(model->getTag("FixedDensity"), -1.0);
    EXPECT_EQ(model->getCountNoDensityBlocks(), 3);
    model->clear();
    EXPECT_DOUBLE_EQ(model->getTag("Au"), -1.0);
    model->dropTable();
    EXPECT_EQ(model->getCountNoDensityBlocks(), 0);
}

TEST_F(BlockReportTest, CommodityFormulasInTheHiddenColumn)
{
    put(1, 1, 0, 2.0, 1.0);
    BmPitOptimization pit = model->getPitOptimizationManager();
    EXPECT_EQ(pit.getCommodityFormula(model->getKeyIndex(1, 1, 1)), "");
    pit.addHiddenCommodityToTable();
    pit.addHiddenCommodityToTable();
    pit.setCommodityFormula(model->getKeyIndex(1, 1, 1), "0;Au*'2';999;");
    EXPECT_EQ(pit.getCommodityFormula(1, 1, 1), "0;Au*'2';999;");
    EXPECT_EQ(pit.getCommodityFormula(model->getKeyIndex(1, 1, 1)), "0;Au*'2';999;");
    EXPECT_EQ(model->getSchema().getIndex("CommodityFormula", false), -1);
}

TEST_F(BlockReportTest, SimulatedFieldsReadTheirRealisations)
{
    put(1, 1, 0, 2.0, 1.0);
    const std::string plain = model->sqlSelectAll("");
    KelSchema schema = model->getSchema();
    schema.setSimulated(field("Au"), true);
    model->setSchema(schema);
    KelSimulation simulation(model.get());
    EXPECT_EQ(simulation.getTableName(), "Simulation");
    long long id = 1;
    for (double v : {1.0, 2.0, 6.0})
        simulation.addSimulationValue(id, "Au", v);
    EXPECT_EQ(simulation.getNumberOfSimulation("Au"), 3);
    EXPECT_EQ(simulation.getAllSimulatedValues(1, "Au"), (std::vector<double>{1, 2, 6}));
    EXPECT_NE(model->sqlSelectAll("").find("AS sim_Au"), std::string::npos);
    ASSERT_TRUE(model->getBlock(1, 1, 1));
    EXPECT_DOUBLE_EQ(model->getValue(field("Au"), false).getNumber(), 3.0);
    KelExternalEstimation share;
    share.setSimulationFetchingType(0, 1.5);
    model->getEstimations()->setSimulation(&share, model->getIndexEstimation("Au"));
    ASSERT_TRUE(model->getBlock(1, 1, 1));
    EXPECT_NEAR(model->getValue(field("Au"), false).getNumber(), 2.0 / 3.0, 1e-12);
    // A second model's realisations live in its own table.
    KelBlocksModel second(project.db.get(), grid, reportSchema(), nullptr, true);
    EXPECT_EQ(KelSimulation(&second).getTableName(), "Simulation_1");
    EXPECT_EQ(second.sqlSelectAll("").find("sim_"), std::string::npos);
    EXPECT_EQ(plain.find("sim_"), std::string::npos);
}

} // namespace
