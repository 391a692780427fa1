// The editing component on wxStyledTextCtrl: the pane's messages go to the control
// with the same numbers, its events come back to the model as notifications.
#include "kelui_wx/WxStyledText.h"

#include "kelui/CWnd.h"
#include "kelui/EditComponent.h"
#include "kelui/KeyDelivery.h"

#include <wx/stc/stc.h>

namespace kel::ui::wx {

namespace {

constexpr UINT kSetLexer = 4001;

class StyledTextEngine : public EditEngine {
public:
    explicit StyledTextEngine(wxStyledTextCtrl* control) : m_control(control) {}

    LRESULT send(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The control predates lexer objects: it takes the lexer by number.
        if (message == SCI_SETILEXER) {
            if (lexerName(reinterpret_cast<const ILexer5*>(lParam)) == "cpp")
                m_control->SendMsg(static_cast<int>(kSetLexer), wxSTC_LEX_CPP, 0);
            return 0;
        }
        return static_cast<LRESULT>(m_control->SendMsg(static_cast<int>(message), static_cast<wxUIntPtr>(wParam),
                                                       static_cast<wxIntPtr>(lParam)));
    }

private:
    wxStyledTextCtrl* m_control;
};

int editVirtualKey(int code)
{
    if (code >= WXK_F1 && code <= WXK_F12)
        return VK_F1 + (code - WXK_F1);
    switch (code) {
    case WXK_BACK: return VK_BACK;
    case WXK_TAB: return VK_TAB;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: return VK_RETURN;
    case WXK_ESCAPE: return VK_ESCAPE;
    case WXK_LEFT: return VK_LEFT;
    case WXK_RIGHT: return VK_RIGHT;
    case WXK_UP: return VK_UP;
    case WXK_DOWN: return VK_DOWN;
    case WXK_HOME: return VK_HOME;
    case WXK_END: return VK_END;
    case WXK_DELETE: return VK_DELETE;
    case WXK_CONTROL: return VK_CONTROL;
    case WXK_SHIFT: return VK_SHIFT;
    default: return code >= 'a' && code <= 'z' ? code - 32 : code;
    }
}

void notifyParent(CWnd& pane, SCNotification& n)
{
    n.nmhdr.hwndFrom = &pane;
    n.nmhdr.idFrom = static_cast<UINT>(pane.GetDlgCtrlID());
    if (CWnd* parent = pane.GetParent(); parent && CWnd::isLive(parent))
        parent->SendMessage(WM_NOTIFY, n.nmhdr.idFrom, reinterpret_cast<LPARAM>(&n));
}

} // namespace

wxWindow* createStyledText(wxWindow* parent, CWnd& pane, const wxRect& rect)
{
    auto* control = new wxStyledTextCtrl(parent, wxID_ANY, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE);
    setEditEngine(pane, std::make_unique<StyledTextEngine>(control));
    CWnd* model = &pane;
    const auto forward = [model](int code) {
        return [model, code](wxStyledTextEvent& e) {
            e.Skip();
            if (!CWnd::isLive(model))
                return;
            SCNotification n;
            n.nmhdr.code = code;
            n.position = e.GetPosition();
            n.modificationType = e.GetModificationType();
            n.length = e.GetLength();
            n.linesAdded = e.GetLinesAdded();
            n.line = e.GetLine();
            n.margin = e.GetMargin();
            notifyParent(*model, n);
        };
    };
    control->Bind(wxEVT_STC_MODIFIED, forward(SCN_MODIFIED));
    control->Bind(wxEVT_STC_UPDATEUI, forward(SCN_UPDATEUI));
    control->Bind(wxEVT_STC_DOUBLECLICK, forward(SCN_DOUBLECLICK));
    control->Bind(wxEVT_STC_MARGINCLICK, forward(SCN_MARGINCLICK));
    control->Bind(wxEVT_SET_FOCUS, [model](wxFocusEvent& e) {
        e.Skip();
        if (CWnd::isLive(model) && CWnd::GetFocus() != model)
            model->SetFocus();
    });
    // Keys pass the dialog's key handling first; a key it took never reaches the control.
    control->Bind(wxEVT_KEY_DOWN, [model](wxKeyEvent& e) {
        if (!CWnd::isLive(model) || deliverMessage(*model, WM_KEYDOWN, static_cast<WPARAM>(editVirtualKey(e.GetKeyCode())), 0))
            e.Skip();
    });
    return control;
}

} // namespace kel::ui::wx
