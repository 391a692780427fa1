#include "workbooks/ExcelFileWriter.h"

#include "../../../Davivu/tests/DistributionPython.h"
#include "FlatFileTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

using flatfiles::test::readFile;
using flatfiles::test::TempDir;
using flatfiles::test::writeFile;

namespace {

// What openpyxl reads of the workbook (see dump_xlsx.py).
std::string openpyxlView(const std::string& path)
{
    std::string output, errors;
    const bool ran = kel::test::runPythonScript(std::string(KEL_TEST_DATA_DIR) + "/workbooks/dump_xlsx.py",
                                                {path}, output, errors);
    EXPECT_TRUE(ran) << errors;
    return output;
}

// The width that a column of the given width in characters is stored with: Excel
// keeps whole pixels (7 per character of the default font, plus 5 of padding) and
// stores them in 1/256 of a character.
std::string storedWidth(double characters)
{
    const double pixels = std::floor(characters * 7 + 0.5) + 5;
    const double stored = std::floor(pixels / 7 * 256) / 256;
    std::ostringstream text;
    text.precision(17);
    text << stored;
    return text.str();
}

std::vector<std::string> folderEntries(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ExcelFileWriter, TemplateExportToXlsWritesAnOpenXmlWorkbook)
{
    TempDir dir;
    const std::string path = dir / "out.xls";
    const std::filesystem::path before = std::filesystem::current_path();
    const char* names[] = {"A", "B"};
    const int32_t types[] = {1, 3};
    {
        ExcelFileWriter writer(path, "Data", names, types, 2);
        EXPECT_EQ(std::filesystem::current_path(), before);
        writer.putString("hole 1");
        writer.putDouble(3.5);
        writer.writeLine();
        writer.putLong(7);
        writer.putDouble(-0.25);
        writer.writeLine();
        writer.close();
        EXPECT_FALSE(writer.inError());
    }
    EXPECT_EQ(std::filesystem::current_path(), before);
    EXPECT_EQ(readFile(path).substr(0, 2), "PK");
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"out.xls"});
    std::filesystem::copy_file(path, dir / "copy.xlsx");  // openpyxl goes by the extension
    EXPECT_EQ(openpyxlView(dir / "copy.xlsx"),
              "sheet Data\n"
              "row 1: A|B\nbold 1: 1 1\nsize 1: 11 11\n"
              "row 2: hole 1|3.5\nbold 2: 0 0\nsize 2: 11 11\n"
              "row 3: 7|-0.25\nbold 3: 0 0\nsize 3: 11 11\n"
              // A: the long 7 counts as "7.000000", wider than "hole 1"; B: "-0.250000".
              "width A " + storedWidth(8 + 5) + "\nwidth B " + storedWidth(9 + 5) + "\n");
}

TEST(ExcelFileWriter, WidthsGrowBy5OnTheLastSheetAndBy18PercentBefore)
{
    TempDir dir;
    const std::string path = dir / "sheets.xlsx";
    {
        ExcelFileWriter writer(path);
        writer.openSheet("First", {"Elevation", "X"}, {3, 3});
        writer.putDouble(1350.57);  // "1350.570000": 11 characters
        writer.putDouble(3.5);      // "3.500000": 8
        writer.writeLine();
        writer.openSheet("Last", {"Elevation", "Hole"}, {3, 1});
        writer.putDouble(3.5);
        writer.putString("A-11");
        writer.writeLine();
        // The destructor closes.
    }
    EXPECT_EQ(openpyxlView(path),
              "sheet First\n"
              "row 1: Elevation|X\nbold 1: 1 1\nsize 1: 11 11\n"
              "row 2: 1350.57|3.5\nbold 2: 0 0\nsize 2: 11 11\n"
              "width A " + storedWidth(11 * 1.18) + "\nwidth B " + storedWidth(8 * 1.18) + "\n"
              "sheet Last\n"
              "row 1: Elevation|Hole\nbold 1: 1 1\nsize 1: 11 11\n"
              "row 2: 3.5|A-11\nbold 2: 0 0\nsize 2: 11 11\n"
              "width A " + storedWidth(9 + 5) + "\nwidth B " + storedWidth(4 + 5) + "\n");
    // The figures of the column widths themselves: "Elevation" is 9 bytes.
    EXPECT_EQ(storedWidth(14), storedWidth(9 + 5));
    EXPECT_NE(storedWidth(9 * 1.18), storedWidth(9 + 5));
}

TEST(ExcelFileWriter, AnExistingFileIsReplaced)
{
    TempDir dir;
    const std::string path = dir / "book.xlsx";
    writeFile(path, "old contents");
    {
        ExcelFileWriter writer(path, "S", std::vector<std::string>{"N"}, {});
        writer.putLong(1);
        writer.writeLine();
    }
    EXPECT_EQ(openpyxlView(path), "sheet S\nrow 1: N\n"
                                  "bold 1: 1\nsize 1: 11\nrow 2: 1\nbold 2: 0\nsize 2: 11\nwidth A "
                                  + storedWidth(8 + 5) + "\n");
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"book.xlsx"});
}

TEST(ExcelFileWriter, WithoutASheetNothingIsWritten)
{
    TempDir dir;
    const std::string path = dir / "none.xlsx";
    {
        ExcelFileWriter writer(path);
        writer.putDouble(1.0);
        writer.writeLine();  // no sheet: nothing to write to
        writer.close();
        writer.close();
        EXPECT_FALSE(writer.inError());
    }
    EXPECT_TRUE(folderEntries(dir.path()).empty());
}

TEST(ExcelFileWriter, AFailedRenameKeepsWhatWasThere)
{
    TempDir dir;
    const std::string path = dir / "taken.xlsx";
    // A folder of that name cannot be replaced by a file.
    writeFile(path + "/inside.txt", "kept");
    ExcelFileWriter writer(path, "S", std::vector<std::string>{"N"}, {});
    writer.putLong(1);
    writer.writeLine();
    writer.close();
    EXPECT_TRUE(writer.inError());
    EXPECT_EQ(std::string(writer.getError()), "Unable to write file: \"" + path + "\"");
    EXPECT_EQ(readFile(path + "/inside.txt"), "kept");
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"taken.xlsx"});

    ExcelFileWriter nowhere(dir / "missing/folder.xlsx", "S", std::vector<std::string>{"N"}, {});
    EXPECT_TRUE(nowhere.inError());
    EXPECT_EQ(std::string(nowhere.getError()), "Unable to open file: \"" + (dir / "missing/folder.xlsx") + "\"");
}

} // namespace
