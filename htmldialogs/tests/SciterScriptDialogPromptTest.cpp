#include "ScriptDialogTesting.h"

#include "SciterScriptDialog.h"
#include "ScriptObjectAdapter.h"

#include "kelplat/Clipboard.h"
#include "objects/PromptTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace scriptdialog_test;

namespace {

// The dialog's table and conditions, open to the tests.
class PromptProbe : public SciterScriptDialog {
public:
    PromptProbe() : SciterScriptDialog(nullptr) {}
    using SciterScriptDialog::m_properties;
};

std::filesystem::path scratchFile(const std::string& name)
{
    const auto folder = std::filesystem::temp_directory_path() / "scriptdialog_tests";
    std::filesystem::create_directories(folder);
    return folder / name;
}

} // namespace

TEST_F(ScriptDialogRun, ABoundedPromptCarriesItsConditionAndMessage)
{
    struct Case {
        double min, max;
        const char* condition;
        const char* message;
    };
    const std::vector<Case> cases = {
        {0, 10, "promptValue>=0.000000 AND promptValue <= 10.000000", "Enter a number between 0.000000 and 10.000000"},
        {1, -1, "promptValue>=1.000000", "Enter a number higher or equal to 1.000000"},
        {-1, 5, "promptValue <= 5.000000", "Enter a number lower or equal to 5.000000"},
        {-1, -1, "", ""},
    };
    for (const Case& c : cases) {
        PromptProbe dialog;
        KelValue value(int32_t{3});
        windows->expectModal([&](CWnd& window) {
            EXPECT_EQ(dialog.m_properties["promptValue"].errorConstraint, c.condition);
            const HtmlElement popup = byId(window, "info_promptValue");
            EXPECT_EQ(static_cast<bool>(popup), *c.message != '\0');
            if (popup) {
                EXPECT_NE(popup.text().find(c.message), std::string::npos);
            }
            EXPECT_FALSE(byId(window, "FooterLeft").select("button"));
            // A holding condition removes the input's own class; without one it stays.
            EXPECT_EQ(classOf(byId(window, "promptValue")), *c.condition ? "<none>" : "promptInput");
            window.SendMessage(WM_CLOSE);
        });
        EXPECT_FALSE(dialog.prompt("How many?", "Passes", &value, c.min, c.max));
        EXPECT_EQ(value.getLong(), 3);
    }
}

TEST_F(ScriptDialogRun, APromptOutsideItsBoundsCannotBeAccepted)
{
    PromptProbe dialog;
    KelValue value(int32_t{3});
    windows->expectModal([&](CWnd& window) {
        HtmlView& view = HtmlView::of(window);
        EXPECT_EQ(window.GetWindowText(), "How many?");
        // The condition holds at the start: the input already lost its own class.
        EXPECT_FALSE(byId(window, "promptValue").attribute("class"));
        view.change(byId(window, "promptValue"), HtmlValue::fromString("6"));
        EXPECT_TRUE(isDisabled(byId(window, "btnOk")));
        EXPECT_EQ(classOf(byId(window, "promptValue")), "error");
        window.SetFocus();
        windows->keyPress(VK_RETURN);
        EXPECT_FALSE(static_cast<CDialog&>(window).isEnded());
        view.change(byId(window, "promptValue"), HtmlValue::fromString("5"));
        EXPECT_FALSE(isDisabled(byId(window, "btnOk")));
        EXPECT_FALSE(byId(window, "promptValue").attribute("class"));
        window.SetFocus();
        windows->keyPress(VK_RETURN);
    });
    ASSERT_TRUE(dialog.prompt("How many?", "", &value, -1, 5));
    EXPECT_TRUE(value.isLong());
    EXPECT_EQ(value.getLong(), 5);
}

TEST_F(ScriptDialogRun, TheAdapterPromptsGiveTheAnswerInTheirType)
{
    ScriptObjectAdapter sheet;
    windows->expectModal([&](CWnd& window) {
        HtmlView::of(window).change(byId(window, "promptValue"), HtmlValue::fromString("2.75"));
        HtmlView::of(window).click(byId(window, "btnOk"));
    });
    EXPECT_DOUBLE_EQ(sheet.prompt("Factor", 1.5), 2.75);

    ScriptObjectAdapter textSheet;
    windows->expectModal([&](CWnd& window) {
        EXPECT_EQ(byId(window, "promptValue").value().toString(), "old");
        HtmlView::of(window).click(byId(window, "btnCancel"));
    });
    EXPECT_EQ(textSheet.prompt("Name", std::string("old")), "old");
}

TEST_F(ScriptDialogRun, AReportOffersCopyOfItsTextAndNoCancel)
{
    auto clipboard = std::make_shared<kel::MemoryClipboard>();
    kel::setClipboard(clipboard);
    ScriptObjectAdapter sheet;
    windows->expectModal([&](CWnd& window) {
        HtmlView& view = HtmlView::of(window);
        EXPECT_EQ(window.GetWindowText(), "Report");
        EXPECT_FALSE(byId(window, "btnCancel"));
        EXPECT_TRUE(byId(window, "btnOk"));
        EXPECT_FALSE(byId(window, "FooterLeft").select("button"));
        // The log became lines of the page, its markup shown as text.
        const HtmlElement main = byId(window, "main");
        EXPECT_TRUE(main.select(".report"));
        EXPECT_FALSE(main.select("b"));
        view.contextMenu(main);
        view.contextMenu(main);
        view.click(byId(window, "btnOk"));
    });
    windows->expectModal([&](CWnd& menu) { windows->clickButton(menu, 1); });
    windows->expectModal([&](CWnd& menu) { menu.SendMessage(WM_CLOSE); });
    sheet.showRtfDialog("first <b>line</b>\nsecond line", "Report");

    const std::optional<std::string> copied = clipboard->getText();
    kel::setClipboard(nullptr);
    ASSERT_TRUE(copied);
    const size_t first = copied->find("first <b>line</b>");
    ASSERT_NE(first, std::string::npos) << *copied;
    EXPECT_NE(copied->find("second line", first), std::string::npos) << *copied;
}

TEST_F(ScriptDialogRun, ParameterFilesSaveAndLoadTheValues)
{
    const auto file = scratchFile("sheet.par");
    std::filesystem::remove(file);
    const auto build = [](ScriptObjectAdapter& sheet, long passes, const char* note) {
        sheet.setSerializable(false);
        sheet.setTitle("Kriging");
        sheet.setID("Kriging", false);
        sheet.addProperty("passes", "Passes", passes, "", true, true);
        sheet.addProperty("note", "Note", note, true, false, true);
        sheet.addProperty("wide", "Wide", false, true, -1, true);
    };
    const auto menu = [](CWnd& window, const std::string& entry) {
        HtmlView::of(window).click(byId(window, "FooterLeft").selectById(entry));
    };
    {
        ScriptObjectAdapter sheet;
        build(sheet, 4, "l'été \"chaud\"");
        windows->expectFile(kel::ui::FileChoice{file.string(), 1});
        windows->expectFile(std::nullopt);
        windows->expectModal([&](CWnd& window) {
            // The table is refreshed by a change before the save.
            HtmlView::of(window).setChecked(byId(window, "wide"), true);
            menu(window, "Save to File");
            menu(window, "Save to File");
            window.SendMessage(WM_CLOSE);
        });
        sheet.edit();
        ASSERT_EQ(windows->fileRequests().size(), 2u);
        EXPECT_FALSE(windows->fileRequests()[0].open);
        EXPECT_EQ(windows->fileRequests()[0].filter, "Parameters Files (*.par)|*.par||");
        EXPECT_EQ(windows->fileRequests()[0].defaultExtension, "par");
    }
    ASSERT_TRUE(std::filesystem::exists(file));
    {
        ScriptObjectAdapter sheet;
        build(sheet, 1, "");
        windows->expectFile(std::nullopt);
        windows->expectFile(kel::ui::FileChoice{file.string(), 1});
        windows->expectModal([&](CWnd& window) {
            HtmlView::of(window).change(byId(window, "passes"), HtmlValue::fromString("2"));
            menu(window, "Load from File");
            // A cancelled choice writes the values of the table back.
            EXPECT_EQ(byId(window, "passes").value().toString(), "2");
            menu(window, "Load from File");
            EXPECT_EQ(byId(window, "passes").value().toString(), "4");
            EXPECT_EQ(byId(window, "note").value().toString(), "l'été \"chaud\"");
            EXPECT_TRUE(isChecked(byId(window, "wide")));
            HtmlView::of(window).click(byId(window, "btnOk"));
        });
        ASSERT_TRUE(sheet.edit());
        long passes = 0;
        sheet.getProperty("passes", &passes);
        EXPECT_EQ(passes, 4);
    }
    std::filesystem::remove(file);
}

TEST_F(ScriptDialogRun, ParameterSetsOfTheProjectLoadIntoTheForm)
{
    // A set stored by a plain sheet of the same id.
    ScriptObject stored;
    stored.setID("Kriging", false);
    stored.setTitle("Kriging");
    stored.addProperty("passes", "passes", 9L, "", true, true);
    stored.addProperty("other", "other", 1L, "", true, true);
    stored.saveToDb(true);

    ScriptObjectAdapter sheet;
    sheet.setTitle("Kriging");
    sheet.setID("Kriging", false);
    sheet.addProperty("passes", "Passes", 2L, "", true, true);
    windows->expectModal([&](CWnd& window) {
        EXPECT_EQ(byId(window, "passes").value().toString(), "2");
        HtmlView::of(window).click(byId(window, "FooterLeft").selectById("Load from Current KQMD"));
        EXPECT_EQ(byId(window, "passes").value().toString(), "9");
        HtmlView::of(window).click(byId(window, "btnCancel"));
    });
    // The set chooser, with the set used last chosen.
    windows->expectModal([&](CWnd& chooser) {
        EXPECT_EQ(chooser.GetWindowText(), "Load Kriging");
        windows->clickButton(chooser, IDOK);
    });
    EXPECT_FALSE(sheet.edit());
    EXPECT_EQ(sheet.getPropertiesCount(), 1);
}

TEST_F(ScriptDialogRun, SavingToTheProjectHonoursTheDoNotSaveMark)
{
    for (const bool doNotSave : {true, false}) {
        ScriptParameters::clear();
        ScriptObjectAdapter sheet;
        sheet.setSerializable(false);
        sheet.setTitle("Blocks");
        sheet.setID("Blocks", doNotSave);
        sheet.addProperty("size", "Size", 12L, "", true, true);
        kel::script::test::ScriptedPrompts prompts;
        if (!doNotSave)
            prompts.answer("Parameters name:", "Mine");
        windows->expectModal([&](CWnd& window) {
            HtmlView::of(window).click(byId(window, "FooterLeft").selectById("Save to Current KQMD"));
            window.SendMessage(WM_CLOSE);
        });
        sheet.edit();
        const auto sets = ScriptParameters::getAllParams("Blocks", false);
        EXPECT_EQ(sets.size(), doNotSave ? 0u : 1u);
        if (!doNotSave) {
            EXPECT_EQ(sets.count("Mine"), 1u);
        }
    }
}
