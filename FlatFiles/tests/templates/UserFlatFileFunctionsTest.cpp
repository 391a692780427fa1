#include "templates/UserFlatFileFunctions.h"

#include "templates/KelUserFlatFile.h"

#include "FlatFileTestSupport.h"
#include "TemplateTesting.h"

#include "kelui/CWnd.h"
#include "kelui/HtmlView.h"
#include "kelui/MessageBoxCodes.h"
#include "kelui/MessageBoxTesting.h"
#include "kelui/WindowTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using flatfiles::test::readFile;
using flatfiles::test::TempDir;
using flatfiles::test::writeFile;
using kel::ui::FileChoice;
using kel::ui::HtmlView;
using kel::ui::test::ScriptedMessageBoxes;
using kel::ui::test::ScriptedWindows;
using namespace templates::test;

namespace {

using Strings = std::vector<std::string>;

struct PiecesDeleter {
    void operator()(KelTextArray* array) const { KelTextArrayDestroy(array); }
};
using PiecesArray = std::unique_ptr<KelTextArray, PiecesDeleter>;

Strings elementsOf(const KelTextArray& array)
{
    Strings texts;
    for (int32_t i = 0; i < array.count; ++i)
        texts.push_back(array.elements[i] ? array.elements[i] : "<null>");
    return texts;
}

// The pieces of a template as GetXmlStream cuts them, made from the template's own
// XML stream: the body from <filename> up to the closing tag.
std::string bodyOf(KelUserFlatFile& kuff)
{
    const std::string xml = xmlOf(kuff);
    const size_t begin = xml.find("<filename>");
    return xml.substr(begin, xml.find("</KelUserFlatFile>") - begin);
}

// Pieces of a template of members a, b, c with one output column, over the file.
PiecesArray piecesFor(const std::string& path, int32_t spare = 0)
{
    KelUserFlatFile kuff;
    setThree(kuff);
    kuff.setFullPath(path);
    kuff.setOutputColumns({"c"}, {3}, {2}, {10}, {1});
    const std::string body = bodyOf(kuff);
    // Cut anywhere: the pieces are joined before they are read.
    const size_t third = body.size() / 3;
    PiecesArray array(KelTextArrayCreate(4 + spare));
    KelTextArraySet(array.get(), 0, body.data(), static_cast<int32_t>(third));
    KelTextArraySet(array.get(), 2, body.data() + third, static_cast<int32_t>(third));
    KelTextArraySet(array.get(), 3, body.data() + 2 * third, static_cast<int32_t>(body.size() - 2 * third));
    return array;
}

// Plays the open window (choosing the file as delimited text) and the column matching.
void answerImport(ScriptedWindows& windows, const std::string& path)
{
    windows->expectFile(FileChoice{path, 2});
    windows->expectModal([](CWnd& window) {
        HtmlView& view = HtmlView::of(window);
        EXPECT_EQ(window.GetWindowText(), "Select columns to import");
        view.click(view.root().selectById("Ok"));
    });
}

TEST(FlatFileFunctions, FactoriesSetTheMembersOnceAndKeepChoices)
{
    const std::string names[] = {"x", "y"};
    const int32_t types[] = {3, 1};
    const double defaults[] = {-1.0, 0.0};
    std::unique_ptr<KelUserFlatFile> made(UserFlatFileFactory(names, types, defaults, 2));
    EXPECT_EQ(made->columnsNames, (Strings{"x", "y"}));
    EXPECT_EQ(made->columnsTypes, (std::vector<int32_t>{3, 1}));
    std::unique_ptr<KelUserFlatFile> fresh(UserFlatFileFactoryEx(nullptr, names, types, defaults, 2));
    EXPECT_EQ(fresh->columnsNames, (Strings{"x", "y"}));
    made->columnsNamesPeers[0] = "X";
    EXPECT_EQ(UserFlatFileFactoryEx(made.get(), names, types, defaults, 2), made.get());
    EXPECT_EQ(made->columnsNamesPeers[0], "X") << "the same members keep their peers";
}

TEST(FlatFileFunctions, ExportSelectWithoutDisplayBuildsTheOutputColumns)
{
    TempDir dir;
    KelUserFlatFile kuff;
    setThree(kuff);
    kuff.perm = {2, 0, -1};
    KelUserFlatFile* pointer = &kuff;
    ASSERT_TRUE(UserFlatFileExportSelect(&pointer, dir / "out.csv", 2, false));
    EXPECT_EQ(kuff.getFullPath(), dir / "out.csv");
    EXPECT_EQ(kuff.fieldsNames, (Strings{"c", "a"}));
    ASSERT_TRUE(kuff.openForWriting());
    kuff.putString("t");
    kuff.putLong(1);
    kuff.putDouble(0.5);
    kuff.writeLine();
    kuff.close();
    EXPECT_EQ(readFile(dir / "out.csv"), "c,a\r\n0.5000,t\r\n");
}

TEST(FlatFileFunctions, ExportSimpleChoosesTheFileAlone)
{
    ScriptedWindows windows;
    KelUserFlatFile kuff;
    setThree(kuff);
    kuff.perm = {1, -1, -1};
    KelUserFlatFile* pointer = &kuff;
    windows->expectFile(FileChoice{"/out/holes.dat", 1});
    ASSERT_TRUE(UserFlatFileExportSimple(&pointer, "Holes"));
    EXPECT_EQ(kuff.getFullPath(), "/out/holes.dat");
    EXPECT_EQ(kuff.getFileType(), 1);
    EXPECT_EQ(kuff.perm, (std::vector<int32_t>{1, -1, -1}));
    EXPECT_EQ(kuff.nbFields, 0) << "the columns stay as they are";
}

TEST(FlatFileFunctions, ImportRunsTheOpenWindowThenTheColumns)
{
    ScriptedWindows windows;
    TempDir dir;
    writeFile(dir / "in.csv", "a,b,c\r\nx,1,2.5\r\n");
    KelUserFlatFile kuff;
    setThree(kuff);
    KelUserFlatFile* pointer = &kuff;
    windows->expectFile(FileChoice{dir / "in.csv", 2});
    windows->expectModal([](CWnd& window) {
        HtmlView& view = HtmlView::of(window);
        view.click(view.root().selectById("Ok"));
    });
    ASSERT_TRUE(UserFlatFileImport(&pointer, "cmp", "block file"));
    EXPECT_EQ(windows->fileRequests().back().title, "Import block file");
    EXPECT_NE(windows->fileRequests().back().filter.find("(*.xlsx;*.cmp)"), std::string::npos);
    EXPECT_EQ(kuff.columnsNamesPeers, (Strings{"a", "b", "c"}));
    windows->expectFile(std::nullopt);
    EXPECT_FALSE(UserFlatFileImport(&pointer, "", ""));
    EXPECT_EQ(windows->fileRequests().back().title, "Import ");
}

TEST(FlatFileFunctions, RecordByRecordImportReadsAndHandsTheTemplateBack)
{
    ScriptedWindows windows;
    TempDir dir;
    writeFile(dir / "in.csv", "a,b,c\r\nx,1,2.5\r\ny,,\r\n");
    PiecesArray pieces = piecesFor(dir / "old.csv");
    KelTextArray* address = pieces.get();
    answerImport(windows, dir / "in.csv");
    ASSERT_EQ(OpenToImport(&address), -1);

    std::vector<std::string> texts;
    std::vector<int32_t> longs;
    std::vector<double> doubles;
    while (ReadLine() == -1) {
        char buffer[16] = {};
        char* text = buffer;
        unsigned char error = 9;
        GetString(&text, sizeof buffer, &error);
        EXPECT_EQ(error, 0);
        texts.push_back(buffer);
        longs.push_back(GetLong(&error));
        EXPECT_EQ(error, 0);
        doubles.push_back(GetDouble(&error));
        EXPECT_EQ(error, 0);
    }
    EXPECT_EQ(texts, (Strings{"x", "y"}));
    EXPECT_EQ(longs, (std::vector<int32_t>{1, -99})) << "an empty field gives the member's default";
    EXPECT_EQ(doubles, (std::vector<double>{2.5, -1.5}));

    PiecesArray back(KelTextArrayCreate(5));
    KelTextArray* backAddress = back.get();
    ASSERT_EQ(GetXmlStream(&backAddress), -1);
    const Strings got = elementsOf(*back);
    EXPECT_EQ(got[0].find("<filename>"), 0u);
    EXPECT_EQ(got[0].find("<ColumnInputFormat>"), std::string::npos);
    EXPECT_EQ(got[1].find("<ColumnInputFormat>"), 0u);
    EXPECT_NE(got[1].find("<columnsNames_0>"), std::string::npos);
    EXPECT_NE(got[2].find("<columnsNames_1>"), std::string::npos);
    EXPECT_NE(got[3].find("<columnsNames_2>"), std::string::npos);
    EXPECT_EQ(got[3].find("<ColumnOutputFormat>"), std::string::npos);
    EXPECT_EQ(got[4].find("<ColumnOutputFormat>"), 0u);
    EXPECT_NE(got[4].find("<fieldsNames_0>"), std::string::npos);
    EXPECT_NE(got[0].find("in.csv"), std::string::npos);
    CloseFile();
    EXPECT_EQ(ReadLine(), 0);
}

TEST(FlatFileFunctions, PiecesOfInputAndOutputColumns)
{
    ScriptedWindows windows;
    TempDir dir;
    writeFile(dir / "in.csv", "a,b,c\r\n");
    PiecesArray pieces = piecesFor(dir / "in.csv");
    KelTextArray* address = pieces.get();
    // Cancelled at the open window: the pieces are kept, nothing is opened.
    windows->expectFile(std::nullopt);
    EXPECT_EQ(OpenToImport(&address), 0);

    PiecesArray small(KelTextArrayCreate(4));
    KelTextArraySet(small.get(), 3, "keep", 4);
    KelTextArray* smallAddress = small.get();
    EXPECT_EQ(GetXmlStream(&smallAddress), 0) << "1 + 3 members + 1 output column need 5 elements";
    EXPECT_EQ(elementsOf(*small), (Strings{"<null>", "<null>", "<null>", "keep"}));

    PiecesArray back(KelTextArrayCreate(6));
    KelTextArray* backAddress = back.get();
    ASSERT_EQ(GetXmlStream(&backAddress), -1);
    const Strings got = elementsOf(*back);
    EXPECT_EQ(got[4].find("<ColumnOutputFormat>"), 0u);
    EXPECT_EQ(got[5], "<null>");
    KelUserFlatFile expected;
    setThree(expected);
    expected.setFullPath(dir / "in.csv");
    expected.setOutputColumns({"c"}, {3}, {2}, {10}, {1});
    EXPECT_EQ(got[0] + got[1] + got[2] + got[3] + got[4], bodyOf(expected));
}

TEST(FlatFileFunctions, LockedOrMissingArrayIsAnInternalError)
{
    ScriptedMessageBoxes boxes;
    boxes.expect("Internal error. If the problem persist, call TKW - Natural Resources.", kel::ui::ReplyOk);
    boxes.expect("Internal error.", kel::ui::ReplyOk);
    PiecesArray pieces(KelTextArrayCreate(2));
    pieces->lockCount = 1;
    KelTextArray* address = pieces.get();
    EXPECT_EQ(OpenToImport(&address), 0);
    EXPECT_EQ(OpenToExport(nullptr), 0);
    EXPECT_EQ(GetXmlStream(&address), 0);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].style & kel::ui::StyleIconMask, kel::ui::iconStyle(kel::ui::IC_WARNING));
}

TEST(FlatFileFunctions, StringLongerThanTheBufferIsCutAndFlagged)
{
    ScriptedWindows windows;
    TempDir dir;
    writeFile(dir / "in.csv", "a,b,c\r\nabcdefghij,1,2\r\n");
    PiecesArray pieces = piecesFor(dir / "in.csv");
    KelTextArray* address = pieces.get();
    answerImport(windows, dir / "in.csv");
    ASSERT_EQ(OpenToImport(&address), -1);
    ASSERT_EQ(ReadLine(), -1);
    char buffer[8] = {'z', 'z', 'z', 'z', 'z', 'z', 'z', 'z'};
    char* text = buffer;
    unsigned char error = 0;
    GetString(&text, 5, &error);
    EXPECT_EQ(error, 1);
    EXPECT_STREQ(buffer, "abcd");
    EXPECT_EQ(buffer[5], 'z') << "nothing written past the size";
    CloseFile();
}

TEST(FlatFileFunctions, RecordByRecordExportWritesTheChosenFile)
{
    ScriptedWindows windows;
    TempDir dir;
    PiecesArray pieces = piecesFor(dir / "unused.csv");
    KelTextArray* address = pieces.get();
    windows->expectFile(FileChoice{dir / "out.csv", 1});
    windows->expectModal([&windows](CWnd& window) {
        EXPECT_EQ(window.GetWindowText(), "Select columns to export");
        windows->clickButton(window, IDOK);
    });
    ASSERT_EQ(OpenToExport(&address), -1);
    PutString("p");
    PutLong(3);
    PutDouble(1.25);
    WriteLine();
    CloseFile();
    EXPECT_EQ(readFile(dir / "out.csv"), "a,b,c\r\np,3,1.25\r\n");
}

} // namespace
