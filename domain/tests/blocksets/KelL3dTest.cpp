#include "blocksets/KelL3d.h"

#include "kelui/CWnd.h"
#include "kelui/MessageBoxTesting.h"
#include "kelui/WinDefs.h"
#include "kelui/WindowTesting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

KelBlocksGrid l3dGrid(int32_t nx, int32_t ny, int32_t nz)
{
    KelBlocksGrid grid;
    grid.setGridA(2.0, 3.0, 1.0, 100.0, 200.0, 10.0, 1, 1, 1, nx, ny, nz);
    return grid;
}

class L3dFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "i37c_l3d_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    static std::string read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::path dir;
};

TEST(L3d, SizesAndRowsFromTheGrid)
{
    KelL3d l3d(l3dGrid(20, 10, 5));
    EXPECT_EQ(l3d.getNbIy(), 10);
    EXPECT_EQ(l3d.getNbIz(), 5);
    l3d.add(10, 5, {1, 2}, {0, 0});
    l3d.add(11, 5, {1, 2}, {0, 0});
    l3d.add(0, 1, {1, 2}, {0, 0});
    EXPECT_EQ(l3d.getX(10, 5), (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(l3d.getX(11, 5).empty());
    EXPECT_EQ(l3d.getNbYZ(), 1);
}

TEST(L3d, RowsAreSortedAndReplaced)
{
    KelL3d l3d(l3dGrid(20, 10, 5));
    l3d.add(2, 1, {12, 3, 15, 5}, {1.2, 0.3, 1.5, 0.5});
    EXPECT_EQ(l3d.getX(2, 1), (std::vector<int32_t>{3, 5, 12, 15}));
    EXPECT_EQ(l3d.getExactX(2, 1), (std::vector<double>{0.3, 0.5, 1.2, 1.5}));
    EXPECT_EQ(l3d.getAllX(2, 1), (std::vector<int32_t>{3, 4, 5, 12, 13, 14, 15}));
    l3d.add(3, 1, {3, 5, 5, 7}, {0, 0, 0, 0});
    EXPECT_EQ(l3d.getAllX(3, 1), (std::vector<int32_t>{3, 4, 5, 6, 7}));
    l3d.add(2, 1, {8, 9}, {0, 0});
    EXPECT_EQ(l3d.getX(2, 1), (std::vector<int32_t>{8, 9}));
}

TEST(L3d, DiscretizeTakesAWholeBlockOutside)
{
    KelL3d l3d(l3dGrid(20, 10, 5));
    l3d.add(2, 1, {3, 5}, {0, 0});
    l3d.discretize();
    // Centres 100 + (i - 1) * 2: block 3 at 104, block 5 at 108.
    EXPECT_EQ(l3d.getExactX(2, 1), (std::vector<double>{102.0, 110.0}));
}

TEST(L3d, MiddleBench)
{
    KelL3d l3d(l3dGrid(20, 10, 5));
    l3d.add(1, 1, {1, 2}, {0, 0});
    l3d.add(1, 2, {1, 1}, {0, 0});
    l3d.add(1, 3, {1, 5}, {0, 0});
    // Counts 2, 1, 5: half of 8 is reached with the third level.
    EXPECT_EQ(l3d.getMidBenchL3d(), 3);
    EXPECT_EQ(KelL3d(l3dGrid(2, 2, 2)).getMidBenchL3d(), 0);
}

TEST(L3d, StreamKeepsRowsWithAtLeastOneRun)
{
    for (int32_t mode : {0, 1, 2}) {
        KelL3d l3d(l3dGrid(20, 10, 5));
        l3d.add(2, 1, {3, 5, 12, 15}, {1.5, 2.5, 3.5, 4.5});
        l3d.add(2, 1, {3, 5, 10, 11}, {1.5, 2.5, 3.5, 4.5});
        l3d.add(4, 3, {7}, {0.5});
        l3d.setSerialMode(mode);
        std::stringstream stream;
        l3d.serialize(&stream, false, true);
        KelL3d back(l3dGrid(1, 1, 1));
        back.setSerialMode(mode);
        back.serialize(&stream, true, true);
        EXPECT_EQ(back.getNbYZ(), 1) << "mode " << mode;
        EXPECT_EQ(back.getNbIy(), 10);
        EXPECT_EQ(back.getX(2, 1), (std::vector<int32_t>{3, 5, 10, 11}));
        EXPECT_EQ(back.getExactX(2, 1), (std::vector<double>{1.5, 2.5, 3.5, 4.5}));
        EXPECT_TRUE(back.getX(4, 3).empty());
    }
}

TEST_F(L3dFiles, RunListLinesEndWithCrLf)
{
    KelL3d l3d(l3dGrid(200, 10, 20));
    l3d.add(2, 1, {3, 5, 10, 12}, {0, 0, 0, 0});
    l3d.add(7, 12, {100, 101}, {0, 0});
    l3d.add(5, 12, {4}, {0});
    const std::filesystem::path folder = dir / "blocks.v2";
    std::filesystem::create_directory(folder);
    ASSERT_TRUE(l3d.save((folder / "pit.L3D").string()));
    EXPECT_EQ(read(folder / "pit.L3D"), "    1  2  3  5 10 12\r\n"
                                        "   12  5  4\r\n"
                                        "   12  7100101\r\n");
}

TEST_F(L3dFiles, RefusesWhatTheReaderCannotReadBack)
{
    struct Case {
        int32_t nx;
        std::vector<int32_t> runs;
    };
    std::vector<int32_t> many;
    for (int32_t r = 0; r < 84; ++r) {
        many.push_back(1 + 3 * r);
        many.push_back(2 + 3 * r);
    }
    const std::vector<Case> cases = {{1200, {999, 1000}}, {300, many}};
    for (const Case& c : cases) {
        KelL3d l3d(l3dGrid(c.nx, 3, 3));
        l3d.add(1, 1, c.runs, std::vector<double>(c.runs.size(), 0.0));
        kel::ui::test::ScriptedMessageBoxes boxes;
        boxes.expect(kel::ui::ScriptedBox{"The blocks cannot be written as an .l3d file: its indices must lie between "
                                          "1 and 999 and a row may hold at most 83 runs.",
                                          kel::ui::ReplyOk, "Error"});
        EXPECT_FALSE(l3d.saveL3d((dir / "big.l3d").string()));
        EXPECT_FALSE(std::filesystem::exists(dir / "big.l3d"));
    }
    KelL3d fits(l3dGrid(300, 3, 3));
    many.resize(166);
    fits.add(1, 1, many, std::vector<double>(many.size(), 0.0));
    EXPECT_TRUE(fits.saveL3d((dir / "fits.l3d").string()));
}

// Rows (Y 2, Z 1) with two runs, (Y 1, Z 2) with an index of four digits and an odd
// last entry, and (Y 3, Z 1) added after (Y 2, Z 1): records go Z, then Y, then runs.
void fillForBlk(KelL3d& l3d)
{
    l3d.add(1, 2, {1200, 1000, 999}, {0, 0, 0});
    l3d.add(3, 1, {7, 7}, {0, 0});
    l3d.add(2, 1, {10, 11, 3, 5}, {0, 0, 0, 0});
}

// Confirms the column selector as proposed, after checking that it is the export one.
void confirmColumns(kel::ui::test::ScriptedWindows& windows, int button)
{
    windows->expectModal([&windows, button](CWnd& window) {
        EXPECT_EQ(window.GetWindowText(), "Select columns to export");
        windows->clickButton(window, button);
    });
}

TEST_F(L3dFiles, BlockFileHoldsOneRecordPerOccupiedBlock)
{
    struct Case {
        int32_t fileType;
        std::string text;
    };
    const std::vector<Case> cases = {
        {1, "  3  2  1\r\n  4  2  1\r\n  5  2  1\r\n 10  2  1\r\n 11  2  1\r\n  7  3  1\r\n"
            "999  1  2\r\n1000  1  2\r\n"},
        {2, "ix,iy,iz\r\n3,2,1\r\n4,2,1\r\n5,2,1\r\n10,2,1\r\n11,2,1\r\n7,3,1\r\n999,1,2\r\n1000,1,2\r\n"},
    };
    for (const Case& c : cases) {
        KelL3d l3d(l3dGrid(1200, 4, 3));
        fillForBlk(l3d);
        kel::ui::test::ScriptedWindows windows;
        confirmColumns(windows, IDOK);
        const std::filesystem::path path = dir / ("blocks" + std::to_string(c.fileType) + ".blk");
        EXPECT_TRUE(l3d.saveBlk(path.string(), c.fileType));
        EXPECT_EQ(read(path), c.text) << "file type " << c.fileType;
    }
}

TEST_F(L3dFiles, SaveChoosesTheFixedWidthBlockFileWithoutL3dExtension)
{
    KelL3d l3d(l3dGrid(20, 4, 3));
    l3d.add(2, 1, {3, 4}, {0, 0});
    kel::ui::test::ScriptedWindows windows;
    confirmColumns(windows, IDOK);
    const std::filesystem::path folder = dir / "pit.l3d";
    std::filesystem::create_directory(folder);
    EXPECT_TRUE(l3d.save((folder / "blocks").string()));
    EXPECT_EQ(read(folder / "blocks"), "  3  2  1\r\n  4  2  1\r\n");
}

TEST_F(L3dFiles, BlockFileIsNotWrittenWhenCancelledOrUnopenable)
{
    KelL3d l3d(l3dGrid(20, 4, 3));
    fillForBlk(l3d);
    {
        kel::ui::test::ScriptedWindows windows;
        confirmColumns(windows, IDCANCEL);
        EXPECT_FALSE(l3d.saveBlk((dir / "cancelled.blk").string(), 1));
        EXPECT_FALSE(std::filesystem::exists(dir / "cancelled.blk"));
    }
    for (int32_t fileType : {1, 2}) {
        kel::ui::test::ScriptedWindows windows;
        confirmColumns(windows, IDOK);
        kel::ui::test::ScriptedMessageBoxes boxes;
        boxes.expect(kel::ui::ScriptedBox{"unable to create this file.", kel::ui::ReplyOk, "Error"});
        EXPECT_FALSE(l3d.saveBlk((dir / "missing" / "blocks.blk").string(), fileType)) << "file type " << fileType;
        EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    }
}

} // namespace
