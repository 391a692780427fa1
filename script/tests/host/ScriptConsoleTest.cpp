#include "host/ScriptConsole.h"

#include "kelui/ConsoleDevice.h"
#include "kelui/HeadlessConsole.h"

#include <gtest/gtest.h>

namespace {

class ScriptConsoleTest : public ::testing::Test {
protected:
    void SetUp() override { fresh(); }
    void TearDown() override { fresh(); }

    static void fresh()
    {
        ScriptConsole::instance().close();
        ScriptConsole::clearBreak();
        kel::ui::ConsoleDevice::install(nullptr);
        device().reset();
    }
    static kel::ui::HeadlessConsole& device() { return kel::ui::ConsoleDevice::headless(); }
};

TEST_F(ScriptConsoleTest, OpensOnceAndRecordsTheScreen)
{
    ScriptConsole& console = ScriptConsole::instance();
    EXPECT_EQ(console.info(ScriptConsole::BufferWidth), 0);   // nothing before it opens
    EXPECT_EQ(console.open(), 1);
    EXPECT_EQ(console.open(), 0);
    EXPECT_TRUE(device().breakHandlerInstalled());
    EXPECT_EQ(console.info(ScriptConsole::BufferWidth), 80);
    EXPECT_EQ(console.info(ScriptConsole::BufferHeight), 300);
    EXPECT_EQ(console.info(ScriptConsole::Attributes), 0x07);
    EXPECT_EQ(console.info(ScriptConsole::MaxWindowHeight), 50);
    EXPECT_EQ(console.info(3), 0);
    console.close();
    EXPECT_FALSE(device().allocated());
}

TEST_F(ScriptConsoleTest, FailedOpeningKeepsTheError)
{
    device().failAllocation(5);
    ScriptConsole& console = ScriptConsole::instance();
    EXPECT_EQ(console.open(), 0);
    EXPECT_EQ(console.lastError(), 5);
    EXPECT_FALSE(console.allocated());
    EXPECT_FALSE(console.clear());
    EXPECT_EQ(console.applySettings(15), 0);
}

TEST_F(ScriptConsoleTest, AttachAppliesTheRecordedWindow)
{
    ScriptConsole& console = ScriptConsole::instance();
    console.attach();
    EXPECT_EQ(console.attached(), 1);
    EXPECT_EQ(device().windowRect().right, 80);
    EXPECT_EQ(device().windowRect().bottom, 50);
}

struct ColourCase {
    const char* what;
    void (*apply)(ScriptConsole&);
    uint16_t start;
    uint16_t expected;
};

class Colours : public ScriptConsoleTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(Colours, ChangeOnlyTheirBits)
{
    ScriptConsole& console = ScriptConsole::instance();
    console.open();
    device().setAttributes(GetParam().start);
    GetParam().apply(console);
    EXPECT_EQ(console.info(ScriptConsole::Attributes), GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Attributes, Colours,
    ::testing::Values(ColourCase{"foreground", [](ScriptConsole& c) { c.setForegroundColour(2); }, 0x9F, 0x9A},
                      ColourCase{"background", [](ScriptConsole& c) { c.setBackgroundColour(3); }, 0x9F, 0xBF},
                      ColourCase{"bold on", [](ScriptConsole& c) { c.setForegroundIntensity(true); }, 0x07, 0x0F},
                      ColourCase{"bold off", [](ScriptConsole& c) { c.setForegroundIntensity(false); }, 0xFF, 0xF7},
                      ColourCase{"back bold", [](ScriptConsole& c) { c.setBackgroundIntensity(true); }, 0x07, 0x87}));

TEST_F(ScriptConsoleTest, CtrlCBecomesAStopRequest)
{
    ScriptConsole& console = ScriptConsole::instance();
    console.open();
    EXPECT_TRUE(device().pressCtrlC());
    EXPECT_TRUE(ScriptConsole::isBreakRequested());
    ScriptConsole::clearBreak();
    EXPECT_FALSE(ScriptConsole::isBreakRequested());
}

TEST_F(ScriptConsoleTest, WindowCommands)
{
    ScriptConsole& console = ScriptConsole::instance();
    console.open();
    console.removeCloseCommand();
    console.setTitle("Output");
    console.show(0);
    EXPECT_TRUE(device().closeCommandRemoved());
    EXPECT_EQ(device().title(), "Output");
    EXPECT_EQ(device().showState(), 0);
    console.write("abc");
    console.setCursor(3, 4);
    EXPECT_EQ(device().output(), "abc");
}

} // namespace
