#include "sets/SchemaManager.h"

#include "../drillholes/DrillHoleTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kel::drillholes::test::LoggingProject;

std::vector<std::string> catalogueNames(const KelSchema& schema)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < schema.size(); ++i)
        names.push_back(schema.getName(i));
    return names;
}

KelSchema assayTableSchema()
{
    KelSchema s;
    s.addField("HoleName", "", false, false, false, "", -1.0, 2, 6, 30, false);
    s.addField("FromDepth", 0.0, false, false, false, "", -1.0, 2, 6, false, 1.0);
    s.addField("ToDepth", 0.0, false, false, false, "", -1.0, 2, 6, false, 1.0);
    s.addField("SampleNumber", "", false, false, false, "", -1.0, 2, 6, 30, false);
    s.addField("Au", 0.0, true, true, false, "", -1.0, 2, 6, false, 1.0);
    s.addField("Twice", 0.0, true, true, true, "Au*2", -1.0, 2, 6, false, 1.0);
    s.addField("Cu", 0.0, true, true, false, "", -1.0, 2, 6, false, 1.0);
    s.setCaption(6, "Copper");
    return s;
}

class Catalogue : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager = SchemaManager();
        p.addGisTable(assayTableSchema(), "Assays", KelGISDataSet::DATA_ASSAYS, "DHD_ASSAYS");
        KelSchema qaqc;
        qaqc.addField("SampleNumber", "", false, false, false, "", -1.0, 2, 6, 30, false);
        p.addGisTable(qaqc, "Duplicates", KelGISDataSet::DATA_QAQC_DUPLICATE, "DHD_DUPLICATES");
        p.addGisTable(qaqc, "Blanks", KelGISDataSet::DATA_QAQC_BLANK, "DHD_BLANKS");
    }
    LoggingProject p;
    SchemaManager manager;
};

TEST_F(Catalogue, VariablesAreTheUserFieldsOfTheAssayTable)
{
    EXPECT_EQ(catalogueNames(manager.getKelSchema(true, false)), (std::vector<std::string>{"Au", "Twice", "Cu"}));
    EXPECT_EQ(catalogueNames(manager.getKelSchema(false, false)), (std::vector<std::string>{"Au", "Cu"}));
    EXPECT_EQ(manager.size(), 3);
    EXPECT_EQ(manager.getLabel(1), "Twice");
    EXPECT_TRUE(manager.isComputed(1));
    EXPECT_EQ(manager.getType(1), 1);
    EXPECT_EQ(manager.getFormula(1), "Au*2");
    EXPECT_EQ(manager.getVarIndexByCaption("Copper"), 2);
    EXPECT_EQ(manager.getVarIndexByName("cu"), -1);
    EXPECT_EQ(manager.getVarIndexByName("Cu"), 2);
    EXPECT_FALSE(manager.addVariable("Au", "", -1, 0, false, 1, "", 0, 2, 6));
    EXPECT_TRUE(manager.addVariable("1Ag", "", -1, 0, false, 1, "", 0, 2, 6));
    EXPECT_EQ(manager.getVarIndexByName("_Ag"), 3);
}

TEST_F(Catalogue, QaqcTablesFollowTheInputVariables)
{
    manager.setSchemaFromKelSchema(manager.getKelSchema(true, false));
    KelGISData* assays = dynamic_cast<KelGISData*>(p.gis.getElementByName("Assays"));
    EXPECT_EQ(catalogueNames(assays->getSchema(false, false)),
              (std::vector<std::string>{"HoleName", "FromDepth", "ToDepth", "SampleNumber", "Au", "Twice", "Cu"}));
    KelGISData* duplicates = dynamic_cast<KelGISData*>(p.gis.getElementByName("Duplicates"));
    EXPECT_EQ(catalogueNames(duplicates->getSchema(false, false)),
              (std::vector<std::string>{"SampleNumber", "Type", "SampleNumberAssays", "Certificate", "DateReported",
                                        "Au", "Original_Au", "Cu", "Original_Cu"}));
    const KelSchema dup = duplicates->getSchema(false, false);
    EXPECT_EQ(dup.getCaption(dup.getIndex("Original_Cu", true)), "Original_Copper");
    KelGISData* blanks = dynamic_cast<KelGISData*>(p.gis.getElementByName("Blanks"));
    EXPECT_EQ(catalogueNames(blanks->getSchema(false, false)),
              (std::vector<std::string>{"SampleNumber", "Name", "Certificate", "ChronologicalOrder", "DateReported",
                                        "Au", "Cu"}));
    EXPECT_NE(p.project.schemaText("DHD_DUPLICATES").find("Original_Au"), std::string::npos);
}

TEST(CatalogueOrder, NonPermutationsResetOrderAndShow)
{
    SchemaManager manager;
    EXPECT_EQ(manager.getDensiteIndex(), -1);
    EXPECT_DOUBLE_EQ(manager.getDensity(), 2.7);
    EXPECT_DOUBLE_EQ(manager.getMissingDensity(), 2.7);
    EXPECT_TRUE(manager.getOrder().empty());
    manager.setOrder({2, 0, 1});
    EXPECT_EQ(manager.getOrder(), (std::vector<int32_t>{2, 0, 1}));
    manager.setShow({false, true, false});
    manager.setOrder({0, 0, 2});
    EXPECT_EQ(manager.getOrder(), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_TRUE(manager.getShow(0));
    manager.setOrder({0, 5});
    EXPECT_EQ(manager.getOrder(), (std::vector<int32_t>{0, 1}));
}

TEST(CatalogueLabels, ValidAndNormalisedLabels)
{
    for (const char* valid : {"Au_ppm", "_x1", "CU"})
        EXPECT_TRUE(SchemaManager::isValidLabel(valid)) << valid;
    for (const char* invalid : {"1x", "a-b", ""})
        EXPECT_FALSE(SchemaManager::isValidLabel(invalid)) << invalid;
    EXPECT_EQ(SchemaManager::normalizeLabel("1abc"), "_abc");
    EXPECT_EQ(SchemaManager::normalizeLabel("Cu %"), "Cu__");
    EXPECT_EQ(SchemaManager::normalizeLabel(""), "");
}

} // namespace
