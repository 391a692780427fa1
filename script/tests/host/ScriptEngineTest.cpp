#include "ScriptFixture.h"

#include "kelui/MessageBoxBackend.h"
#include "kelui/MessageBoxTesting.h"

#include <fstream>
#include <memory>
#include <vector>

namespace {

using namespace AngelScript;
using kel::ui::ScriptedBox;
using kel::ui::test::ScriptedMessageBoxes;

using ScriptEngine = ScriptFixture;

const char* const kLoop =
    "int main() {\n"            // 1
    "  int s = 0;\n"            // 2
    "  for (int i = 0; i < 3; i++) {\n"   // 3
    "    s += i;\n"             // 4
    "    Print('x');\n"         // 5
    "  }\n"                     // 6
    "  Print('end');\n"         // 7
    "  return s;\n"             // 8
    "}\n";

TEST_F(ScriptEngine, BuildErrorsGoToTheMessageList)
{
    EXPECT_FALSE(CompileScript(engine, "void main() {\n  int x = ;\n}\n"));
    ASSERT_GE(host().messageCount(), 1);
    EXPECT_NE(host().messageTexts.back().find(" at line 2 column "), std::string::npos);
    EXPECT_EQ(host().messageTexts.back().back(), '\n');
    EXPECT_EQ(host().messageLines.back(), 2);
}

TEST_F(ScriptEngine, WarningsStayAfterCompileButNotAfterRunApplication)
{
    const std::string text = "int main() {\n  int x = 1.5;\n  return x;\n}\n";
    ASSERT_TRUE(CompileScript(engine, text));
    EXPECT_GE(host().messageCount(), 1);
    std::vector<int> none;
    EXPECT_TRUE(RunApplication(engine, context, text, &none));
    EXPECT_EQ(host().messageCount(), 0);
}

TEST_F(ScriptEngine, RunApplicationWithoutMainShowsOneError)
{
    ScriptedMessageBoxes boxes;
    boxes.expect(ScriptedBox{"The function 'int main()' was not found.", kel::ui::ReplyOk, "Error"});
    EXPECT_FALSE(RunApplication(engine, context, "void other() {}\n", nullptr));
    EXPECT_EQ(host().messageCount(), 0);
}

TEST_F(ScriptEngine, FailedBuildShowsNoBox)
{
    EXPECT_FALSE(RunApplication(engine, context, "int main( {", nullptr));
    EXPECT_GE(host().messageCount(), 1);
}

TEST_F(ScriptEngine, BreakpointInALoopSuspendsOnEveryPass)
{
    std::vector<int> breakpoints{4};
    ASSERT_TRUE(RunApplication(engine, context, kLoop, &breakpoints));
    EXPECT_EQ(host().suspendedLine, 4);
    EXPECT_EQ(context->GetState(), asEXECUTION_SUSPENDED);
    for (int pass = 1; pass < 3; ++pass) {
        ASSERT_TRUE(ContinueApplication(engine, context, &breakpoints, 0));
        EXPECT_EQ(host().suspendedLine, 4) << pass;
    }
    ASSERT_TRUE(ContinueApplication(engine, context, &breakpoints, 0));
    EXPECT_EQ(context->GetState(), asEXECUTION_FINISHED);
    EXPECT_EQ(host().suspendedLine, 0);
    EXPECT_EQ(context->GetReturnDWord(), 3u);
    EXPECT_EQ(console().output(), "xxxend");
}

TEST_F(ScriptEngine, StepOverOnTheLastLineOfALoopStopsBelowIt)
{
    std::vector<int> breakpoints{5};
    ASSERT_TRUE(RunApplication(engine, context, kLoop, &breakpoints));
    EXPECT_EQ(host().suspendedLine, 5);
    std::vector<int> none;
    ASSERT_TRUE(ContinueApplication(engine, context, &none, 1));
    EXPECT_EQ(host().suspendedLine, 7);
    EXPECT_EQ(console().output(), "xxx");
    ASSERT_TRUE(ContinueApplication(engine, context, &none, 2));   // step into
    EXPECT_EQ(host().suspendedLine, 8);
    ASSERT_TRUE(ContinueApplication(engine, context, &none, 0));
    EXPECT_EQ(host().suspendedLine, 0);
}

TEST_F(ScriptEngine, SuspendedRunReadsTheConsoleAfterItsFileWasClosed)
{
    const std::string text =
        "int main() {\n"
        "  OpenOutputFile('out.txt');\n"
        "  Print('to the file');\n"
        "  Print(' to the console');\n"
        "  return 0;\n"
        "}\n";
    std::vector<int> breakpoints{4};
    ASSERT_TRUE(RunApplication(engine, context, text, &breakpoints));
    ASSERT_TRUE(ContinueApplication(engine, context, &breakpoints, 0));
    EXPECT_EQ(console().output(), " to the console");
}

TEST_F(ScriptEngine, ExceptionIsReportedWithLineAndDescription)
{
    ScriptedMessageBoxes boxes;
    boxes.expect(ScriptedBox{"The script ended with an exception.\n\nline: 3\ndesc: ", kel::ui::ReplyOk, "Error"});
    std::vector<int> breakpoints{2};
    const std::string text = "int main() {\n  int a = 0;\n  return 1 / a;\n}\n";
    ASSERT_TRUE(RunApplication(engine, context, text, &breakpoints));
    EXPECT_FALSE(ContinueApplication(engine, context, &breakpoints, 0));
    EXPECT_EQ(host().suspendedLine, 0);
}

TEST_F(ScriptEngine, EndlessScriptIsStoppedAtTheTenSecondLimit)
{
    const uint32_t start = s_ticks;
    EXPECT_EQ(run("void main() { int i = 0; while (true) { i++; } }"), asEXECUTION_ABORTED);
    // The clock advances one millisecond per reading: the run lasted the limit.
    EXPECT_GE(s_ticks - start, ScriptHost::DefaultRunTimeLimit);
    EXPECT_LT(s_ticks - start, 2 * ScriptHost::DefaultRunTimeLimit);
}

TEST_F(ScriptEngine, LimitIsASetting)
{
    ScriptHost::setRunTimeLimit(50);
    const uint32_t start = s_ticks;
    EXPECT_EQ(run("void main() { while (true) {} }"), asEXECUTION_ABORTED);
    EXPECT_LT(s_ticks - start, 200u);
}

TEST_F(ScriptEngine, TimedOutApplicationIsReported)
{
    ScriptHost::setRunTimeLimit(50);
    ScriptedMessageBoxes boxes;
    boxes.expect("The script was aborted before it could finish. Probably it timed out.", kel::ui::ReplyOk);
    EXPECT_FALSE(RunApplication(engine, context, "int main() { while (true) {} return 0; }", nullptr));
}

TEST_F(ScriptEngine, ScriptMayExtendItsTime)
{
    ScriptHost::setRunTimeLimit(50);
    EXPECT_EQ(run("void main() { SetMaxRunTime(100000.9); for (int i = 0; i < 2000; i++) {} }"),
              asEXECUTION_FINISHED);
    EXPECT_EQ(host().maxRunTime, 100000u);
}

// A user who takes long to answer does not use up the script's time.
TEST_F(ScriptEngine, WaitingForTheUserDoesNotCount)
{
    struct SlowUser : kel::ui::MessageBoxBackend {
        int show(const kel::ui::MessageBoxRequest&) override
        {
            s_ticks += 1000000;
            return kel::ui::ReplyYes;
        }
    };
    const auto previous = kel::ui::MessageBoxService::backend();
    kel::ui::MessageBoxService::setBackend(std::make_shared<SlowUser>());
    ScriptHost::setRunTimeLimit(100);
    const int state = run("void main() { Object o; o.messageBox('t', 'x', 'BU_YES_NO', 'IC_QUESTION');"
                          " Question('q'); for (int i = 0; i < 20; i++) {} }");
    kel::ui::MessageBoxService::setBackend(previous);
    EXPECT_EQ(state, asEXECUTION_FINISHED);
    EXPECT_FALSE(host().inInteractiveCall);
}

void pressCtrlC()
{
    kel::ui::ConsoleDevice::headless().pressCtrlC();
}

TEST_F(ScriptEngine, CtrlCStopsTheRunWithAWarning)
{
    engine->RegisterGlobalFunction("void pressCtrlC()", asFUNCTION(pressCtrlC), asCALL_CDECL);
    ScriptedMessageBoxes boxes;
    boxes.expect(ScriptedBox{"The Script is stopped.", kel::ui::ReplyOk, "Warning"});
    EXPECT_EQ(run("void main() { Print('a'); pressCtrlC(); Print('b'); }"), asEXECUTION_ABORTED);
    EXPECT_EQ(console().output(), "a");
    EXPECT_FALSE(ScriptConsole::isBreakRequested());
}

TEST_F(ScriptEngine, CtrlCUnderRunApplicationAlsoReportsTheAbort)
{
    engine->RegisterGlobalFunction("void pressCtrlC()", asFUNCTION(pressCtrlC), asCALL_CDECL);
    ScriptedMessageBoxes boxes;
    boxes.expect("The Script is stopped.", kel::ui::ReplyOk)
        .expect("The script was aborted before it could finish.", kel::ui::ReplyOk);
    EXPECT_FALSE(RunApplication(engine, context, "int main() { Print('a'); pressCtrlC(); return 0; }", nullptr));
}

// RunScript keeps the breakpoints: its run is suspended at one and gives 1; a second
// RunScript does not resume that run but gives 1 again.
TEST_F(ScriptEngine, RunScriptWhileBreakpointsAreSet)
{
    std::vector<int> breakpoints{3};
    const std::string text = "int main() {\n  Print('a');\n  Print('b');\n  return 0;\n}\n"
                             "void other() {\n  Print('c');\n}\n";
    ASSERT_TRUE(RunApplication(engine, context, text, &breakpoints));
    EXPECT_EQ(console().output(), "a");

    asIScriptFunction* other = engine->GetModule("main")->GetFunctionByDecl("void other()");
    EXPECT_LT(context->Prepare(other), 0);   // the suspended run holds the context
    EXPECT_EQ(RunScript(context), asEXECUTION_SUSPENDED);
    EXPECT_EQ(RunScript(context), asEXECUTION_SUSPENDED);
    EXPECT_EQ(console().output(), "a");

    context->Abort();
    ASSERT_TRUE(CompileScript(engine, text));
    ASSERT_GE(context->Prepare(engine->GetModule("main")->GetFunctionByDecl("int main()")), 0);
    EXPECT_EQ(RunScript(context), asEXECUTION_SUSPENDED);
    EXPECT_EQ(host().suspendedLine, 3);
}

TEST_F(ScriptEngine, RunScriptReturnsTheStateAndClosesFiles)
{
    EXPECT_EQ(run("void main() { OpenOutputFile('o.txt'); Print('kept'); }"), asEXECUTION_FINISHED);
    EXPECT_EQ(host().outputFile, nullptr);
    std::ifstream in(folder() / "o.txt");
    std::string content;
    std::getline(in, content);
    EXPECT_EQ(content, "kept");
    EXPECT_EQ(run("void main() { int a = 0; int b = 1 / a; }"), asEXECUTION_EXCEPTION);
}

TEST_F(ScriptEngine, ConsoleIsSetUpOnceTitledAndWithoutClose)
{
    EXPECT_EQ(printed("Print('x');"), "x");
    EXPECT_EQ(console().title(), "Output");
    EXPECT_TRUE(console().closeCommandRemoved());
    EXPECT_TRUE(host().consoleReady);
    EXPECT_EQ(console().showState(), 0);   // hidden again after the run
}

TEST_F(ScriptEngine, ApplicationErrorIsAScriptException)
{
    EXPECT_EQ(run("void main() { string s = StrInsert('abc', 'x', 4); }"), asEXECUTION_EXCEPTION);
    EXPECT_STREQ(context->GetExceptionString(), "Caught an exception from the application");
}

} // namespace
