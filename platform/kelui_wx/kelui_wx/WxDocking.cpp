// The main frame on wxAuiManager: a tab group of the model is a wxAuiNotebook, a
// lone pane an AUI pane of its own, the view the centre pane and the ribbon the top
// pane. The model decides which panes show where; AUI gives them their sizes, which
// its perspective keeps.
#include "kelui_wx/WxDocking.h"

#include "kelui_wx/WxNative.h"

#include "kelui/CFrameWndEx.h"
#include "kelui/CMFCRibbonBar.h"
#include "kelui/CMFCToolBar.h"

#include <wx/image.h>

#include <algorithm>
#include <sstream>

namespace kel::ui::wx {

namespace {

wxString wxText(const std::string& text)
{
    return wxString::FromUTF8(text.c_str());
}

int aiuDirection(unsigned long side)
{
    switch (side) {
    case CBRS_ALIGN_LEFT: return wxAUI_DOCK_LEFT;
    case CBRS_ALIGN_RIGHT: return wxAUI_DOCK_RIGHT;
    case CBRS_ALIGN_TOP: return wxAUI_DOCK_TOP;
    default: return wxAUI_DOCK_BOTTOM;
    }
}

} // namespace

DockFrame::DockFrame(wxWindow* parent, CFrameWndEx& model, const wxRect& rect, const wxString& title)
    : wxFrame(parent, wxID_ANY, title, rect.GetPosition(), rect.GetSize()), m_model(&model)
{
    m_aui.SetManagedWindow(this);
    m_aui.SetFlags(wxAUI_MGR_DEFAULT | wxAUI_MGR_LIVE_RESIZE);
    Bind(wxEVT_AUI_PANE_CLOSE, [this](wxAuiManagerEvent& e) { closePane(e); });
}

DockFrame::~DockFrame()
{
    m_aui.UnInit();
}

void DockFrame::adopt(CWnd& child, wxWindow& native)
{
    if (child.GetParent() != m_model)
        return;
    if (dynamic_cast<CMFCStatusBar*>(&child)) {
        if (auto* bar = dynamic_cast<wxStatusBar*>(&native))
            SetStatusBar(bar);
        return;
    }
    if (!dynamic_cast<CMFCRibbonBar*>(&child))
        return;
    m_ribbon = &native;
    const int height = std::max(child.placement().Height(), 40);
    m_aui.AddPane(&native, wxAuiPaneInfo()
                               .Name("ribbon")
                               .Top()
                               .Layer(10)
                               .CaptionVisible(false)
                               .PaneBorder(false)
                               .Floatable(false)
                               .Movable(false)
                               .Dockable(false)
                               .CloseButton(false)
                               .MinSize(-1, height)
                               .BestSize(-1, height));
    m_aui.Update();
}

void DockFrame::release(wxWindow& native)
{
    // Notebooks that lose their page pick another: no news for the model.
    ++m_arranging;
    if (&native == m_ribbon) {
        m_aui.DetachPane(&native);
        m_ribbon = nullptr;
    }
    if (&native == m_view) {
        m_aui.DetachPane(&native);
        m_view = nullptr;
    }
    if (&native == GetStatusBar())
        SetStatusBar(nullptr);
    const auto managed = std::find(m_managed.begin(), m_managed.end(), &native);
    if (managed != m_managed.end()) {
        m_aui.DetachPane(&native);
        m_managed.erase(managed);
        m_signature.clear();
    }
    for (auto& [notebook, panes] : m_notebooks) {
        const int page = notebook->GetPageIndex(&native);
        if (page == wxNOT_FOUND)
            continue;
        notebook->RemovePage(static_cast<size_t>(page));
        native.Reparent(this);
        std::erase_if(panes, [&native](CDockablePane* pane) { return nativeWindowOf(*pane) == &native; });
        m_signature.clear();
    }
    m_sizes.erase(&native);
    --m_arranging;
}

bool DockFrame::places(const wxWindow& native) const
{
    if (&native == m_ribbon || &native == m_view || &native == GetStatusBar())
        return true;
    if (std::find(m_managed.begin(), m_managed.end(), &native) != m_managed.end())
        return true;
    for (const auto& [notebook, panes] : m_notebooks)
        if (notebook->GetPageIndex(const_cast<wxWindow*>(&native)) != wxNOT_FOUND)
            return true;
    return false;
}

std::vector<DockFrame::Group> DockFrame::groups() const
{
    std::map<int, std::vector<std::pair<int, CFrameWndEx::PanePlace>>> byGroup;
    for (const auto& place : m_model->paneLayout())
        if (place.group >= 0)
            byGroup[place.group].emplace_back(place.tab, place);
    const auto panes = m_model->panes();
    auto paneOf = [&panes](UINT id) -> CDockablePane* {
        for (CDockablePane* pane : panes)
            if (static_cast<UINT>(pane->GetDlgCtrlID()) == id)
                return pane;
        return nullptr;
    };
    std::vector<Group> result;
    for (auto& [index, places] : byGroup) {
        std::sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        Group group;
        for (const auto& [tab, place] : places) {
            group.side = place.side;
            group.autoHide = place.autoHide;
            CDockablePane* pane = paneOf(place.id);
            if (!pane || !place.visible || !nativeWindowOf(*pane))
                continue;
            group.shown.push_back(pane);
            if (place.active)
                group.active = pane;
        }
        if (!group.shown.empty() && group.active)
            result.push_back(std::move(group));
    }
    return result;
}

std::string DockFrame::signature(const std::vector<Group>& groups) const
{
    std::ostringstream out;
    for (const Group& group : groups) {
        out << group.side << (group.autoHide ? 'h' : 'd');
        for (const CDockablePane* pane : group.shown)
            out << ' ' << pane->GetDlgCtrlID();
        out << ';';
    }
    return out.str();
}

wxSize DockFrame::bestSize(wxWindow& native, unsigned long side)
{
    auto [it, fresh] = m_sizes.emplace(&native, native.GetSize());
    const wxSize size = it->second;
    if (side == CBRS_ALIGN_LEFT || side == CBRS_ALIGN_RIGHT)
        return wxSize(std::max(size.x, 160), -1);
    return wxSize(-1, std::max(size.y, 120));
}

void DockFrame::dissolve()
{
    for (auto& [notebook, panes] : m_notebooks) {
        m_aui.DetachPane(notebook);
        while (notebook->GetPageCount() > 0) {
            wxWindow* page = notebook->GetPage(0);
            notebook->RemovePage(0);
            page->Reparent(this);
            page->Hide();
        }
        notebook->Destroy();
    }
    for (wxWindow* window : m_managed)
        m_aui.DetachPane(window);
    m_managed.clear();
    m_notebooks.clear();
    if (m_view)
        m_aui.DetachPane(m_view);
    m_view = nullptr;
}

void DockFrame::arrange()
{
    if (m_arranging)
        return;
    ++m_arranging;
    const std::vector<Group> now = groups();
    const std::string shape = signature(now);
    CWnd* viewModel = m_model->GetActiveView();
    wxWindow* view = viewModel && CWnd::isLive(viewModel) ? nativeWindowOf(*viewModel) : nullptr;
    if (shape != m_signature || view != m_view) {
        dissolve();
        m_signature = shape;
        if (view) {
            m_view = view;
            m_aui.AddPane(view, wxAuiPaneInfo().Name("view").CenterPane());
        }
        for (const Group& group : now) {
            wxAuiPaneInfo info;
            info.Direction(aiuDirection(group.side)).Caption(wxText(group.active->GetWindowText())).CloseButton(true);
            if (group.autoHide)
                info.Hide();   // AUI folds nothing to an edge: the group leaves the screen
            if (group.shown.size() == 1) {
                wxWindow* native = nativeWindowOf(*group.shown.front());
                if (native->GetParent() != this)
                    native->Reparent(this);
                info.Name(wxString::Format("pane%d", group.shown.front()->GetDlgCtrlID())).BestSize(bestSize(*native, group.side));
                native->Show();
                m_aui.AddPane(native, info);
                m_managed.push_back(native);
                continue;
            }
            wxWindow* first = nativeWindowOf(*group.shown.front());
            auto* notebook = new wxAuiNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                               wxAUI_NB_BOTTOM | wxAUI_NB_SCROLL_BUTTONS | wxAUI_NB_TAB_SPLIT);
            for (CDockablePane* pane : group.shown) {
                wxWindow* native = nativeWindowOf(*pane);
                bestSize(*native, group.side);
                native->Reparent(notebook);
                native->Show();
                notebook->AddPage(native, wxText(pane->GetWindowText()), pane == group.active);
            }
            notebook->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, [this, notebook](wxAuiNotebookEvent& e) {
                e.Skip();
                if (m_arranging)
                    return;
                const auto found = m_notebooks.find(notebook);
                const int page = e.GetSelection();
                if (found == m_notebooks.end() || page < 0 || page >= static_cast<int>(found->second.size()))
                    return;
                m_model->ShowPane(found->second[static_cast<size_t>(page)], true, false, true);
            });
            info.Name(wxString::Format("group%d", group.shown.front()->GetDlgCtrlID())).BestSize(bestSize(*first, group.side));
            m_aui.AddPane(notebook, info);
            m_managed.push_back(notebook);
            m_notebooks[notebook] = group.shown;
        }
    }
    // Panes off the screen hide; each group shows its active pane and caption.
    for (CDockablePane* pane : m_model->panes()) {
        wxWindow* native = nativeWindowOf(*pane);
        if (native && !places(*native))
            native->Hide();
    }
    for (const Group& group : now) {
        for (auto& [notebook, panes] : m_notebooks) {
            const auto found = std::find(panes.begin(), panes.end(), group.active);
            if (found == panes.end())
                continue;
            const auto page = static_cast<size_t>(found - panes.begin());
            if (notebook->GetSelection() != static_cast<int>(page))
                notebook->SetSelection(page);
            m_aui.GetPane(notebook).Caption(wxText(group.active->GetWindowText()));
        }
    }
    m_aui.Update();
    --m_arranging;
}

void DockFrame::closePane(wxAuiManagerEvent& event)
{
    // The model hides the pane; AUI is told after its own event is done.
    event.Veto();
    wxWindow* window = event.GetPane() ? event.GetPane()->window : nullptr;
    CDockablePane* doomed = nullptr;
    for (CDockablePane* pane : m_model->panes()) {
        wxWindow* native = nativeWindowOf(*pane);
        if (native == window)
            doomed = pane;
        if (auto* notebook = dynamic_cast<wxAuiNotebook*>(window); notebook && native
                                                                   && notebook->GetSelection() == notebook->GetPageIndex(native))
            doomed = pane;
    }
    if (!doomed)
        return;
    CallAfter([this, doomed] {
        for (CDockablePane* pane : m_model->panes())
            if (pane == doomed)
                m_model->ShowPane(pane, false, false, false);
    });
}

std::string DockFrame::perspective()
{
    return std::string(m_aui.SavePerspective().utf8_str());
}

bool DockFrame::restore(const std::string& text)
{
    arrange();
    ++m_arranging;
    const bool done = m_aui.LoadPerspective(wxText(text), true);
    --m_arranging;
    return done;
}

wxRect DockFrame::tabScreenRect(const CDockablePane& pane, int index)
{
    const auto tabs = m_model->tabGroup(&pane);
    if (index < 0 || index >= static_cast<int>(tabs.size()))
        return {};
    wxWindow* page = nativeWindowOf(*tabs[static_cast<size_t>(index)]);
    for (auto& [notebook, panes] : m_notebooks) {
        wxAuiTabCtrl* control = nullptr;
        int at = -1;
        if (!page || !notebook->FindTab(page, &control, &at) || !control)
            continue;
        const wxRect r = control->GetPage(static_cast<size_t>(at)).rect;
        return wxRect(control->ClientToScreen(r.GetPosition()), r.GetSize());
    }
    return {};
}

// ---- Tool bars --------------------------------------------------------------------------

ToolHost::ToolHost(wxWindow* parent, CMFCToolBar& model, const wxRect& rect)
    : wxAuiToolBar(parent, wxID_ANY, rect.GetPosition(), rect.GetSize(), wxAUI_TB_TEXT | wxAUI_TB_HORZ_TEXT | wxAUI_TB_PLAIN_BACKGROUND),
      m_model(&model)
{
    Bind(wxEVT_TOOL, [this](wxCommandEvent& e) {
        const int index = m_model->CommandToIndex(static_cast<UINT>(e.GetId()));
        if (index >= 0)
            m_model->clickButton(index);
        if (CWnd::isLive(m_model))
            syncFromModel();
    });
}

void ToolHost::syncFromModel()
{
    std::vector<unsigned> ids;
    for (int i = 0; i < m_model->GetCount(); ++i)
        ids.push_back(m_model->GetItemID(i));
    if (ids != m_built) {
        m_built = ids;
        ClearTools();
        wxImage swatch(16, 16);
        swatch.SetRGB(wxRect(0, 0, 16, 16), 90, 120, 170);
        const wxBitmap bitmap(swatch);
        for (int i = 0; i < m_model->GetCount(); ++i) {
            if (ids[static_cast<size_t>(i)] == 0)
                AddSeparator();
            else
                AddTool(static_cast<int>(ids[static_cast<size_t>(i)]), wxText(m_model->GetButtonText(i)), bitmap,
                        wxText(m_model->GetButtonText(i)), wxITEM_CHECK);
        }
        Realize();
    }
    bool relabelled = false;
    for (int i = 0; i < m_model->GetCount(); ++i) {
        const int id = static_cast<int>(ids[static_cast<size_t>(i)]);
        if (id == 0)
            continue;
        if (GetToolLabel(id) != wxText(m_model->GetButtonText(i))) {
            SetToolLabel(id, wxText(m_model->GetButtonText(i)));
            relabelled = true;
        }
        EnableTool(id, m_model->IsButtonEnabled(i));
        ToggleTool(id, m_model->IsButtonChecked(i));
    }
    if (relabelled)
        Realize();
    Refresh(false);
}

} // namespace kel::ui::wx
