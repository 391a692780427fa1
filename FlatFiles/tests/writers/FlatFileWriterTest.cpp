#include "writers/CsvFileWriter.h"
#include "writers/FlatFileWriter.h"

#include "FlatFileTestSupport.h"

#include "kelplat/Shell.h"
#include "kelui/MessageBoxTesting.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using flatfiles::test::readFile;
using flatfiles::test::TempDir;
using flatfiles::test::writeFile;

namespace {

// Keeps the base put operations; exposes the pending record.
class RecordWriter : public FlatFileWriter {
public:
    void writeLine() override { line.clear(); }
    const std::vector<KelValue>& pending() const { return line; }
};

// Restores the process-wide template folder.
struct TemplateFolder {
    explicit TemplateFolder(const std::string& folder) : kept(FlatFileWriter::getTemplatePath())
    {
        FlatFileWriter::setTemplatePath(folder);
    }
    ~TemplateFolder() { FlatFileWriter::setTemplatePath(kept); }
    std::string kept;
};

struct OpenerGuard {
    explicit OpenerGuard(const std::string& program) { kel::setShellOpener(program); }
    ~OpenerGuard() { kel::setShellOpener({}); }
};

std::string makeOpener(const TempDir& dir, int status)
{
    const std::string path = dir / ("opener" + std::to_string(status));
    writeFile(path, "#!/bin/sh\nexit " + std::to_string(status) + "\n");
    ::chmod(path.c_str(), 0755);
    return path;
}

TEST(FlatFileWriter, BasePutsFillThePendingRecord)
{
    RecordWriter writer;
    writer.putDouble(2.5);
    writer.putLong(7);
    writer.putString("BH-1");
    writer.putString(nullptr);
    ASSERT_EQ(writer.pending().size(), 4u);
    EXPECT_TRUE(writer.pending()[0].isDouble());
    EXPECT_DOUBLE_EQ(writer.pending()[0].getNumber(), 2.5);
    EXPECT_TRUE(writer.pending()[1].isLong());
    EXPECT_EQ(writer.pending()[1].getLong(), 7);
    EXPECT_TRUE(writer.pending()[2].isString());
    EXPECT_EQ(writer.pending()[2].getString(), "BH-1");
    EXPECT_EQ(writer.pending()[3].getString(), "");
    writer.openSheet("Other");  // nothing happens in the base
    writer.writeLine();
    EXPECT_TRUE(writer.pending().empty());
    EXPECT_FALSE(writer.inError());
}

TEST(FlatFileWriter, CreateCopiesTheTemplateOfTheLastExtension)
{
    TempDir dir;
    writeFile(dir / "templates/template.accdb", std::string("AC\0DB\xff", 6));
    writeFile(dir / "templates/template.v2.accdb", "wrong template");
    TemplateFolder folder(dir / "templates");

    // A point in a folder name and a second point in the file name do not count.
    RecordWriter writer;
    const std::string target = dir / "out.v2/assays.v2.accdb";
    std::filesystem::create_directories(dir / "out.v2");
    ASSERT_TRUE(writer.create(target, false)) << writer.getError();
    EXPECT_EQ(readFile(target), std::string("AC\0DB\xff", 6));
}

TEST(FlatFileWriter, CreateKeepsAnExistingFileUnlessOverwriting)
{
    TempDir dir;
    writeFile(dir / "templates/template.mdb", "template bytes");
    TemplateFolder folder(dir / "templates");
    const std::string target = dir / "data.mdb";
    writeFile(target, "user data");

    RecordWriter keep;
    EXPECT_TRUE(keep.create(target, false));
    EXPECT_EQ(readFile(target), "user data");

    RecordWriter replace;
    EXPECT_TRUE(replace.create(target, true));
    EXPECT_EQ(readFile(target), "template bytes");
}

TEST(FlatFileWriter, CreateCopiesAnEmptyTemplate)
{
    TempDir dir;
    writeFile(dir / "templates/template.mdb", "");
    TemplateFolder folder(dir / "templates");
    RecordWriter writer;
    EXPECT_TRUE(writer.create(dir / "empty.mdb", false));
    EXPECT_TRUE(std::filesystem::exists(dir / "empty.mdb"));
}

struct CreateFailure {
    const char* name;
    bool templateFolderSet;
    const char* message;
};

class CreateFails : public ::testing::TestWithParam<CreateFailure> {};

TEST_P(CreateFails, WithItsMessage)
{
    TempDir dir;
    writeFile(dir / "templates/template.accdb", "template");
    TemplateFolder folder(GetParam().templateFolderSet ? dir / "templates" : "");
    RecordWriter writer;
    const std::string target = dir / ("sub.folder/" + std::string(GetParam().name));
    std::filesystem::create_directories(dir / "sub.folder");
    EXPECT_FALSE(writer.create(target, false));
    EXPECT_TRUE(writer.inError());
    EXPECT_STREQ(writer.getError(), GetParam().message);
    EXPECT_FALSE(std::filesystem::exists(target));
}

INSTANTIATE_TEST_SUITE_P(Cases, CreateFails, ::testing::Values(
    CreateFailure{"noextension", true, "No file extension."},
    CreateFailure{"base.accdb", false, "Unable to open template folder."},
    CreateFailure{"base.xyz", true, "Unable to make template copy."}));

TEST(FlatFileWriter, ViewOpensTheWrittenFile)
{
    TempDir dir;
    CsvFileWriter writer(dir / "out.csv", ',');
    writer.putLong(1);
    writer.writeLine();

    {
        OpenerGuard opener(makeOpener(dir, 0));
        kel::ui::test::ScriptedMessageBoxes boxes;  // no box expected
        writer.view();
    }
    {
        OpenerGuard opener(makeOpener(dir, 3));
        kel::ui::test::ScriptedMessageBoxes boxes;
        boxes.expect("No viewer found!", kel::ui::ReplyOk);
        writer.view();
    }
}

TEST(FlatFileWriter, ViewOfAMissingFileSaysSo)
{
    RecordWriter writer;  // has written no file
    kel::ui::test::ScriptedMessageBoxes boxes;
    boxes.expect("Temp file could not be opened!", kel::ui::ReplyOk);
    writer.view();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].buttons(), std::vector<int>{kel::ui::ReplyOk});
}

} // namespace
