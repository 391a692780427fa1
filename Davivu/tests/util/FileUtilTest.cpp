#include "util/FileUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class FileUtilTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("fileutil-test-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string path(const std::string& name) const { return (folder / name).string(); }
    static void write(const std::string& file, const std::string& bytes)
    {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static std::string read(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    fs::path folder;
};

TEST_F(FileUtilTest, FileExistForFilesAndFolders)
{
    write(path("a.txt"), "x");
    EXPECT_TRUE(FileUtil::fileExist(path("a.txt")));
    EXPECT_TRUE(FileUtil::fileExist(folder.string()));
    EXPECT_FALSE(FileUtil::fileExist(path("absent.txt")));
    EXPECT_TRUE(FileUtil::fileExist(path("")));  // the folder itself, with a trailing slash
}

TEST_F(FileUtilTest, CopiesEveryByte)
{
    std::string bytes;
    for (int i = 0; i < 10000; ++i)
        bytes.push_back(static_cast<char>(i * 7));
    write(path("source.bin"), bytes);
    write(path("target.bin"), "older and longer content than nothing");
    EXPECT_TRUE(FileUtil().copyFile(path("source.bin"), path("target.bin")));
    EXPECT_EQ(read(path("target.bin")), bytes);

    write(path("empty.bin"), "");
    EXPECT_TRUE(FileUtil().copyFile(path("empty.bin"), path("target.bin")));
    EXPECT_EQ(read(path("target.bin")), "");
}

TEST_F(FileUtilTest, CopyOntoItselfKeepsTheFile)
{
    const std::string bytes(20000, 'k');  // longer than one read chunk
    write(path("same.bin"), bytes);
    fs::create_directories(folder / "sub");
    EXPECT_TRUE(FileUtil().copyFile(path("same.bin"), path("same.bin")));
    EXPECT_TRUE(FileUtil().copyFile(path("same.bin"), path("sub/../same.bin")));
    EXPECT_EQ(read(path("same.bin")), bytes);
}

TEST_F(FileUtilTest, MissingSourceLeavesTheDestinationUntouched)
{
    write(path("target.bin"), "precious");
    EXPECT_FALSE(FileUtil().copyFile(path("absent.bin"), path("target.bin")));
    EXPECT_EQ(read(path("target.bin")), "precious");
    EXPECT_FALSE(FileUtil().copyFile(path("absent.bin"), path("new.bin")));
    EXPECT_FALSE(fs::exists(path("new.bin")));
}

TEST_F(FileUtilTest, UnreadableSourceStopsAndLeavesTheDestinationUntouched)
{
    // Reading a folder fails at once: the copy must end, not loop.
    fs::create_directories(path("folder"));
    write(path("target.bin"), "precious");
    EXPECT_FALSE(FileUtil().copyFile(path("folder"), path("target.bin")));
    EXPECT_EQ(read(path("target.bin")), "precious");
}

TEST_F(FileUtilTest, UnwritableDestinationIsReported)
{
    write(path("source.bin"), "data");
    EXPECT_FALSE(FileUtil().copyFile(path("source.bin"), path("no/such/folder/target.bin")));
}

} // namespace
