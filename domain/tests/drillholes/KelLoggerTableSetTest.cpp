#include "drillholes/KelLoggerTableSet.h"

#include "drillholes/LoggingSchemas.h"
#include "sql/KelSqlDriver.h"

#include "DrillHoleTestSupport.h"

#include <kelplat/ProgressSignal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using kel::drillholes::test::LoggingProject;

std::string allTableSql(LoggingProject& p)
{
    std::string text;
    for (const std::string& sql : p.project.cells("SELECT sql FROM sqlite_master WHERE type = 'table' AND name "
                                                  "LIKE 'Log^_%' ESCAPE '^' ORDER BY name"))
        text += sql + "\n";
    return text;
}

TEST(LoggingTables, BaseTablesAreCreatedOnceWithTheirKeys)
{
    LoggingProject p;
    p.logger.createBaseTables();
    EXPECT_EQ(p.logger.size(), 19);
    EXPECT_EQ(p.count("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name LIKE 'Log^_%' ESCAPE '^'"),
              19);
    EXPECT_EQ(p.project.schemaText("Log_Wedge"),
              "CREATE TABLE Log_Wedge ([idx] INTEGER PRIMARY KEY AUTOINCREMENT,[HoleName] TEXT DEFAULT "
              "'',[WedgedFrom] TEXT DEFAULT '',[Depth] REAL DEFAULT 0.000000,[WedgeLevel] INTEGER DEFAULT "
              "0.000000, CONSTRAINT constraint_duplicate UNIQUE([HoleName],[Depth]))");
    struct Key {
        const char* table;
        const char* unique;
    };
    const Key keys[] = {
        {"Log_Collars", "UNIQUE([HoleName]))"},
        {"Log_Deviations", "UNIQUE([HoleName],[Depth]))"},
        {"Log_Structures", "UNIQUE([HoleName],[Depth]))"},
        {"Log_Assays", "UNIQUE([HoleName],[FromDepth],[ToDepth]))"},
        {"Log_Pictures", "UNIQUE([HoleName],[FromDepth],[ToDepth]))"},
        {"Log_Alterations", "UNIQUE([HoleName],[FromDepth],[ToDepth]))"},
        {"Log_Mineralizations", "UNIQUE([HoleName],[FromDepth],[ToDepth]))"},
        {"Log_Rqds", "UNIQUE([HoleName],[FromDepth],[ToDepth]))"},
        {"Log_CoreBox", "UNIQUE([HoleName],[FromDepth],[ToDepth]))"},
        {"Log_Lithology", "UNIQUE([HoleName],[FromDepth],[ToDepth],[Level]))"},
    };
    for (const Key& key : keys) {
        const std::string sql = p.project.schemaText(key.table);
        EXPECT_NE(sql.find(key.unique), std::string::npos) << key.table << ": " << sql;
    }
    for (const char* qaqc : {"Log_Certificate", "Log_CertificateDetectionLimit", "Log_Duplicates",
                             "Log_Nominal_Blank", "Log_Experimental_Blank", "Log_Nominal_Standard",
                             "Log_Nominal_Standard_Error", "Log_Experimental_Standard"})
        EXPECT_EQ(p.project.schemaText(qaqc).find("UNIQUE"), std::string::npos) << qaqc;
    // The calculated RQD fields get no column.
    EXPECT_EQ(p.project.schemaText("Log_Rqds").find("[RQD]"), std::string::npos);

    KelGISData* lithology = p.loggingTable(KelGISDataSet::DATA_LITHOLOGY);
    ASSERT_NE(lithology, nullptr);
    EXPECT_EQ(lithology->getDictionaryVariable(), "Summary");
    EXPECT_EQ(p.logger.findNameFromDataType(KelGISDataSet::DATA_QAQC_STANDARD_ERROR), "QAQC/Nominal_Standard_Error");
    EXPECT_EQ(p.logger.findNameFromDataType(KelGISDataSet::DATA_RQDS), "RQDS");
    int32_t show = 0;
    p.logger.getDisplay("Collars", &show, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(show, 1);

    const std::string before = allTableSql(p);
    p.logger.createBaseTables();
    EXPECT_EQ(p.logger.size(), 19);
    EXPECT_EQ(allTableSql(p), before);
}

// What a progress window would see: every new value with the text shown beside it.
struct ProgressRecording {
    int32_t value = -1;
    char title[100] = {};
    char text[100] = {};
    bool stop = false;
    int32_t seen = -1;
    std::vector<std::pair<int32_t, std::string>> steps;
};
ProgressRecording* s_recording = nullptr;

void recordProgress()
{
    ProgressRecording* r = s_recording;
    if (r && r->value != r->seen) {
        r->seen = r->value;
        r->steps.emplace_back(r->value, r->text);
    }
}

TEST(LoggingTables, CreationReportsEachTableThenTheSetWrite)
{
    LoggingProject p;
    ProgressRecording recording;
    p.logger.setProgressPtr(&recording.value, recording.title, recording.text, &recording.stop);
    s_recording = &recording;
    kel::setProgressPump(&recordProgress);
    p.logger.createBaseTables();
    kel::setProgressPump(nullptr);
    s_recording = nullptr;
    p.logger.resetProgressPtr();

    EXPECT_STREQ(recording.title, "Creating tables");
    // Value 0, then after each table but the last 1000 * (k + 1) / 18, shown beside the
    // label of the table just made.
    const std::vector<std::pair<int32_t, std::string>> tables{
        {0, ""},
        {55, "Collars"},
        {111, "Assays"},
        {166, "Deviations"},
        {222, "Lithology"},
        {277, "Pictures"},
        {333, "Alterations"},
        {388, "Mineralizations"},
        {444, "RQDS"},
        {500, "Structures"},
        {555, "CoreBox"},
        {611, "Wedge"},
        {666, "Certificate"},
        {722, "Certificate Detection Limit"},
        {777, "Duplicate"},
        {833, "Nominal Blank"},
        {888, "Blank"},
        {944, "Nominal_Standard"},
        {1000, "Standard Error"},
    };
    ASSERT_GT(recording.steps.size(), tables.size());
    EXPECT_EQ(std::vector(recording.steps.begin(), recording.steps.begin() + tables.size()), tables);

    // Then the set's rows are written: the write starts again from 0 and only climbs,
    // the nineteenth label still shown, through the update pass (500 + i * 250 / 19).
    std::vector<int32_t> write;
    for (size_t i = tables.size(); i < recording.steps.size(); ++i) {
        write.push_back(recording.steps[i].first);
        EXPECT_EQ(recording.steps[i].second, "Standard");
    }
    ASSERT_FALSE(write.empty());
    EXPECT_EQ(write.front(), 0);
    for (size_t i = 1; i < write.size(); ++i)
        EXPECT_GT(write[i], write[i - 1]) << "step " << i;
    for (int32_t i = 0; i < 19; ++i) {
        const int32_t step = 500 + i * 250 / 19;
        EXPECT_NE(std::find(write.begin(), write.end(), step), write.end()) << step;
    }
    EXPECT_LE(write.back(), 1000);
}

TEST(LoggingTables, ExistingTableGainsTheMissingFields)
{
    LoggingProject p;
    p.project.run("CREATE TABLE Log_Assays ([idx] INTEGER PRIMARY KEY AUTOINCREMENT, HoleName TEXT, FromDepth "
                  "REAL, ToDepth REAL)");
    p.project.run("INSERT INTO Log_Assays (HoleName, FromDepth, ToDepth) VALUES ('H', 1, 2)");
    p.logger.createBaseTables();
    EXPECT_EQ(p.logger.findNameFromDataType(KelGISDataSet::DATA_ASSAYS), "Assays");
    const std::string sql = p.project.schemaText("Log_Assays");
    EXPECT_NE(sql.find("SampleNumber"), std::string::npos) << sql;
    EXPECT_NE(sql.find("DateReported"), std::string::npos) << sql;
    EXPECT_EQ(p.count("SELECT COUNT(*) FROM Log_Assays"), 1);
}

struct NamingCase {
    std::vector<std::string> tables;
    std::vector<std::string> setNames;
    std::vector<int32_t> dataTypes;
};

class LoggingTableNames : public ::testing::TestWithParam<NamingCase> {};

TEST_P(LoggingTableNames, NamesGiveSetNameAndDataType)
{
    const NamingCase& c = GetParam();
    LoggingProject p;
    for (const std::string& table : c.tables)
        p.project.run("CREATE TABLE IF NOT EXISTS [" + table + "] ([idx] INTEGER PRIMARY KEY, HoleName TEXT)");
    p.logger.connectToTables(c.tables);
    ASSERT_EQ(p.logger.size(), static_cast<int32_t>(c.setNames.size()));
    for (size_t i = 0; i < c.setNames.size(); ++i) {
        EXPECT_EQ(p.logger.getNameByIndex(static_cast<int32_t>(i)), c.setNames[i]);
        EXPECT_EQ(p.logger.getDataType(c.setNames[i]), c.dataTypes[i]) << c.setNames[i];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, LoggingTableNames,
    ::testing::Values(NamingCase{{"Log_Collars", "Log_Rqds", "Log_Pictures"},
                                 {"Collars", "Rqds", "Pictures"},
                                 {KelGISDataSet::DATA_COLLARS, KelGISDataSet::DATA_RQDS, KelGISDataSet::DATA_CUSTOM}},
                      NamingCase{{"log_assays", "Log_Assays2"},
                                 {"assays", "Assays2"},
                                 {KelGISDataSet::DATA_ASSAYS, KelGISDataSet::DATA_CUSTOM}},
                      NamingCase{{"Log_Assays2", "log_assays"},
                                 {"Assays2", "assays"},
                                 {KelGISDataSet::DATA_ASSAYS, KelGISDataSet::DATA_CUSTOM}},
                      NamingCase{{"Log_Nominal_Standard_Error", "Duplicates", "Log_CertificateDetectionLimit"},
                                 {"QAQC/Nominal_Standard_Error", "QAQC/Duplicates", "QAQC/CertificateDetectionLimit"},
                                 {KelGISDataSet::DATA_QAQC_STANDARD_ERROR, KelGISDataSet::DATA_QAQC_DUPLICATE,
                                  KelGISDataSet::DATA_CERTIFICATE_DETECTION_LIMIT}},
                      NamingCase{{"Log_Collars", "Log_Collars"}, {"Collars"}, {KelGISDataSet::DATA_COLLARS}}));

TEST(LoggingTables, OnlyCustomTablesAreRenamedWithTheirDatabaseTable)
{
    LoggingProject p;
    p.project.run("CREATE TABLE Log_Assays ([idx] INTEGER PRIMARY KEY, HoleName TEXT)");
    p.project.run("CREATE TABLE Log_Extra ([idx] INTEGER PRIMARY KEY, HoleName TEXT)");
    p.project.run("CREATE TABLE Log_Taken ([idx] INTEGER PRIMARY KEY, HoleName TEXT)");
    p.logger.connectToTables({"Log_Assays", "Log_Extra"});
    std::string message;
    std::string name = "Other";
    EXPECT_FALSE(p.logger.rename("Assays", &name, &message));
    EXPECT_EQ(message, "cannot rename fixed table");
    name = "Extra";
    EXPECT_TRUE(p.logger.rename("Extra", &name, &message));
    name = "Taken";
    message.clear();
    EXPECT_FALSE(p.logger.rename("Extra", &name, &message));
    EXPECT_EQ(message, "");
    EXPECT_EQ(p.count("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Log_Extra'"), 1);
    name = "Other";
    ASSERT_TRUE(p.logger.rename("Extra", &name, &message));
    EXPECT_EQ(p.count("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Log_Other'"), 1);
    EXPECT_EQ(p.count("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Log_Extra'"), 0);
    EXPECT_GE(p.logger.findName("Other"), 0);
}

TEST(LoggingTables, RelativeLoggingFileResolvesAgainstTheProjectFolder)
{
    LoggingProject p;
    const std::string before = std::filesystem::current_path().string();
    p.logger.setFileName("/data/p/proj.kqmd");
    EXPECT_EQ(p.logger.getRealPathFromRelativePath("sub\\log.db"), "/data/p/sub/log.db");
    EXPECT_EQ(p.logger.getRealPathFromRelativePath("/x/log.db"), "/x/log.db");
    EXPECT_EQ(std::filesystem::current_path().string(), before);
}

TEST(LoggingTables, SecondSqliteFileServesAsLoggingDatabase)
{
    LoggingProject p;
    kel::sets::test::TempProject other;
    ScriptObject properties = p.logger.getSqlDriverProperties();
    ASSERT_TRUE(properties.setProperty("kqmd", false));
    const std::filesystem::path file(other.path());
    p.logger.setFileName((file.parent_path() / "proj.kqmd").string());
    ASSERT_TRUE(properties.setProperty("File", file.filename().string()));
    p.logger.setSqlDriverProperties(properties);
    ASSERT_TRUE(p.logger.isConnected(nullptr, nullptr));
    p.logger.createBaseTables();
    EXPECT_EQ(std::stoi(other.cell("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Log_Collars'")), 1);
    EXPECT_EQ(p.count("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Log_Collars'"), 0);
}

TEST(LoggingQuickAccess, DefaultTablesAreMarked)
{
    LoggingProject p;
    p.project.run("CREATE TABLE Log_Collars ([idx] INTEGER PRIMARY KEY, HoleName TEXT)");
    p.project.run("CREATE TABLE Log_Wedge ([idx] INTEGER PRIMARY KEY, HoleName TEXT)");
    p.logger.connectToTables({"Log_Collars", "Log_Wedge"});
    p.logger.setDefaultTableQuickAccess();
    EXPECT_TRUE(p.logger.isQuickAccessTable("Collars"));
    EXPECT_FALSE(p.logger.isQuickAccessTable("Wedge"));
    EXPECT_FALSE(p.logger.isQuickAccessTable("Missing"));
}

} // namespace
