#include "flow/Reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

struct BadInput {
    const char* what;
    const char* text;
    const char* message;
};

class ReaderRejects : public ::testing::TestWithParam<BadInput> {};

TEST_P(ReaderRejects, WithLineAndColumn)
{
    std::istringstream in(GetParam().text);
    flow::Reader reader("in", in, false);
    flow::Problem problem;
    EXPECT_FALSE(reader.readProblem(problem));
    EXPECT_EQ(reader.errorText(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Problems, ReaderRejects,
    ::testing::Values(
        BadInput{"one node", "p max 1 0\n",
                 "in:1:7: error: number of nodes: integer between 2 and 2147483646 expected\n"},
        BadInput{"too many arcs", "p max 3 7\n",
                 "in:1:9: error: number of arcs: integer between 0 and 6 expected\n"},
        BadInput{"designator", "p  maxi 2 1\n", "in:1:4: error: problem designator \"max\" expected\n"},
        BadInput{"tab column", "p\tmax 1 0\n",
                 "in:1:13: error: number of nodes: integer between 2 and 2147483646 expected\n"},
        BadInput{"not a number", "p max 2x 0\n",
                 "in:1:7: error: number of nodes: integer between 2 and 2147483646 expected\n"},
        BadInput{"line ends early", "p max 2\n",
                 "in:1:8: error: number of arcs expected before end of line\n"},
        BadInput{"no blank", "p max 2 0\nnx 1 s\n", "in:2:2: error: space expected before node\n"},
        BadInput{"digits then letter", "p max 2 0\nn 1s\n",
                 "in:2:3: error: node: integer between 1 and 2 expected\n"},
        BadInput{"text after", "p max 2 0 9\n", "in:1:11: error: end of line expected\n"},
        BadInput{"other line", "q max 2 0\n", "in:1:1: error: problem line 'p' or comment line 'c' expected\n"},
        BadInput{"role", "p max 3 0\nn 2 x\n",
                 "in:2:5: error: node designator: 's' for source or 't' for sink expected\n"},
        BadInput{"two sources", "p max 3 0\nn 1 s\nn 2 s\n",
                 "in:3: error: more than one source\nin:2: note: previous node descriptor was here\n"},
        BadInput{"same terminal", "p max 3 0\nc note\nn 2 s\nn 2 t\n",
                 "in:4: error: sink not distinct from source\nin:3: note: previous node descriptor was here\n"},
        BadInput{"self-loop", "p max 3 2\nn 1 s\nn 3 t\na 1 1 5\n", "in:4: error: self-loop\n"},
        BadInput{"parallel", "p max 3 2\nn 1 s\nn 3 t\na 1 2 5\nc between\na 1 2 6\n",
                 "in:6: error: parallel arc\nin:4: note: previous arc descriptor was here\n"},
        BadInput{"parallel before a later fault",
                 "p max 4 4\nn 1 s\nn 4 t\na 2 3 1\na 1 2 5\na 2 3 6\na 3 x 1\n",
                 "in:6: error: parallel arc\nin:4: note: previous arc descriptor was here\n"},
        BadInput{"parallel arc with text after it",
                 "p max 4 3\nn 1 s\nn 4 t\na 1 2 5\na 1 3 5\na 1 2 6 x\n",
                 "in:6: error: parallel arc\nin:4: note: previous arc descriptor was here\n"},
        BadInput{"fault before a later parallel",
                 "p max 4 4\nn 1 s\nn 4 t\na 1 2 5\na 3 3 1\na 1 2 6\na 2 4 1\n",
                 "in:5: error: self-loop\n"},
        BadInput{"two parallels, the earlier later arc wins",
                 "p max 5 4\nn 1 s\nn 5 t\na 3 4 1\na 1 2 5\na 1 2 6\na 3 4 2\n",
                 "in:6: error: parallel arc\nin:5: note: previous arc descriptor was here\n"},
        BadInput{"node range", "p max 3 1\nn 1 s\nn 3 t\na 1 4 5\n",
                 "in:4:5: error: head node: integer between 1 and 3 expected\n"},
        BadInput{"capacity range", "p max 3 1\nn 1 s\nn 3 t\na 1 2 2147483648\n",
                 "in:4:7: error: arc capacity: integer between 0 and 2147483647 expected\n"},
        BadInput{"arc missing", "p max 3 1\nn 1 s\nn 3 t\n",
                 "in:4:1: error: arc descriptor 'a' expected before end of file\n"},
        BadInput{"no last line end", "p max 2 1\nn 1 s\nn 2 t\na 1 2 7",
                 "in:4:8: error: end of line expected before end of file\n"}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

flow::Problem read(const std::string& text)
{
    std::istringstream in(text);
    flow::Reader reader("in", in, false);
    flow::Problem problem;
    EXPECT_TRUE(reader.readProblem(problem)) << reader.errorText();
    return problem;
}

TEST(Reader, ReadsCommentsTerminalsInAnyOrderAndArcs)
{
    const flow::Problem p = read("c hello\n\np max 4 3\nc x\nn 4 t\nn 2 s\na 2 1 3\na 1 2 0\n \ta 3 4 9 \n");
    EXPECT_EQ(p.nodeCount, 4);
    EXPECT_EQ(p.source, 2);
    EXPECT_EQ(p.sink, 4);
    ASSERT_EQ(p.arcs.size(), 3u);
    EXPECT_EQ(p.arcs[0].tail, 2);
    EXPECT_EQ(p.arcs[0].head, 1);
    EXPECT_EQ(p.arcs[1].capacity, 0);
    EXPECT_EQ(p.arcs[2].capacity, 9);
}

TEST(Reader, CarriageReturnsEndLinesLikeLineFeeds)
{
    const std::string lf = "p max 3 2\nn 1 s\nn 3 t\na 1 2 5\na 2 3 3\n";
    std::string cr = lf, crlf;
    for (char& c : cr)
        if (c == '\n')
            c = '\r';
    for (char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    for (const std::string& text : {cr, crlf}) {
        const flow::Problem p = read(text);
        ASSERT_EQ(p.arcs.size(), 2u);
        EXPECT_EQ(p.arcs[1].head, 3);
        EXPECT_EQ(p.arcs[1].capacity, 3);
    }
    // Line numbers count CR LF once.
    std::istringstream in("p max 2 1\r\nn 1 s\r\nn 2 t\r\na 1 1 7\r\n");
    flow::Reader reader("in", in, false);
    flow::Problem p;
    EXPECT_FALSE(reader.readProblem(p));
    EXPECT_EQ(reader.errorText(), "in:4: error: self-loop\n");
}

TEST(Reader, ReadsTheSolutionThatFollows)
{
    std::istringstream in("p max 3 2\nn 1 s\nn 3 t\na 1 2 5\na 2 3 3\nc solution\ns 3\nf 1 2 5\nf 2 3 3\n");
    flow::Reader reader("in", in, false);
    flow::Problem p;
    flow::Solution s;
    ASSERT_TRUE(reader.readProblem(p));
    ASSERT_TRUE(reader.readSolution(p, s));
    EXPECT_EQ(s.value, 3);
    EXPECT_EQ(s.flows, (std::vector<int32_t>{5, 3}));
}

TEST(Reader, SolutionFlowsMustMatchTheirArcs)
{
    struct Case {
        const char* tail;
        const char* message;
    };
    for (const Case c :
         {Case{"s 3\nf 1 2 6\n", "in:7:7: error: amount of flow: integer between 0 and 5 expected\n"},
          Case{"s 3\nf 2 2 5\n", "in:7:3: error: tail node: integer between 1 and 1 expected\n"},
          Case{"s 3 x\nf 1 2 5\n", "in:6:5: error: flow assignment 'f' or comment line 'c' expected\n"}}) {
        std::istringstream in(std::string("p max 3 2\nn 1 s\nn 3 t\na 1 2 5\na 2 3 3\n") + c.tail);
        flow::Reader reader("in", in, false);
        flow::Problem p;
        flow::Solution s;
        ASSERT_TRUE(reader.readProblem(p));
        EXPECT_FALSE(reader.readSolution(p, s));
        EXPECT_EQ(reader.errorText(), c.message);
    }
}

TEST(Reader, EchoesErrorsOnStandardError)
{
    testing::internal::CaptureStderr();
    std::istringstream in("p max 1 0\n");
    flow::Reader reader("net.max", in);
    flow::Problem p;
    EXPECT_FALSE(reader.readProblem(p));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "net.max:1:7: error: number of nodes: integer between 2 and 2147483646 expected\n");
}

} // namespace
