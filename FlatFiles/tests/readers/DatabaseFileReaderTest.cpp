#include "readers/DatabaseFileReader.h"

#include "readers/CsvFileReader.h"
#include "sql/SqliteConnection.h"

#include "SheetDriving.h"
#include "kelui/HtmlView.h"
#include "sql/ProjectDatabase.h"

#include "CopperCreek.h"
#include "FlatFileTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

using flatfiles::test::Collar;
using flatfiles::test::forgetSheets;
using flatfiles::test::readCollars;
using kel::ui::HtmlElement;
using kel::ui::HtmlValue;
using kel::ui::HtmlView;
using flatfiles::test::ProjectDatabase;
using flatfiles::test::SheetDriver;
using kel::ui::test::ScriptedWindows;
using flatfiles::test::projectData;

namespace {

using flatfiles::test::kMissing;
const std::string kNotUsed = "Not Used";

// A project-database connection that keeps every statement it is asked to query.
class RecordingConnection : public SqliteConnection {
public:
    using SqliteConnection::SqliteConnection;
    std::unique_ptr<KelSqlResult> query(std::string statement) override
    {
        queries.push_back(statement);
        return SqliteConnection::query(statement);
    }
    std::vector<std::string> queries;
};

using Strings = std::vector<std::string>;

// The column-matching page as the user sees and plays it.
std::vector<std::string> tableColumn(const HtmlElement& root, const std::string& table, int column)
{
    std::vector<std::string> texts;
    for (int row = 0;; ++row) {
        HtmlElement cell = root.selectById(table + "_" + std::to_string(column) + "_" + std::to_string(row));
        if (!cell)
            return texts;
        texts.push_back(cell.text());
    }
}
Strings offeredColumns(const HtmlElement& root) { return tableColumn(root, "Application", 0); }
Strings shownMatching(const HtmlElement& root) { return tableColumn(root, "Matching", 0); }
Strings shownFields(const HtmlElement& root) { return tableColumn(root, "Matching", 1); }
// Drags the offered column at index onto the row of a field.
void dragColumn(HtmlView& view, int column, int row)
{
    EXPECT_TRUE(view.callNative("OnDropDrag", {HtmlValue::fromString("Application_0_" + std::to_string(column)),
                                               HtmlValue::fromString("Matching_0_" + std::to_string(row))}));
}
void press(HtmlView& view, const std::string& id)
{
    HtmlElement button = view.root().selectById(id);
    ASSERT_TRUE(button) << id;
    view.click(button);
}

using ColumnMap = std::map<std::string, std::string>;

// A saved matching: one text property per field, as the reader's sheet holds it.
ScriptObject matchingSheet(const ColumnMap& map)
{
    ScriptObject sheet;
    for (const auto& [field, column] : map)
        sheet.addProperty(field, field, column.c_str(), true, false, true);
    return sheet;
}

ColumnMap mapOf(const ScriptObject& sheet)
{
    ColumnMap map;
    for (int32_t i = 0; i < sheet.getPropertiesCount(); ++i) {
        std::string column;
        sheet.getProperty(sheet.getPropertyName(i), &column);
        map[sheet.getPropertyName(i)] = column;
    }
    return map;
}

KelSchema collarSchema()
{
    KelSchema schema;
    schema.addField("HoleID", std::string("none"), true, true, false, "", -1.0, 2, 6, 30, false);
    schema.addField("Depth", 0.0, true, true, false, "", -1.0, 2, 6, false, 1.0);
    schema.addField("East", 0.0, true, true, false, "", -1.0, 2, 6, false, 1.0);
    schema.addField("Twice", 0.0, true, true, true, "East*2", -1.0, 2, 6, false, 1.0);
    return schema;
}

// A project file holding the copper-creek collars in the table Collars.
class DatabaseFileReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        connection = std::make_shared<RecordingConnection>(project.db.get());
        collars = readCollars();
        connection->execute("CREATE TABLE Collars (" + connection->getSqlVariableCreate(textField("hole_ID"), false, false)
                            + ", [x] REAL, [y] REAL, [z] REAL, \"a]b\" INTEGER)");
        connection->begin();
        char values[200];
        for (size_t i = 0; i < collars.size(); ++i) {
            const Collar& c = collars[i];
            std::snprintf(values, sizeof values, ", %.17g, %.17g, %.17g, %zu)", c.x, c.y, c.z, i);
            connection->execute("INSERT INTO Collars VALUES (" + KelSqlDriver::quoteText(c.hole) + values);
        }
        connection->commit();
        connection->execute("CREATE TABLE Empty (a)");
        connection->queries.clear();
    }

    static KelSchema::field textField(const std::string& name)
    {
        KelSchema::field field;
        field.name = name;
        field.defaultValue = KelValue("");
        return field;
    }

    ProjectDatabase project;
    std::shared_ptr<RecordingConnection> connection;
    std::vector<Collar> collars;
};

TEST_F(DatabaseFileReaderTest, ReadsTheMappedColumnsRecordByRecord)
{
    DatabaseFileReader reader(connection);
    reader.setAppSchema(collarSchema());
    reader.setProperties(matchingSheet({{"HoleID", "hole_ID"}, {"East", "x"}, {"Depth", ""}}));
    ASSERT_TRUE(reader.selectTable("Collars"));
    ASSERT_EQ(connection->queries.size(), 1u);
    EXPECT_EQ(connection->queries[0], "SELECT [hole_ID],[x] FROM [Collars]");
    EXPECT_TRUE(reader.openForReading());
    EXPECT_EQ(reader.getRecordCount(), collars.size());

    size_t row = 0;
    while (reader.readLine()) {
        ASSERT_LT(row, collars.size());
        EXPECT_EQ(reader.getStringValue(), collars[row].hole);
        EXPECT_DOUBLE_EQ(reader.getDouble(kMissing), kMissing);  // Depth: unmapped
        EXPECT_DOUBLE_EQ(reader.getDouble(kMissing), collars[row].x);
        EXPECT_DOUBLE_EQ(reader.getDouble(kMissing), kMissing);  // Twice: calculated, unmapped
        ++row;
    }
    EXPECT_EQ(row, 545u);
    EXPECT_EQ(reader.countColumns(), 4);  // the getters made an entry for Twice
    EXPECT_FALSE(reader.inError());
}

TEST_F(DatabaseFileReaderTest, EveryGetterReadsItsOwnColumn)
{
    KelSchema schema;
    schema.addField("A", 0.0, true, true, false, "", -1.0, 2, 6, false, 1.0);
    schema.addField("Gap", 0.0, true, true, false, "", -1.0, 2, 6, false, 1.0);
    schema.addField("B", 0.0, true, true, false, "", -1.0, 2, 6, false, 1.0);
    schema.addField("C", 0.0, true, true, false, "", -1.0, 2, 6, false, 1.0);
    DatabaseFileReader reader(connection);
    reader.setAppSchema(schema);
    reader.setProperties(matchingSheet({{"A", "z"}, {"B", "hole_ID"}, {"C", "a]b"}}));
    ASSERT_TRUE(reader.selectTable("Collars"));
    EXPECT_EQ(connection->queries.back(), "SELECT [z],[hole_ID],\"a]b\" FROM [Collars]");
    for (size_t row = 0; row < 3; ++row) {
        ASSERT_TRUE(reader.readLine());
        EXPECT_EQ(reader.getLong(-1), static_cast<int32_t>(collars[row].z));
        EXPECT_STREQ(reader.getString(), "");  // the gap
        EXPECT_STREQ(reader.getString(), collars[row].hole.c_str());
        EXPECT_EQ(reader.getKelValue(KelValue(kMissing)).getNumber(), static_cast<double>(row));
    }
}

TEST_F(DatabaseFileReaderTest, KelValuesFollowTheFieldKind)
{
    connection->execute("CREATE TABLE Kinds (t TEXT, l INTEGER, d REAL, b INTEGER, w INTEGER, n TEXT, last TEXT)");
    connection->execute("INSERT INTO Kinds VALUES ('core', 42, 2.5, 1, 9007199254740993, 'x', 'end')");
    connection->execute("INSERT INTO Kinds VALUES ('box', -3, 0.5, 0, -5, 'y', 'fin')");
    KelSchema schema;
    auto add = [&schema](const std::string& name, const KelValue& value) {
        KelSchema::field field;
        field.name = name;
        field.defaultValue = value;
        schema.forceAddField(field);
    };
    add("t", KelValue("text"));
    add("l", KelValue(int32_t{0}));
    add("d", KelValue(0.0));
    add("b", KelValue(false));
    add("w", KelValue(0LL));
    add("n", KelValue());
    add("last", KelValue("text"));
    add("unmappedLong", KelValue(int32_t{0}));
    add("unmappedText", KelValue("text"));
    DatabaseFileReader reader(connection);
    reader.setAppSchema(schema);
    reader.setProperties(matchingSheet({{"t", "t"}, {"l", "l"}, {"d", "d"}, {"b", "b"}, {"w", "w"}, {"n", "n"}, {"last", "last"}}));
    ASSERT_TRUE(reader.selectTable("Kinds"));

    const KelValue missing(2.9);
    struct Row { const char* t; int32_t l; double d; bool b; long long w; const char* last; };
    for (const Row& expected : {Row{"core", 42, 2.5, true, 9007199254740993LL, "end"},
                                Row{"box", -3, 0.5, false, -5, "fin"}}) {
        ASSERT_TRUE(reader.readLine());
        const KelValue t = reader.getKelValue(missing);
        EXPECT_TRUE(t.isString());
        EXPECT_EQ(t.getStringValue(), expected.t);
        const KelValue l = reader.getKelValue(missing);
        EXPECT_TRUE(l.isLong());
        EXPECT_EQ(l.getLong(), expected.l);
        const KelValue d = reader.getKelValue(missing);
        EXPECT_TRUE(d.isDouble());
        EXPECT_DOUBLE_EQ(d.getNumber(), expected.d);
        const KelValue b = reader.getKelValue(missing);
        EXPECT_TRUE(b.isBool());
        EXPECT_EQ(b.getBool(), expected.b);
        const KelValue w = reader.getKelValue(missing);
        EXPECT_TRUE(w.isLongLong());
        long long wide = 0;
        w.getValue(&wide);
        EXPECT_EQ(wide, expected.w);
        EXPECT_EQ(reader.getKelValue(missing).getType(), 0);  // no kind: empty, column read
        EXPECT_EQ(reader.getKelValue(missing).getStringValue(), expected.last);
        const KelValue unmappedLong = reader.getKelValue(missing);
        EXPECT_TRUE(unmappedLong.isLong());
        EXPECT_EQ(unmappedLong.getLong(), 2);  // 2.9 truncated
        EXPECT_EQ(reader.getKelValue(missing).getStringValue(), "2.9");
    }
    EXPECT_FALSE(reader.readLine());
}

TEST_F(DatabaseFileReaderTest, FailedSelectionKeepsThePreviousOne)
{
    DatabaseFileReader reader(connection);
    reader.setAppSchema(collarSchema());
    reader.setProperties(matchingSheet({{"HoleID", "hole_ID"}}));
    EXPECT_FALSE(reader.readLine());  // nothing selected yet
    ASSERT_TRUE(reader.selectTable("Collars"));
    EXPECT_FALSE(reader.selectTable("Missing"));
    ASSERT_TRUE(reader.readLine());
    EXPECT_EQ(reader.getStringValue(), collars[0].hole);

    reader.setProperties(matchingSheet({}));
    EXPECT_FALSE(reader.selectTable("Collars"));
    EXPECT_EQ(connection->queries.back(), "SELECT  FROM [Collars]");
}

TEST_F(DatabaseFileReaderTest, SelectNodeReadsARepeatedColumnOnce)
{
    connection->execute("CREATE TABLE T (A, B)");
    connection->execute("INSERT INTO T VALUES (1, 10), (2, 20), (3, 30)");
    DatabaseFileReader reader(connection);
    reader.setProperties(matchingSheet({{"Other", "x"}}));
    reader.selectNode("T", {"A", "B", "A"});
    EXPECT_EQ(connection->queries.back(), "SELECT [A],[B] FROM [T]");
    EXPECT_EQ(reader.countColumns(), 3);  // A, B and the entry kept from before
    for (int row = 1; row <= 3; ++row) {
        ASSERT_TRUE(reader.readLine());
        EXPECT_EQ(reader.getLong(-1), row);
        EXPECT_EQ(reader.getLong(-1), 10 * row);
    }
    EXPECT_FALSE(reader.readLine());
    EXPECT_THROW(reader.selectNode("Missing", {"A"}), std::exception);
}

TEST_F(DatabaseFileReaderTest, SizeCountsTheRows)
{
    DatabaseFileReader reader(connection);
    EXPECT_EQ(reader.size("Collars"), 545);
    EXPECT_EQ(reader.size("Empty"), 0);
    EXPECT_EQ(connection->queries.back(), "SELECT Count(*) as sizeTable FROM [Empty]");
    EXPECT_THROW(reader.size("Missing"), std::exception);
}

// The table's columns as the dialog offers them: hole_ID, x, y, z, a]b.
TEST_F(DatabaseFileReaderTest, ImportSelectAppliesTheConfirmedMatching)
{
    ScriptedWindows windows;
    DatabaseFileReader reader(connection);
    reader.setProperties(matchingSheet({{"East", "x"}}));
    windows->expectModal([&](CWnd& window) {
        HtmlView& view = HtmlView::of(window);
        EXPECT_EQ(window.GetWindowText(), "Import collars");
        EXPECT_EQ(offeredColumns(view.root()), (Strings{"hole_ID", "x", "y", "z", "a]b"}));
        // The calculated field is not offered; the saved matching is shown.
        EXPECT_EQ(shownFields(view.root()), (Strings{"HoleID", "Depth", "East"}));
        EXPECT_EQ(shownMatching(view.root()), (Strings{kNotUsed, kNotUsed, "x"}));
        dragColumn(view, 0, 0);
        dragColumn(view, 2, 2);
        press(view, "Ok");
    });
    ASSERT_TRUE(reader.importSelect("Import collars", "Collars", collarSchema()));
    EXPECT_EQ(mapOf(reader.getProperties()), (ColumnMap{{"HoleID", "hole_ID"}, {"Depth", ""}, {"East", "y"}}));
    EXPECT_EQ(connection->queries.back(), "SELECT [hole_ID],[y] FROM [Collars]");
    ASSERT_TRUE(reader.readLine());
    EXPECT_EQ(reader.getStringValue(), collars[0].hole);
    EXPECT_DOUBLE_EQ(reader.getDouble(kMissing), kMissing);
    EXPECT_DOUBLE_EQ(reader.getDouble(kMissing), collars[0].y);
}

TEST_F(DatabaseFileReaderTest, ImportSelectReportsAFailedSelection)
{
    ScriptedWindows windows;
    DatabaseFileReader reader(connection);
    reader.setAppSchema(collarSchema());
    reader.setProperties(matchingSheet({{"HoleID", "hole_ID"}}));
    ASSERT_TRUE(reader.selectTable("Collars"));
    windows->expectModal([&](CWnd& window) {
        HtmlView& view = HtmlView::of(window);
        EXPECT_TRUE(offeredColumns(view.root()).empty());
        press(view, "Ok");
    });
    EXPECT_FALSE(reader.importSelect("Import", "Missing", collarSchema()));
    EXPECT_EQ(connection->queries.back(), "SELECT  FROM [Missing]");
    // The confirmed matching is kept, and the earlier selection stays the result.
    EXPECT_EQ(mapOf(reader.getProperties()), (ColumnMap{{"HoleID", ""}, {"Depth", ""}, {"East", ""}}));
    EXPECT_TRUE(reader.readLine());
}

TEST_F(DatabaseFileReaderTest, CancelledOrClosedImportSelectKeepsTheMap)
{
    ScriptedWindows windows;
    DatabaseFileReader reader(connection);
    reader.setProperties(matchingSheet({{"HoleID", "hole_ID"}}));
    for (const bool close : {false, true}) {
        windows->expectModal([&](CWnd& window) {
            HtmlView& view = HtmlView::of(window);
            EXPECT_EQ(shownMatching(view.root()), (Strings{"hole_ID", kNotUsed, kNotUsed}));
            dragColumn(view, 1, 2);
            if (close)
                window.SendMessage(WM_CLOSE);
            else
                press(view, "Cancel");
        });
        KelSchema schema = collarSchema();
        EXPECT_FALSE(reader.importSelect("Import", "Collars", &schema));
        EXPECT_EQ(mapOf(reader.getProperties()), (ColumnMap{{"HoleID", "hole_ID"}}));
        EXPECT_TRUE(connection->queries.empty());
        EXPECT_FALSE(reader.readLine());
    }
}

TEST_F(DatabaseFileReaderTest, ImportSelectWithTheSchemaReadsItsFields)
{
    ScriptedWindows windows;
    DatabaseFileReader reader(connection);
    KelSchema schema = collarSchema();
    windows->expectModal([&](CWnd& window) {
        HtmlView& view = HtmlView::of(window);
        for (int row = 0; row < 3; ++row)
            dragColumn(view, row == 0 ? 0 : 1, row);  // HoleID <- hole_ID, Depth and East <- x
        press(view, "Ok");
    });
    ASSERT_TRUE(reader.importSelect("Import", "Collars", &schema));
    EXPECT_EQ(connection->queries.back(), "SELECT [hole_ID],[x],[x] FROM [Collars]");
    ASSERT_TRUE(reader.readLine());
    EXPECT_EQ(reader.getStringValue(), collars[0].hole);
    EXPECT_DOUBLE_EQ(reader.getDouble(kMissing), collars[0].x);
    EXPECT_DOUBLE_EQ(reader.getDouble(kMissing), collars[0].x);
    EXPECT_DOUBLE_EQ(reader.getDouble(kMissing), kMissing);  // Twice: calculated, never mapped
}

struct TableChoice {
    std::vector<std::string> tables;
    const char* asked;
    int32_t preselected;
};

class AskTable : public ::testing::TestWithParam<TableChoice> {
protected:
    void SetUp() override { forgetSheets(); }
    void TearDown() override { forgetSheets(); }
    ScriptedWindows windows;
};

TEST_P(AskTable, PreselectsTheGivenTableAndGivesTheChosenOne)
{
    ProjectDatabase project;
    auto connection = std::make_shared<SqliteConnection>(project.db.get());
    const std::vector<std::string>& tables = GetParam().tables;
    for (const std::string& table : tables)
        connection->execute("CREATE TABLE " + KelSqlDriver::quoteIdentifier(table) + " (a)");
    DatabaseFileReader reader(connection);
    const int last = static_cast<int>(tables.size()) - 1;
    windows->expectModal([&](CWnd& window) {
        SheetDriver user(*windows, window);
        ASSERT_NE(user.grid, nullptr);
        EXPECT_EQ(window.GetWindowText(), "Select Table");
        const CPropertyGrid::Item* row = user.item("SelectedTable");
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->caption, "Table");
        EXPECT_EQ(row->options, tables);
        EXPECT_EQ(row->intValue, GetParam().preselected);
        user.choose("SelectedTable", last);
        user.ok();
    });
    EXPECT_EQ(reader.askTable(GetParam().asked), tables.back());
    windows->expectModal([&](CWnd& window) {
        SheetDriver user(*windows, window);
        user.choose("SelectedTable", last);
        user.cancel();
    });
    EXPECT_EQ(reader.askTable(GetParam().asked), GetParam().asked);
}

INSTANTIATE_TEST_SUITE_P(Tables, AskTable, ::testing::Values(
    TableChoice{{"Collars", "Assays"}, "Assays", 1},
    TableChoice{{"Collars", "Surveys"}, "Assays", 0},
    TableChoice{{"Collars", "Surveys"}, "collars", 0},
    TableChoice{{"Assays", "Collars", "Assays2"}, "Collars", 1}));

TEST_F(AskTable, ShowsTheSheetForADatabaseWithoutTables)
{
    ProjectDatabase project;
    DatabaseFileReader reader(std::make_shared<SqliteConnection>(project.db.get()));
    windows->expectModal([&](CWnd& window) {
        SheetDriver user(*windows, window);
        ASSERT_NE(user.item("SelectedTable"), nullptr);
        EXPECT_TRUE(user.item("SelectedTable")->options.empty());
        user.cancel();
    });
    EXPECT_EQ(reader.askTable("Collars"), "Collars");
}

TEST_F(DatabaseFileReaderTest, PropertiesCarryTheMapSortedByName)
{
    DatabaseFileReader reader(connection);
    ScriptObject saved;
    saved.addProperty("TableName", "TableName", "Collars", true, false, true);
    saved.addProperty("HoleID", "HoleID", "hole_ID", true, false, true);
    saved.addProperty("Depth", "Depth", "", true, false, true);
    saved.addProperty("East", "Easting", "x", true, false, true);
    reader.setProperties(saved);
    // Every property is an entry, also one that names no field.
    EXPECT_EQ(reader.countColumns(), 4);

    ScriptObject sheet = reader.getProperties();
    EXPECT_EQ(sheet.getTitle(), "Column Matching");
    EXPECT_EQ(sheet.getID(), "ODBC_Column_Matching_20_2_2021");
    EXPECT_FALSE(sheet.getNoStore());
    const std::vector<std::string> names = {"Depth", "East", "HoleID", "TableName"};
    const std::vector<std::string> columns = {"", "x", "hole_ID", "Collars"};
    ASSERT_EQ(sheet.getPropertiesCount(), 4);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(sheet.getPropertyName(i), names[i]);
        EXPECT_EQ(sheet.getLabel(names[i]), names[i]);
        std::string column;
        EXPECT_TRUE(sheet.getProperty(names[i], &column));
        EXPECT_EQ(column, columns[i]);
    }

    // The map read back selects the same columns.
    reader.setAppSchema(collarSchema());
    DatabaseFileReader restored(connection);
    restored.setAppSchema(collarSchema());
    restored.setProperties(sheet);
    ASSERT_TRUE(restored.selectTable("Collars"));
    EXPECT_EQ(connection->queries.back(), "SELECT [hole_ID],[x] FROM [Collars]");

    // Setting replaces the whole map.
    restored.setProperties(matchingSheet({{"East", "y"}}));
    EXPECT_EQ(mapOf(restored.getProperties()), (ColumnMap{{"East", "y"}}));
}

TEST_F(DatabaseFileReaderTest, PropertiesAreTextRowsInTheSheet)
{
    ScriptedWindows windows;
    forgetSheets();
    DatabaseFileReader reader(connection);
    reader.setProperties(matchingSheet({{"HoleID", "hole_ID"}, {"East", "x"}}));
    ScriptObject sheet = reader.getProperties();
    windows->expectModal([&](CWnd& window) {
        SheetDriver user(*windows, window);
        ASSERT_NE(user.grid, nullptr);
        EXPECT_EQ(user.item("East")->kind, CPropertyGrid::String);
        EXPECT_EQ(user.item("East")->text, "x");
        user.type("East", "y");
        user.ok();
    });
    ASSERT_TRUE(sheet.edit());
    reader.setProperties(sheet);
    EXPECT_EQ(mapOf(reader.getProperties()), (ColumnMap{{"East", "y"}, {"HoleID", "hole_ID"}}));
    forgetSheets();
}

} // namespace
