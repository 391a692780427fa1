#include "host/ConsoleWrapper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Open descriptors of this process.
size_t openDescriptors()
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

std::vector<std::string> allOutput(ConsoleWrapper& wrapper)
{
    std::vector<std::string> lines;
    for (std::string line = wrapper.getNextOutput(); !line.empty(); line = wrapper.getNextOutput())
        lines.push_back(line);
    return lines;
}

TEST(ConsoleWrapper, PercentEndsALineAtOnce)
{
    ConsoleWrapper wrapper;
    ASSERT_TRUE(wrapper.start("/bin/sh", "-c \"printf '  12%%'; exec sleep 5\""));
    // The child is still running: the text after the percent sign arrives without waiting.
    EXPECT_EQ(wrapper.getNextOutput(), "12%\r\n");
    EXPECT_TRUE(wrapper.running());
}

TEST(ConsoleWrapper, ChildWithoutOutputGivesOneLineEndThenNothing)
{
    ConsoleWrapper wrapper;
    ASSERT_TRUE(wrapper.start("/bin/true", ""));
    EXPECT_EQ(wrapper.getNextOutput(), "\r\n");
    EXPECT_EQ(wrapper.getNextOutput(), "");
    EXPECT_FALSE(wrapper.running());
}

TEST(ConsoleWrapper, LinesLoseTheirOwnCarriageReturnAndControlBytes)
{
    ConsoleWrapper wrapper;
    ASSERT_TRUE(wrapper.start("printf", "\"first\\r\\n\\tsecond  \\nthird\""));
    EXPECT_EQ(allOutput(wrapper), (std::vector<std::string>{"first\r\n", "second  \r\n", "third\r\n"}));
}

TEST(ConsoleWrapper, ErrorOutputArrivesOnTheSamePipe)
{
    ConsoleWrapper wrapper;
    ASSERT_TRUE(wrapper.start("/bin/sh", "-c \"echo out; echo err 1>&2\""));
    EXPECT_EQ(allOutput(wrapper), (std::vector<std::string>{"out\r\n", "err\r\n", "\r\n"}));
}

TEST(ConsoleWrapper, ProgramThatCannotStartLeavesItIdle)
{
    ConsoleWrapper wrapper;
    EXPECT_FALSE(wrapper.start("/nonexistent/program", "a b"));
    EXPECT_FALSE(wrapper.running());
    EXPECT_EQ(wrapper.getNextOutput(), "");
}

TEST(ConsoleWrapper, LongCommandLinesPassWhole)
{
    const std::string word(3000, 'x');
    ConsoleWrapper wrapper;
    ASSERT_TRUE(wrapper.start("printf", "\"%s\\n\" " + word));
    EXPECT_EQ(wrapper.getNextOutput(), word + "\r\n");
}

TEST(ConsoleWrapper, SilentChildIsEndedAfterTheIdleTimeout)
{
    ConsoleWrapper wrapper;
    wrapper.setIdleTimeout(std::chrono::milliseconds(50));
    ASSERT_TRUE(wrapper.start("/bin/sh", "-c \"echo started; exec sleep 1000\""));
    EXPECT_EQ(wrapper.getNextOutput(), "started\r\n");
    EXPECT_EQ(wrapper.getNextOutput(), "\r\n");
    EXPECT_FALSE(wrapper.running());
    EXPECT_EQ(wrapper.getNextOutput(), "");
}

TEST(ConsoleWrapper, NoDescriptorOutlivesItsChild)
{
    const size_t before = openDescriptors();
    {
        ConsoleWrapper wrapper;
        ASSERT_TRUE(wrapper.start("/bin/sh", "-c \"exec sleep 1000\""));
        // A second start ends the first child and releases its pipe.
        ASSERT_TRUE(wrapper.start("/bin/sh", "-c \"echo again\""));
        EXPECT_EQ(wrapper.getNextOutput(), "again\r\n");
        ConsoleWrapper other;
        ASSERT_TRUE(other.start("/bin/sh", "-c \"exec sleep 1000\""));
        wrapper = std::move(other);
        EXPECT_TRUE(wrapper.running());
    }
    EXPECT_EQ(openDescriptors(), before);
}

TEST(ConsoleWrapper, ArgumentsSplitOutsideQuotes)
{
    EXPECT_EQ(ConsoleWrapper::splitArguments("a  \"b c\" d\"e f\" \"\""),
              (std::vector<std::string>{"a", "b c", "de f", ""}));
}

} // namespace
