#include "ScriptFixture.h"

#include "objects/PromptTesting.h"

#include "kelui/MessageBoxTesting.h"

namespace {

using namespace AngelScript;
using kel::script::test::ScriptedPrompts;
using kel::ui::ScriptedBox;
using kel::ui::test::ScriptedMessageBoxes;

// Sheets that the test's scripts hand out, to look at them from C++.
ScriptObject* g_kept = nullptr;

void keep(ScriptObject* sheet)
{
    if (g_kept)
        g_kept->release();
    g_kept = sheet;   // the handle's reference is ours now
}

class ObjectType : public ScriptFixture {
protected:
    void SetUp() override
    {
        ScriptFixture::SetUp();
        engine->RegisterGlobalFunction("void keep(Object@)", asFUNCTION(keep), asCALL_CDECL);
    }
    void TearDown() override
    {
        keep(nullptr);
        ScriptObject::setLocale(0);
        ScriptFixture::TearDown();
    }
};

TEST_F(ObjectType, ScriptBuildsAndReadsASheet)
{
    const std::string out = printed(
        "Object o;"
        "o.setTitle('Kriging'); o.addClass('Search'); o.addCategory('Ellipsoid');"
        "o.addProperty('Passes', 'Passes', 3, '', true, true);"
        "o.addProperty('Radius', 'Radius', 125.5, 'm', true, true);"
        "o.addProperty('Octants', 'Octants', true, true, true);"
        "o.addProperty('Model', 'Model', 'bm1', true, true);"
        "o.addProperty('File', 'File', 'a.csv', '*.csv', false, true, true);"
        "o.addOption('low'); o.addOption('high');"
        "o.addOptionProperty('Level', 'Level', 1, true, true);"
        "int n; double r; bool b; string m; float f;"
        "o.getProperty('Passes', n); o.getProperty('Radius', r); o.getProperty('Octants', b);"
        "o.getProperty('Model', m); o.setProperty('Radius', 2.5f); o.getProperty('Radius', f);"
        "string name; o.getPropertyName(4, name);"
        "Print(n + '|' + r + '|' + b + '|' + m + '|' + f + '|' + name + '|' + o.getPropertiesCount() + '|'"
        " + o.getPropertyType(5) + '|' + o.getPropertyTypeByName('Model') + '|' + o.getPropertyType(-1) + '|'"
        " + o.getPropertyType(o.getPropertiesCount()) + '|' + o.getID());"
        "bool missing = o.getProperty('none', n);"
        "Print('|' + missing);");
    EXPECT_EQ(out, "3|125.5|true|bm1|2.5|File|6|0|3|-1|-1|Kriging|false");
}

TEST_F(ObjectType, WalkOverClassesCategoriesAndProperties)
{
    EXPECT_EQ(printed("Object o; o.addClass('A', false); o.addCategory('A1');"
                      "o.addProperty('p0', 'p0', 1, '', true, true); o.addClass('B'); o.addCategory('B1');"
                      "o.addProperty('p1', 'p1', 1, '', true, true);"
                      "o.resetIterators(); string c; bool e; string k; string p; int i;"
                      "while (o.getNextClass(c, e)) { Print(c + e + ':');"
                      "  while (o.getNextCategory(k)) { Print(k + ':');"
                      "    while (o.getNextProperty(p, i)) Print(p + '@' + i + ' '); } }"),
              "Afalse:A1:p0@0 Btrue:B1:p1@1 ");
}

TEST_F(ObjectType, LastHandleDeletesTheSheetOnce)
{
    EXPECT_EQ(printed("Object@ a = Object(); Object@ b = a;"
                      "a.addProperty('x', 'x', 1, '', true, true); @a = null;"
                      "int v; b.getProperty('x', v); Print('' + v); keep(b);"),
              "1");
    ASSERT_NE(g_kept, nullptr);
    EXPECT_EQ(g_kept->refCount(), 1);   // only the handle keep() took
}

TEST_F(ObjectType, AssignmentCopiesValuesAndKeepsEachCount)
{
    EXPECT_EQ(printed("Object a; Object b; Object@ c = b;"
                      "b.addProperty('x', 'x', 5, '', true, true); a = b;"
                      "int v; a.getProperty('x', v); Print('' + v); keep(a);"),
              "5");
    EXPECT_EQ(g_kept->refCount(), 1);
    EXPECT_EQ(printed("Object b; b.setTitle('t'); Object@ copy = Object(b); keep(copy);"), "");
    EXPECT_EQ(g_kept->refCount(), 1);
    EXPECT_EQ(g_kept->getTitle(), "t");
}

TEST_F(ObjectType, TitleIsACopyAndWindowSizeReachesTheSheet)
{
    EXPECT_EQ(printed("Object o; o.setID('object-window-test'); o.setTitle('T'); string t = o.getTitle();"
                      "t += 'x'; Print(o.getTitle() + t); o.setWindowSize(640, 480);"),
              "TTx");
    EXPECT_EQ(ScriptObject::m_winwidth["object-window-test"], 640);
    EXPECT_EQ(ScriptObject::m_winheight["object-window-test"], 480);
}

TEST_F(ObjectType, GroupsAndRulesFromAScript)
{
    EXPECT_EQ(printed("Object e; e.addCategory('Domain'); e.addProperty('Grade', 'Grade', 1.0, '%', true, true);"
                      "Object o; o.addClass('Domains'); o.addGroup('Domains', e, true, true, false, true);"
                      "Print('' + o.getGroupElement('Domains'));"
                      "e.setProperty('Grade', 2.0); o.addGroupElement(e, 'ore'); o.addGroupElement(e, 'waste');"
                      "o.setGroupElement('Domains', 1); Print('|' + o.getGroupElement('Domains'));"
                      "o.addErrorConstraint('Grade', 'Grade > 0', 'positive');"
                      "o.addWarningConstraint('Grade', 'Grade < 10', 'high');"
                      "o.addEnableConstraint('Grade', '1'); o.addHint('Grade', 'hint');"
                      "o.addComputation('Grade', '2'); o.addTranslation(1, 'Grade', 'Teneur');"
                      "keep(o);"),
              "-1|1");
    EXPECT_EQ(g_kept->getGroupSize(std::string("Domains")), 2);
}

TEST_F(ObjectType, LocaleIsSharedByAllSheets)
{
    EXPECT_EQ(printed("Object a; Object b; a.setLocale(2); Print('' + b.getLocale());"), "2");
    EXPECT_EQ(ScriptObject::getLocale(), 2);
}

TEST_F(ObjectType, MessageBoxesByNameAndPrompts)
{
    ScriptedMessageBoxes boxes;
    boxes.expect(ScriptedBox{"Continue?", kel::ui::ReplyNo, "Title"})
        .expect(ScriptedBox{"Unknown set", kel::ui::ReplyOk, ""});
    ScriptedPrompts prompts;
    prompts.answer("Passes", "4").answer("Ratio", "0.25").cancel("Name");
    EXPECT_EQ(printed("Object o;"
                      "Print('' + o.messageBox('Title', 'Continue?', 'BU_YES_NO', 'IC_QUESTION', 'more') + '|');"
                      "Print('' + o.messageBox('', 'Unknown set', 'NOT_A_SET', 'IC_WARNING') + '|');"
                      "Print('' + o.VAL('RT_YES') + '|' + o.prompt('Passes', 2) + '|' + o.prompt('Ratio', 0.5)"
                      " + '|[' + o.prompt('Name', 'x') + ']');"),
              "207|209|214|4|0.25|[]");
    EXPECT_EQ(boxes.shown()[0].details, "more");
    EXPECT_EQ(boxes.shown()[1].buttons(), (std::vector<int>{kel::ui::ReplyOk}));
}

TEST_F(ObjectType, AppendFromAScript)
{
    EXPECT_EQ(printed("Object a; a.addCategory('k'); a.addProperty('x', 'x', 1, '', true, true);"
                      "Object b; Print('' + b.append(a) + b.append(a) + b.getPropertiesCount());"),
              "truefalse1");
}

// The statements a sheet records replay as a script that rebuilds it with the same
// values, whatever quotes or line ends the values hold.
TEST_F(ObjectType, MacroStatementsReplay)
{
    const std::string tricky = "say \"hi\"\"\"\n); Print('injected');";
    ScriptObject sheet;
    sheet.addProperty("Note", "A \"note\"", tricky.c_str(), true, false, true);
    sheet.addProperty("Count", "Count", 4, std::string("u\"nit"), true, true);
    sheet.addProperty("Ratio", "Ratio", 0.5, std::string(""), true, true);
    sheet.addProperty("Flag", "Flag", true, true, -1, true);
    sheet.addProperty("Path", "Path", "C:\\data\\a.csv", "*.csv", false, true, true);
    ScriptObject::setPrintMacro(true);
    sheet.clearMacro();
    std::string note;
    int count = 0;
    double ratio = 0;
    bool flag = false;
    std::string path;
    sheet.getProperty("Note", &note);
    sheet.getProperty("Count", &count);
    sheet.getProperty("Ratio", &ratio);
    sheet.getProperty("Flag", &flag);
    sheet.getProperty("Path", &path);
    ScriptObject::setPrintMacro(false);

    const std::string body = "Object object;\n" + sheet.getMacro() + "keep(object);";
    const std::string out = printed(body);
    EXPECT_EQ(out, "Property 'Note' = '" + tricky + "'\nProperty 'Count' = 4\nProperty 'Ratio' = 0.500000\n"
                   "Property 'Flag' = true\nProperty 'Path' = 'C:/data/a.csv'\n");
    ASSERT_NE(g_kept, nullptr);
    std::string replayed;
    EXPECT_TRUE(g_kept->getProperty("Note", &replayed));
    EXPECT_EQ(replayed, tricky);
    EXPECT_EQ(g_kept->getLabel("Note"), "A \"note\"");
    int replayedCount = 0;
    g_kept->getProperty("Count", &replayedCount);
    EXPECT_EQ(replayedCount, 4);
}

} // namespace

namespace {

// Every declaration of the built-ins and of "Object" is known to a configured engine:
// a script naming each one builds.
TEST_F(ObjectType, EveryDeclarationIsRegistered)
{
    const std::string text = R"(
void unused() {
  string s; int i = 0; double d = 0; float f = 0; bool b = false; uint u = GetSystemTime();
  b = OpenInputFile(s); CloseInputFile(); b = ApendOutputFile(s); b = OpenOutputFile(s); CloseOutputFile();
  s = Format(s, d); Print(s); Input(s); Input(d); Input(f); Input(i); i = Inkey(); i = Inkey(s);
  Clear(); SetTextColor(i, i); SetTextBold(b, b); ResetText(); GoToXY(i, i);
  i = Prompt(s, i); f = Prompt(s, f); d = Prompt(s, d); s = Prompt(s, s); b = Question(s);
  Information(s); Warning(s); Error(s); Progress(s, s); Progress(s);
  SetMaxRunTime(d); b = Plot(s); b = View(s); startConsoleProgram(s, s);
  d = abs(d) + min(d, d) + max(d, d) + acos(d) + asin(d) + atan(d) + atan2(d, d) + ceil(d) + cos(d) + cosh(d)
    + exp(d) + fabs(d) + floor(d) + fmod(d, d) + log(d) + log10(d) + pow(d, d) + sin(d) + sinh(d) + sqrt(d)
    + tan(d) + tanh(d) + hypot(d, d) + j0(d) + j1(d) + jn(i, d) + y0(d) + y1(d) + yn(i, d);
  i = StrSize(s) + StrFind(s, s, i) + StrFind(s, s) + StrRevFind(s, s, i) + StrRevFind(s, s) + StrAsc(s);
  s = StrInsert(s, s, i) + StrSubstring(s, i, i) + StrToUpper(s) + StrToLower(s);
  array<string>@ parts = s.split(','); s = join(parts, ','); dictionary dict;

  Object o; Object p(o); o = p;
  o.setLocale(i); i = o.getLocale(); o.addTranslation(i, s, s); o.addErrorConstraint(s, s, s);
  o.addEnableConstraint(s, s); o.addWarningConstraint(s, s, s); o.addHint(s, s); o.addComputation(s, s);
  i = o.VAL(s); i = o.messageBox(s, s, s, s); i = o.messageBox(s, s, s, s, s); o.progressText(s, s);
  i = o.prompt(s, i); d = o.prompt(s, d); s = o.prompt(s, s); o.clear(); o.setWindowSize(i, i);
  b = o.edit(); o.setTitle(s); s = o.getTitle(); o.setID(s); s = o.getID(); o.addClass(s, b); o.addClass(s);
  o.addGroup(s, p, b, b, b, b); o.addCategory(s); b = o.append(p); b = o.addGroupElement(p, s);
  i = o.getGroupElement(s); o.setGroupElement(s, i); o.addOption(s);
  b = o.addOptionProperty(s, s, i, b, b); b = o.addProperty(s, s, s, b, b); b = o.addProperty(s, s, s, s, b, b, b);
  b = o.addProperty(s, s, i, s, b, b); b = o.addProperty(s, s, d, s, b, b); b = o.addProperty(s, s, f, s, b, b);
  b = o.addProperty(s, s, b, b, b); b = o.addProperty(s, s, b, b, i, b);
  i = o.getPropertiesCount(); o.getPropertyName(i, s); i = o.getPropertyType(i); i = o.getPropertyTypeByName(s);
  o.resetIterators(); b = o.getNextClass(s, b); b = o.getNextCategory(s); b = o.getNextProperty(s, i);
  b = o.getProperty(s, s); b = o.getProperty(s, i); b = o.getProperty(s, d); b = o.getProperty(s, f);
  b = o.getProperty(s, b); b = o.setProperty(s, s); b = o.setProperty(s, i); b = o.setProperty(s, d);
  b = o.setProperty(s, f); b = o.setProperty(s, b);
}
)";
    EXPECT_TRUE(CompileScript(engine, text)) << messages();
}

TEST(ScriptObjectAppend, AppendingItselfAddsNoProperty)
{
    ScriptObject sheet;
    sheet.addCategory("k");
    sheet.addProperty("x", "x", 1, std::string(""), true, true);
    EXPECT_FALSE(sheet.append(sheet));
    EXPECT_EQ(sheet.getPropertiesCount(), 1);
}

} // namespace
