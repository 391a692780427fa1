#include "flow/Check.h"
#include "flow/Commands.h"
#include "flow/PushRelabel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace {

TEST(Commands, TableListsTheFiveCommands)
{
    std::vector<std::string> names;
    for (const flow::Command* c = flow::commands; c->name; ++c) {
        names.push_back(c->name);
        EXPECT_NE(c->operation, nullptr);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"pr", "sr", "vc", "vf", "vp"}));
    EXPECT_STREQ(flow::commands[1].description,
                 "read a network, write a max preflow (send-relabel method)");
}

TEST(Commands, SolvingWritesTheNetworkAndAPreflowThatVerifies)
{
    for (const char* name : {"pr", "sr"}) {
        const flow::Command* command = flow::commands;
        while (std::string(command->name) != name)
            ++command;
        testing::internal::CaptureStdout();
        std::istringstream in("c chain\np max 3 2\nn 3 t\nn 1 s\na 1 2 5\na 2 3 3\n");
        command->operation("in", in);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, "p max 3 2\nn 1 s\nn 3 t\na 1 2 5\na 2 3 3\ns 3\nf 1 2 5\nf 2 3 3\n") << name;
        EXPECT_EXIT(
            {
                std::istringstream again(out);
                flow::readAndVerify("out", again, false);
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), "^$");
    }
}

TEST(Commands, BadInputEndsTheProcess)
{
    EXPECT_EXIT(
        {
            std::istringstream in("p max 1 0\n");
            flow::solveAndWrite("in", in, flow::pushRelabelPreflow);
        },
        ::testing::ExitedWithCode(1), "in:1:7: error: number of nodes");
    EXPECT_EXIT(
        {
            std::istringstream in("p max 3 2\nn 1 s\nn 3 t\na 1 3 2000000000\na 2 3 2000000000\n");
            flow::commands[0].operation("in", in);
        },
        ::testing::ExitedWithCode(1), "in: error: the total incoming capacity at node 3 is too large for an int");
}

} // namespace
