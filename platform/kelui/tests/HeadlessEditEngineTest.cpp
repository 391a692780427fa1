#include "EditEngineCases.h"

#include "kelui/CDialog.h"
#include "kelui/EditComponent.h"
#include "kelui/HeadlessEditEngine.h"
#include "kelui/WindowTesting.h"

#include <gtest/gtest.h>

namespace {

// A pane of the component in a dialog that records the notifications it gets.
class NotedDialog : public CDialog {
public:
    NotedDialog() : CDialog(frame(), nullptr) {}
    static DialogTemplate frame()
    {
        DialogTemplate t;
        t.caption = "host";
        t.cx = 200;
        t.cy = 100;
        return t;
    }
    bool OnNotify(WPARAM, LPARAM lParam, LRESULT*) override
    {
        const auto* n = reinterpret_cast<const SCNotification*>(lParam);
        codes.push_back(n->nmhdr.code);
        if (n->nmhdr.code == SCN_MODIFIED)
            modifications.push_back({n->modificationType, n->position, n->length});
        if (n->nmhdr.code == SCN_MARGINCLICK)
            margins.push_back(n->margin);
        return true;
    }
    struct Modification {
        int type;
        intptr_t position;
        intptr_t length;
        bool operator==(const Modification&) const = default;
    };
    std::vector<int> codes;
    std::vector<Modification> modifications;
    std::vector<int> margins;
};

class EditComponentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(kel::ui::loadComponentLibrary("Scintilla.dll"), nullptr);
        ASSERT_TRUE(host.CreateChild(nullptr) || host.IsWindow());
        ASSERT_TRUE(pane.CreateEx(0, "Scintilla", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 50), &host, 7));
    }
    kel::ui::test::ScriptedWindows windows;
    NotedDialog host;
    CWnd pane;
};

} // namespace

TEST_F(EditComponentTest, BehavesAsTheEditorExpects)
{
    for (const auto& c : kel::ui::test::kEditEngineCases) {
        SCOPED_TRACE(c.name);
        c.check(pane);
    }
}

TEST_F(EditComponentTest, NotifiesChangesWithinItsMaskAndSensitiveMarginClicks)
{
    kel::ui::test::sci(pane, SCI_SETMODEVENTMASK, SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT);
    kel::ui::test::sciText(pane, SCI_SETTEXT, 0, "abc");
    kel::ui::test::sci(pane, SCI_SETSEL, 1, 2);
    kel::ui::test::sciText(pane, SCI_REPLACESEL, 0, "XY");
    using M = NotedDialog::Modification;
    EXPECT_EQ(host.modifications, (std::vector<M>{{SC_MOD_INSERTTEXT, 0, 3}, {SC_MOD_DELETETEXT, 1, 1}, {SC_MOD_INSERTTEXT, 1, 2}}));
    kel::ui::test::sci(pane, SCI_SETMODEVENTMASK, 0);
    kel::ui::test::sciText(pane, SCI_SETTEXT, 0, "quiet");
    EXPECT_EQ(host.modifications.size(), 3u);

    auto& model = dynamic_cast<kel::ui::HeadlessEditEngine&>(kel::ui::editEngineOf(pane));
    kel::ui::test::sci(pane, SCI_SETMARGINSENSITIVEN, 2, 1);
    model.clickMargin(1, 0);
    model.clickMargin(2, 0);
    EXPECT_EQ(host.margins, (std::vector<int>{2}));
    model.doubleClickAt(2);
    EXPECT_EQ(host.codes.back(), SCN_DOUBLECLICK);
    EXPECT_EQ(kel::ui::test::sci(pane, SCI_GETSELECTIONSTART), 0);
    EXPECT_EQ(kel::ui::test::sci(pane, SCI_GETSELECTIONEND), 5);
}

TEST_F(EditComponentTest, WindowsOfTheClassNeedTheComponentLibrary)
{
    kel::ui::setComponentLibraryMissing("Scintilla.dll", true);
    CWnd other;
    EXPECT_FALSE(other.CreateEx(0, "Scintilla", "", WS_CHILD, CRect(0, 0, 10, 10), &host, 8));
    EXPECT_EQ(kel::ui::loadComponentLibrary("Scintilla.dll"), nullptr);
    kel::ui::setComponentLibraryMissing("Scintilla.dll", false);
    EXPECT_TRUE(other.CreateEx(0, "Scintilla", "", WS_CHILD, CRect(0, 0, 10, 10), &host, 8));
    void* lexers = kel::ui::loadComponentLibrary("Lexilla.dll");
    auto create = reinterpret_cast<CreateLexerFn>(kel::ui::componentEntry(lexers, "CreateLexer"));
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(kel::ui::lexerName(create("cpp")), "cpp");
    EXPECT_EQ(create("fortran"), nullptr);
    EXPECT_EQ(kel::ui::componentEntry(lexers, "GetLexerCount"), nullptr);
}
