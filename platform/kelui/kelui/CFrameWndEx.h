#pragma once
#include "kelui/CommandItemBar.h"

#include <string>
#include <vector>

class CFrameWndEx;
class CWinAppEx;

// Sides a pane may dock to.
enum : DWORD {
    CBRS_ALIGN_LEFT = 0x1000,
    CBRS_ALIGN_TOP = 0x2000,
    CBRS_ALIGN_RIGHT = 0x4000,
    CBRS_ALIGN_BOTTOM = 0x8000,
    CBRS_ALIGN_ANY = 0xF000,
};
// Dock bar ids of DockPane.
enum : UINT {
    AFX_IDW_DOCKBAR_TOP = 0xE81B,
    AFX_IDW_DOCKBAR_LEFT = 0xE81C,
    AFX_IDW_DOCKBAR_RIGHT = 0xE81D,
    AFX_IDW_DOCKBAR_BOTTOM = 0xE81E,
};
enum AFX_DOCK_METHOD { DM_UNKNOWN, DM_MOUSE, DM_DBL_CLICK, DM_SHOW, DM_RECT, DM_STANDARD };

// A pane the frame docks to one of its sides, alone or as a tab of a group of panes,
// shown, hidden or folded away to the side's edge (auto-hide).
class CDockablePane : public CWnd {
public:
    bool Create(const std::string& caption, CWnd* parent, const CRect& rect, bool hasGripper, UINT id, DWORD style);
    void EnableDocking(DWORD alignment) { m_enabledAlignment = alignment & CBRS_ALIGN_ANY; }
    DWORD GetEnabledAlignment() const { return m_enabledAlignment; }
    // The side the pane docks to; 0 when it is not docked.
    DWORD GetCurrentAlignment() const;
    // Makes this pane a tab of the target's group (the target's side); returns the
    // target, which stands for the group. Null when the target is not docked.
    CDockablePane* AttachToTabWnd(CDockablePane* target, AFX_DOCK_METHOD method, bool setActive = true,
                                  CDockablePane** tabbedBar = nullptr);
    // Folds the pane's group to the edge of its side, or docks it back.
    bool SetAutoHideMode(bool autoHide, DWORD alignment);
    bool IsAutoHideMode() const;
    bool IsTabbed() const;
    // Shown and, within a tab group, the active tab.
    bool IsVisible() const;
    bool IsDocked() const;
    // The tab of the group's index-th pane in the strip at the pane's bottom, in
    // client coordinates; empty when the pane is not tabbed.
    CRect tabRect(int index);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    friend class CFrameWndEx;
    CFrameWndEx* dockFrame() const;
    void paintPane();
    DWORD m_enabledAlignment = 0;
};

// A status bar of indicator panes; on idle each pane's command updates its text.
class CMFCStatusBar : public CommandItemBar {
public:
    bool Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE, UINT id = 0xE801);
    bool SetIndicators(const UINT* ids, int count);
    bool SetPaneText(int index, const std::string& text);
    std::string GetPaneText(int index) const;
    bool IsPaneEnabled(int index) const;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The main frame: one document and its view in the middle, dockable panes on the
// sides, a status bar. Commands go to the view, the document, the frame and then the
// application.
class CFrameWndEx : public CWnd {
public:
    // One pane's place, as the profile keeps it.
    struct PanePlace {
        UINT id = 0;
        DWORD side = 0;         // CBRS_ALIGN_*; 0 not docked
        int group = -1;         // index of its tab group on the frame
        int tab = 0;            // position within the group
        bool visible = false;
        bool autoHide = false;
        bool active = false;    // the group's shown tab
        bool operator==(const PanePlace&) const = default;
    };

    bool LoadFrame(const std::string& title, const CRect& rect, DWORD style = WS_CAPTION);
    // The document and the view (a child of this frame) commands go to first.
    void SetActiveView(CWnd* view, CCmdTarget* document);
    CWnd* GetActiveView() const { return m_view; }
    CCmdTarget* GetActiveDocument() const { return m_document; }
    void SetStatusBar(CMFCStatusBar* bar) { m_statusBar = bar; }
    // The bar across the top (the ribbon), its height kept.
    void SetRibbonBar(CWnd* bar) { m_ribbon = bar; }

    void EnableDocking(DWORD alignment) { m_dockAlignment = alignment & CBRS_ALIGN_ANY; }
    // Docks the pane alone to the side of the dock bar (0: the first side both allow).
    bool DockPane(CDockablePane* pane, UINT dockBarId = 0);
    void ShowPane(CDockablePane* pane, bool show, bool delay, bool activate);
    // Places the panes on the sides and the view in what is left.
    void RecalcLayout();

    std::vector<PanePlace> paneLayout() const;
    // Puts the panes this frame has back where the places say; places of panes it does
    // not have are ignored. False (and nothing changed) when the places contradict
    // each other.
    bool applyPaneLayout(const std::vector<PanePlace>& places);
    // The panes of the pane's tab group, in tab order.
    std::vector<CDockablePane*> tabGroup(const CDockablePane* pane) const;
    std::vector<CDockablePane*> panes() const;

    bool OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    friend class CDockablePane;
    struct Group {
        DWORD side = 0;
        std::vector<CDockablePane*> tabs;
        CDockablePane* active = nullptr;
        bool autoHide = false;
    };
    struct PaneState {
        CDockablePane* pane = nullptr;
        bool visible = true;
    };
    Group* groupOf(const CDockablePane* pane);
    const Group* groupOf(const CDockablePane* pane) const;
    PaneState* stateOf(const CDockablePane* pane);
    const PaneState* stateOf(const CDockablePane* pane) const;
    void registerPane(CDockablePane* pane);
    void detach(CDockablePane* pane);
    void forget(CDockablePane* pane);
    void pickActive(Group& group);
    bool paneShown(const CDockablePane* pane) const;

    CWnd* m_view = nullptr;
    CCmdTarget* m_document = nullptr;
    CMFCStatusBar* m_statusBar = nullptr;
    CWnd* m_ribbon = nullptr;
    DWORD m_dockAlignment = 0;
    std::vector<PaneState> m_panes;
    std::vector<Group> m_groups;
};
