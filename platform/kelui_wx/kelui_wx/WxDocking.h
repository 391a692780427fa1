#pragma once
// Between the parts of the wx back end: the main frame, whose panes wxAuiManager
// places (a tab group in a wxAuiNotebook), and tool bars on wxAuiToolBar.
#include <wx/aui/auibar.h>
#include <wx/aui/auibook.h>
#include <wx/aui/framemanager.h>
#include <wx/frame.h>

#include <map>
#include <string>
#include <vector>

class CDockablePane;
class CFrameWndEx;
class CMFCToolBar;
class CWnd;

namespace kel::ui::wx {

class DockFrame : public wxFrame {
public:
    DockFrame(wxWindow* parent, CFrameWndEx& model, const wxRect& rect, const wxString& title);
    ~DockFrame() override;

    // A child of the frame got its native: the ribbon becomes the top pane.
    void adopt(CWnd& child, wxWindow& native);
    // The native is about to go: AUI and the notebooks let go of it.
    void release(wxWindow& native);
    // Whether AUI or a notebook places the native (the model's place is not applied).
    bool places(const wxWindow& native) const;
    // Follows the model: groups, shown panes, the view.
    void arrange();
    std::string perspective();
    bool restore(const std::string& text);
    // The tab of the index-th pane of the pane's group on screen; empty when the group
    // shows no tabs.
    wxRect tabScreenRect(const CDockablePane& pane, int index);

private:
    struct Group {
        std::vector<CDockablePane*> shown;  // the tabs on screen, in order
        CDockablePane* active = nullptr;
        unsigned long side = 0;
        bool autoHide = false;
    };
    std::vector<Group> groups() const;
    std::string signature(const std::vector<Group>& groups) const;
    void dissolve();
    void closePane(wxAuiManagerEvent& event);
    wxSize bestSize(wxWindow& native, unsigned long side);

    CFrameWndEx* m_model;
    wxAuiManager m_aui;
    std::string m_signature;
    wxWindow* m_ribbon = nullptr;
    wxWindow* m_view = nullptr;
    std::vector<wxWindow*> m_managed;                  // AUI panes: natives and notebooks
    std::map<wxAuiNotebook*, std::vector<CDockablePane*>> m_notebooks;
    std::map<const wxWindow*, wxSize> m_sizes;          // first size of each pane native
    int m_arranging = 0;
};

// A tool bar of the model on a wxAuiToolBar: clicks go to the model, which sends the
// command; enabled and checked states follow the model.
class ToolHost : public wxAuiToolBar {
public:
    ToolHost(wxWindow* parent, CMFCToolBar& model, const wxRect& rect);
    void syncFromModel();

private:
    CMFCToolBar* m_model;
    std::vector<unsigned> m_built;
};

} // namespace kel::ui::wx
