#include "kelui/CCmdUI.h"
#include "kelui/CFrameWndEx.h"
#include "kelui/CWinAppEx.h"
#include "kelui/WindowTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

enum : UINT { ID_FILES = 201, ID_PROPS = 202, ID_OUTPUT = 203, ID_LOG = 204 };
enum : UINT { ID_DOC_SAVE = 0x8201, ID_VIEW_ZOOM = 0x8202, ID_FRAME_ONLY = 0x8203, ID_APP_ABOUT = 0x8204, ID_IND_POS = 0x8210,
              ID_IND_MODE = 0x8211 };

// A frame with a view and four panes, docked as a fresh start docks them.
struct Workspace {
    CFrameWndEx frame;
    CWnd view;
    CDockablePane files, props, output, log;

    Workspace()
    {
        EXPECT_TRUE(frame.LoadFrame("Moravel", CRect(0, 0, 1000, 700)));
        frame.ShowWindow(SW_SHOW);
        EXPECT_TRUE(view.Create("View", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &frame, 0xE900));
        frame.SetActiveView(&view, nullptr);
        frame.EnableDocking(CBRS_ALIGN_ANY);
        struct Setup { CDockablePane* pane; const char* caption; UINT id; UINT bar; };
        for (const Setup& s : {Setup{&files, "Files", ID_FILES, AFX_IDW_DOCKBAR_LEFT}, Setup{&props, "Properties", ID_PROPS, AFX_IDW_DOCKBAR_LEFT},
                               Setup{&output, "Output", ID_OUTPUT, AFX_IDW_DOCKBAR_BOTTOM}, Setup{&log, "Log", ID_LOG, AFX_IDW_DOCKBAR_RIGHT}}) {
            EXPECT_TRUE(s.pane->Create(s.caption, &frame, CRect(0, 0, 200, 200), true, s.id, WS_CHILD | WS_VISIBLE));
            s.pane->EnableDocking(CBRS_ALIGN_ANY);
            EXPECT_TRUE(frame.DockPane(s.pane, s.bar));
        }
    }
    // The user's arrangement: properties a tab behind files, output hidden, log folded.
    void arrange()
    {
        ASSERT_EQ(props.AttachToTabWnd(&files, DM_SHOW, false), &files);
        frame.ShowPane(&output, false, false, false);
        ASSERT_TRUE(log.SetAutoHideMode(true, CBRS_ALIGN_RIGHT));
    }
};

void expectArranged(Workspace& w)
{
    EXPECT_EQ(w.frame.tabGroup(&w.files), (std::vector<CDockablePane*>{&w.files, &w.props}));
    EXPECT_TRUE(w.files.IsTabbed());
    EXPECT_TRUE(w.files.IsVisible());
    EXPECT_FALSE(w.props.IsVisible()) << "the tab behind is not shown";
    EXPECT_EQ(w.props.GetCurrentAlignment(), CBRS_ALIGN_LEFT);
    EXPECT_FALSE(w.output.IsVisible());
    EXPECT_FALSE(w.output.IsWindowVisible());
    EXPECT_EQ(w.output.GetCurrentAlignment(), CBRS_ALIGN_BOTTOM);
    EXPECT_TRUE(w.log.IsAutoHideMode());
    EXPECT_FALSE(w.log.IsWindowVisible());
    EXPECT_FALSE(w.output.IsTabbed());
    EXPECT_FALSE(w.files.IsAutoHideMode());
}

TEST(DockingFrame, PanesDockToTheirSidesAndTheViewTakesTheRest)
{
    kel::ui::test::ScriptedWindows windows;
    Workspace w;
    CRect files = w.files.placement(), view = w.view.placement(), output = w.output.placement(), log = w.log.placement();
    EXPECT_TRUE(w.files.IsWindowVisible());
    EXPECT_TRUE(w.props.IsWindowVisible()) << "a second pane on the left docks as its own group, further in";
    EXPECT_EQ(w.frame.tabGroup(&w.props).size(), 1u);
    EXPECT_EQ(w.props.placement().left, files.right);
    EXPECT_EQ(files.left, 0);
    EXPECT_EQ(view.right, log.left);
    EXPECT_EQ(view.bottom, output.top);
    EXPECT_GT(view.Width(), 0);
    EXPECT_GT(view.Height(), 0);
    EXPECT_EQ(view.left, w.props.placement().right);
}

TEST(DockingFrame, DockPaneRefusesASideThePaneOrFrameDoesNotAllow)
{
    kel::ui::test::ScriptedWindows windows;
    Workspace w;
    CDockablePane extra;
    ASSERT_TRUE(extra.Create("Extra", &w.frame, CRect(0, 0, 100, 100), true, 210, WS_CHILD));
    extra.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
    EXPECT_FALSE(w.frame.DockPane(&extra, AFX_IDW_DOCKBAR_TOP));
    EXPECT_FALSE(extra.IsDocked());
    EXPECT_TRUE(w.frame.DockPane(&extra, 0));
    EXPECT_EQ(extra.GetCurrentAlignment(), CBRS_ALIGN_LEFT);
}

TEST(DockingFrame, HidingTheShownTabShowsTheNextAndShowingActivatesIt)
{
    kel::ui::test::ScriptedWindows windows;
    Workspace w;
    w.arrange();
    w.frame.ShowPane(&w.files, false, false, false);
    EXPECT_TRUE(w.props.IsVisible());
    EXPECT_TRUE(w.props.IsWindowVisible());
    EXPECT_FALSE(w.files.IsWindowVisible());
    EXPECT_EQ(w.frame.tabGroup(&w.files).size(), 2u) << "a hidden tab keeps its place in the group";
    w.frame.ShowPane(&w.files, true, false, true);
    EXPECT_TRUE(w.files.IsVisible());
    EXPECT_FALSE(w.props.IsVisible());
    w.frame.ShowPane(&w.files, false, false, false);
    w.frame.ShowPane(&w.props, false, false, false);
    EXPECT_FALSE(w.files.IsWindowVisible());
    EXPECT_FALSE(w.props.IsWindowVisible());
    EXPECT_EQ(w.view.placement().left, 0) << "a group with no pane shown takes no room";
}

TEST(DockingFrame, HiddenShownAndTabbedPanesKeepTheirLayoutAcrossSaveAndLoad)
{
    kel::ui::test::ScriptedWindows windows;
    CWinAppEx app;
    {
        Workspace before;
        before.arrange();
        ASSERT_TRUE(app.SaveState(&before.frame));
        // Changed after saving: loading into the same frame puts it back.
        before.frame.ShowPane(&before.output, true, false, true);
        ASSERT_TRUE(before.frame.DockPane(&before.props, AFX_IDW_DOCKBAR_TOP));
        ASSERT_TRUE(before.log.SetAutoHideMode(false, 0));
        ASSERT_TRUE(app.LoadState(&before.frame));
        expectArranged(before);
    }
    // A new session's frame starts from the default docking and loads the saved one.
    Workspace after;
    EXPECT_FALSE(after.props.IsTabbed());
    const CRect docked = after.view.placement();
    ASSERT_TRUE(app.LoadState(&after.frame));
    expectArranged(after);
    const CRect loaded = after.view.placement();
    EXPECT_GT(loaded.right, docked.right) << "the folded group keeps only its strip";
    EXPECT_LT(loaded.left, docked.left) << "one tab group on the left, not two";
    EXPECT_GT(loaded.bottom, docked.bottom) << "the hidden output takes no room";
}

TEST(DockingFrame, UnreadableSavedLayoutLeavesTheFrameAsItIs)
{
    kel::ui::test::ScriptedWindows windows;
    struct Case { const char* why; std::vector<std::pair<std::string, std::string>> entries; };
    const std::string left = std::to_string(CBRS_ALIGN_LEFT), bottom = std::to_string(CBRS_ALIGN_BOTTOM);
    const std::vector<Case> cases = {
        {"not numbers", {{"201", "left 0 0 1 0 1"}}},
        {"too few", {{"201", left + " 0 0 1 0"}}},
        {"one too many", {{"201", left + " 0 0 1 0 1 7"}}},
        {"flag not 0 or 1", {{"201", left + " 0 0 2 0 1"}}},
        {"no side", {{"201", "0 0 0 1 0 1"}}},
        {"two sides", {{"201", left + " 0 0 1 0 1"}, {"202", std::to_string(CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP) + " 1 0 1 0 1"}}},
        {"one tab twice", {{"201", left + " 0 0 1 0 1"}, {"202", left + " 0 0 1 0 0"}}},
        {"group on two sides", {{"201", left + " 0 0 1 0 1"}, {"202", bottom + " 0 1 1 0 0"}}},
        {"id not a number", {{"files", left + " 0 0 1 0 1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CWinAppEx app;
        Workspace w;
        const auto fresh = w.frame.paneLayout();
        for (const auto& [entry, value] : c.entries)
            app.WriteProfileString("Workspace\\Panes", entry, value);
        EXPECT_FALSE(app.LoadState(&w.frame));
        EXPECT_EQ(w.frame.paneLayout(), fresh);
    }
    CWinAppEx empty;
    Workspace w;
    EXPECT_FALSE(empty.LoadState(&w.frame)) << "nothing saved";
}

TEST(DockingFrame, SavedPanesTheFrameNoLongerHasAreIgnored)
{
    kel::ui::test::ScriptedWindows windows;
    CWinAppEx app;
    const std::string left = std::to_string(CBRS_ALIGN_LEFT);
    app.WriteProfileString("Workspace\\Panes", "999", left + " 0 0 1 0 1");
    app.WriteProfileString("Workspace\\Panes", std::to_string(ID_LOG), left + " 0 1 1 0 0");
    app.WriteProfileString("Workspace\\Panes", std::to_string(ID_OUTPUT), left + " 0 0 1 0 1");
    Workspace w;
    ASSERT_TRUE(app.LoadState(&w.frame));
    EXPECT_EQ(w.frame.tabGroup(&w.log), (std::vector<CDockablePane*>{&w.output, &w.log}));
    EXPECT_TRUE(w.output.IsVisible());
    EXPECT_EQ(w.files.GetCurrentAlignment(), CBRS_ALIGN_LEFT) << "panes not in the profile stay put";
}

TEST(DockingFrame, DestroyedPaneLeavesItsGroup)
{
    kel::ui::test::ScriptedWindows windows;
    Workspace w;
    w.arrange();
    w.files.DestroyWindow();
    EXPECT_EQ(w.frame.tabGroup(&w.props), (std::vector<CDockablePane*>{&w.props}));
    EXPECT_TRUE(w.props.IsVisible());
    EXPECT_EQ(w.frame.panes().size(), 3u);
    CWinAppEx app;
    EXPECT_TRUE(app.SaveState(&w.frame));
    EXPECT_EQ(app.GetProfileString("Workspace\\Panes", std::to_string(ID_FILES), "none"), "none");
}

TEST(WinAppProfile, NumbersAndStringsWithFallbacks)
{
    CWinAppEx app;
    EXPECT_EQ(CCmdTarget::applicationTarget(), &app);
    EXPECT_TRUE(app.WriteProfileInt("Settings", "Width", -42));
    EXPECT_EQ(app.GetProfileInt("Settings", "Width", 7), -42);
    EXPECT_EQ(app.GetProfileInt("Settings", "Height", 7), 7);
    app.WriteProfileString("Settings", "Name", "12abc");
    EXPECT_EQ(app.GetProfileInt("Settings", "Name", 3), 3) << "text that is not all number is not a number";
    app.WriteProfileString("Settings", "Big", "99999999999");
    EXPECT_EQ(app.GetProfileInt("Settings", "Big", 5), 5);
    EXPECT_FALSE(app.WriteProfileString("", "x", "y"));
    app.DeleteProfileSection("Settings");
    EXPECT_EQ(app.GetProfileString("Settings", "Name", "gone"), "gone");
}

// Commands of the frame go to the view, the document, the frame and the application.
class RoutedView : public CWnd {
public:
    std::vector<std::string>* log = nullptr;
    RoutedView(std::vector<std::string>* l) : log(l) { onCommand(ID_VIEW_ZOOM, [this] { log->push_back("view"); }); }
};
class RoutedDocument : public CCmdTarget {
public:
    std::vector<std::string>* log = nullptr;
    RoutedDocument(std::vector<std::string>* l) : log(l)
    {
        onCommand(ID_DOC_SAVE, [this] { log->push_back("document"); });
        onCommand(ID_VIEW_ZOOM, [this] { log->push_back("document zoom"); });
    }
};
class RoutedFrame : public CFrameWndEx {
public:
    std::vector<std::string>* log = nullptr;
    std::string position = "Ln 1";
    bool modeShown = true;
    RoutedFrame(std::vector<std::string>* l) : log(l)
    {
        onCommand(ID_FRAME_ONLY, [this] { log->push_back("frame"); });
        onCommand(ID_DOC_SAVE, [this] { log->push_back("frame save"); });
        onUpdateCommandUI(ID_IND_POS, [this](CCmdUI* ui) { ui->SetText(position); });
        onUpdateCommandUI(ID_IND_MODE, [this](CCmdUI* ui) { ui->Enable(modeShown); });
    }
};
class RoutedApp : public CWinAppEx {
public:
    std::vector<std::string> log;
    RoutedApp() { onCommand(ID_APP_ABOUT, [this] { log.push_back("app"); }); }
};

TEST(DockingFrame, CommandsRouteViewDocumentFrameApplicationAndIdleUpdatesTheStatusBar)
{
    kel::ui::test::ScriptedWindows windows;
    RoutedApp app;
    RoutedFrame frame(&app.log);
    ASSERT_TRUE(frame.LoadFrame("Moravel", CRect(0, 0, 800, 600)));
    frame.ShowWindow(SW_SHOW);
    RoutedView view(&app.log);
    ASSERT_TRUE(view.Create("View", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), &frame, 0xE900));
    RoutedDocument document(&app.log);
    frame.SetActiveView(&view, &document);
    CMFCStatusBar bar;
    ASSERT_TRUE(bar.Create(&frame));
    const UINT indicators[] = {0, ID_IND_POS, ID_IND_MODE};
    ASSERT_TRUE(bar.SetIndicators(indicators, 3));
    bar.SetPaneText(0, "Ready");
    bar.SetPaneText(2, "INS");
    frame.SetStatusBar(&bar);
    frame.RecalcLayout();
    EXPECT_EQ(bar.placement().bottom, 600 - frame.frame().top - frame.frame().bottom);
    EXPECT_EQ(view.placement().bottom, bar.placement().top);

    for (UINT id : {ID_VIEW_ZOOM, ID_DOC_SAVE, ID_FRAME_ONLY, ID_APP_ABOUT})
        frame.SendMessage(WM_COMMAND, id, 0);
    EXPECT_EQ(app.log, (std::vector<std::string>{"view", "document", "frame", "app"}));

    frame.position = "Ln 12";
    frame.modeShown = false;
    EXPECT_FALSE(app.OnIdle(0));
    EXPECT_EQ(bar.GetPaneText(1), "Ln 12");
    EXPECT_EQ(bar.GetPaneText(2), "") << "a disabled pane shows no text";
    EXPECT_FALSE(bar.IsPaneEnabled(2));
    EXPECT_EQ(bar.GetPaneText(0), "Ready") << "a pane with no command keeps its text";
    frame.modeShown = true;
    frame.position = "Ln 13";
    app.OnIdle(1);
    EXPECT_EQ(bar.GetPaneText(1), "Ln 12") << "later idle calls of one idle time do not update again";
    app.OnIdle(0);
    EXPECT_EQ(bar.GetPaneText(2), "INS");
    EXPECT_EQ(bar.CommandToIndex(ID_IND_MODE), 2);
    EXPECT_EQ(bar.GetItemID(1), ID_IND_POS);
}

} // namespace

namespace {

TEST(DockingFrame, AClickOnATabShowsItsPane)
{
    kel::ui::test::ScriptedWindows windows;
    Workspace w;
    w.arrange();
    EXPECT_TRUE(w.files.tabRect(0).IsRectEmpty() == false);
    EXPECT_TRUE(w.output.tabRect(0).IsRectEmpty()) << "a pane alone has no tabs";
    const CRect second = w.files.tabRect(1);
    ASSERT_FALSE(second.IsRectEmpty());
    const CPoint middle = second.CenterPoint();
    w.files.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(middle.x, middle.y));
    EXPECT_TRUE(w.props.IsVisible());
    EXPECT_FALSE(w.files.IsVisible());
    EXPECT_EQ(w.props.placement(), w.files.placement()) << "the tab takes the group's place";
}

} // namespace

namespace {

// A back end whose toolkit places the panes: it keeps an arrangement text of its own
// and records what the frame hands it.
class ArrangingWindows : public kel::ui::HeadlessWindows {
public:
    std::string arrangement = "sizes:files=240;output=180";
    std::vector<std::string> loaded;
    std::vector<std::vector<CFrameWndEx::PanePlace>> layoutsWhenLoaded;
    int layoutChanges = 0;

    bool placesPanes() const override { return true; }
    void paneLayoutChanged(CWnd&) override { ++layoutChanges; }
    std::string savePaneArrangement(CWnd&) override { return arrangement; }
    bool loadPaneArrangement(CWnd& frame, const std::string& text) override
    {
        loaded.push_back(text);
        layoutsWhenLoaded.push_back(dynamic_cast<CFrameWndEx&>(frame).paneLayout());
        return true;
    }
};

} // namespace

TEST(DockingFrame, TheToolkitsArrangementTravelsWithTheSavedLayout)
{
    kel::ui::test::ScriptedWindows windows;
    auto arranging = std::make_shared<ArrangingWindows>();
    kel::ui::setWindowBackend(arranging);
    {
        CWinAppEx app;
        Workspace w;
        EXPECT_GT(arranging->layoutChanges, 0) << "docking tells the toolkit";
        w.arrange();
        const auto arranged = w.frame.paneLayout();
        ASSERT_TRUE(app.SaveState(&w.frame));
        EXPECT_EQ(app.GetProfileString("Workspace\\Screen", "Arrangement"), arranging->arrangement);

        w.frame.ShowPane(&w.output, true, false, true);
        const int before = arranging->layoutChanges;
        ASSERT_TRUE(app.LoadState(&w.frame));
        EXPECT_GT(arranging->layoutChanges, before);
        ASSERT_EQ(arranging->loaded, std::vector<std::string>{arranging->arrangement});
        EXPECT_EQ(arranging->layoutsWhenLoaded.front(), arranged) << "the places are back before the sizes";

        // Places that cannot be read leave the toolkit's arrangement alone too.
        app.WriteProfileString("Workspace\\Panes", std::to_string(ID_FILES), "left 0 0 1 0 1");
        EXPECT_FALSE(app.LoadState(&w.frame));
        EXPECT_EQ(arranging->loaded.size(), 1u);

        // A toolkit without an arrangement of its own leaves none in the profile.
        arranging->arrangement.clear();
        ASSERT_TRUE(app.SaveState(&w.frame));
        EXPECT_EQ(app.GetProfileString("Workspace\\Screen", "Arrangement", "none"), "none");
    }
    kel::ui::setWindowBackend(nullptr);
}
