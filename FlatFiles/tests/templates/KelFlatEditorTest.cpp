#include "templates/KelFlatEditor.h"

#include "FlatFileTestSupport.h"

#include "kelplat/Shell.h"
#include "kelui/MessageBoxCodes.h"
#include "kelui/MessageBoxTesting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using flatfiles::test::readFile;
using flatfiles::test::TempDir;
using flatfiles::test::writeFile;
using kel::ui::test::ScriptedMessageBoxes;

namespace {

const std::string kBookmarkColumns[] = {"Name", "X", "Y", "Z"};
const int32_t kBookmarkTypes[] = {1, 3, 3, 3};

// While it lives, the desktop's program for delimited text is the script given: a
// fake xdg-mime names an entry whose command runs it.
class DesktopProgram {
public:
    explicit DesktopProgram(const std::string& script)
    {
        const std::string bin = m_dir / "bin";
        writeFile(bin + "/xdg-mime", "#!/bin/sh\n[ \"$*\" = \"query default text/csv\" ] || exit 1\necho moravel-test-editor.desktop\n");
        ::chmod((bin + "/xdg-mime").c_str(), 0755);
        writeFile(bin + "/editor.sh", "#!/bin/sh\n" + script);
        ::chmod((bin + "/editor.sh").c_str(), 0755);
        writeFile(m_dir / "share/applications/moravel-test-editor.desktop",
                  "[Desktop Entry]\nType=Application\nName=Test\nExec=\"" + bin + "/editor.sh\" --flag %f\n");
        m_oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        m_oldDataHome = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
        ::setenv("PATH", (bin + ":" + m_oldPath).c_str(), 1);
        ::setenv("XDG_DATA_HOME", (m_dir / "share").c_str(), 1);
    }
    ~DesktopProgram()
    {
        ::setenv("PATH", m_oldPath.c_str(), 1);
        if (m_oldDataHome.empty())
            ::unsetenv("XDG_DATA_HOME");
        else
            ::setenv("XDG_DATA_HOME", m_oldDataHome.c_str(), 1);
    }

private:
    TempDir m_dir;
    std::string m_oldPath;
    std::string m_oldDataHome;
};

std::string uniqueName(const std::string& stem)
{
    return stem + std::to_string(::getpid());
}

TEST(FlatEditor, DateTextHasNoLeadingZeros)
{
    std::tm moment{};
    moment.tm_year = 2024 - 1900;
    moment.tm_mon = 2;
    moment.tm_mday = 7;
    moment.tm_hour = 9;
    moment.tm_min = 5;
    moment.tm_sec = 2;
    EXPECT_EQ(KelFlatEditor::dateText(moment), "2024_3_7_9_5_2");
    moment.tm_mon = 11;
    moment.tm_mday = 31;
    moment.tm_hour = 23;
    moment.tm_min = 59;
    moment.tm_sec = 0;
    EXPECT_EQ(KelFlatEditor::dateText(moment), "2024_12_31_23_59_0");
}

TEST(FlatEditor, FileIsNamedAfterTheTableAndTheMomentAndHeadedByTheColumns)
{
    const std::time_t before = std::time(nullptr);
    KelFlatEditor editor(uniqueName("Bookmark"), kBookmarkColumns, kBookmarkTypes, 4);
    const std::time_t after = std::time(nullptr);
    const std::filesystem::path path = editor.filePath();
    EXPECT_EQ(path.parent_path(), std::filesystem::temp_directory_path());
    std::tm local{};
    bool matched = false;
    for (std::time_t t = before; t <= after && !matched; ++t) {
        localtime_r(&t, &local);
        matched = path.filename() == uniqueName("Bookmark") + "_" + KelFlatEditor::dateText(local) + ".csv";
    }
    EXPECT_TRUE(matched) << path;
    editor.putString("Pit, north");
    editor.putDouble(1.5);
    editor.putDouble(2.0);
    editor.putDouble(-3.25);
    editor.writeLine();
    EXPECT_EQ(editor.lineCount(), 1);
    ScriptedMessageBoxes boxes;
    kel::setShellOpener("true");
    editor.view();
    kel::setShellOpener({});
    EXPECT_EQ(readFile(path), "Name,X,Y,Z\r\n\"Pit, north\",1.5000,2.0000,-3.2500\r\n");
    std::filesystem::remove(path);
}

TEST(FlatEditor, ViewWithoutAProgramSaysSo)
{
    KelFlatEditor editor(uniqueName("NoViewer"), kBookmarkColumns, kBookmarkTypes, 4);
    ScriptedMessageBoxes boxes;
    boxes.expect("No viewer found!", kel::ui::ReplyOk);
    kel::setShellOpener("/nonexistent/opener");
    editor.view();
    kel::setShellOpener({});
    std::filesystem::remove(editor.filePath());
}

TEST(FlatEditor, EditReadsBackWhatTheUserSaved)
{
    DesktopProgram program(
        "[ \"$1\" = --flag ] || exit 1\nsleep 1\nprintf 'Name,X,Y,Z\\r\\nMoved,10.5,20,30\\r\\nNew,1,2,3\\r\\n' > \"$2\"\n");
    KelFlatEditor editor(uniqueName("Edited"), kBookmarkColumns, kBookmarkTypes, 4);
    editor.putString("Old");
    editor.putDouble(1.0);
    editor.putDouble(2.0);
    editor.putDouble(3.0);
    editor.writeLine();
    ASSERT_TRUE(editor.edit());
    ASSERT_TRUE(editor.readLine()) << "the heading line is already read";
    EXPECT_STREQ(editor.getString(), "Moved");
    EXPECT_TRUE(editor.isDouble());
    EXPECT_DOUBLE_EQ(editor.getDouble(-1.0), 10.5);
    EXPECT_EQ(editor.getLong(-1), 20);
    EXPECT_DOUBLE_EQ(editor.getDouble(-1.0), 30.0);
    ASSERT_TRUE(editor.readLine());
    EXPECT_STREQ(editor.getString(), "New");
    EXPECT_FALSE(editor.readLine());
    std::filesystem::remove(editor.filePath());
}

TEST(FlatEditor, EditWithoutSavingIsFalse)
{
    DesktopProgram program("exit 0\n");
    KelFlatEditor editor(uniqueName("Unsaved"), kBookmarkColumns, kBookmarkTypes, 4);
    EXPECT_FALSE(editor.edit());
    EXPECT_FALSE(editor.readLine()) << "no reader after a false edit";
    std::filesystem::remove(editor.filePath());
}

TEST(FlatEditor, CommandOfTheDesktopEntry)
{
    DesktopProgram program("exit 0\n");
    const std::vector<std::string> command = KelFlatEditor::csvProgramCommand("/tmp/x y.csv");
    ASSERT_EQ(command.size(), 3u);
    EXPECT_EQ(std::filesystem::path(command[0]).filename(), "editor.sh");
    EXPECT_EQ(command[1], "--flag");
    EXPECT_EQ(command[2], "/tmp/x y.csv");
}

} // namespace
