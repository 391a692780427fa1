#include "readers/ExcelFileReader.h"

#include "../../../Davivu/tests/DistributionPython.h"
#include "FlatFileTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

using flatfiles::test::kMissing;
using flatfiles::test::projectData;
using flatfiles::test::TempDir;

namespace {

// The collar rows of the CSV file: hole, x, y, z.
struct Collar {
    std::string hole;
    double x, y, z;
};

std::vector<Collar> collarsOfCsv()
{
    std::ifstream in(projectData("drillholes/copper_creek/collar.csv"));
    std::vector<Collar> collars;
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::stringstream fields(line);
        Collar c;
        std::string x, y, z;
        std::getline(fields, c.hole, ',');
        std::getline(fields, x, ',');
        std::getline(fields, y, ',');
        std::getline(fields, z, ',');
        c.x = std::stod(x);
        c.y = std::stod(y);
        c.z = std::stod(z);
        collars.push_back(c);
    }
    return collars;
}

// The workbooks of make_collar_workbooks.py, made once for the suite.
class CollarWorkbooks : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = std::make_unique<TempDir>();
        std::string output, errors;
        const bool made = kel::test::runPythonScript(
            std::string(KEL_TEST_DATA_DIR) + "/workbooks/make_collar_workbooks.py",
            {projectData("drillholes/copper_creek/collar.csv"), projectData("drillholes/copper_creek/assay.csv"),
             xlsx(), xls()},
            output, errors);
        ASSERT_TRUE(made) << errors;
    }
    static void TearDownTestSuite() { folder.reset(); }

    static std::string xlsx() { return *folder / "collars.xlsx"; }
    static std::string xls() { return *folder / "collars.xls"; }

    static std::unique_ptr<TempDir> folder;
};

std::unique_ptr<TempDir> CollarWorkbooks::folder;

struct SourceCase {
    bool xlsxFile;
    std::string source;
};

class CollarSources : public CollarWorkbooks, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(CollarSources, Give545CollarsInOrder)
{
    const std::vector<Collar> expected = collarsOfCsv();
    ASSERT_EQ(expected.size(), 545u);
    ExcelFileReader reader(GetParam().xlsxFile ? xlsx() : xls(), GetParam().source);
    ASSERT_FALSE(reader.inError()) << reader.getError();
    EXPECT_EQ(reader.getRecordCount(), 545u);
    size_t count = 0;
    while (reader.readLine()) {
        ASSERT_LT(count, expected.size());
        EXPECT_EQ(reader.countColumns(), 4);
        const Collar& c = expected[count];
        EXPECT_EQ(reader.getStringValue(), c.hole);
        EXPECT_EQ(reader.getDouble(kMissing), c.x) << c.hole;
        EXPECT_EQ(reader.getDouble(kMissing), c.y) << c.hole;
        EXPECT_EQ(reader.getDouble(kMissing), c.z) << c.hole;
        ++count;
    }
    EXPECT_EQ(count, 545u);
    EXPECT_FALSE(reader.inError()) << reader.getError();
}

INSTANTIATE_TEST_SUITE_P(Workbooks, CollarSources, ::testing::Values(
    SourceCase{true, "Collars$"}, SourceCase{true, "CollarRange"}, SourceCase{true, "A1:D546"},
    SourceCase{true, "Collars$A1:D546"}, SourceCase{true, "collars$"},
    SourceCase{false, "Collars$"}, SourceCase{false, "A1:D546"}, SourceCase{false, "Collars$A1:D546"}));

TEST_F(CollarWorkbooks, ByNameReadsTheListedColumnsInListOrder)
{
    const std::vector<Collar> expected = collarsOfCsv();
    for (const std::string& path : {xlsx(), xls()}) {
        const char* names[] = {"z", "hole_ID"};
        ExcelFileReader reader(path, "Collars$", names, 2);
        ASSERT_FALSE(reader.inError()) << reader.getError();
        size_t count = 0;
        while (reader.readLine()) {
            EXPECT_EQ(reader.countColumns(), 2);
            EXPECT_EQ(reader.getDouble(kMissing), expected[count].z);
            EXPECT_EQ(reader.countColumns(), 1);
            EXPECT_EQ(reader.getStringValue(), expected[count].hole);
            EXPECT_EQ(reader.countColumns(), 0);
            ++count;
        }
        EXPECT_EQ(count, 545u) << path;
        // A field beyond the names cannot be read.
        ExcelFileReader beyond(path, "Collars$", names, 1);
        ASSERT_TRUE(beyond.readLine());
        beyond.getDouble(kMissing);
        EXPECT_EQ(beyond.getStringValue(), "");
        EXPECT_TRUE(beyond.inError());
        EXPECT_STREQ(beyond.getError(), "Unable to read field: \"\".");
    }
}

TEST_F(CollarWorkbooks, BlankCellsReadAsMissing)
{
    // The first assay rows: hole_ID, depth_from, depth_to, Cu_pct, Mo_pct, Ag_ppm, Au_ppm.
    std::ifstream csv(projectData("drillholes/copper_creek/assay.csv"));
    std::string line;
    std::getline(csv, line);
    for (const std::string& path : {xlsx(), xls()}) {
        csv.clear();
        csv.seekg(0);
        std::getline(csv, line);
        ExcelFileReader reader(path, "Assays$");
        ASSERT_FALSE(reader.inError()) << reader.getError();
        EXPECT_EQ(reader.getRecordCount(), 300u);
        size_t blanks = 0;
        while (reader.readLine()) {
            ASSERT_TRUE(std::getline(csv, line));
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            std::stringstream fields(line);
            std::string field;
            std::getline(fields, field, ',');
            EXPECT_EQ(reader.getStringValue(), field);
            for (int i = 0; i < 6; ++i) {
                field.clear();
                std::getline(fields, field, ',');
                const double value = reader.getDouble(kMissing);
                if (field.empty()) {
                    EXPECT_EQ(value, kMissing);
                    ++blanks;
                } else {
                    EXPECT_EQ(value, std::stod(field));
                }
            }
        }
        EXPECT_GT(blanks, 0u);
        EXPECT_FALSE(reader.inError());
    }
}

TEST_F(CollarWorkbooks, FieldsAreTrimmedAndReadAsNumbers)
{
    for (const std::string& path : {xlsx(), xls()}) {
        ExcelFileReader reader(path, "Edge$");
        ASSERT_FALSE(reader.inError()) << reader.getError();
        ASSERT_TRUE(reader.readLine());
        EXPECT_FALSE(reader.isDouble());  // " 12.5 " untrimmed is no number
        EXPECT_EQ(reader.getDouble(kMissing), 12.5);
        EXPECT_FALSE(reader.isLong());
        EXPECT_EQ(reader.getDouble(kMissing), 0.0);  // "abc"
        EXPECT_EQ(reader.getLong(-7), -7);           // blank
        ASSERT_TRUE(reader.readLine());
        EXPECT_TRUE(reader.isLong());
        EXPECT_TRUE(reader.isDouble());
        EXPECT_EQ(reader.getLong(-7), 7);
        EXPECT_STREQ(reader.getString(), "x");
        EXPECT_EQ(reader.getDouble(kMissing), 3.0);
        EXPECT_EQ(reader.countColumns(), 3);
        EXPECT_FALSE(reader.readLine());
        EXPECT_FALSE(reader.readLine());
    }
}

TEST_F(CollarWorkbooks, ExtensionsInCapitalsAreWorkbooksToo)
{
    for (const std::string& name : {std::string("COLLARS.XLSX"), std::string("Collars.Xls")}) {
        const std::string path = *folder / name;
        std::filesystem::copy_file(name.back() == 'X' ? xlsx() : xls(), path);
        ExcelFileReader reader(path, "Collars$");
        ASSERT_FALSE(reader.inError()) << reader.getError();
        EXPECT_EQ(reader.getRecordCount(), 545u);
        std::filesystem::remove(path);
    }
}

TEST_F(CollarWorkbooks, MissingFilesAndSheetsAreReported)
{
    ExcelFileReader missingFile(*folder / "absent.xlsx", "Collars$");
    EXPECT_TRUE(missingFile.inError());
    EXPECT_EQ(std::string(missingFile.getError()), "Unable to open file: \"" + (*folder / "absent.xlsx") + "\"");
    EXPECT_FALSE(missingFile.readLine());
    EXPECT_STREQ(missingFile.getError(), "Unable to read line.");
    EXPECT_EQ(missingFile.getDouble(kMissing), 0.0);

    for (const std::string& source : {std::string("Nope$"), std::string("Collars"), std::string("NoName")}) {
        ExcelFileReader missingSheet(xlsx(), source);
        EXPECT_TRUE(missingSheet.inError());
        EXPECT_EQ(std::string(missingSheet.getError()),
                  "Unable to open table: \"" + source + "\" Error code: 2147749431");
        EXPECT_FALSE(missingSheet.readLine());
        EXPECT_STREQ(missingSheet.getString(), "");
    }

    // A text file with a workbook's name is not a workbook.
    const std::string fake = *folder / "fake.xlsx";
    std::ofstream(fake) << "hole,x\n";
    ExcelFileReader notABook(fake, "Sheet1$");
    EXPECT_TRUE(notABook.inError());
    EXPECT_EQ(std::string(notABook.getError()), "Unable to open file: \"" + fake + "\"");
    std::filesystem::remove(fake);
}

TEST_F(CollarWorkbooks, QueriesAreNotRunByThisProvider)
{
    struct Probe : ADOFileReader {};
    Probe reader;
    EXPECT_FALSE(reader.openQuery(xlsx(), "SELECT * FROM [Collars$]"));
    EXPECT_STREQ(reader.getError(), "Unable to open query: \"SELECT * FROM [Collars$]\"");
    EXPECT_FALSE(reader.readLine());
}

struct ConnectionCase {
    std::string path, expected;
};

class ExcelConnectionString : public ::testing::TestWithParam<ConnectionCase> {};

TEST_P(ExcelConnectionString, HasTheExcelPropertiesOfTheExtensionInAnyCase)
{
    EXPECT_EQ(ADOFileReader::connectionStringFor(GetParam().path), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Paths, ExcelConnectionString, ::testing::Values(
    ConnectionCase{"/d/a.xlsx", "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=/d/a.xlsx;"
                                "Extended Properties=\"Excel 12.0;HDR=YES;\";"},
    ConnectionCase{"/d/A.XLSX", "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=/d/A.XLSX;"
                                "Extended Properties=\"Excel 12.0;HDR=YES;\";"},
    ConnectionCase{"/d/a.Xls", "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=/d/a.Xls;"
                               "Extended Properties=\"Excel 8.0;HDR=YES;\";"},
    ConnectionCase{"/d/a.accdb", "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=/d/a.accdb;"}));

} // namespace
