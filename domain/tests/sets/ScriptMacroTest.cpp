#include "sets/ScriptMacro.h"

#include "SetTestSupport.h"
#include "tests/host/ScriptFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An editor with a fixed selection that exposes the protected operations.
class TestEditor : public ScriptMacro {
public:
    TestEditor(const std::string& objectName, const std::string& command, int32_t type)
    {
        m_macroObjectName = objectName;
        m_macroCommand = command;
        m_macroObjectType = type;
        m_recordMacro = true;
    }
    std::vector<std::string> getSelectedEx() override { return selection; }

    using ScriptMacro::clearMacro;
    using ScriptMacro::dialogMacro;
    using ScriptMacro::generateMacro;
    using ScriptMacro::recordMacro;
    using ScriptMacro::recordMacroRename;
    using ScriptMacro::retrieveMacro;
    void setRecording(bool on) { m_recordMacro = on; }
    void handOver(const ScriptObject& object)
    {
        m_scriptObject = object;
        m_hasScriptObject = true;
    }

    std::vector<std::string> selection;
};

class ScriptMacroTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEditor("x", "X", 0).clearMacro();
        ScriptMacro::setPrintMacro(true);
    }
    void TearDown() override
    {
        TestEditor("x", "X", 0).clearMacro();
        ScriptMacro::setPrintMacro(true);
    }
};

} // namespace

TEST_F(ScriptMacroTest, ReportOfSelectedPrismsRecordsFileNameSelectionAndCommand)
{
    TestEditor prisms("prism", "SendCadCommand", 1);
    prisms.selection = {"P1", "P2"};
    EXPECT_TRUE(prisms.recordMacro(std::string("/tmp/report.txt"), "filename", "Report Prism", true, nullptr));
    EXPECT_EQ(prisms.getMacro(), "object.clear();\n"
                                 "object.addProperty(\"filename\",\"filename\",\"/tmp/report.txt\",true,true);\n"
                                 "ClearSelection();\n"
                                 "Print(\"Select prism { P1, P2 }\\n\");\n"
                                 "AddToSelection(\"P1\");\n"
                                 "AddToSelection(\"P2\");\n"
                                 "Print(\"Command 'Report Prism'\\n\");\n"
                                 "SendCadCommandEx(\"Report Prism\", 1, object);\n");
}

TEST_F(ScriptMacroTest, RenameAndPlainCommandWithAndWithoutPrint)
{
    TestEditor envelopes("envelope", "SendEnvCommand", 0);
    ScriptMacro::setPrintMacro(false);
    EXPECT_TRUE(envelopes.recordMacroRename("Pit A", "Pit B"));
    EXPECT_EQ(envelopes.getMacro(), "Print(\"Rename envelope 'Pit A' to 'Pit B'\\n\");\n"
                                    "object.addProperty(\"before\",\"before\",\"Pit A\",false,false);\n"
                                    "object.addProperty(\"after\",\"after\",\"Pit B\",false,false);\n"
                                    "SendEnvCommandEx(\"rename\", object);\n");
    envelopes.clearMacro();
    TestEditor geolines("geoline", "SendCadCommand", 3);
    struct Case {
        bool print;
        bool objectForm;
        const char* expected;
    };
    const Case cases[] = {
        {true, false, "Print(\"Command 'Delete All'\\n\");\nSendCadCommand(\"Delete All\",3);\n"},
        {false, false, "SendCadCommand(\"Delete All\",3);\n"},
        {false, true, "SendCadCommandEx(\"Delete All\", 3, object);\n"},
    };
    for (const Case& c : cases) {
        ScriptMacro::setPrintMacro(c.print);
        EXPECT_EQ(geolines.generateMacro("Delete All", c.objectForm, false), c.expected);
    }
    EXPECT_EQ(envelopes.generateMacro("Delete All", false, false), "SendEnvCommand(\"Delete All\");\n");
}

TEST_F(ScriptMacroTest, EmptySelectionRecordingOffScriptCallAndTextPointer)
{
    TestEditor envelopes("envelope", "SendEnvCommand", 0);
    EXPECT_EQ(envelopes.generateMacro(), "ClearSelection();\nPrint(\"Select envelope {  }\\n\");\n");
    std::string out = "kept";
    envelopes.setRecording(false);
    EXPECT_TRUE(envelopes.recordMacro("Delete", true, &out));
    EXPECT_TRUE(envelopes.recordMacroRename("a", "b"));
    EXPECT_EQ(out, "kept");
    EXPECT_EQ(envelopes.getMacro(), "");
    envelopes.setRecording(true);
    EXPECT_TRUE(envelopes.recordMacro("Delete", false, &out));
    EXPECT_EQ(out, "Print(\"Command 'Delete'\\n\");\nSendEnvCommand(\"Delete\");\n");
    EXPECT_EQ(envelopes.getMacro(), "");
    envelopes.setScriptCall(true);
    EXPECT_EQ(envelopes.generateMacro(), "");
    EXPECT_EQ(envelopes.generateMacro(std::vector<std::string>{"a"}), "");
    EXPECT_FALSE(envelopes.recordMacro("Delete", true, nullptr));
    EXPECT_EQ(envelopes.getMacro(), "");
}

TEST_F(ScriptMacroTest, NamesWithQuotesAndBackslashesAreWrittenExactly)
{
    TestEditor envelopes("envelope", "SendEnvCommand", 0);
    ScriptMacro::setPrintMacro(false);
    envelopes.selection = {"a\"b", "c\\d"};
    EXPECT_TRUE(envelopes.recordMacro(std::vector<std::string>{"e\\f\"g"}, "Merge", true, nullptr));
    const std::string macro = envelopes.getMacro();
    EXPECT_NE(macro.find("AddToSelection(\"a\\\"b\");\nAddToSelection(\"c\\\\d\");\n"), std::string::npos) << macro;
    EXPECT_NE(macro.find("\"e\\\\f\\\"g\""), std::string::npos) << macro;
    EXPECT_EQ(macro.find('/'), std::string::npos) << macro;
}

TEST_F(ScriptMacroTest, StreamFormRecordsTheStreamFieldsBeforeTheCommand)
{
    TestEditor models("block model", "SendBmCommand", 0);
    kel::sets::test::TestRow row;
    row.density = 2.75;
    ScriptObject expected;
    row.getStamp(&expected, std::string("row"));
    ASSERT_GT(expected.getPropertiesCount(), 0);
    EXPECT_TRUE(models.recordMacro(row, "row", "Copy", false, nullptr));
    EXPECT_EQ(models.getMacro(), "object.clear();\n" + expected.getMacro() +
                                     "Print(\"Command 'Copy'\\n\");\nSendBmCommandEx(\"Copy\", object);\n");
    EXPECT_NE(models.getMacro().find("\"row_name_3\",\"name_3\",\"Density\""), std::string::npos) << models.getMacro();
}

TEST_F(ScriptMacroTest, ReplayReadsTheHandedOverObject)
{
    TestEditor editor("envelope", "SendEnvCommand", 0);
    std::string text = "caller";
    double number = 7.5;
    std::vector<std::string> names = {"old"};
    EXPECT_TRUE(editor.retrieveMacro("file", &text));
    EXPECT_TRUE(editor.retrieveMacro(&names, nullptr));
    EXPECT_EQ(names, std::vector<std::string>{"old"});

    ScriptObject handed;
    handed.addProperty("file", "file", "c:\\x\"y", true, false, true);
    handed.addProperty("sizeMacroSelection", "size", 3L, "", true, true);
    handed.addProperty("macroSelection_0", "macroSelection_0", "A\\1", true, false, true);
    handed.addProperty("macroType_0", "macroType_0", 4L, "", true, true);
    handed.addProperty("macroSelection_2", "macroSelection_2", "C", true, false, true);
    editor.handOver(handed);
    editor.setScriptCall(true);
    EXPECT_FALSE(editor.retrieveMacro("file", &text));
    EXPECT_EQ(text, "c:\\x\"y");
    EXPECT_FALSE(editor.retrieveMacro("missing", &number));
    EXPECT_EQ(number, 7.5);
    std::vector<int32_t> types = {9};
    EXPECT_FALSE(editor.retrieveMacro(&names, &types));
    EXPECT_EQ(names, (std::vector<std::string>{"A\\1", "", "C"}));
    EXPECT_EQ(types, (std::vector<int32_t>{9, 4, 0, 0}));
    ScriptObject parameters;
    bool fromUser = true;
    EXPECT_TRUE(editor.dialogMacro(&parameters, &fromUser));
    EXPECT_FALSE(fromUser);
    std::string file;
    EXPECT_TRUE(parameters.getProperty("file", &file));
    EXPECT_EQ(file, "c:\\x\"y");

    TestEditor empty("envelope", "SendEnvCommand", 0);
    empty.setScriptCall(true);
    EXPECT_FALSE(empty.retrieveMacro(&names, nullptr));
    EXPECT_TRUE(names.empty());
}

namespace {

using namespace AngelScript;

// What the replay functions of the test hand to a fresh editor.
std::vector<std::string> g_replaySelection;
std::vector<std::string> g_replayedSelection;
std::vector<std::string> g_replayedNames;
std::string g_replayedCommand;

void replayClearSelection()
{
    g_replaySelection.clear();
}

void replayAddToSelection(const std::string& name)
{
    g_replaySelection.push_back(name);
}

void replaySendEnvCommandEx(const std::string& command, ScriptObject* object)
{
    TestEditor editor("envelope", "SendEnvCommand", 0);
    editor.setRecording(false);
    editor.selection = g_replaySelection;
    editor.handOver(*object);
    editor.setScriptCall(true);
    g_replayedCommand = command;
    g_replayedSelection = editor.getSelectedEx();
    editor.retrieveMacro(&g_replayedNames, nullptr);
    object->release();
}

class ScriptMacroReplay : public ScriptFixture {
protected:
    void SetUp() override
    {
        ScriptFixture::SetUp();
        TestEditor("x", "X", 0).clearMacro();
        engine->RegisterGlobalFunction("void ClearSelection()", asFUNCTION(replayClearSelection),
                                       AngelScript::asCALL_CDECL);
        engine->RegisterGlobalFunction("void AddToSelection(const string &in)", asFUNCTION(replayAddToSelection),
                                       AngelScript::asCALL_CDECL);
        engine->RegisterGlobalFunction("void SendEnvCommandEx(const string &in, Object@)",
                                       asFUNCTION(replaySendEnvCommandEx), AngelScript::asCALL_CDECL);
    }
    void TearDown() override
    {
        TestEditor("x", "X", 0).clearMacro();
        ScriptFixture::TearDown();
    }
};

} // namespace

TEST_F(ScriptMacroReplay, RecordedNamesWithQuotesAndBackslashesReplayUnchanged)
{
    const std::vector<std::string> selection = {"Pit \\server\\a", "say \"hi\"", "C:\\x\\\"y\""};
    const std::vector<std::string> names = {"back\\slash", "q\"uote", "plain"};
    TestEditor editor("envelope", "SendEnvCommand", 0);
    editor.selection = selection;
    const bool printProperties = ScriptObject::getPrintMacro();
    for (bool print : {true, false}) {
        if (ScriptObject::getPrintMacro() != print)
            ScriptObject::swapPrintMacro();
        editor.clearMacro();
        ASSERT_TRUE(editor.recordMacro(names, "Merge \"all\"", true, nullptr));
        g_replayedNames.clear();
        g_replayedSelection.clear();
        run("void main() {\nObject object;\n" + editor.getMacro() + "}\n");
        EXPECT_EQ(g_replayedCommand, "Merge \"all\"") << editor.getMacro();
        EXPECT_EQ(g_replayedSelection, selection) << editor.getMacro();
        EXPECT_EQ(g_replayedNames, names) << editor.getMacro();
    }
    if (ScriptObject::getPrintMacro() != printProperties)
        ScriptObject::swapPrintMacro();
}
