#include "drillholes/KelLoggerDictionary.h"

#include "drillholes/KelLoggerTableSet.h"

#include "../../../Davivu/tests/DistributionPython.h"
#include "DrillHoleTestSupport.h"
#include "kelui/MessageBoxTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using kel::drillholes::test::LoggingProject;
using Values = std::vector<std::string>;

class LoggingDictionary : public ::testing::Test {
protected:
    void SetUp() override
    {
        p.logger.createBaseTables();
        lithologyKey = p.logger.getKeyByName("Lithology");
    }
    LoggingProject p;
    std::string lithologyKey;
};

TEST_F(LoggingDictionary, SuggestionsFollowTheListOrder)
{
    auto dictionary = p.logger.getDictionary();
    dictionary->saveToDictionary({"Granite", "Granodiorite", "Basalt"}, lithologyKey, "Summary", "");
    EXPECT_EQ(dictionary->getSuggestions(lithologyKey, "Summary", "gran"), "Granite\nGranodiorite\n");
    EXPECT_EQ(dictionary->getSuggestions(lithologyKey, "Summary", ""), "Granite\nGranodiorite\nBasalt\n");
    EXPECT_EQ(dictionary->getSuggestions(lithologyKey, "Summary", "xyz"), "");
    EXPECT_TRUE(dictionary->isDictionaryField(lithologyKey, "Summary"));
    EXPECT_FALSE(dictionary->isDictionaryField(lithologyKey, "Title"));
}

TEST_F(LoggingDictionary, LinksAndAssociatedValues)
{
    auto dictionary = p.logger.getDictionary();
    dictionary->saveToDictionary({"Granite", "Basalt"}, lithologyKey, "Summary", "Title");
    dictionary->saveToDictionary({"GR", "BA"}, lithologyKey, "Title", "Summary");
    std::string linked;
    EXPECT_EQ(dictionary->findAssociatedValue(lithologyKey, "Summary", "Basalt", &linked), "BA");
    EXPECT_EQ(linked, "Title");
    EXPECT_EQ(dictionary->findAssociatedValue(lithologyKey, "Summary", "Gabbro", &linked), "");
    EXPECT_EQ(linked, "Title");
    dictionary->saveToDictionary({"Granite", "Basalt"}, lithologyKey, "Summary", "Color");
    EXPECT_EQ(dictionary->getAssociatedField(lithologyKey, "Title"), "");
    EXPECT_EQ(dictionary->getAssociatedField(lithologyKey, "Color"), "Summary");
}

TEST_F(LoggingDictionary, SavedListsAreStoredOnceAndLoadedBack)
{
    auto dictionary = p.logger.getDictionary();
    dictionary->saveToDictionary({"A"}, lithologyKey, "Summary", "");
    dictionary->saveToDictionary({"O'Neil", "B"}, lithologyKey, "Summary", "");
    dictionary->saveToDb();
    EXPECT_EQ(p.project.cells("SELECT [Value] FROM Log_Dictionary ORDER BY rowid"), (Values{"O'Neil", "B"}));
    EXPECT_EQ(p.project.cell("SELECT TableName FROM Log_Dictionary LIMIT 1"), "Lithology");
    KelLoggerDictionary again(p.logger.getSqlDriver());
    EXPECT_EQ(again.getDictionary(lithologyKey, "Summary"), (Values{"O'Neil", "B"}));
}

TEST_F(LoggingDictionary, ExportedValuesWithCommasImportEqual)
{
    auto dictionary = p.logger.getDictionary();
    const Values summary{"Granite, coarse", "Dacite, \"fine\"", "Plain", "5\" core", "Two\r\nlines",
                         "'Quoted' shale", " padded "};
    dictionary->saveToDictionary(summary, lithologyKey, "Summary", "");
    const std::string path = kel::sets::test::uniqueTestPath("kel_i34_dictionary", ".csv");
    {
        kel::ui::test::ScriptedMessageBoxes boxes;
        boxes.expect("visualize the generated dictionary", kel::ui::ReplyNo);
        ASSERT_TRUE(dictionary->exportDictionary(path));
    }
    // Python's csv module reads the file back as written.
    std::string output, errors;
    const std::string script = "import csv,sys\n"
                               "rows=list(csv.reader(open(sys.argv[1],newline='')))\n"
                               "print(rows[0]);print('|'.join(r[2] for r in rows[1:] if r[1]=='Summary'))\n";
    ASSERT_TRUE(kel::test::runPythonScript("-c", {script, path}, output, errors)) << errors;
    EXPECT_EQ(output, "['Name', 'Field', 'Value']\nGranite, coarse|Dacite, \"fine\"|Plain|5\" core|Two\r\nlines|"
                      "'Quoted' shale| padded \n");
    // Commas, quotes, line ends and edge blanks or apostrophes all come back.
    const Values& imported = summary;
    p.project.run("DELETE FROM Log_Dictionary");
    KelLoggerDictionary fresh(p.logger.getSqlDriver());
    ASSERT_TRUE(fresh.empty());
    fresh.createDefault(path);
    EXPECT_EQ(fresh.getDictionary(lithologyKey, "Summary"), imported);
    KelLoggerDictionary stored(p.logger.getSqlDriver());
    EXPECT_EQ(stored.getDictionary(lithologyKey, "Summary"), imported);
    std::filesystem::remove(path);
}

TEST_F(LoggingDictionary, ExportToAFolderThatCannotBeWrittenIsReported)
{
    auto dictionary = p.logger.getDictionary();
    dictionary->saveToDictionary({"Granite"}, lithologyKey, "Summary", "");
    kel::ui::test::ScriptedMessageBoxes boxes;
    boxes.expect("could not be written", kel::ui::ReplyOk);
    EXPECT_FALSE(dictionary->exportDictionary("/nonexistent-folder-i34/dictionary.csv"));
    EXPECT_EQ(boxes.shown().size(), 1u);
}

TEST_F(LoggingDictionary, DictionaryFollowsTheSetsDriver)
{
    auto first = p.logger.getDictionary();
    EXPECT_EQ(p.logger.getDictionary(), first);
    kel::sets::test::TempProject other;
    ScriptObject properties = p.logger.getSqlDriverProperties();
    ASSERT_TRUE(properties.setProperty("kqmd", false));
    ASSERT_TRUE(properties.setProperty("File", other.path()));
    p.logger.setSqlDriverProperties(properties);
    auto second = p.logger.getDictionary();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getSqlDriver(), p.logger.getSqlDriver());
    EXPECT_EQ(std::stoi(other.cell("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Log_Dictionary'")), 1);
}

} // namespace
