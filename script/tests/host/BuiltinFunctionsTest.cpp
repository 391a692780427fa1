#include "host/BuiltinFunctions.h"

#include "ScriptFixture.h"
#include "host/CThreadedProgressText.h"
#include "objects/PromptTesting.h"

#include "kelplat/Shell.h"
#include "kelui/MessageBoxTesting.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>

namespace {

using namespace AngelScript;
using kel::script::test::ScriptedPrompts;
using kel::ui::ScriptedBox;
using kel::ui::test::ScriptedMessageBoxes;

using Builtins = ScriptFixture;

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// ---- Texts ----------------------------------------------------------------------------

struct IntCase {
    const char* expression;
    int value;
};

class IntegerResults : public Builtins, public ::testing::WithParamInterface<IntCase> {};

TEST_P(IntegerResults, MatchTheDefinition)
{
    ASSERT_EQ(run(std::string("int f() { return ") + GetParam().expression + "; }", "int f()"),
              asEXECUTION_FINISHED);
    EXPECT_EQ(static_cast<int>(context->GetReturnDWord()), GetParam().value) << GetParam().expression;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, IntegerResults,
    ::testing::Values(IntCase{"StrSize('abcé')", 5}, IntCase{"StrFind('abcabc', 'c')", 2},
                      IntCase{"StrFind('abcabc', 'c', 3)", 5}, IntCase{"StrFind('abc', '', 3)", 3},
                      IntCase{"StrFind('abc', '', 4)", -1}, IntCase{"StrFind('abc', 'x', -1)", -1},
                      IntCase{"StrFind('abc', 'bc', 2)", -1}, IntCase{"StrRevFind('abcabc', 'abc')", 0},
                      IntCase{"StrRevFind('xabc', 'abc')", -1}, IntCase{"StrRevFind('abcabc', 'abc', -1)", 3},
                      IntCase{"StrRevFind('xabc', 'abc', -1)", 1}, IntCase{"StrRevFind('ab', 'abc', -1)", -1},
                      IntCase{"StrRevFind('abc', '', 1)", 1}, IntCase{"StrRevFind('abc', '', -1)", 3},
                      IntCase{"StrAsc('\\xC3\\xA9')", -61}, IntCase{"StrAsc('A')", 65}, IntCase{"StrAsc('')", 0}));

struct TextCase {
    const char* expression;
    const char* value;
};

class TextResults : public Builtins, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextResults, MatchTheDefinition)
{
    EXPECT_EQ(printed(std::string("Print(") + GetParam().expression + ");"), GetParam().value)
        << GetParam().expression;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextResults,
    ::testing::Values(TextCase{"StrSubstring('abcdef', 2, 3)", "cde"}, TextCase{"StrSubstring('abcdef', 2, -1)", "cdef"},
                      TextCase{"StrSubstring('abc', 3, 2)", ""}, TextCase{"StrInsert('abc', 'XY', 1)", "aXYbc"},
                      TextCase{"StrInsert('abc', 'XY', 3)", "abcXY"}, TextCase{"StrToUpper('abcé z')", "ABCé Z"},
                      TextCase{"StrToLower('ABCÉ Z')", "abcÉ z"}, TextCase{"'100%'", "100%"},
                      TextCase{"'a' + join('b c'.split(' '), '-')", "ab-c"},
                      TextCase{"Format('%.2f', 3.14159)", "3.14"},
                      TextCase{"Format('Total %6.1f %%', 2.25)", "Total    2.2 %"},
                      TextCase{"Format('%e', 1500)", "1.500000e+03"}, TextCase{"Format('%lf', 0.5)", "0.500000"},
                      TextCase{"Format('no conversion', 1)", "no conversion"}));

TEST_F(Builtins, TextPositionsOutsideTheTextEndTheRunWithAnException)
{
    for (const char* call : {"StrInsert('abc', 'x', 4)", "StrInsert('abc', 'x', -1)", "StrSubstring('abc', 4, 1)",
                             "StrSubstring('abc', -1, 1)"}) {
        EXPECT_EQ(run(std::string("void main() { string s = ") + call + "; }"), asEXECUTION_EXCEPTION) << call;
        EXPECT_STREQ(context->GetExceptionString(), "Caught an exception from the application");
    }
}

// The text of a script's Format is never used as a printf format.
struct FormatCase {
    const char* format;
    std::optional<std::string> result;
};

class FormatTexts : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTexts, TakeOneFloatingConversionOnly)
{
    EXPECT_EQ(kel::script::formatNumber(GetParam().format, 2.5), GetParam().result) << GetParam().format;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, FormatTexts,
    ::testing::Values(FormatCase{"%s", std::nullopt}, FormatCase{"%n", std::nullopt}, FormatCase{"%d", std::nullopt},
                      FormatCase{"%f %f", std::nullopt}, FormatCase{"%*f", std::nullopt},
                      FormatCase{"%999f", std::nullopt}, FormatCase{"%.100f", std::nullopt},
                      FormatCase{"%Lf", std::nullopt}, FormatCase{"%", std::nullopt},
                      FormatCase{"%+08.3f|", "+002.500|"}, FormatCase{"%g%%", "2.5%"},
                      FormatCase{"%-6.1e", "2.5e+00"}, FormatCase{"", ""}));

TEST_F(Builtins, InvalidFormatGivesAnEmptyText)
{
    EXPECT_EQ(printed("Print('[' + Format('%s%n', 1) + ']');"), "[]");
}

// ---- Numbers --------------------------------------------------------------------------

TEST_F(Builtins, MathematicalFunctions)
{
    const std::string body =
        "double[] v = { abs(-0.0), abs(-2), min(1, 2), max(1, 2), acos(1), asin(0), atan(0), atan2(1, 1), "
        "ceil(1.2), cos(0), cosh(0), exp(0), fabs(-3), floor(1.8), fmod(7, 3), log(1), log10(100), pow(2, 10), "
        "sin(0), sinh(0), sqrt(16), tan(0), tanh(0), hypot(3, 4), j0(0), j1(0), jn(2, 0), y0(1), y1(1), yn(2, 1) };"
        "for (uint i = 0; i < v.length(); i++) Print(Format('%g ', v[i]));";
    char expected[512];
    std::snprintf(expected, sizeof expected,
                  "0 2 1 2 0 0 0 %g 2 1 1 1 3 1 1 0 2 1024 0 0 4 0 0 5 1 0 0 %g %g %g ", std::atan2(1.0, 1.0),
                  y0(1.0), y1(1.0), yn(2, 1.0));
    EXPECT_EQ(printed(body), expected);
}

TEST_F(Builtins, MinAndMaxWithNaNGiveTheSecond)
{
    EXPECT_EQ(printed("double n = sqrt(-1); Print(Format('%g ', min(n, 1)) + Format('%g', max(n, 2)));"), "1 2");
}

// ---- Files ------------------------------------------------------------------------------

TEST_F(Builtins, OutputFilesAreWrittenInTheScriptFolder)
{
    std::ofstream(folder() / "old.txt") << "previous";
    EXPECT_EQ(printed("OpenOutputFile('old.txt'); Print('a%d'); Print('b'); CloseOutputFile(); CloseOutputFile();"
                      "ApendOutputFile('new.txt'); Print('c'); ApendOutputFile('new.txt'); Print('d');"
                      "CloseOutputFile(); Print('console');"),
              "console");
    EXPECT_EQ(readFile(folder() / "old.txt"), "a%db");
    EXPECT_EQ(readFile(folder() / "new.txt"), "cd");
    EXPECT_EQ(printed("Print(OpenOutputFile('missing/x.txt') ? 'yes' : 'no');"), "no");
}

TEST_F(Builtins, InputReadsTheFileThenTheConsole)
{
    std::ofstream(folder() / "in.txt") << "first line\n0x1A 010 2.5\n1.25\n";
    console().feedInput("typed text\n42\n");
    EXPECT_EQ(printed("string s; int a = -1; int b = -1; double d = 0; float f = 0; string rest = 'kept';"
                      "OpenInputFile('in.txt'); Input(s); Input(a); Input(b); Input(d); Input(f);"
                      "Print(s + '|' + a + '|' + b + '|' + d + '|' + f + '|');"
                      "Input(rest); Input(rest); Print(rest + '|');"
                      "CloseInputFile(); CloseInputFile(); Input(s); Input(a); Print(s + '|' + a);"),
              "first line|26|8|2.5|1.25||typed text|42");
}

TEST_F(Builtins, InputThatCannotBeReadGivesZeroOrEmpty)
{
    console().feedInput("abc\n");
    EXPECT_EQ(printed("int a = 7; Input(a); Print('' + a); string s = 'x'; Input(s); Print('|' + s + '|');"),
              "0||");
    EXPECT_EQ(printed("Print(OpenInputFile('none.txt') ? 'open' : 'closed');"), "closed");
}

TEST_F(Builtins, InkeyReadsOneKey)
{
    console().feedInput("q");
    EXPECT_EQ(printed("string k; int c = Inkey(k); Print(k + c);"), "q113");
}

// ---- Console ----------------------------------------------------------------------------

TEST_F(Builtins, ColoursAndCursorReachTheConsole)
{
    printed("SetTextColor(4, 1); Print('red on blue'); SetTextBold(true, false); Print('bold'); ResetText();"
            "Print('plain'); GoToXY(5, 2); Clear();");
    const auto& writes = console().writes();
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0].attributes, 0x14);
    EXPECT_EQ(writes[1].attributes, 0x1C);
    EXPECT_EQ(writes[2].attributes, 0x07);
    EXPECT_EQ(console().shownText(), "");
}

// ---- Prompts, boxes and progress ----------------------------------------------------------

TEST_F(Builtins, PromptsAndBoxes)
{
    ScriptedPrompts prompts;
    prompts.answer("Count", "12").cancel("Ratio").answer("Scale", "1.5").cancel("Name").answer("Name", "new");
    ScriptedMessageBoxes boxes;
    boxes.expect(ScriptedBox{"Go on?", kel::ui::ReplyYes, "Question"})
        .expect(ScriptedBox{"Go on?", kel::ui::ReplyNo, "Question"})
        .expect(ScriptedBox{"i", kel::ui::ReplyOk, "Information"})
        .expect(ScriptedBox{"w", kel::ui::ReplyOk, "Warning"})
        .expect(ScriptedBox{"e", kel::ui::ReplyOk, "Error"});
    EXPECT_EQ(printed("Print('' + Prompt('Count', 3) + '|' + Prompt('Ratio', 0.5) + '|' + Prompt('Scale', 1.0f) + '|'"
                      " + Prompt('Name', 'old') + '|' + Prompt('Name', 'old') + '|' + Question('Go on?') + '|'"
                      " + Question('Go on?'));"
                      "Information('i'); Warning('w'); Error('e');"),
              "12|0.5|1.5|old|new|true|false");
    EXPECT_EQ(prompts.shown()[2].resource, 132);
}

TEST_F(Builtins, ProgressKeepsTitleAndTextUntilEmptied)
{
    engine->RegisterGlobalFunction("bool reporterRunning()", asFUNCTIONPR([]() -> bool {
                                       return ScriptHost::instance().progressReporter != nullptr;
                                   }, (), bool),
                                   asCALL_CDECL);
    EXPECT_EQ(printed("Progress('Title', '10 %'); Print('' + reporterRunning()); Progress('', '');"
                      "Print('' + reporterRunning()); Progress('again'); Print('' + reporterRunning());"),
              "truefalsetrue");
    EXPECT_STREQ(host().progressTitle, "again");
    EXPECT_STREQ(host().progressText, "again");
    EXPECT_EQ(host().progressReporter, nullptr);   // finished at the end of the run
}

TEST_F(Builtins, SystemTimeIsTheHostClock)
{
    ASSERT_EQ(run("uint f() { return GetSystemTime(); }", "uint f()"), asEXECUTION_FINISHED);
    EXPECT_LE(context->GetReturnDWord(), s_ticks);
    EXPECT_GT(context->GetReturnDWord(), 0u);
}

// ---- Outside programs -----------------------------------------------------------------------

class Programs : public Builtins {
protected:
    void SetUp() override
    {
        Builtins::SetUp();
        std::filesystem::create_directories(folder() / "Moravel_External");
        std::filesystem::create_directories(folder() / "graphic");
    }

    // A shell program in Moravel_External that records its folder and arguments.
    void install(const std::string& name)
    {
        const auto path = folder() / "Moravel_External" / name;
        std::ofstream(path) << "#!/bin/sh\npwd > \"" << (folder() / (name + ".log")).string()
                            << "\"\nfor a in \"$@\"; do echo \"$a\" >> \"" << (folder() / (name + ".log")).string()
                            << "\"; done\necho 50%\necho done\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
};

TEST_F(Programs, PlotRunsGnuplotInTheGraphicFolder)
{
    install("gnuplot");
    EXPECT_EQ(printed("Print(Plot('chart.gp') ? 'yes' : 'no');"), "yes");
    EXPECT_EQ(readFile(folder() / "gnuplot.log"), (folder() / "graphic").string() + "\nchart.gp\n");
}

TEST_F(Programs, ConsoleProgramGetsItsFileInTheGraphicFolder)
{
    install("sgsim");
    printed("startConsoleProgram('sgsim', 'sgsim.par');");
    EXPECT_EQ(readFile(folder() / "sgsim.log"),
              (folder() / "graphic").string() + "\n" + (folder() / "graphic" / "sgsim.par").string() + "\n");
}

TEST_F(Programs, ProgramThatCannotStartIsSkipped)
{
    printed("startConsoleProgram('no-such-program-here', 'x');");
    SUCCEED();
}

TEST_F(Programs, ViewReportsAFileWithoutViewer)
{
    std::ofstream(folder() / "report.xyz") << "x";
    const auto opener = folder() / "opener";
    std::ofstream(opener) << "#!/bin/sh\nexit 3\n";   // xdg-open: no program for the file
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    kel::setShellOpener(opener);
    ScriptedMessageBoxes boxes;
    boxes.expect(ScriptedBox{"No viewer found!", kel::ui::ReplyOk, "Error"})
        .expect(ScriptedBox{"File could not be opened!", kel::ui::ReplyOk, "Error"});
    EXPECT_EQ(printed("Print(View('report.xyz') ? 'yes' : 'no'); Print(View('missing.xyz') ? 'yes' : 'no');"),
              "nono");
    kel::setShellOpener({});
}

} // namespace
