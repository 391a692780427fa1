#include "kelui/HeadlessConsole.h"

#include "kelui/ConsoleBreak.h"

#include <gtest/gtest.h>

#include <cerrno>

using kel::ui::ConsoleBreak;
using kel::ui::ConsoleDevice;
using kel::ui::ConsoleScreenInfo;
using kel::ui::HeadlessConsole;

namespace {

ConsoleScreenInfo infoOf(const HeadlessConsole& console)
{
    ConsoleScreenInfo info;
    EXPECT_TRUE(console.screenInfo(info));
    return info;
}

TEST(HeadlessConsole, NothingActsBeforeAllocation)
{
    HeadlessConsole console;
    ConsoleScreenInfo info;
    EXPECT_FALSE(console.screenInfo(info));
    EXPECT_FALSE(console.clear());
    EXPECT_FALSE(console.setAttributes(0x1F));
    EXPECT_FALSE(console.setCursor(1, 1));
    EXPECT_FALSE(console.hasWindow());
    console.setTitle("Output");
    EXPECT_EQ(console.title(), "");

    console.failAllocation(ENOMEM);
    EXPECT_EQ(console.allocate(), ENOMEM);
    EXPECT_FALSE(console.allocated());
    console.failAllocation(0);
    EXPECT_EQ(console.allocate(), 0);
    EXPECT_EQ(console.allocate(), EEXIST);
    EXPECT_TRUE(console.hasWindow());
    EXPECT_EQ(console.release(), 0);
    EXPECT_FALSE(console.allocated());
}

TEST(HeadlessConsole, WindowState)
{
    HeadlessConsole console;
    ASSERT_EQ(console.allocate(), 0);
    const ConsoleScreenInfo info = infoOf(console);
    EXPECT_EQ(info.width, 80);
    EXPECT_EQ(info.height, 300);
    EXPECT_EQ(info.attributes, 0x07);

    console.setTitle("Output");
    EXPECT_EQ(console.title(), "Output");
    EXPECT_EQ(console.showState(), 1);
    console.show(0);
    EXPECT_EQ(console.showState(), 0);
    EXPECT_FALSE(console.closeCommandRemoved());
    console.removeCloseCommand();
    EXPECT_TRUE(console.closeCommandRemoved());

    EXPECT_TRUE(console.setBufferSize(100, 40));
    EXPECT_FALSE(console.setBufferSize(0, 40));
    EXPECT_TRUE(console.setWindowRect(0, 0, 99, 39));
    EXPECT_FALSE(console.setWindowRect(5, 0, 4, 10));
    EXPECT_EQ(console.windowRect().right, 99);
    EXPECT_EQ(console.windowRect().bottom, 39);
    EXPECT_EQ(infoOf(console).width, 100);
}

TEST(HeadlessConsole, WritesTrackCursorAndAttributes)
{
    HeadlessConsole console;
    ASSERT_EQ(console.allocate(), 0);
    ASSERT_TRUE(console.setBufferSize(10, 3));
    console.write("abc");
    ASSERT_TRUE(console.setAttributes(0x1E));
    console.write("défg\nxy");
    EXPECT_EQ(infoOf(console).cursorX, 2);
    EXPECT_EQ(infoOf(console).cursorY, 1);
    // Wraps at the width; scrolls at the last row.
    console.write("0123456789\n\n\nz");
    EXPECT_EQ(infoOf(console).cursorX, 1);
    EXPECT_EQ(infoOf(console).cursorY, 2);

    ASSERT_EQ(console.writes().size(), 3u);
    EXPECT_EQ(console.writes()[0].attributes, 0x07);
    EXPECT_EQ(console.writes()[1].text, "défg\nxy");
    EXPECT_EQ(console.writes()[1].attributes, 0x1E);

    EXPECT_TRUE(console.setCursor(4, 2));
    EXPECT_FALSE(console.setCursor(10, 0));
    EXPECT_FALSE(console.setCursor(0, 3));
    EXPECT_EQ(infoOf(console).cursorX, 4);
}

TEST(HeadlessConsole, TranscriptLinesAndClear)
{
    HeadlessConsole console;
    ASSERT_EQ(console.allocate(), 0);
    console.write("first\r\nsec");
    console.write("ond\n");
    ASSERT_TRUE(console.setCursor(3, 3));
    ASSERT_TRUE(console.clear());
    EXPECT_EQ(infoOf(console).cursorX, 0);
    EXPECT_EQ(infoOf(console).cursorY, 0);
    console.write("50%");

    EXPECT_EQ(console.clearCount(), 1);
    EXPECT_EQ(console.shownText(), "50%");
    EXPECT_EQ(console.output(), "first\r\nsecond\n50%");
    EXPECT_EQ(console.lines(), (std::vector<std::string>{"first", "second", "50%"}));
}

TEST(HeadlessConsole, ReadsFedInput)
{
    HeadlessConsole console;
    console.feedInput("12.5\r\nname with spaces\n");
    console.feedInput("k");
    std::string line;
    ASSERT_TRUE(console.readLine(line));
    EXPECT_EQ(line, "12.5");
    ASSERT_TRUE(console.readLine(line));
    EXPECT_EQ(line, "name with spaces");
    EXPECT_EQ(console.unreadInput(), 1u);
    EXPECT_EQ(console.readKey(), 'k');
    EXPECT_EQ(console.readKey(), -1);
    EXPECT_FALSE(console.readLine(line));
    EXPECT_EQ(line, "");

    console.feedInput("last");   // a last line without its line end
    ASSERT_TRUE(console.readLine(line));
    EXPECT_EQ(line, "last");
}

TEST(HeadlessConsole, CtrlCSetsTheStopRequestOnlyWithTheHandler)
{
    ConsoleBreak::clear();
    HeadlessConsole console;
    EXPECT_FALSE(console.pressCtrlC());   // no console window to press it in
    ASSERT_EQ(console.allocate(), 0);
    EXPECT_FALSE(console.pressCtrlC());
    EXPECT_FALSE(ConsoleBreak::requested());

    console.installBreakHandler();
    EXPECT_TRUE(console.pressCtrlC());
    EXPECT_TRUE(ConsoleBreak::requested());
    EXPECT_TRUE(console.allocated());     // the console and the process go on
    ConsoleBreak::clear();
    EXPECT_FALSE(ConsoleBreak::requested());
}

TEST(ConsoleDevice, HeadlessByDefaultAndReplaceable)
{
    EXPECT_EQ(ConsoleDevice::current().get(), &ConsoleDevice::headless());
    auto other = std::make_shared<HeadlessConsole>();
    ConsoleDevice::install(other);
    EXPECT_EQ(ConsoleDevice::current(), other);
    ConsoleDevice::install(nullptr);
    EXPECT_EQ(ConsoleDevice::current().get(), &ConsoleDevice::headless());
}

TEST(HeadlessConsole, ResetGivesAFreshConsole)
{
    HeadlessConsole console;
    ASSERT_EQ(console.allocate(), 0);
    console.write("x");
    console.feedInput("y");
    console.reset();
    EXPECT_FALSE(console.allocated());
    EXPECT_EQ(console.output(), "");
    EXPECT_EQ(console.readChar(), -1);
    EXPECT_TRUE(console.writes().empty());
}

} // namespace
