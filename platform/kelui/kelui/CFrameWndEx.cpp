#include "kelui/CFrameWndEx.h"

#include "kelui/CCmdUI.h"
#include "kelui/CDC.h"
#include "kelui/WindowBackend.h"

#include <algorithm>
#include <map>

namespace {

constexpr int kDockStripWidth = 200;
constexpr int kAutoHideStripWidth = 24;
constexpr int kStatusBarHeight = 22;
constexpr int kPaneCaptionHeight = 20;
constexpr int kPaneTabHeight = 24;
constexpr int kStatusPaneWidth = 120;

DWORD sideOfDockBar(UINT dockBarId)
{
    switch (dockBarId) {
    case AFX_IDW_DOCKBAR_TOP: return CBRS_ALIGN_TOP;
    case AFX_IDW_DOCKBAR_LEFT: return CBRS_ALIGN_LEFT;
    case AFX_IDW_DOCKBAR_RIGHT: return CBRS_ALIGN_RIGHT;
    case AFX_IDW_DOCKBAR_BOTTOM: return CBRS_ALIGN_BOTTOM;
    default: return 0;
    }
}

bool isOneSide(DWORD side)
{
    return side == CBRS_ALIGN_LEFT || side == CBRS_ALIGN_TOP || side == CBRS_ALIGN_RIGHT || side == CBRS_ALIGN_BOTTOM;
}

} // namespace

// ---- CDockablePane ----------------------------------------------------------------------

bool CDockablePane::Create(const std::string& caption, CWnd* parent, const CRect& rect, bool, UINT id, DWORD style)
{
    if (!CreateEx(0, "DockablePane", caption, (style & ~WS_VISIBLE) | WS_CHILD, rect, parent, id))
        return false;
    if (auto* frame = dockFrame())
        frame->registerPane(this);
    return true;
}

CFrameWndEx* CDockablePane::dockFrame() const
{
    return dynamic_cast<CFrameWndEx*>(GetParent());
}

DWORD CDockablePane::GetCurrentAlignment() const
{
    const CFrameWndEx* frame = dockFrame();
    const auto* group = frame ? frame->groupOf(this) : nullptr;
    return group ? group->side : 0;
}

bool CDockablePane::IsDocked() const
{
    return GetCurrentAlignment() != 0;
}

CDockablePane* CDockablePane::AttachToTabWnd(CDockablePane* target, AFX_DOCK_METHOD, bool setActive, CDockablePane** tabbedBar)
{
    CFrameWndEx* frame = dockFrame();
    if (!frame || !target || target == this || target->dockFrame() != frame || !frame->groupOf(target))
        return nullptr;
    if (frame->groupOf(this) == frame->groupOf(target))
        return target;
    frame->detach(this);
    auto* group = frame->groupOf(target);
    group->tabs.push_back(this);
    if (auto* state = frame->stateOf(this))
        state->visible = true;
    if (setActive || !group->active)
        group->active = this;
    if (tabbedBar)
        *tabbedBar = target;
    frame->RecalcLayout();
    return target;
}

bool CDockablePane::SetAutoHideMode(bool autoHide, DWORD alignment)
{
    CFrameWndEx* frame = dockFrame();
    auto* group = frame ? frame->groupOf(this) : nullptr;
    if (!group)
        return false;
    group->autoHide = autoHide;
    if (autoHide && isOneSide(alignment & CBRS_ALIGN_ANY))
        group->side = alignment & CBRS_ALIGN_ANY;
    frame->RecalcLayout();
    return true;
}

bool CDockablePane::IsAutoHideMode() const
{
    const CFrameWndEx* frame = dockFrame();
    const auto* group = frame ? frame->groupOf(this) : nullptr;
    return group && group->autoHide;
}

bool CDockablePane::IsTabbed() const
{
    const CFrameWndEx* frame = dockFrame();
    const auto* group = frame ? frame->groupOf(this) : nullptr;
    return group && group->tabs.size() > 1;
}

bool CDockablePane::IsVisible() const
{
    const CFrameWndEx* frame = dockFrame();
    return frame && frame->paneShown(this);
}

CRect CDockablePane::tabRect(int index)
{
    CFrameWndEx* frame = dockFrame();
    const auto tabs = frame ? frame->tabGroup(this) : std::vector<CDockablePane*>{};
    if (tabs.size() < 2 || index < 0 || index >= static_cast<int>(tabs.size()))
        return {};
    CRect client;
    GetClientRect(&client);
    const int width = client.Width() / static_cast<int>(tabs.size());
    return CRect(client.left + index * width, client.bottom - kPaneTabHeight, client.left + (index + 1) * width, client.bottom);
}

void CDockablePane::paintPane()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(client, GetSysColor(COLOR_WINDOW));
    // A toolkit that places the panes gives them their captions and tabs.
    if (kel::ui::windowBackend().placesPanes())
        return;
    dc.frameRect(client, GetSysColor(COLOR_BTNSHADOW));
    const CRect caption(client.left, client.top, client.right, client.top + kPaneCaptionHeight);
    dc.FillSolidRect(caption, GetSysColor(COLOR_BTNFACE));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    dc.DrawText(GetWindowText(), caption.inflated(-4, 0), DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    CFrameWndEx* frame = dockFrame();
    const auto tabs = frame ? frame->tabGroup(this) : std::vector<CDockablePane*>{};
    if (tabs.size() < 2)
        return;
    for (size_t i = 0; i < tabs.size(); ++i) {
        const CRect tab = tabRect(static_cast<int>(i));
        const bool shown = tabs[i] == this;
        dc.FillSolidRect(tab, GetSysColor(shown ? COLOR_WINDOW : COLOR_BTNFACE));
        dc.frameRect(tab, GetSysColor(COLOR_BTNSHADOW));
        dc.SetTextColor(GetSysColor(frame->stateOf(tabs[i])->visible ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        dc.DrawText(tabs[i]->GetWindowText(), tab.inflated(-4, 0), DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
}

LRESULT CDockablePane::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        paintPane();
        return 0;
    }
    if (message == WM_LBUTTONDOWN) {
        // A click on a tab shows that tab's pane in this pane's place.
        const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        CFrameWndEx* frame = dockFrame();
        const auto tabs = frame ? frame->tabGroup(this) : std::vector<CDockablePane*>{};
        for (size_t i = 0; i < tabs.size(); ++i)
            if (tabs[i] != this && tabRect(static_cast<int>(i)).PtInRect(point)) {
                frame->ShowPane(tabs[i], true, false, true);
                return 0;
            }
    }
    if (message == WM_DESTROY)
        if (CFrameWndEx* frame = dockFrame())
            frame->forget(this);
    return CWnd::WindowProc(message, wParam, lParam);
}

// ---- CMFCStatusBar ----------------------------------------------------------------------

bool CMFCStatusBar::Create(CWnd* parent, DWORD style, UINT id)
{
    return CreateEx(0, "StatusBar", "", style | WS_CHILD, CRect(0, 0, 0, kStatusBarHeight), parent, id);
}

bool CMFCStatusBar::SetIndicators(const UINT* ids, int count)
{
    return setItems(ids, count);
}

bool CMFCStatusBar::SetPaneText(int index, const std::string& text)
{
    Item* pane = item(index);
    if (!pane)
        return false;
    pane->text = text;
    Invalidate();
    return true;
}

std::string CMFCStatusBar::GetPaneText(int index) const
{
    const Item* pane = item(index);
    // A disabled pane shows nothing.
    return pane && pane->enabled ? pane->text : std::string();
}

bool CMFCStatusBar::IsPaneEnabled(int index) const
{
    return item(index) && item(index)->enabled;
}

LRESULT CMFCStatusBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
        // The first pane takes what the others, at the right, leave.
        int right = client.right;
        for (int i = GetCount() - 1; i >= 0; --i) {
            const int left = i == 0 ? client.left : std::max(client.left, right - kStatusPaneWidth);
            const CRect cell(left, client.top + 2, right, client.bottom - 2);
            dc.frameRect(cell, GetSysColor(COLOR_BTNSHADOW));
            dc.DrawText(GetPaneText(i), cell.inflated(-4, 0), DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
            right = left - 2;
        }
        return 0;
    }
    if (message != WM_IDLEUPDATECMDUI)
        return CWnd::WindowProc(message, wParam, lParam);
    CWnd* top = GetTopLevel();
    updateItems(top ? static_cast<CCmdTarget*>(top) : this, false, true);
    return 0;
}

// ---- CFrameWndEx ------------------------------------------------------------------------

bool CFrameWndEx::LoadFrame(const std::string& title, const CRect& rect, DWORD style)
{
    return CreateEx(0, "FrameWndEx", title, style & ~WS_CHILD, rect, nullptr, 0);
}

void CFrameWndEx::SetActiveView(CWnd* view, CCmdTarget* document)
{
    m_view = view;
    m_document = document;
    RecalcLayout();
}

bool CFrameWndEx::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    if (m_view && CWnd::isLive(m_view) && m_view->OnCmdMsg(id, code, extra, handlerInfo))
        return true;
    if (m_document && m_document->OnCmdMsg(id, code, extra, handlerInfo))
        return true;
    if (CCmdTarget::OnCmdMsg(id, code, extra, handlerInfo))
        return true;
    CCmdTarget* app = CCmdTarget::applicationTarget();
    return app && app != this && app->OnCmdMsg(id, code, extra, handlerInfo);
}

LRESULT CFrameWndEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SIZE) {
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        RecalcLayout();
        return result;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CFrameWndEx::registerPane(CDockablePane* pane)
{
    if (!stateOf(pane))
        m_panes.push_back({pane, true});
}

CFrameWndEx::Group* CFrameWndEx::groupOf(const CDockablePane* pane)
{
    for (Group& group : m_groups)
        if (std::find(group.tabs.begin(), group.tabs.end(), pane) != group.tabs.end())
            return &group;
    return nullptr;
}

const CFrameWndEx::Group* CFrameWndEx::groupOf(const CDockablePane* pane) const
{
    return const_cast<CFrameWndEx*>(this)->groupOf(pane);
}

CFrameWndEx::PaneState* CFrameWndEx::stateOf(const CDockablePane* pane)
{
    for (PaneState& state : m_panes)
        if (state.pane == pane)
            return &state;
    return nullptr;
}

const CFrameWndEx::PaneState* CFrameWndEx::stateOf(const CDockablePane* pane) const
{
    return const_cast<CFrameWndEx*>(this)->stateOf(pane);
}

void CFrameWndEx::pickActive(Group& group)
{
    if (group.active && stateOf(group.active) && stateOf(group.active)->visible)
        return;
    group.active = nullptr;
    for (CDockablePane* tab : group.tabs)
        if (stateOf(tab) && stateOf(tab)->visible) {
            group.active = tab;
            return;
        }
}

void CFrameWndEx::detach(CDockablePane* pane)
{
    for (auto it = m_groups.begin(); it != m_groups.end(); ++it) {
        auto& tabs = it->tabs;
        auto found = std::find(tabs.begin(), tabs.end(), pane);
        if (found == tabs.end())
            continue;
        tabs.erase(found);
        if (tabs.empty()) {
            m_groups.erase(it);
        } else {
            if (it->active == pane)
                it->active = nullptr;
            pickActive(*it);
        }
        return;
    }
}

void CFrameWndEx::forget(CDockablePane* pane)
{
    detach(pane);
    std::erase_if(m_panes, [pane](const PaneState& state) { return state.pane == pane; });
}

bool CFrameWndEx::paneShown(const CDockablePane* pane) const
{
    const PaneState* state = stateOf(pane);
    const Group* group = groupOf(pane);
    return state && state->visible && group && group->active == pane;
}

bool CFrameWndEx::DockPane(CDockablePane* pane, UINT dockBarId)
{
    if (!pane || pane->dockFrame() != this)
        return false;
    registerPane(pane);
    const DWORD allowed = pane->GetEnabledAlignment() & m_dockAlignment;
    DWORD side = sideOfDockBar(dockBarId);
    if (side == 0) {
        for (DWORD candidate : {CBRS_ALIGN_TOP, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT, CBRS_ALIGN_BOTTOM})
            if (allowed & candidate) {
                side = candidate;
                break;
            }
    }
    if (side == 0 || (allowed & side) == 0)
        return false;
    detach(pane);
    m_groups.push_back(Group{side, {pane}, pane, false});
    stateOf(pane)->visible = true;
    RecalcLayout();
    return true;
}

void CFrameWndEx::ShowPane(CDockablePane* pane, bool show, bool, bool activate)
{
    PaneState* state = pane ? stateOf(pane) : nullptr;
    if (!state)
        return;
    state->visible = show;
    if (Group* group = groupOf(pane)) {
        if (show && (activate || !group->active))
            group->active = pane;
        if (!show && group->active == pane)
            group->active = nullptr;
        pickActive(*group);
    }
    RecalcLayout();
}

void CFrameWndEx::RecalcLayout()
{
    if (!IsWindow())
        return;
    CRect client;
    GetClientRect(&client);
    if (m_statusBar && CWnd::isLive(m_statusBar) && m_statusBar->IsWindowVisible()) {
        m_statusBar->MoveWindow(CRect(client.left, client.bottom - kStatusBarHeight, client.right, client.bottom), false);
        client.bottom -= kStatusBarHeight;
    }
    if (m_ribbon && CWnd::isLive(m_ribbon) && m_ribbon->IsWindowVisible()) {
        const int height = m_ribbon->placement().Height();
        m_ribbon->MoveWindow(CRect(client.left, client.top, client.right, client.top + height), false);
        client.top += height;
    }
    for (const PaneState& state : m_panes)
        if (CWnd::isLive(state.pane) && !paneShown(state.pane) && state.pane->IsWindowVisible())
            state.pane->ShowWindow(SW_HIDE);
    for (const Group& group : m_groups) {
        if (!group.active)
            continue;
        const int width = group.autoHide ? kAutoHideStripWidth : kDockStripWidth;
        CRect place = client;
        switch (group.side) {
        case CBRS_ALIGN_LEFT: place.right = std::min(client.right, client.left + width); client.left = place.right; break;
        case CBRS_ALIGN_RIGHT: place.left = std::max(client.left, client.right - width); client.right = place.left; break;
        case CBRS_ALIGN_TOP: place.bottom = std::min(client.bottom, client.top + width); client.top = place.bottom; break;
        default: place.top = std::max(client.top, client.bottom - width); client.bottom = place.top; break;
        }
        // A folded group shows only its strip at the edge, not the pane.
        if (group.autoHide) {
            if (group.active->IsWindowVisible())
                group.active->ShowWindow(SW_HIDE);
            continue;
        }
        group.active->MoveWindow(place, false);
        if (!group.active->IsWindowVisible())
            group.active->ShowWindow(SW_SHOW);
        group.active->Invalidate();
    }
    if (m_view && CWnd::isLive(m_view))
        m_view->MoveWindow(client, false);
    kel::ui::windowBackend().paneLayoutChanged(*this);
}

std::vector<CDockablePane*> CFrameWndEx::tabGroup(const CDockablePane* pane) const
{
    const Group* group = groupOf(pane);
    return group ? group->tabs : std::vector<CDockablePane*>{};
}

std::vector<CDockablePane*> CFrameWndEx::panes() const
{
    std::vector<CDockablePane*> result;
    for (const PaneState& state : m_panes)
        result.push_back(state.pane);
    return result;
}

std::vector<CFrameWndEx::PanePlace> CFrameWndEx::paneLayout() const
{
    std::vector<PanePlace> places;
    for (const PaneState& state : m_panes) {
        PanePlace place;
        place.id = static_cast<UINT>(state.pane->GetDlgCtrlID());
        place.visible = state.visible;
        for (size_t g = 0; g < m_groups.size(); ++g) {
            const auto& tabs = m_groups[g].tabs;
            auto found = std::find(tabs.begin(), tabs.end(), state.pane);
            if (found == tabs.end())
                continue;
            place.side = m_groups[g].side;
            place.group = static_cast<int>(g);
            place.tab = static_cast<int>(found - tabs.begin());
            place.autoHide = m_groups[g].autoHide;
            place.active = m_groups[g].active == state.pane;
        }
        places.push_back(place);
    }
    return places;
}

bool CFrameWndEx::applyPaneLayout(const std::vector<PanePlace>& places)
{
    // Check first, change after: a contradictory layout leaves the frame as it is.
    std::map<int, std::pair<DWORD, bool>> groupSides;
    std::map<std::pair<int, int>, UINT> tabsTaken;
    std::map<UINT, const PanePlace*> byId;
    for (const PanePlace& place : places) {
        CDockablePane* pane = nullptr;
        for (const PaneState& state : m_panes)
            if (static_cast<UINT>(state.pane->GetDlgCtrlID()) == place.id)
                pane = state.pane;
        if (!pane)
            continue;
        if (!byId.emplace(place.id, &place).second)
            return false;
        if (place.group < 0)
            continue;
        if (!isOneSide(place.side) || place.tab < 0)
            return false;
        auto [it, fresh] = groupSides.emplace(place.group, std::make_pair(place.side, place.autoHide));
        if (!fresh && it->second != std::make_pair(place.side, place.autoHide))
            return false;
        if (!tabsTaken.emplace(std::make_pair(place.group, place.tab), place.id).second)
            return false;
    }
    std::map<int, Group> rebuilt;
    for (const auto& [key, id] : tabsTaken) {
        const PanePlace& place = *byId.at(id);
        Group& group = rebuilt[key.first];
        group.side = place.side;
        group.autoHide = place.autoHide;
        for (PaneState& state : m_panes)
            if (static_cast<UINT>(state.pane->GetDlgCtrlID()) == id) {
                group.tabs.push_back(state.pane);
                if (place.active)
                    group.active = state.pane;
            }
    }
    // Panes the layout names leave their groups; the others stay where they are.
    for (const auto& [id, place] : byId)
        for (PaneState& state : m_panes)
            if (static_cast<UINT>(state.pane->GetDlgCtrlID()) == id) {
                detach(state.pane);
                state.visible = place->visible;
            }
    for (auto& [index, group] : rebuilt) {
        m_groups.push_back(std::move(group));
        pickActive(m_groups.back());
    }
    RecalcLayout();
    return true;
}
