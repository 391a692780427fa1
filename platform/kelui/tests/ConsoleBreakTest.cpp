#include "kelui/ConsoleBreak.h"

#include <gtest/gtest.h>

#include <csignal>

using kel::ui::ConsoleBreak;

namespace {

// Puts back the SIGINT action the test binary had.
class SavedInterruptAction {
public:
    SavedInterruptAction() { sigaction(SIGINT, nullptr, &m_saved); }
    ~SavedInterruptAction() { sigaction(SIGINT, &m_saved, nullptr); }

private:
    struct sigaction m_saved = {};
};

TEST(ConsoleBreak, SigintRequestsAStopAndTheProcessGoesOn)
{
    SavedInterruptAction saved;
    ConsoleBreak::clear();
    ASSERT_TRUE(ConsoleBreak::installInterruptHandler());
    EXPECT_FALSE(ConsoleBreak::requested());

    ASSERT_EQ(raise(SIGINT), 0);   // delivered before raise returns
    EXPECT_TRUE(ConsoleBreak::requested());
    ASSERT_EQ(raise(SIGINT), 0);   // a second press while a stop is pending
    EXPECT_TRUE(ConsoleBreak::requested());

    ConsoleBreak::clear();
    EXPECT_FALSE(ConsoleBreak::requested());
    ConsoleBreak::request();
    EXPECT_TRUE(ConsoleBreak::requested());
    ConsoleBreak::clear();
}

} // namespace
