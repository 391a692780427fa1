#include "objects/ScriptObject.h"

#include "objects/MacroText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Keeps the shared print switch as a test found it.
class MacroText : public ::testing::Test {
protected:
    void SetUp() override { m_saved = ScriptObject::getPrintMacro(); ScriptObject::setPrintMacro(false); }
    void TearDown() override { ScriptObject::setPrintMacro(m_saved); }

private:
    bool m_saved = false;
};

TEST_F(MacroText, IntegerDeclarationIsOneStatement)
{
    ScriptObject sheet;
    sheet.addProperty("Depth", "Depth (m)", 12, std::string("m"), true, true);
    EXPECT_EQ(sheet.getMacro(), "object.addProperty(\"Depth\",\"Depth (m)\",12,\"m\",true,true);\n");
}

TEST_F(MacroText, ReadWithPrintSwitchWritesPrintThenDeclaration)
{
    ScriptObject sheet;
    sheet.addProperty("Depth", "Depth (m)", 12, std::string("m"), true, true);
    sheet.clearMacro();
    ScriptObject::setPrintMacro(true);
    int value = 0;
    EXPECT_TRUE(sheet.getProperty("Depth", &value));
    EXPECT_EQ(sheet.getMacro(),
              "Print(\"Property 'Depth' = 12\\n\");\n"
              "object.addProperty(\"Depth\",\"Depth (m)\",12,\"\",false,false);\n");
}

struct StatementCase {
    const char* what;
    void (*declare)(ScriptObject&);
    const char* statements;
};

class AddStatements : public MacroText, public ::testing::WithParamInterface<StatementCase> {};

TEST_P(AddStatements, ArePrintedAsScript)
{
    ScriptObject::setPrintMacro(true);
    ScriptObject sheet;
    GetParam().declare(sheet);
    EXPECT_EQ(sheet.getMacro(), GetParam().statements) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, AddStatements,
    ::testing::Values(
        StatementCase{"bool",
                      [](ScriptObject& s) { s.addProperty("Use", "Use", true, false, -1, true); },
                      "Print(\"Property 'Use' = true\\n\");\n"
                      "object.addProperty(\"Use\",\"Use\",true,false,true);\n"},
        StatementCase{"real",
                      [](ScriptObject& s) { s.addProperty("R", "R", 1.5, std::string("t"), true, false); },
                      "Print(\"Property 'R' = 1.500000\\n\");\n"
                      "object.addProperty(\"R\",\"R\",1.500000,\"t\",true,false);\n"},
        StatementCase{"file",
                      [](ScriptObject& s) { s.addProperty("F", "F", "C:\\a\\b.csv", "*.csv", false, true, true); },
                      "Print(\"Property 'F' = 'C:/a/b.csv'\\n\");\n"
                      "object.addProperty(\"F\",\"F\",\"C:/a/b.csv\",true,true);\n"},
        StatementCase{"text",
                      [](ScriptObject& s) { s.addProperty("T", "T", "abc", true, false, true); },
                      "Print(\"Property 'T' = 'abc'\\n\");\n"
                      "object.addProperty(\"T\",\"T\",\"abc\",true,true);\n"},
        StatementCase{"option",
                      [](ScriptObject& s) {
                          s.addOption("a");
                          s.addOptionProperty("O", "O", 1L, true, true);
                      },
                      "Print(\"Property 'O' = 1\\n\");\n"
                      "object.addOptionProperty(\"O\",\"O\",1,true,true);\n"}));

TEST_F(MacroText, PathReadsWithForwardSlashesAndKeepsItsValue)
{
    ScriptObject sheet;
    sheet.addProperty("Path", "Path", "C:\\data\\holes.csv", true, false, true);
    sheet.clearMacro();
    std::string path;
    sheet.getProperty("Path", &path);
    EXPECT_EQ(path, "C:\\data\\holes.csv");
    EXPECT_EQ(sheet.getMacro(), "object.addProperty(\"Path\",\"Path\",\"C:/data/holes.csv\",false,false);\n");
}

TEST_F(MacroText, RealReadsWithSixDecimals)
{
    ScriptObject sheet;
    sheet.addProperty("r", "r", 0.1, std::string(""), true, true);
    sheet.clearMacro();
    double value = 0;
    sheet.getProperty("r", &value);
    EXPECT_EQ(sheet.getMacro(), "object.addProperty(\"r\",\"r\",0.100000,\"\",false,false);\n");
}

TEST_F(MacroText, UnknownNameWritesTheCallersValue)
{
    ScriptObject sheet;
    bool flag = true;
    EXPECT_FALSE(sheet.getProperty("none", &flag));
    EXPECT_EQ(sheet.getMacro(), "object.addProperty(\"none\",\"\",true,false,false);\n");
}

TEST_F(MacroText, RefusedTextWritesNothingRefusedIntegerWrites)
{
    ScriptObject sheet;
    sheet.addProperty("a", "a", "x", true, false, true);
    sheet.addProperty("b", "b", 1, std::string(""), true, true);
    sheet.clearMacro();
    sheet.addProperty("a", "a", "y", true, false, true);
    EXPECT_EQ(sheet.getMacro(), "");
    sheet.addProperty("b", "B", 2, std::string(""), true, true);
    EXPECT_EQ(sheet.getMacro(), "object.addProperty(\"b\",\"B\",2,\"\",true,true);\n");
}

TEST_F(MacroText, SwapTwiceKeepsTheSwitch)
{
    ScriptObject::swapPrintMacro();
    EXPECT_TRUE(ScriptObject::getPrintMacro());
    ScriptObject::swapPrintMacro();
    EXPECT_FALSE(ScriptObject::getPrintMacro());
}

// A double quote or a line end in a value, a caption or a name cannot end the
// literal it stands in.
struct LiteralCase {
    const char* text;
    const char* literal;
};

class ScriptLiteral : public ::testing::TestWithParam<LiteralCase> {};

TEST_P(ScriptLiteral, EscapesWhatWouldEndOrBreakTheLiteral)
{
    EXPECT_EQ(kel::script::scriptLiteral(GetParam().text), GetParam().literal);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ScriptLiteral,
    ::testing::Values(LiteralCase{"plain", "\"plain\""}, LiteralCase{"say \"hi\"", "\"say \\\"hi\\\"\""},
                      LiteralCase{"a\\b", "\"a\\\\b\""}, LiteralCase{"1\n2\r\t", "\"1\\n2\\r\\t\""},
                      LiteralCase{"\x01", "\"\\u0001\""}, LiteralCase{"\"\"\"", "\"\\\"\\\"\\\"\""},
                      LiteralCase{"teneur é", "\"teneur é\""}));

TEST_F(MacroText, QuotesInValuesAreEscaped)
{
    ScriptObject sheet;
    sheet.addProperty("Note", "Say \"x\"", "\"\"\");Print(\"injected", true, false, true);
    EXPECT_EQ(sheet.getMacro(),
              "object.addProperty(\"Note\",\"Say \\\"x\\\"\",\"\\\"\\\"\\\");Print(\\\"injected\",true,true);\n");
}

} // namespace
