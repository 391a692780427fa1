#include "objects/ScriptParameters.h"

#include "objects/DialogParametersTable.h"
#include "objects/FileDialogService.h"
#include "objects/PromptTesting.h"
#include "objects/ScriptObject.h"

#include "kelui/MessageBoxTesting.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

using kel::script::test::ScriptedPrompts;
using kel::ui::test::ScriptedMessageBoxes;

class ParameterSets : public ::testing::Test {
protected:
    void SetUp() override { ScriptParameters::clear(); }
    void TearDown() override
    {
        ScriptParameters::clear();
        kel::script::FileDialogService::setChooser(nullptr);
    }

    static ScriptObject kriging(int passes, const std::string& note)
    {
        ScriptObject sheet;
        sheet.setTitle("Kriging");
        sheet.addCategory("Search");
        sheet.addProperty("Passes", "Passes", passes, std::string(""), true, true);
        sheet.addProperty("Radius", "Radius", 120.5, std::string("m"), true, true);
        sheet.addProperty("Octants", "Octants", true, true, -1, true);
        sheet.addProperty("Note", "Note", note.c_str(), true, false, true);
        return sheet;
    }

    static int passes(ScriptObject& sheet)
    {
        int value = -1;
        sheet.getProperty("Passes", &value);
        return value;
    }

    static std::string note(ScriptObject& sheet)
    {
        std::string value;
        sheet.getProperty("Note", &value);
        return value;
    }
};

TEST_F(ParameterSets, SaveLastCreatesDefaultAndRetrieveReadsIt)
{
    ScriptObject first = kriging(3, "l'été \"chaud\"");
    first.saveToDb(true);
    EXPECT_EQ(ScriptParameters::getAllLasts(false), (std::map<std::string, std::string>{{"Kriging", "Default"}}));

    ScriptObject second = kriging(1, "");
    second.setSerializable(true);
    EXPECT_EQ(passes(second), 3);
    EXPECT_EQ(note(second), "l'été \"chaud\"");
}

TEST_F(ParameterSets, GetLastOfAVanishedSetGivesNothing)
{
    ScriptParameters::setLast("Kriging", "Gone", false);
    ScriptParameters::setParam("Kriging", "Other", "text", false);
    ScriptParameters parameters("Kriging", "Kriging");
    std::string name = "unchanged";
    EXPECT_EQ(parameters.getLast(&name).str(), "");
    EXPECT_EQ(name, "unchanged");
    ScriptObject sheet = kriging(9, "");
    sheet.retrieve();
    EXPECT_EQ(passes(sheet), 9);
}

TEST_F(ParameterSets, ReadingAppliesValuesByName)
{
    ScriptObject source = kriging(4, "n");
    source.saveToDb(true);
    ScriptObject smaller;
    smaller.setTitle("Kriging");
    smaller.addProperty("Passes", "Passes", 1, std::string(""), true, true);
    smaller.addProperty("Extra", "Extra", 7, std::string(""), true, true);
    smaller.retrieve();
    EXPECT_EQ(passes(smaller), 4);
    int extra = 0;
    smaller.getProperty("Extra", &extra);
    EXPECT_EQ(extra, 7);
}

TEST_F(ParameterSets, SaveAsksToOverwriteThenProposesFreeNames)
{
    ScriptObject sheet = kriging(2, "");
    sheet.saveToDb(true);   // "Default" is the set used last
    ScriptedMessageBoxes boxes;
    boxes.expect("Overwrite \"Default\".", kel::ui::ReplyNo);
    ScriptedPrompts prompts;
    prompts.answer("Parameters name:", "Default").answer("Parameters name:", "Wide");
    ScriptParameters parameters("Kriging", "Kriging");
    EXPECT_EQ(parameters.save("text"), "Wide");
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[0].field, "Default");
    EXPECT_EQ(prompts.shown()[1].field, "Default_1");
    EXPECT_EQ(ScriptParameters::getAllParams("Kriging", false).count("Wide"), 1u);
    EXPECT_EQ(ScriptParameters::getAllLasts(false)["Kriging"], "Wide");
    EXPECT_EQ(boxes.shown()[0].title, "Warning");
}

TEST_F(ParameterSets, SaveOverwritesTheSetUsedLastOnYes)
{
    ScriptParameters::setParam("Kriging", "Default", "old", false);
    ScriptParameters::setLast("Kriging", "Default", false);
    ScriptedMessageBoxes boxes;
    boxes.expect("Overwrite", kel::ui::ReplyYes);
    ScriptParameters parameters("Kriging", "Kriging");
    EXPECT_EQ(parameters.save("new"), "");
    EXPECT_EQ(ScriptParameters::getAllParams("Kriging", false)["Default"], "new");
}

TEST_F(ParameterSets, FreshNamesCountUpFromDefault)
{
    ScriptedPrompts prompts;
    prompts.answer("Parameters name:", "Default")
        .answer("Parameters name:", "Default_1")
        .answer("Parameters name:", "");
    ScriptParameters parameters("NoLast", "t");
    EXPECT_EQ(parameters.save("a"), "Default");
    ScriptParameters::setLast("NoLast", "", false);   // no set used last from here
    EXPECT_EQ(parameters.save("b"), "Default_1");
    ScriptParameters::setLast("NoLast", "", false);
    EXPECT_EQ(parameters.save("c"), "");   // an empty answer stores nothing
    EXPECT_EQ(prompts.shown()[0].field, "Default");
    EXPECT_EQ(prompts.shown()[1].field, "Default_1");
    EXPECT_EQ(prompts.shown()[2].field, "Default_2");
    EXPECT_EQ(ScriptParameters::getAllParams("NoLast", false).size(), 2u);
}

// The chooser's answers as a user would leave them.
class ChoosingParameters : public ScriptParameters {
public:
    using Answer = std::function<bool(ScriptObject&)>;
    ChoosingParameters(const std::string& id, Answer answer) : ScriptParameters(id, id), m_answer(std::move(answer)) {}

protected:
    bool editChooser(ScriptObject& chooser) override { return m_answer(chooser); }

private:
    Answer m_answer;
};

TEST_F(ParameterSets, ChooserLoadsRenamesAndDeletes)
{
    ScriptParameters::setParam("K", "a", "text a", false);
    ScriptParameters::setParam("K", "b", "text b", false);
    ScriptParameters::setParam("K", "c", "text c", false);
    ScriptParameters::setLast("K", "a", false);
    ChoosingParameters parameters("K", [](ScriptObject& chooser) {
        bool first = false;
        chooser.getProperty("Load_1", &first);
        EXPECT_TRUE(first);   // the set used last is preselected
        std::string caption = chooser.getLabel("Load_2");
        EXPECT_EQ(caption, "b");
        chooser.setProperty("Load_1", false);
        chooser.setProperty("Load_2", true);
        chooser.setProperty("Rename_1", std::string(""));    // delete a, the set used last
        chooser.setProperty("Rename_2", std::string("bb"));  // rename the chosen one
        chooser.setProperty("Rename_3", std::string("bb"));  // taken by now: c stays
        return true;
    });
    EXPECT_EQ(parameters.load().str(), "text b");
    EXPECT_EQ(ScriptParameters::getAllParams("K", false),
              (std::map<std::string, std::string>{{"bb", "text b"}, {"c", "text c"}}));
    EXPECT_EQ(ScriptParameters::getAllLasts(false)["K"], "bb");
}

TEST_F(ParameterSets, DeletingTheChosenSetLoadsNothing)
{
    ScriptParameters::setParam("K", "a", "text a", false);
    ScriptParameters::setLast("K", "a", false);
    ChoosingParameters parameters("K", [](ScriptObject& chooser) {
        chooser.setProperty("Rename_1", std::string(""));
        return true;
    });
    EXPECT_EQ(parameters.load().str(), "");
    EXPECT_TRUE(ScriptParameters::getAllLasts(false).empty());
    ScriptObject sheet = kriging(6, "");
    sheet.retrieve();
    EXPECT_EQ(passes(sheet), 6);
}

TEST_F(ParameterSets, CancelledChooserLoadsNothing)
{
    ScriptParameters::setParam("K", "a", "text a", false);
    ChoosingParameters parameters("K", [](ScriptObject&) { return false; });
    EXPECT_EQ(parameters.load().str(), "");
    EXPECT_EQ(ScriptParameters::getAllParams("K", false).size(), 1u);
}

class TempFolder {
public:
    TempFolder()
        : m_path(std::filesystem::temp_directory_path()
                 / ("script-params-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-"
                    + ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() { std::filesystem::remove_all(m_path); }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

TEST_F(ParameterSets, ParFileHoldsTheTextAndReadsBack)
{
    TempFolder folder;
    const std::string path = (folder / "kriging é.par").string();
    ScriptObject source = kriging(5, "a \"quoted\" note");
    EXPECT_TRUE(source.saveToFile(path));
    std::ifstream in(path, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(content.find("Passes"), std::string::npos);
    EXPECT_NE(content.find("a \"quoted\" note"), std::string::npos);

    ScriptObject target = kriging(0, "");
    EXPECT_TRUE(target.loadFromFile(path));
    EXPECT_EQ(passes(target), 5);
    EXPECT_EQ(note(target), "a \"quoted\" note");
    double radius = 0;
    target.getProperty("Radius", &radius);
    EXPECT_EQ(radius, 120.5);
}

TEST_F(ParameterSets, WithoutSetsLoadReadsAChosenFile)
{
    TempFolder folder;
    const std::string path = (folder / "chosen.par").string();
    kriging(8, "").saveToFile(path);
    kel::script::FileDialogService::setChooser([&](const kel::script::FileDialogRequest& request) {
        EXPECT_FALSE(request.save);
        EXPECT_EQ(request.defaultExtension, "par");
        EXPECT_EQ(request.filter, "Parameters Files (*.par)|*.par||");
        return std::optional<std::string>(path);
    });
    ScriptParameters parameters("Kriging", "Kriging");
    const std::string text = parameters.load().str();
    EXPECT_EQ(ScriptParameters::getAllLasts(false)["Kriging"], path);
    ScriptObject sheet = kriging(0, "");
    sheet.saveToFile((folder / "copy.par").string());
    EXPECT_TRUE(sheet.loadFromFile(path));
    EXPECT_EQ(passes(sheet), 8);
    EXPECT_FALSE(text.empty());
}

TEST_F(ParameterSets, GroupElementsTravelWithTheSheet)
{
    ScriptObject element;
    element.addCategory("Domain");
    element.addProperty("Grade", "Grade", 1.0, std::string(""), true, true);
    ScriptObject source;
    source.setTitle("Domains");
    source.addClass("Domains");
    source.addGroup("Domains", element, true, true, true, true);
    element.setProperty("Grade", 2.5);
    source.addGroupElement(element, "Domains", "ore");
    source.saveToDb(true);

    ScriptObject target;
    target.setTitle("Domains");
    target.addClass("Domains");
    element.setProperty("Grade", 0.0);
    target.addGroup("Domains", element, true, true, true, true);
    target.addGroupElement(element, "Domains", "ore");
    target.retrieve();
    double grade = 0;
    target.getGroupElement("Domains", "ore")->getProperty("Grade", &grade);
    EXPECT_EQ(grade, 2.5);
}

struct Database {
    explicit Database(const std::filesystem::path& path) { sqlite3_open(path.c_str(), &db); }
    ~Database() { sqlite3_close(db); }
    sqlite3* db = nullptr;
};

// Texts with quotes and accents survive a project save and reload unchanged.
TEST_F(ParameterSets, ProjectTableKeepsTextsAsTheyAre)
{
    TempFolder folder;
    const std::string tricky = "l'été \"x\" ÈÉ'); DROP TABLE DIALOG_PARAMETERS; --";
    ScriptParameters::setParam("Kriging", "Set 'one'", tricky, false);
    ScriptParameters::setParam("Kriging", "LAST-not", "b", false);
    ScriptParameters::setLast("Kriging", "Set 'one'", false);
    ScriptParameters::setParam("Über", "Default", "ü", false);
    {
        Database project(folder / "project.db");
        ASSERT_TRUE(DialogParametersTable::save(project.db));
        ASSERT_TRUE(DialogParametersTable::save(project.db));   // rows replaced, not added
    }
    ScriptParameters::clear();
    {
        Database project(folder / "project.db");
        ASSERT_TRUE(DialogParametersTable::load(project.db));
        sqlite3_stmt* count = nullptr;
        sqlite3_prepare_v2(project.db, "SELECT COUNT(*) FROM DIALOG_PARAMETERS;", -1, &count, nullptr);
        ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(count, 0), 4);
        sqlite3_finalize(count);
    }
    EXPECT_EQ(ScriptParameters::getAllParams("Kriging", false)["Set 'one'"], tricky);
    EXPECT_EQ(ScriptParameters::getAllLasts(false)["Kriging"], "Set 'one'");
    EXPECT_EQ(ScriptParameters::getAllParams("Über", false)["Default"], "ü");
    EXPECT_EQ(ScriptParameters::getAllScripts(), (std::vector<std::string>{"Kriging", "Über"}));
}

TEST_F(ParameterSets, ProjectWithoutTableGivesAnEmptyStore)
{
    TempFolder folder;
    ScriptParameters::setParam("a", "b", "c", false);
    Database project(folder / "empty.db");
    EXPECT_TRUE(DialogParametersTable::load(project.db));
    EXPECT_TRUE(ScriptParameters::getAllScripts().empty());
}

// Older project files stored an apostrophe as the lone byte 0xC8 and a double quote
// as 0xC9; the same bytes inside UTF-8 characters are text.
TEST(ParameterEscapes, OldEscapesReadBackAndAccentsStay)
{
    EXPECT_EQ(ScriptParameters::unescapeText("l\xC8" "a \xC9x\xC9"), "l'a \"x\"");
    EXPECT_EQ(ScriptParameters::unescapeText("\xC8\x80 È É"), "\xC8\x80 È É");
    EXPECT_EQ(ScriptParameters::unescapeText("end\xC8"), "end'");
    ScriptParameters::clear();
    ScriptParameters::setParam("id", "s", "l'été", false);
    EXPECT_EQ(ScriptParameters::getAllParams("id", true)["s"], "l'été");
    ScriptParameters::clear();
}

} // namespace
