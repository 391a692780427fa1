#include "kelui/VerboseGate.h"

#include <gtest/gtest.h>

using kel::ui::VerboseGate;

namespace {

TEST(VerboseGate, ModesAndOutsideInterface)
{
    // Verbose from the start, no outside interface.
    EXPECT_TRUE(VerboseGate::isVerbose(-1));
    EXPECT_EQ(VerboseGate::guiApi(), 0);
    EXPECT_TRUE(VerboseGate::allowsBoxes());

    struct Step { int mode; bool result; bool allows; };
    for (const Step& s : {Step{0, false, false}, Step{-1, false, false}, Step{2, false, false},
                          Step{1, true, true}, Step{2, true, true}, Step{-1, true, true},
                          Step{0, false, false}, Step{1, true, true}}) {
        EXPECT_EQ(VerboseGate::isVerbose(s.mode), s.result) << s.mode;
        EXPECT_EQ(VerboseGate::allowsBoxes(), s.allows) << s.mode;
    }

    VerboseGate::setGuiApi(3);
    EXPECT_TRUE(VerboseGate::isVerbose(-1));
    EXPECT_FALSE(VerboseGate::allowsBoxes());
    VerboseGate::setGuiApi(0);
    EXPECT_TRUE(VerboseGate::allowsBoxes());
}

} // namespace
