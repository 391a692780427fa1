#include "writers/ODBCFileWriter.h"

#include "OdbcTestConnection.h"
#include "SheetDriving.h"

#include "kelui/MessageBoxTesting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>

using flatfiles::test::forgetSheets;
using flatfiles::test::installOdbcDrivers;
using flatfiles::test::kMissing;
using flatfiles::test::kSqliteOdbcDriver;
using flatfiles::test::readFile;
using flatfiles::test::SheetDriver;
using flatfiles::test::SqliteOdbcDatabase;
using flatfiles::test::TempDir;
using flatfiles::test::writeFile;
using kel::ui::test::ScriptedMessageBoxes;
using kel::ui::test::ScriptedWindows;

namespace {

const std::string kAccessTemplateBytes = std::string("Standard ACE DB\0template", 24);

// A program folder holding the Access template.
struct OdbcAppFolder {
    OdbcAppFolder() { writeFile(dir / "templates/template.accdb", kAccessTemplateBytes); }
    TempDir dir;
};

struct AccessNameCase {
    std::string name;
    std::string created;
};

class CreateAccessFile : public ::testing::TestWithParam<AccessNameCase> {};

TEST_P(CreateAccessFile, CopiesTheTemplateUnderTheAccdbName)
{
    installOdbcDrivers();
    OdbcAppFolder app;
    ODBCFileWriter writer;
    writer.setAppPath(app.dir.path().string());
    const std::string name = app.dir / GetParam().name;
    std::filesystem::create_directories(std::filesystem::path(name).parent_path());
    const std::string created = writer.createAccessFile(name);
    EXPECT_EQ(created, app.dir / GetParam().created);
    EXPECT_EQ(readFile(created), kAccessTemplateBytes);
    EXPECT_FALSE(writer.inError());
}

INSTANTIATE_TEST_SUITE_P(Names, CreateAccessFile, ::testing::Values(
    AccessNameCase{"holes", "holes.accdb"}, AccessNameCase{"old.mdb", "old.mdb.accdb"},
    AccessNameCase{"new.accdb", "new.accdb"}, AccessNameCase{"caps.ACCDB", "caps.ACCDB.accdb"},
    AccessNameCase{"v1.2/holes", "v1.2/holes.accdb"}));

TEST(ODBCFileWriter, AMissingTemplateIsReportedAndLeavesNoFile)
{
    installOdbcDrivers();
    TempDir app;
    std::filesystem::create_directories(app.path() / "v1.2");
    ODBCFileWriter writer;
    writer.setAppPath(app.path().string());
    EXPECT_EQ(writer.createAccessFile(app / "v1.2/holes"), "");
    EXPECT_TRUE(writer.inError());
    EXPECT_STREQ(writer.getError(), "Unable to make template copy.");
    EXPECT_FALSE(std::filesystem::exists(app / "v1.2/holes.accdb"));
}

KelSchema odbcSchema(const std::vector<std::pair<std::string, KelValue>>& fields)
{
    KelSchema schema;
    for (const auto& [name, value] : fields) {
        KelSchema::field field;
        field.name = name;
        field.defaultValue = value;
        schema.addField(field);
    }
    return schema;
}

class ODBCExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        forgetSheets();
        database.connect(writer.getConnection());
        ASSERT_TRUE(writer.getConnection().isConnected());
    }
    void TearDown() override { forgetSheets(); }

    SqliteOdbcDatabase database;
    ODBCFileWriter writer;
};

TEST_F(ODBCExport, ValuesAreStoredAsTheyArePut)
{
    writer.openTable("Values", odbcSchema({{"Text", KelValue("")}, {"Whole", KelValue(int32_t(0))},
                                         {"Small", KelValue(0.0)}, {"Big", KelValue(0.0)},
                                         {"Frac", KelValue(0.0)}}));
    writer.putString("O'Brien; DROP TABLE x");
    writer.putLong(1);
    writer.putDouble(1e-7);
    writer.putDouble(1e20);
    writer.putDouble(0.1234567);
    writer.writeLine();
    writer.putString("");
    writer.putLong(-2147483647);
    writer.putDouble(-0.000000123456789);
    writer.putDouble(123456789012345678.0);
    writer.putDouble(-99);
    writer.writeLine();
    EXPECT_EQ(database.rows("SELECT Text, Whole, Small = 1e-7, Big = 1e20, Frac = 0.1234567 FROM [Values] "
                            "WHERE rowid = 1"),
              std::vector<std::string>{"O'Brien; DROP TABLE x|1|1|1|1"});
    EXPECT_EQ(database.rows("SELECT Text, Whole, Small = -0.000000123456789, Big = 123456789012345678.0, Frac "
                            "FROM [Values] WHERE rowid = 2"),
              std::vector<std::string>{"|-2147483647|1|1|-99"});
    EXPECT_EQ(database.value("SELECT COUNT(*) FROM [Values]"), "2");
}

TEST_F(ODBCExport, OpenTableReplacesAnExistingTable)
{
    writer.getConnection().execute("CREATE TABLE Collars (Old TEXT, Other TEXT)");
    writer.getConnection().execute("INSERT INTO Collars VALUES ('a', 'b')");
    writer.openTable("Collars", odbcSchema({{"HoleId", KelValue("")}, {"East", KelValue(0.0)}}));
    EXPECT_EQ(database.rows("SELECT name, type FROM pragma_table_info('Collars')"),
              (std::vector<std::string>{"HoleId|TEXT", "East|DOUBLE"}));
    EXPECT_EQ(database.value("SELECT COUNT(*) FROM Collars"), "0");
    // The line is emptied even when its statement fails.
    writer.putString("a");
    writer.putDouble(1);
    writer.putDouble(2);
    EXPECT_THROW(writer.writeLine(), std::exception);
    writer.putString("b");
    writer.putDouble(3);
    writer.writeLine();
    EXPECT_EQ(database.rows("SELECT HoleId, East FROM Collars"), std::vector<std::string>{"b|3"});
}

// The fields of a CSV line; the byte-order mark of the first line dropped.
std::vector<std::string> copperCsvFields(std::string line)
{
    if (line.rfind("\xEF\xBB\xBF", 0) == 0)
        line.erase(0, 3);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, ','))
        fields.push_back(field);
    if (!line.empty() && line.back() == ',')
        fields.emplace_back();
    return fields;
}

std::vector<std::vector<std::string>> copperCsvRows(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line))
        rows.push_back(copperCsvFields(line));
    return rows;
}

// Writes the CSV file's rows as one table in one transaction: the first column as
// text, the others as numbers (blanks as the missing value); answers the rows the
// database must then hold, the numbers printed with "%.17g".
std::vector<std::string> exportCsvTable(ODBCFileWriter& writer, const std::string& table,
                                     const std::vector<std::vector<std::string>>& csv)
{
    std::vector<std::pair<std::string, KelValue>> fields;
    for (size_t i = 0; i < csv[0].size(); ++i)
        fields.emplace_back(csv[0][i], i == 0 ? KelValue("") : KelValue(0.0));
    writer.openTable(table, odbcSchema(fields));
    std::vector<std::string> expected;
    writer.begin();
    for (size_t r = 1; r < csv.size(); ++r) {
        std::string row = csv[r][0];
        writer.putString(csv[r][0].c_str());
        for (size_t i = 1; i < csv[0].size(); ++i) {
            const std::string& text = i < csv[r].size() ? csv[r][i] : std::string();
            const double value = text.empty() ? kMissing : std::stod(text);
            writer.putDouble(value);
            char printed[64];
            std::snprintf(printed, sizeof printed, "%.17g", value);
            row += std::string("|") + printed;
        }
        writer.writeLine();
        expected.push_back(row);
    }
    writer.commit();
    return expected;
}

std::string selectTableRows(const std::vector<std::string>& columns, const std::string& table)
{
    std::string sql = "SELECT [" + columns[0] + "]";
    for (size_t i = 1; i < columns.size(); ++i)
        sql += ", [" + columns[i] + "]";
    return sql + " FROM [" + table + "] ORDER BY rowid";
}

TEST_F(ODBCExport, CopperCreekCollarsAndAssaysReadBackEqual)
{
    const auto collars = copperCsvRows(flatfiles::test::projectData("drillholes/copper_creek/collar.csv"));
    const auto assays = copperCsvRows(flatfiles::test::projectData("drillholes/copper_creek/assay.csv"));
    ASSERT_EQ(collars.size(), 546u);
    ASSERT_EQ(assays.size(), 67322u);

    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::string> collarRows = exportCsvTable(writer, "Collars", collars);
    const std::vector<std::string> assayRows = exportCsvTable(writer, "Assays", assays);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // One transaction per table: a commit per row would take minutes.
    EXPECT_LT(seconds, 30.0);

    EXPECT_EQ(database.rows(selectTableRows(collars[0], "Collars")), collarRows);
    const std::vector<std::string> stored = database.rows(selectTableRows(assays[0], "Assays"));
    ASSERT_EQ(stored.size(), 67321u);
    EXPECT_TRUE(stored == assayRows);
    EXPECT_EQ(database.value("SELECT COUNT(*) FROM Assays WHERE Cu_pct <> -99"), "67072");
}

class ODBCFileWriterEdit : public ::testing::Test {
protected:
    void SetUp() override { forgetSheets(); }
    void TearDown() override { forgetSheets(); }

    ScriptedWindows windows;
    OdbcAppFolder app;
};

TEST_F(ODBCFileWriterEdit, CancelAnswersFalseAndKeepsTheFileName)
{
    ODBCFileWriter writer;
    windows->expectModal([&](CWnd& window) {
        SheetDriver user(*windows, window);
        EXPECT_EQ(window.GetWindowText(), "Export to database");
        user.choose("Drivers", 0);
        user.type("Server", "elsewhere");
        user.cancel();
    });
    EXPECT_FALSE(writer.edit());
    EXPECT_EQ(writer.getFileName(), "");
    EXPECT_FALSE(writer.getConnection().isConnected());
}

TEST_F(ODBCFileWriterEdit, AWorkingConnectionTakesTheFileName)
{
    SqliteOdbcDatabase database;
    ODBCFileWriter writer;
    windows->expectModal([&](CWnd& window) {
        SheetDriver user(*windows, window);
        user.choose("Drivers", kSqliteOdbcDriver);
        user.type("Server", "local");
        user.type("Database", database.path);
        user.ok();
    });
    ASSERT_TRUE(writer.edit());
    EXPECT_TRUE(writer.getConnection().isConnected());
    writer.openTable("t", odbcSchema({{"a", KelValue(0.0)}}));
    EXPECT_EQ(database.value("SELECT COUNT(*) FROM t"), "0");
}

TEST_F(ODBCFileWriterEdit, AMissingAccessFileIsMadeFromTheTemplateBeforeTheSecondTest)
{
    ODBCFileWriter writer;
    writer.setAppPath(app.dir.path().string());
    const std::string file = app.dir / "export.mdb";
    writer.getConnection().setFileName(file);  // shown in the sheet
    windows->expectModal([&](CWnd& window) {
        SheetDriver user(*windows, window);
        user.ok();
    });
    ScriptedMessageBoxes boxes;
    boxes.expect("Connection error: ", kel::ui::ReplyOk);
    // The Access driver of the tests cannot be loaded: the second test fails too.
    EXPECT_FALSE(writer.edit());
    EXPECT_EQ(readFile(file + ".accdb"), kAccessTemplateBytes);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(writer.getConnection().getFileName(), file + ".accdb");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "");
}

struct EditFailureCase {
    std::string name;         // below the app folder
    bool withTemplate;
    std::string message;
};

class ODBCFileWriterEditFailure : public ODBCFileWriterEdit,
                                  public ::testing::WithParamInterface<EditFailureCase> {};

TEST_P(ODBCFileWriterEditFailure, SaysWhyAndAnswersFalse)
{
    if (!GetParam().withTemplate)
        std::filesystem::remove(app.dir / "templates/template.accdb");
    ODBCFileWriter writer;
    writer.setAppPath(app.dir.path().string());
    const std::string file = app.dir / GetParam().name;
    writer.getConnection().setFileName(file);
    windows->expectModal([&](CWnd& window) {
        SheetDriver user(*windows, window);
        user.ok();
    });
    ScriptedMessageBoxes boxes;
    boxes.expect(GetParam().message, kel::ui::ReplyOk);
    EXPECT_FALSE(writer.edit());
    std::error_code status;
    EXPECT_FALSE(std::filesystem::exists(file + ".accdb", status));
    EXPECT_EQ(writer.getFileName(), "");
}

INSTANTIATE_TEST_SUITE_P(Causes, ODBCFileWriterEditFailure, ::testing::Values(
    EditFailureCase{"holes", false, "Unable to make template copy."},
    // A name longer than any file name: the status query itself fails.
    EditFailureCase{std::string(300, 'n'), true, "Unable to check file: "},
    // An existing file is not replaced; the connection error is told.
    EditFailureCase{"templates/template.accdb", true, "Connection error: "}));

} // namespace
