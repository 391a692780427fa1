#include "readers/AccessFileReader.h"
#include "writers/AccessFileWriter.h"

#include "FlatFileTestSupport.h"

#include <gtest/gtest.h>

using flatfiles::test::readFile;
using flatfiles::test::TempDir;
using flatfiles::test::writeFile;

namespace {

// The first bytes of a Jet 4 database file: its signature, then nothing usable.
std::string brokenJetFile()
{
    std::string bytes(4096, '\0');
    bytes.replace(0, 19, std::string("\x00\x01\x00\x00Standard Jet DB", 19));
    return bytes;
}

TEST(AccessFileReader, OpenFailuresAreReportedNotThrown)
{
    TempDir dir;
    const std::string missing = dir / "absent.accdb";
    AccessFileReader absent(missing, "Collars");
    EXPECT_TRUE(absent.inError());
    EXPECT_EQ(std::string(absent.getError()), "Unable to open file: \"" + missing + "\"");
    EXPECT_FALSE(absent.readLine());
    EXPECT_STREQ(absent.getError(), "Unable to read line.");
    EXPECT_STREQ(absent.getString(), "");
    EXPECT_EQ(absent.getDouble(-99), 0.0);

    const std::string text = dir / "notes.mdb";
    writeFile(text, "hole,x,y\n");
    AccessFileReader notADatabase(text, "Collars");
    EXPECT_EQ(std::string(notADatabase.getError()), "Unable to open file: \"" + text + "\"");

    // A database file whose table cannot be found.
    const std::string broken = dir / "broken.mdb";
    writeFile(broken, brokenJetFile());
    const char* names[] = {"Zone"};
    AccessFileReader noTable(broken, "Collars", names, 1);
    EXPECT_TRUE(noTable.inError());
    EXPECT_EQ(std::string(noTable.getError()), "Unable to open table: \"Collars\" Error code: 2147749431");
    EXPECT_FALSE(noTable.readLine());
    EXPECT_EQ(noTable.getRecordCount(), 0u);
}

TEST(AccessFileReader, AReaderNeverOpenedIsDestroyedQuietly)
{
    auto* reader = new AccessFileReader();
    EXPECT_FALSE(reader->inError());
    EXPECT_EQ(reader->countColumns(), 0);
    FlatFileReader* base = reader;
    delete base;
}

// Sets the template folder of the writers for one test.
class TemplateFolder {
public:
    TemplateFolder() : previous(FlatFileWriter::getTemplatePath())
    {
        writeFile(dir / "template.accdb", "empty ACE database");
        writeFile(dir / "template.mdb", "empty Jet database");
        FlatFileWriter::setTemplatePath(dir.path().string());
    }
    ~TemplateFolder() { FlatFileWriter::setTemplatePath(previous); }
    TemplateFolder(const TemplateFolder&) = delete;
    TemplateFolder& operator=(const TemplateFolder&) = delete;

    TempDir dir;

private:
    std::string previous;
};

struct StatementCase {
    std::vector<const char*> names;
    std::vector<int32_t> types;  // empty: none given
    std::string table, expected;
};

class AccessCreateStatement : public ::testing::TestWithParam<StatementCase> {};

TEST_P(AccessCreateStatement, NamesEachColumnWithItsType)
{
    TemplateFolder templates;
    const StatementCase& c = GetParam();
    AccessFileWriter writer(templates.dir / "out.accdb", c.table, c.names.data(),
                            c.types.empty() ? nullptr : c.types.data(), static_cast<int32_t>(c.names.size()));
    EXPECT_EQ(writer.createStatement(c.table), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Columns, AccessCreateStatement, ::testing::Values(
    StatementCase{{"HoleID", "From", "To"}, {1, 3, 3}, "Assays",
                  "CREATE TABLE [Assays] ( [HoleID] TEXT,[From] DOUBLE,[To] DOUBLE  );"},
    StatementCase{{"A", "B", "C"}, {1, 2, 3}, "T", "CREATE TABLE [T] ( [A] TEXT,[B] INTEGER,[C] DOUBLE  );"},
    StatementCase{{"A", "B"}, {}, "T", "CREATE TABLE [T] ( [A] TEXT,[B] TEXT  );"},
    // An unknown code repeats the type before it; a first column has none to repeat.
    StatementCase{{"A", "B", "C"}, {0, 2, 7}, "T", "CREATE TABLE [T] ( [A],[B] INTEGER,[C] INTEGER  );"}));

TEST(AccessFileWriter, AMissingFileIsMadeFromTheTemplateThenOpeningFailsWithTheReason)
{
    TemplateFolder templates;
    TempDir dir;
    const char* names[] = {"HoleID", "Depth"};
    const int32_t types[] = {1, 3};

    const std::string created = dir / "new.accdb";
    AccessFileWriter fresh(created, "Collars", names, types, 2);
    EXPECT_EQ(readFile(created), "empty ACE database");
    EXPECT_TRUE(fresh.inError());
    EXPECT_EQ(std::string(fresh.getError()),
              "Unable to open file: \"" + created
                  + "\": writing Access databases and workbooks is not available on this platform");

    const std::string existing = dir / "kept.mdb";
    writeFile(existing, "other tables");
    AccessFileWriter kept(existing, "Collars", names, types, 2);
    EXPECT_EQ(readFile(existing), "other tables");
    EXPECT_EQ(std::string(kept.getError()).rfind("Unable to open file: \"" + existing + "\": ", 0), 0u);

    const std::string noExtension = dir / "database";
    AccessFileWriter unnamed(noExtension, "Collars", names, types, 2);
    EXPECT_TRUE(unnamed.inError());
    EXPECT_EQ(std::string(unnamed.getError()), "Unable to create Access database: " + noExtension);
    EXPECT_FALSE(std::filesystem::exists(noExtension));

    // The puts and the line of a writer in error change nothing on disk.
    fresh.putString("A-11");
    fresh.putDouble(1.5);
    fresh.writeLine();
    EXPECT_EQ(readFile(created), "empty ACE database");
}

TEST(ADOFileWriter, ARecordThatCannotBeStoredSetsTheError)
{
    ADOFileWriter writer;  // nothing open
    EXPECT_FALSE(writer.inError());
    writer.putLong(1);
    writer.putString("");
    writer.writeLine();
    EXPECT_TRUE(writer.inError());
    EXPECT_STREQ(writer.getError(), "Unable to write record.");
}

struct WriterConnectionCase {
    std::string path, expected;
};

class AdoWriterConnectionString : public ::testing::TestWithParam<WriterConnectionCase> {};

TEST_P(AdoWriterConnectionString, ChoosesTheProviderByTheExtension)
{
    EXPECT_EQ(ADOFileWriter::connectionStringFor(GetParam().path), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Paths, AdoWriterConnectionString, ::testing::Values(
    WriterConnectionCase{"/d/a.mdb", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/a.mdb;"},
    WriterConnectionCase{"/d/a.accdb", "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=/d/a.accdb;"},
    WriterConnectionCase{"/d/A.ACCDB", "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=/d/A.ACCDB;"},
    WriterConnectionCase{"/d/a.db", "Data Source=/d/a.db;"},
    WriterConnectionCase{"/d/a.xlsx", "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=/d/a.xlsx;"
                                      "Extended Properties=\"Excel 12.0;HDR=NO;\";"},
    WriterConnectionCase{"/d/a.xls", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/a.xls;"
                                     "Extended Properties=\"Excel 8.0;HDR=NO;\";"}));

} // namespace
