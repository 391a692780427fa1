#include "sets/KelSet.h"

#include "SetTestSupport.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using kel::sets::test::TempProject;
using kel::sets::test::TestSet;

const std::string kStoredPicture = std::string("BM\0\x01picture\xFF\0end", 15);

class ImageTempFile {
public:
    ImageTempFile(const std::string& name, const std::string& bytes)
        : m_path(kel::sets::test::uniqueTestPath("kel_img", "_" + name))
    {
        std::ofstream out(m_path, std::ios::binary);
        out << bytes;
    }
    ~ImageTempFile()
    {
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
    std::string path() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

TEST(KelSetImages, FirstPictureCreatesTheTableUnderIdOne)
{
    TempProject project;
    TestSet set("ZRM_SET_SECTIONS");
    set.setDb(project.db());
    std::string bytes = kStoredPicture;
    EXPECT_EQ(set.saveImageToDB(bytes, "png", -1), 1);
    EXPECT_EQ(project.schemaText("TAB_STORED_IMAGES"),
              "CREATE TABLE TAB_STORED_IMAGES(ID INTEGER PRIMARY KEY, TableName TEXT, Extension TEXT DEFAULT 'bmp', Value BLOB)");
    std::string back;
    EXPECT_EQ(set.getImageFromDB(1, &back), "png");
    EXPECT_EQ(back, kStoredPicture);
    EXPECT_EQ(project.cell("SELECT TableName FROM TAB_STORED_IMAGES WHERE ID = 1"), "ZRM_SET_SECTIONS");
}

TEST(KelSetImages, NewIdFollowsTheLargestAndStoringAgainReplaces)
{
    TempProject project;
    project.run("CREATE TABLE TAB_STORED_IMAGES(ID INTEGER PRIMARY KEY, TableName TEXT, Extension TEXT DEFAULT 'bmp', Value BLOB)");
    project.run("INSERT INTO TAB_STORED_IMAGES (ID) VALUES (7)");
    TestSet set("ZRM_SET_SECTIONS");
    set.setDb(project.db());
    ImageTempFile north("north.jpg", kStoredPicture);
    std::string path = north.path();
    EXPECT_EQ(set.saveImagePathToDB(path, -1), 8);
    std::string back;
    EXPECT_EQ(set.getImageFromDB(8, &back), "jpg");
    EXPECT_EQ(back, kStoredPicture);

    TestSet envelopes("ZRM_SET_ENVELOPE");
    envelopes.setDb(project.db());
    std::string other = "GIF89a";
    EXPECT_EQ(envelopes.saveImageToDB(other, "gif", 8), 8);
    EXPECT_EQ(envelopes.getImageFromDB(8, &back), "gif");
    EXPECT_EQ(back, "GIF89a");
    EXPECT_EQ(project.cell("SELECT TableName FROM TAB_STORED_IMAGES WHERE ID = 8"), "ZRM_SET_ENVELOPE");
    EXPECT_EQ(set.getImagesUniqueKey(), 9);
}

TEST(KelSetImages, PathsWithoutPicturesStoreNothing)
{
    TempProject project;
    TestSet set("ZRM_SET_SECTIONS");
    set.setDb(project.db());
    ImageTempFile empty("empty.png", "");
    std::string path = empty.path();
    EXPECT_EQ(set.saveImagePathToDB(path, -1), -1);
    std::string missing = "/nonexistent/dir/none.png";
    EXPECT_EQ(set.saveImagePathToDB(missing, -1), -1);
    EXPECT_EQ(set.getImageDataFromPath(missing), "");
    EXPECT_FALSE(set.tableExist("TAB_STORED_IMAGES"));

    // No full stop: the whole path is the extension.
    ImageTempFile plain("picture", kStoredPicture);
    std::string noDot = (std::filesystem::path(plain.path()).parent_path() / "nodotpicture").string();
    std::filesystem::copy_file(plain.path(), noDot);
    const int32_t id = set.saveImagePathToDB(noDot, 3);
    std::filesystem::remove(noDot);
    EXPECT_EQ(id, 3);
    std::string back;
    EXPECT_EQ(set.getImageFromDB(3, &back), noDot);
}

TEST(KelSetImages, ReadingUnknownIds)
{
    TempProject project;
    TestSet set("ZRM_SET_SECTIONS");
    set.setDb(project.db());
    std::string bytes = "kept";
    EXPECT_EQ(set.getImageFromDB(-1, &bytes), "bmp");
    EXPECT_EQ(bytes, "kept");
    EXPECT_EQ(set.getImageFromDB(5, &bytes), "bmp");   // no table
    EXPECT_EQ(set.getImagesUniqueKey(), 1);
    std::string stored = kStoredPicture;
    set.saveImageToDB(stored, "png", 2);
    EXPECT_EQ(set.getImageFromDB(4, &bytes), "bmp");
    EXPECT_EQ(bytes, "");
}

TEST(KelSetImages, OlderPictureTableGainsItsColumns)
{
    TempProject project;
    project.run("CREATE TABLE TAB_STORED_IMAGES(ID INTEGER PRIMARY KEY, Value BLOB)");
    project.run("INSERT INTO TAB_STORED_IMAGES VALUES (1, x'424d')");
    TestSet set("ZRM_SET_ENVELOPE");
    set.setDb(project.db());
    std::string bytes = kStoredPicture;
    EXPECT_EQ(set.saveImageToDB(bytes, "tif", -1), 2);
    std::string back;
    EXPECT_EQ(set.getImageFromDB(1, &back), "bmp");
    EXPECT_EQ(back, "BM");
    EXPECT_EQ(project.cell("SELECT TableName FROM TAB_STORED_IMAGES WHERE ID = 1"), "ZRM_SET_SECTIONS");
    EXPECT_EQ(set.getImageFromDB(2, &back), "tif");
    EXPECT_EQ(back, kStoredPicture);
}

// A store that fails keeps the picture it was to replace and gives -1.
TEST(KelSetImages, FailedStoreKeepsTheOldPicture)
{
    TempProject project;
    TestSet set("ZRM_SET_SECTIONS");
    set.setDb(project.db());
    std::string first = kStoredPicture;
    ASSERT_EQ(set.saveImageToDB(first, "png", 4), 4);
    sqlite3_limit(project.handle(), SQLITE_LIMIT_LENGTH, 1000);
    std::string huge(5000, 'p');
    EXPECT_EQ(set.saveImageToDB(huge, "bmp", 4), -1);
    EXPECT_EQ(set.saveImageToDB(huge, "bmp", -1), -1);
    sqlite3_limit(project.handle(), SQLITE_LIMIT_LENGTH, 1000000000);
    std::string back;
    EXPECT_EQ(set.getImageFromDB(4, &back), "png");
    EXPECT_EQ(back, kStoredPicture);
    EXPECT_EQ(project.cell("SELECT count(*) FROM TAB_STORED_IMAGES"), "1");

    // Inside a caller's transaction the failed store undoes only itself.
    project.run("BEGIN;");
    project.run("CREATE TABLE Marker (x)");
    sqlite3_limit(project.handle(), SQLITE_LIMIT_LENGTH, 1000);
    EXPECT_EQ(set.saveImageToDB(huge, "bmp", 4), -1);
    sqlite3_limit(project.handle(), SQLITE_LIMIT_LENGTH, 1000000000);
    project.run("COMMIT;");
    EXPECT_TRUE(set.tableExist("Marker"));
}

TEST(KelSetImages, CleaningKeepsReferencedAndForeignPictures)
{
    TempProject project;
    project.run("CREATE TABLE ZRM_SET_SECTIONS (Key TEXT, ImageKey INTEGER)");
    project.run("INSERT INTO ZRM_SET_SECTIONS VALUES ('s1', 1)");
    TestSet sections("ZRM_SET_SECTIONS");
    sections.setDb(project.db());
    TestSet envelopes("ZRM_SET_ENVELOPE");
    envelopes.setDb(project.db());
    std::string bytes = kStoredPicture;
    sections.saveImageToDB(bytes, "png", 1);
    sections.saveImageToDB(bytes, "png", 2);
    envelopes.saveImageToDB(bytes, "png", 3);
    sections.cleanImageTable();
    EXPECT_EQ(project.cells("SELECT ID FROM TAB_STORED_IMAGES ORDER BY ID"), (std::vector<std::string>{"1", "3"}));
    // A set table without ImageKey deletes nothing.
    envelopes.cleanImageTable();
    EXPECT_EQ(project.cell("SELECT count(*) FROM TAB_STORED_IMAGES"), "2");
}

} // namespace
