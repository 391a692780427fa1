// The wx back end: one native window per window of the model. Standard controls
// become wx controls; every other window paints itself into its picture, which a
// plain wx window shows. Input on the natives goes back to the model as messages.
#include "kelui_wx/WxBackend.h"

#include "kelui_wx/WxDocking.h"
#include "kelui_wx/WxHtmlScreen.h"
#include "kelui_wx/WxHtmlTip.h"
#include "kelui_wx/WxPrinting.h"
#include "kelui_wx/WxNative.h"
#include "kelui_wx/WxStyledText.h"

#include "kelui/CButton.h"
#include "kelui/CComboBox.h"
#include "kelui/CDC.h"
#include "kelui/CFont.h"
#include "kelui/CFrameWndEx.h"
#include "kelui/CMFCRibbonBar.h"
#include "kelui/CMFCToolBar.h"
#include "kelui/CMenu.h"
#include "kelui/CPPToolTip.h"
#include "kelui/CRichEditCtrl.h"
#include "kelui/CSliderCtrl.h"
#include "kelui/CSpinButtonCtrl.h"
#include "kelui/CWnd.h"
#include "kelui/KeyDelivery.h"
#include "kelui/MessageBoxCodes.h"
#include "kelui/MessageBoxService.h"
#include "kelui/WindowBackend.h"

#include "kelcanvas/Image.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/calctrl.h>
#include <wx/datectrl.h>
#include <wx/timectrl.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/colordlg.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/evtloop.h>
#include <wx/thread.h>
#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/scrolbar.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <memory>
#include <unordered_map>
#include <vector>

namespace kel::ui::wx {

namespace {

int toVirtualKey(int code)
{
    switch (code) {
    case WXK_BACK: return VK_BACK;
    case WXK_TAB: return VK_TAB;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: return VK_RETURN;
    case WXK_ESCAPE: return VK_ESCAPE;
    case WXK_SPACE: return VK_SPACE;
    case WXK_PAGEUP: return VK_PRIOR;
    case WXK_PAGEDOWN: return VK_NEXT;
    case WXK_END: return VK_END;
    case WXK_HOME: return VK_HOME;
    case WXK_LEFT: return VK_LEFT;
    case WXK_UP: return VK_UP;
    case WXK_RIGHT: return VK_RIGHT;
    case WXK_DOWN: return VK_DOWN;
    case WXK_DELETE: return VK_DELETE;
    case WXK_SHIFT: return VK_SHIFT;
    case WXK_CONTROL: return VK_CONTROL;
    case WXK_ALT: return VK_MENU;
    case WXK_F1: case WXK_F2: case WXK_F3: case WXK_F4: case WXK_F5: case WXK_F6:
    case WXK_F7: case WXK_F8: case WXK_F9: case WXK_F10: case WXK_F11: case WXK_F12:
        return VK_F1 + (code - WXK_F1);
    default: return code >= 'a' && code <= 'z' ? code - 32 : code;
    }
}

wxKeyCode toWxKey(int vk)
{
    switch (vk) {
    case VK_BACK: return WXK_BACK;
    case VK_TAB: return WXK_TAB;
    case VK_RETURN: return WXK_RETURN;
    case VK_ESCAPE: return WXK_ESCAPE;
    case VK_SPACE: return WXK_SPACE;
    case VK_PRIOR: return WXK_PAGEUP;
    case VK_NEXT: return WXK_PAGEDOWN;
    case VK_END: return WXK_END;
    case VK_HOME: return WXK_HOME;
    case VK_LEFT: return WXK_LEFT;
    case VK_UP: return WXK_UP;
    case VK_RIGHT: return WXK_RIGHT;
    case VK_DOWN: return WXK_DOWN;
    case VK_DELETE: return WXK_DELETE;
    case VK_SHIFT: return WXK_SHIFT;
    case VK_CONTROL: return WXK_CONTROL;
    default:
        if (vk >= VK_F1 && vk <= VK_F12)
            return static_cast<wxKeyCode>(WXK_F1 + (vk - VK_F1));
        return static_cast<wxKeyCode>(vk);
    }
}

wxString wx(const std::string& text)
{
    return wxString::FromUTF8(text.c_str());
}

std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str());
}

// Days from 1 January 1970 of a civil date, and back.
long long daysFromCivil(long long y, int m, int d)
{
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(long long z, int& y, int& m, int& d)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// OLE dates count days from 30 December 1899; the fraction is the local time of day.
wxDateTime fromOle(double date)
{
    const double day = std::floor(date);
    const long seconds = std::lround((date - day) * 86400.0) % 86400;
    int y = 0;
    int m = 0;
    int d = 0;
    civilFromDays(static_cast<long long>(day) + daysFromCivil(1899, 12, 30), y, m, d);
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(d), static_cast<wxDateTime::Month>(m - 1), y,
                      static_cast<wxDateTime::wxDateTime_t>(seconds / 3600),
                      static_cast<wxDateTime::wxDateTime_t>((seconds / 60) % 60),
                      static_cast<wxDateTime::wxDateTime_t>(seconds % 60));
}

double toOle(const wxDateTime& date)
{
    const wxDateTime::Tm tm = date.GetTm();
    const long long days = daysFromCivil(tm.year, tm.mon + 1, tm.mday) - daysFromCivil(1899, 12, 30);
    return static_cast<double>(days) + (tm.hour * 3600 + tm.min * 60 + tm.sec) / 86400.0;
}

void sendDateChosen(CWnd& w)
{
    NMHDR header{&w, static_cast<UINT>(w.GetDlgCtrlID()), MCN_SELECT};
    // The notification is reflected to the calendar itself.
    w.SendMessage(WM_NOTIFY + 0x2000, static_cast<WPARAM>(header.idFrom), reinterpret_cast<LPARAM>(&header));
}

// A picture of the model as a wx image.
wxImage toWxImage(const canvas::Image& picture)
{
    wxImage image(picture.width(), picture.height(), false);
    unsigned char* rgb = image.GetData();
    const uint8_t* data = picture.data();
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * picture.stride());
        for (int x = 0; x < picture.width(); ++x) {
            const uint32_t word = row[x];
            *rgb++ = static_cast<unsigned char>((word >> 16) & 0xFF);
            *rgb++ = static_cast<unsigned char>((word >> 8) & 0xFF);
            *rgb++ = static_cast<unsigned char>(word & 0xFF);
        }
    }
    return image;
}

// Menu items get wx ids from here on, in the order they are built.
constexpr int kMenuIdBase = 20000;

void buildWxMenu(wxMenu& out, const CMenu& menu, std::vector<UINT>& ids)
{
    for (const CMenu::Item& item : menu.items()) {
        const bool enabled = (item.flags & (MF_GRAYED | MF_DISABLED)) == 0;
        if (item.flags & MF_SEPARATOR) {
            out.AppendSeparator();
        } else if (item.popup) {
            auto* sub = new wxMenu;
            buildWxMenu(*sub, *item.popup, ids);
            out.AppendSubMenu(sub, wx(item.text))->Enable(enabled);
        } else {
            const bool checked = (item.flags & MF_CHECKED) != 0;
            const int id = kMenuIdBase + static_cast<int>(ids.size());
            ids.push_back(item.id);
            const CBitmap* bitmap = checked ? item.checkedBitmap : item.uncheckedBitmap;
            const bool checkable = checked && !bitmap;
            auto* entry = new wxMenuItem(&out, id, wx(item.text), wxEmptyString,
                                         checkable ? ((item.flags & MFT_RADIOCHECK) ? wxITEM_RADIO : wxITEM_CHECK) : wxITEM_NORMAL);
            if (bitmap && const_cast<CBitmap*>(bitmap)->image())
                entry->SetBitmap(wxBitmap(toWxImage(*const_cast<CBitmap*>(bitmap)->image())));
            out.Append(entry);
            if (checkable)
                entry->Check(true);
            entry->Enable(enabled);
        }
    }
}

bool isDialog(const CWnd& w)
{
    return w.className() == "#32770";
}

class Backend;
Backend* s_backend = nullptr;

// GTK allows windows on the UI thread only: touching one from another thread is a
// fault of the caller, stopped here before it corrupts the toolkit.
void requireUiThread(const char* what)
{
    if (wxIsMainThread())
        return;
    std::fprintf(stderr, "kelui_wx: %s off the UI thread\n", what);
    std::abort();
}

// A window that paints itself: it shows the model's picture and passes input on.
class OwnerWindow : public wxWindow {
public:
    OwnerWindow(wxWindow* parent, CWnd& model, const wxRect& rect)
        : wxWindow(parent, wxID_ANY, rect.GetPosition(), rect.GetSize(), wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE | wxBORDER_NONE),
          m_model(&model)
    {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
    }
    bool AcceptsFocus() const override { return true; }
    CWnd* m_model;
};

// A frame for pop-up windows (lists, tips, colour cells).
class PopupFrame : public wxFrame {
public:
    PopupFrame(wxWindow* parent, const wxRect& rect, long extra = 0)
        : wxFrame(parent, wxID_ANY, "", rect.GetPosition(), rect.GetSize(),
                  wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT | wxBORDER_NONE | wxFRAME_TOOL_WINDOW | extra)
    {
    }
};

// A timer of a model window: each tick is WM_TIMER.
class ModelTimer : public wxTimer {
public:
    ModelTimer(CWnd& window, uintptr_t id) : m_window(window), m_id(id) {}
    void Notify() override
    {
        if (CWnd::isLive(&m_window))
            deliverMessage(m_window, WM_TIMER, m_id, static_cast<LPARAM>(wxGetLocalTimeMillis().GetLo()));
    }

private:
    CWnd& m_window;
    uintptr_t m_id;
};

// The ribbon model in a wxRibbonBar: a page per category, a button bar per panel;
// buttons, drop-downs and check boxes are toolkit buttons whose clicks go to the
// model. Edits, combos and sliders stay in the model.
class RibbonHost : public wxRibbonBar {
public:
    RibbonHost(wxWindow* parent, CMFCRibbonBar& model, const wxRect& rect)
        : wxRibbonBar(parent, wxID_ANY, rect.GetPosition(), rect.GetSize(), wxRIBBON_BAR_DEFAULT_STYLE), m_model(&model)
    {
        Bind(wxEVT_RIBBONBUTTONBAR_CLICKED, [this](wxRibbonButtonBarEvent& e) { m_model->clickElement(static_cast<UINT>(e.GetId())); });
        Bind(wxEVT_RIBBONBUTTONBAR_DROPDOWN_CLICKED, [this](wxRibbonButtonBarEvent& e) { dropDown(e); });
        Bind(wxEVT_RIBBONBAR_PAGE_CHANGED, [this](wxRibbonBarEvent&) { m_model->SetActiveCategory(GetActivePage()); });
    }

    void syncFromModel()
    {
        if (!m_built && m_model->GetCategoryCount() > 0)
            build();
        for (auto& [bar, id] : m_buttons)
            if (const CMFCRibbonBaseElement* e = m_model->FindByID(id)) {
                bar->EnableButton(static_cast<int>(id), !e->IsDisabled());
                if (e->kind() == CMFCRibbonBaseElement::Kind::CheckBox)
                    bar->ToggleButton(static_cast<int>(id), e->IsChecked());
            }
        if (m_built && GetActivePage() != m_model->activeCategory())
            SetActivePage(static_cast<size_t>(m_model->activeCategory()));
    }

private:
    static wxBitmap swatch(int size)
    {
        wxImage image(size, size);
        image.SetRGB(wxRect(0, 0, size, size), 90, 120, 170);
        return wxBitmap(image);
    }

    void build()
    {
        using Kind = CMFCRibbonBaseElement::Kind;
        m_built = true;
        for (int c = 0; c < m_model->GetCategoryCount(); ++c) {
            const CMFCRibbonCategory* category = m_model->GetCategory(c);
            auto* page = new wxRibbonPage(this, wxID_ANY, wx(category->name));
            for (const auto& panel : category->panels) {
                auto* ribbonPanel = new wxRibbonPanel(page, wxID_ANY, wx(panel.name));
                auto* bar = new wxRibbonButtonBar(ribbonPanel);
                for (const auto& e : panel.elements) {
                    const int id = static_cast<int>(e->GetID());
                    const wxString label = wx(e->GetText());
                    switch (e->kind()) {
                    case Kind::Button:
                    case Kind::MainButton: bar->AddButton(id, label, swatch(32)); break;
                    case Kind::CheckBox: bar->AddToggleButton(id, label, swatch(32)); break;
                    case Kind::MenuButton:
                        if (id)
                            bar->AddHybridButton(id, label, swatch(32));
                        else
                            bar->AddDropdownButton(wxID_ANY, label, swatch(32));
                        break;
                    default: continue;
                    }
                    if (id)
                        m_buttons.emplace_back(bar, e->GetID());
                }
            }
        }
        Realize();
    }

    void dropDown(wxRibbonButtonBarEvent& event)
    {
        const CMFCRibbonBaseElement* e = m_model->FindByID(static_cast<UINT>(event.GetId()));
        if (!e)
            return;
        wxMenu menu;
        std::function<void(wxMenu&, const CMFCRibbonBaseElement&)> fill = [&](wxMenu& into, const CMFCRibbonBaseElement& item) {
            for (const auto& sub : item.subItems()) {
                if (!sub->subItems().empty()) {
                    auto* inner = new wxMenu;
                    fill(*inner, *sub);
                    into.AppendSubMenu(inner, wx(sub->GetText()));
                } else if (sub->GetID()) {
                    into.Append(static_cast<int>(sub->GetID()), wx(sub->GetText()))->Enable(!sub->IsDisabled());
                }
            }
        };
        fill(menu, *e);
        menu.Bind(wxEVT_MENU, [this](wxCommandEvent& chosen) { m_model->clickElement(static_cast<UINT>(chosen.GetId())); });
        event.PopupMenu(&menu);
    }

    CMFCRibbonBar* m_model;
    bool m_built = false;
    std::vector<std::pair<wxRibbonButtonBar*, UINT>> m_buttons;
};

// The status bar model in a wxStatusBar: the first pane stretches, the others keep a
// fixed width; texts follow the model.
class StatusHost : public wxStatusBar {
public:
    StatusHost(wxWindow* parent, CMFCStatusBar& model)
        : wxStatusBar(parent, wxID_ANY, wxSTB_SHOW_TIPS | wxSTB_ELLIPSIZE_END | wxFULL_REPAINT_ON_RESIZE), m_model(&model)
    {
    }
    void syncFromModel()
    {
        const int count = std::max(1, m_model->GetCount());
        if (GetFieldsCount() != count) {
            std::vector<int> widths(static_cast<size_t>(count), 120);
            widths[0] = -1;
            SetFieldsCount(count, widths.data());
        }
        for (int i = 0; i < m_model->GetCount(); ++i)
            if (GetStatusText(i) != wx(m_model->GetPaneText(i)))
                SetStatusText(wx(m_model->GetPaneText(i)), i);
    }

private:
    CMFCStatusBar* m_model;
};

struct Native {
    wxWindow* window = nullptr;     // the window of the model's client area
    wxTopLevelWindow* top = nullptr; // for top-level and pop-up windows
    std::unique_ptr<canvas::Image> picture;
    bool placed = false;   // the toolkit's place was taken once
    wxPanel* menuStrip = nullptr;   // a top-level window's menu bar
};

class Backend : public WindowBackend {
public:
    std::unordered_map<const CWnd*, Native> natives;
    std::map<const CWnd*, int> results;
    std::function<void(CWnd&)> modalHook;
    int guard = 0;
    int cursor = IDC_ARROW;

    Native* find(const CWnd* w)
    {
        const auto it = natives.find(w);
        return it == natives.end() ? nullptr : &it->second;
    }

    wxWindow* nativeParent(CWnd& w)
    {
        if ((w.GetStyle() & WS_CHILD) && w.GetParent())
            if (Native* n = find(w.GetParent()))
                return n->window;
        if (CWnd* owner = w.GetOwner())
            if (Native* n = find(owner->GetTopLevel()))
                return n->top ? n->top : n->window;
        return nullptr;
    }

    // ---- Model to native ----------------------------------------------------------------

    void created(CWnd& w) override
    {
        requireUiThread("a window created");
        Native native;
        const CRect r = w.placement();
        const wxRect rect(r.left, r.top + stripAbove(w), std::max(r.Width(), 1), std::max(r.Height(), 1));
        wxWindow* parent = nativeParent(w);
        const std::string& cls = w.className();
        const DWORD style = w.GetStyle();
        ++guard;
        if (!(style & WS_CHILD)) {
            if (auto* frameModel = dynamic_cast<CFrameWndEx*>(&w)) {
                auto* frame = new DockFrame(parent, *frameModel, rect, wx(w.GetWindowText()));
                CRect client;
                w.GetClientRect(&client);
                frame->SetClientSize(client.Width(), client.Height());
                native.top = frame;
                native.window = frame;
                bindFrame(w, *frame);
            } else if (isDialog(w) || (style & WS_CAPTION) == WS_CAPTION) {
                long flags = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;
                if (style & WS_THICKFRAME)
                    flags |= wxRESIZE_BORDER;
                auto* dialog = new wxDialog(parent, wxID_ANY, wx(w.GetWindowText()), rect.GetPosition(), wxDefaultSize, flags);
                CRect client;
                w.GetClientRect(&client);
                dialog->SetClientSize(client.Width(), client.Height());
                native.top = dialog;
                native.window = dialog;
                bindDialog(w, *dialog);
            } else if (cls == "SysMonthCal32") {
                auto* frame = new PopupFrame(parent, rect);
                auto* calendar = new wxCalendarCtrl(frame, wxID_ANY, fromOle(w.control().date), wxPoint(0, 0), rect.GetSize());
                calendar->Bind(wxEVT_CALENDAR_SEL_CHANGED, [this, &w, calendar](wxCalendarEvent&) {
                    if (guard || !CWnd::isLive(&w))
                        return;
                    w.control().date = toOle(calendar->GetDate());
                    sendDateChosen(w);
                });
                bindKeys(w, *calendar);
                native.top = frame;
                native.window = calendar;
            } else if (auto* tip = dynamic_cast<CPPToolTip*>(&w)) {
                auto* frame = new PopupFrame(parent, rect);
                native.top = frame;
                native.window = new TipHost(frame, *tip, rect);
            } else {
                // Topmost windows (splash pictures) stay above every other window; any
                // pop-up may be given a shape.
                auto* frame = new PopupFrame(parent, rect, wxFRAME_SHAPED | ((w.GetExStyle() & WS_EX_TOPMOST) ? wxSTAY_ON_TOP : 0));
                auto* inner = new OwnerWindow(frame, w, wxRect(0, 0, rect.width, rect.height));
                native.top = frame;
                native.window = inner;
                bindOwner(w, *inner);
            }
        } else if (isDialog(w)) {
            native.window = new wxPanel(parent, wxID_ANY, rect.GetPosition(), rect.GetSize(), wxTAB_TRAVERSAL);
        } else if (cls == "BUTTON") {
            if ((style & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
                auto* box = new wxCheckBox(parent, wxID_ANY, wx(w.GetWindowText()), rect.GetPosition(), rect.GetSize());
                box->SetValue(w.control().check != 0);
                box->Bind(wxEVT_CHECKBOX, [this, &w, box](wxCommandEvent&) {
                    w.control().check = box->GetValue() ? 1 : 0;
                    clicked(w);
                });
                native.window = box;
            } else {
                auto* button = new wxButton(parent, wxID_ANY, wx(w.GetWindowText()), rect.GetPosition(), rect.GetSize(), wxBU_EXACTFIT);
                button->Bind(wxEVT_BUTTON, [this, &w](wxCommandEvent&) { clicked(w); });
                native.window = button;
            }
        } else if (cls == "EDIT" || cls == "RichEdit20A") {
            long flags = wxBORDER_SIMPLE;
            if (style & ES_MULTILINE || cls == "RichEdit20A")
                flags |= wxTE_MULTILINE;
            if (style & ES_READONLY || cls == "RichEdit20A")
                flags |= wxTE_READONLY;
            if (style & ES_PASSWORD && !(flags & wxTE_MULTILINE))
                flags |= wxTE_PASSWORD;
            if (w.SendMessage(WM_GETDLGCODE) & DLGC_WANTALLKEYS)
                flags |= wxTE_PROCESS_TAB | wxTE_PROCESS_ENTER;
            auto* text = new wxTextCtrl(parent, wxID_ANY, wx(editText(w)), rect.GetPosition(), rect.GetSize(), flags);
            if (cls == "RichEdit20A")
                text->SetFont(wxFont(wxFontInfo(9).Family(wxFONTFAMILY_TELETYPE).FaceName("DejaVu Sans Mono")));
            text->Bind(wxEVT_TEXT, [this, &w, text](wxCommandEvent&) {
                if (guard)
                    return;
                ++guard;
                w.SetWindowText(utf8(text->GetValue()));
                --guard;
                if (CWnd* parent = w.GetParent())
                    parent->SendMessage(WM_COMMAND, MAKEWPARAM(w.GetDlgCtrlID(), EN_CHANGE), reinterpret_cast<LPARAM>(&w));
            });
            bindKeys(w, *text);
            native.window = text;
        } else if (cls == "COMBOBOX") {
            wxArrayString items;
            for (const auto& item : w.control().items)
                items.Add(wx(item));
            auto* combo = new wxComboBox(parent, wxID_ANY, wx(w.GetWindowText()), rect.GetPosition(), wxSize(rect.width, -1), items,
                                         (style & 0x3) == CBS_DROPDOWNLIST ? wxCB_READONLY : 0);
            combo->Bind(wxEVT_COMBOBOX, [this, &w, combo](wxCommandEvent&) {
                auto* model = dynamic_cast<CComboBox*>(&w);
                if (!model)
                    return;
                ++guard;
                model->control().curSel = combo->GetSelection();
                model->SetWindowText(utf8(combo->GetValue()));
                --guard;
                if (CWnd* parent = w.GetParent())
                    parent->SendMessage(WM_COMMAND, MAKEWPARAM(w.GetDlgCtrlID(), CBN_SELCHANGE), reinterpret_cast<LPARAM>(&w));
            });
            combo->Bind(wxEVT_TEXT, [this, &w, combo](wxCommandEvent&) {
                if (guard)
                    return;
                ++guard;
                w.SetWindowText(utf8(combo->GetValue()));
                --guard;
                if (CWnd* parent = w.GetParent()) {
                    parent->SendMessage(WM_COMMAND, MAKEWPARAM(w.GetDlgCtrlID(), CBN_EDITUPDATE), reinterpret_cast<LPARAM>(&w));
                    parent->SendMessage(WM_COMMAND, MAKEWPARAM(w.GetDlgCtrlID(), CBN_EDITCHANGE), reinterpret_cast<LPARAM>(&w));
                }
            });
            native.window = combo;
        } else if (cls == "LISTBOX") {
            auto* list = new wxListBox(parent, wxID_ANY, rect.GetPosition(), rect.GetSize());
            list->Bind(wxEVT_LISTBOX, [this, &w, list](wxCommandEvent&) {
                w.control().curSel = list->GetSelection();
                if (CWnd* parent = w.GetParent())
                    parent->SendMessage(WM_COMMAND, MAKEWPARAM(w.GetDlgCtrlID(), LBN_SELCHANGE), reinterpret_cast<LPARAM>(&w));
            });
            native.window = list;
        } else if (cls == "SysDateTimePick32") {
            // Style 0x9 is the time format.
            if ((style & 0x9) == 0x9) {
                auto* picker = new wxTimePickerCtrl(parent, wxID_ANY, fromOle(w.control().date), rect.GetPosition(), rect.GetSize());
                picker->Bind(wxEVT_TIME_CHANGED, [&w, picker](wxDateEvent&) { w.control().date = toOle(picker->GetValue()); });
                native.window = picker;
            } else {
                auto* picker = new wxDatePickerCtrl(parent, wxID_ANY, fromOle(w.control().date), rect.GetPosition(), rect.GetSize());
                picker->Bind(wxEVT_DATE_CHANGED, [&w, picker](wxDateEvent&) {
                    // The picker keeps the time of day of the value it was given.
                    const double time = w.control().date - std::floor(w.control().date);
                    w.control().date = std::floor(toOle(picker->GetValue()) + 0.5) + time;
                });
                native.window = picker;
            }
        } else if (cls == "msctls_progress32") {
            native.window = new wxGauge(parent, wxID_ANY, 100, rect.GetPosition(), rect.GetSize());
        } else if (cls == "msctls_trackbar32") {
            const bool vertical = (style & TBS_VERT) != 0;
            auto* slider = new wxSlider(parent, wxID_ANY, 0, 0, 100, rect.GetPosition(), rect.GetSize(),
                                        vertical ? wxSL_VERTICAL : wxSL_HORIZONTAL);
            // The toolkit moved the thumb: the model takes the position and tells its parent.
            auto moved = [this, &w, slider, vertical](int code) {
                return [this, &w, slider, vertical, code](wxScrollEvent&) {
                    if (guard || !CWnd::isLive(&w))
                        return;
                    w.control().scrollPos = slider->GetValue();
                    if (CWnd* parent = w.GetParent()) {
                        const int pos = code == TB_THUMBTRACK || code == TB_THUMBPOSITION ? slider->GetValue() : 0;
                        parent->SendMessage(vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(&w));
                    }
                };
            };
            slider->Bind(wxEVT_SCROLL_LINEUP, moved(TB_LINEUP));
            slider->Bind(wxEVT_SCROLL_LINEDOWN, moved(TB_LINEDOWN));
            slider->Bind(wxEVT_SCROLL_PAGEUP, moved(TB_PAGEUP));
            slider->Bind(wxEVT_SCROLL_PAGEDOWN, moved(TB_PAGEDOWN));
            slider->Bind(wxEVT_SCROLL_TOP, moved(TB_TOP));
            slider->Bind(wxEVT_SCROLL_BOTTOM, moved(TB_BOTTOM));
            slider->Bind(wxEVT_SCROLL_THUMBTRACK, moved(TB_THUMBTRACK));
            slider->Bind(wxEVT_SCROLL_THUMBRELEASE, moved(TB_THUMBPOSITION));
            slider->Bind(wxEVT_SCROLL_CHANGED, moved(TB_ENDTRACK));
            native.window = slider;
        } else if (cls == "msctls_updown32") {
            auto* spin = new wxSpinButton(parent, wxID_ANY, rect.GetPosition(), rect.GetSize(),
                                          (style & UDS_HORZ) ? wxSP_HORIZONTAL : wxSP_VERTICAL);
            // The model steps, so that the parent may refuse, and puts the toolkit's value
            // back to its own; changes the model made come back as events, which are no steps.
            auto stepped = [this, &w](int direction) {
                return [this, &w, direction](wxSpinEvent&) {
                    if (guard || !CWnd::isLive(&w))
                        return;
                    if (auto* model = dynamic_cast<CSpinButtonCtrl*>(&w)) {
                        model->step(direction);
                        if (CWnd::isLive(&w))
                            sync(w, Change::Scroll);
                    }
                };
            };
            spin->Bind(wxEVT_SPIN_UP, stepped(1));
            spin->Bind(wxEVT_SPIN_DOWN, stepped(-1));
            native.window = spin;
        } else if (cls == "STATIC") {
            native.window = new wxStaticText(parent, wxID_ANY, wx(w.GetWindowText()), rect.GetPosition(), rect.GetSize());
        } else if (cls == "SCROLLBAR") {
            auto* bar = new wxScrollBar(parent, wxID_ANY, rect.GetPosition(), rect.GetSize(), wxSB_VERTICAL);
            bar->Bind(wxEVT_SCROLL_LINEUP, [this, &w](wxScrollEvent&) { scrolled(w, SB_LINEUP, 0); });
            bar->Bind(wxEVT_SCROLL_LINEDOWN, [this, &w](wxScrollEvent&) { scrolled(w, SB_LINEDOWN, 0); });
            bar->Bind(wxEVT_SCROLL_PAGEUP, [this, &w](wxScrollEvent&) { scrolled(w, SB_PAGEUP, 0); });
            bar->Bind(wxEVT_SCROLL_PAGEDOWN, [this, &w](wxScrollEvent&) { scrolled(w, SB_PAGEDOWN, 0); });
            bar->Bind(wxEVT_SCROLL_THUMBTRACK, [this, &w](wxScrollEvent& e) { scrolled(w, SB_THUMBTRACK, e.GetPosition()); });
            bar->Bind(wxEVT_SCROLL_THUMBRELEASE, [this, &w](wxScrollEvent& e) { scrolled(w, SB_THUMBPOSITION, e.GetPosition()); });
            native.window = bar;
        } else if (cls == "Scintilla") {
            native.window = createStyledText(parent, w, rect);
            native.window->Show((style & WS_VISIBLE) != 0);
        } else if (auto* status = dynamic_cast<CMFCStatusBar*>(&w)) {
            native.window = new StatusHost(parent, *status);
            native.window->SetSize(rect);
        } else if (auto* ribbon = dynamic_cast<CMFCRibbonBar*>(&w)) {
            native.window = new RibbonHost(parent, *ribbon, rect);
        } else if (auto* tools = dynamic_cast<CMFCToolBar*>(&w)) {
            native.window = new ToolHost(parent, *tools, rect);
        } else {
            auto* owner = new OwnerWindow(parent, w, rect);
            bindOwner(w, *owner);
            native.window = owner;
        }
        if (native.window && (style & WS_CHILD)) {
            // Controls take the dialog's font, so that their texts fit as designed.
            if (const CFont* font = w.GetFont(); font && font->exists() && !dynamic_cast<OwnerWindow*>(native.window)
                                                && cls != "RichEdit20A")
                native.window->SetFont(wxFont(wxFontInfo(font->canvasFont().points)));
            native.window->Show((style & WS_VISIBLE) != 0);
        }
        if (native.window && (style & WS_DISABLED))
            native.window->Enable(false);
        --guard;
        wxWindow* made = native.window;
        natives[&w] = std::move(native);
        if (DockFrame* frame = dockFrameOf(w); frame && made)
            frame->adopt(w, *made);
        sync(w, Change::Items);
        sync(w, Change::Scroll);
        attachHtmlScreen(w);
    }

    // The docking frame that places the window: its parent's, when that is one.
    DockFrame* dockFrameOf(CWnd& w)
    {
        CWnd* parent = (w.GetStyle() & WS_CHILD) ? w.GetParent() : nullptr;
        Native* n = parent ? find(parent) : nullptr;
        return n ? dynamic_cast<DockFrame*>(n->top) : nullptr;
    }

    bool placedByFrame(CWnd& w, wxWindow& native)
    {
        DockFrame* frame = dockFrameOf(w);
        return frame && frame->places(native);
    }

    // The tip shows the model's text; the model takes the size the page needs.
    void syncTip(CWnd& w, Native& n, TipHost& tip)
    {
        tip.syncFromModel();
        if (!n.top)
            return;
        const wxRect outer = n.top->GetScreenRect();
        const CRect r = w.placement();
        if (r.Width() != outer.width || r.Height() != outer.height) {
            ++guard;
            w.MoveWindow(CRect(r.left, r.top, r.left + outer.width, r.top + outer.height));
            --guard;
        }
    }

    DockFrame* ownDockFrame(CWnd& frame)
    {
        Native* n = find(&frame);
        return n ? dynamic_cast<DockFrame*>(n->top) : nullptr;
    }

    bool placesPanes() const override { return true; }

    // Steps of the window's opacity, where a compositor lets the toolkit set it.
    void fade(CWnd& w, unsigned milliseconds, bool in) override
    {
        requireUiThread("a window faded");
        Native* n = find(&w);
        if (!n || !n->top || !n->top->CanSetTransparent() || milliseconds == 0)
            return;
        const int steps = std::max(1, static_cast<int>(milliseconds / 20));
        for (int i = 0; i <= steps; ++i) {
            const int alpha = 255 * (in ? i : steps - i) / steps;
            n->top->SetTransparent(static_cast<wxByte>(alpha));
            n->top->Update();
            wxMilliSleep(static_cast<unsigned long>(milliseconds) / static_cast<unsigned long>(steps));
        }
        if (!in)
            n->top->SetTransparent(255);
    }

    void paneLayoutChanged(CWnd& frame) override
    {
        requireUiThread("panes placed");
        if (DockFrame* dock = ownDockFrame(frame))
            dock->arrange();
    }

    std::string savePaneArrangement(CWnd& frame) override
    {
        DockFrame* dock = ownDockFrame(frame);
        return dock ? dock->perspective() : std::string();
    }

    bool loadPaneArrangement(CWnd& frame, const std::string& text) override
    {
        requireUiThread("panes placed");
        DockFrame* dock = ownDockFrame(frame);
        return dock && dock->restore(text);
    }

    // The menu bar's strip of a top-level window: its height, and what lies below it in
    // the toolkit's client area of the window's parent.
    static int stripHeight(const CWnd& w) { return w.GetMenu() && !(w.GetStyle() & WS_CHILD) ? GetSystemMetrics(SM_CYMENU) : 0; }
    static int stripAbove(const CWnd& w) { return (w.GetStyle() & WS_CHILD) && w.GetParent() ? stripHeight(*w.GetParent()) : 0; }

    // One button per entry of the menu bar, where the model places the entries; a
    // click opens the entry's pop-up through the model.
    void buildMenuStrip(CWnd& w, Native& n)
    {
        if (n.menuStrip) {
            n.menuStrip->Destroy();
            n.menuStrip = nullptr;
        }
        CMenu* menu = w.GetMenu();
        if (!menu)
            return;
        n.menuStrip = new wxPanel(n.window, wxID_ANY, wxPoint(0, 0), wxSize(1, stripHeight(w)));
        for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
            const CMenu::Item& item = menu->items()[static_cast<size_t>(i)];
            auto* button = new wxButton(n.menuStrip, wxID_ANY, wx(item.text), wxDefaultPosition, wxDefaultSize,
                                        wxBU_EXACTFIT | wxBORDER_NONE);
            button->Enable((item.flags & (MF_GRAYED | MF_DISABLED)) == 0 && item.popup);
            button->Bind(wxEVT_BUTTON, [&w, i](wxCommandEvent&) {
                if (CWnd::isLive(&w))
                    w.trackMenuBarItem(i);
            });
        }
        placeMenuStrip(w, n);
        n.menuStrip->Show();
    }

    void placeMenuStrip(CWnd& w, Native& n)
    {
        if (!n.menuStrip || !w.GetMenu())
            return;
        const int height = stripHeight(w);
        n.menuStrip->SetSize(0, 0, n.window->GetClientSize().x, height);
        const CRect first = w.menuBarItemRect(0);
        const auto& buttons = n.menuStrip->GetChildren();
        int index = 0;
        for (wxWindow* button : buttons) {
            const CRect entry = w.menuBarItemRect(index++);
            button->SetSize(entry.left - first.left, 0, entry.Width(), height);
        }
    }

    static std::string editText(CWnd& w)
    {
        if (auto* rich = dynamic_cast<CRichEditCtrl*>(&w))
            return rich->shownText();
        return w.GetWindowText();
    }

    void destroyed(CWnd& w) override
    {
        requireUiThread("a window destroyed");
        Native* n = find(&w);
        if (!n)
            return;
        wxWindow* doomed = n->top ? static_cast<wxWindow*>(n->top) : n->window;
        if (DockFrame* frame = dockFrameOf(w); frame && n->window)
            frame->release(*n->window);
        natives.erase(&w);
        leaveTracked.erase(&w);
        for (auto it = timers.begin(); it != timers.end();)
            it = it->first.first == &w ? timers.erase(it) : std::next(it);
        if (!doomed)
            return;
        if (doomed->HasCapture())
            doomed->ReleaseMouse();
        // Deleted once the events being handled are done with it.
        doomed->Hide();
        if (auto* top = dynamic_cast<wxTopLevelWindow*>(doomed))
            top->Destroy();
        else
            wxTheApp->ScheduleForDestruction(doomed);
    }

    void changed(CWnd& w, Change what) override
    {
        requireUiThread("a window changed");
        if (guard && what != Change::Focus)
            return;
        sync(w, what);
    }

    void sync(CWnd& w, Change what)
    {
        Native* n = find(&w);
        if (!n || !n->window)
            return;
        wxWindow* win = n->window;
        ++guard;
        switch (what) {
        case Change::Text:
            if (auto* text = dynamic_cast<wxTextCtrl*>(win))
                text->ChangeValue(wx(editText(w)));
            else if (auto* combo = dynamic_cast<wxComboBox*>(win))
                combo->ChangeValue(wx(w.GetWindowText()));
            else if (n->top)
                n->top->SetTitle(wx(w.GetWindowText()));
            else if (dynamic_cast<OwnerWindow*>(win) == nullptr)
                win->SetLabel(wx(w.GetWindowText()));
            break;
        case Change::Rect: {
            if (placedByFrame(w, *win))
                break;
            const CRect r = w.placement();
            if (n->top) {
                if (n->top->IsShown()) {
                    n->top->SetSize(r.left, r.top, r.Width(), r.Height());
                } else {
                    CRect client;
                    w.GetClientRect(&client);
                    n->top->Move(r.left, r.top);
                    n->top->SetClientSize(client.Width(), client.Height() + stripHeight(w));
                }
                placeMenuStrip(w, *n);
                if (n->window != n->top) {
                    CRect client;
                    w.GetClientRect(&client);
                    n->window->SetSize(0, 0, client.Width(), client.Height());
                }
            } else {
                win->SetSize(r.left, r.top + stripAbove(w), std::max(r.Width(), 1), std::max(r.Height(), 1));
            }
            break;
        }
        case Change::Shape:
            if (n->top) {
                const auto& shape = w.windowShape();
                wxRegion region;
                for (const CRect& r : shape.value_or(std::vector<CRect>{}))
                    region.Union(wxRect(r.left, r.top, r.Width(), r.Height()));
                // An empty shape shows nothing: a region off the window, as the toolkit
                // takes an empty one for no shape at all.
                if (shape && region.IsEmpty())
                    region = wxRegion(wxRect(-2, -2, 1, 1));
                n->top->SetShape(region);
            }
            break;
        case Change::Menu:
            if (dynamic_cast<wxDialog*>(n->top) && !(w.GetStyle() & WS_CHILD)) {
                buildMenuStrip(w, *n);
                // The controls move below the strip, or back up.
                for (CWnd* child : w.children())
                    if (CWnd::isLive(child) && (child->GetStyle() & WS_CHILD))
                        sync(*child, Change::Rect);
            }
            break;
        case Change::Visible:
            if (placedByFrame(w, *win))
                break;
            if (n->top) {
                if (!(w.GetStyle() & WS_VISIBLE))
                    n->top->Hide();
                else if (isDialog(w))
                    showIfModeless(w);   // modal dialogs show when they run
                else if ((w.GetStyle() & WS_CAPTION) == WS_CAPTION) {
                    n->top->Show();
                    // The model takes the frame the toolkit drew around the client area.
                    adoptPlacement(w, *n->top);
                }
                else
                    n->top->ShowWithoutActivating();
            } else {
                win->Show((w.GetStyle() & WS_VISIBLE) != 0);
            }
            break;
        case Change::Enabled:
            win->Enable(w.IsWindowEnabled());
            break;
        case Change::Check:
            if (auto* box = dynamic_cast<wxCheckBox*>(win))
                box->SetValue(w.control().check != 0);
            break;
        case Change::Items:
        case Change::Selection:
            if (auto* combo = dynamic_cast<wxComboBox*>(win)) {
                combo->Clear();
                for (const auto& item : w.control().items)
                    combo->Append(wx(item));
                if (w.control().curSel >= 0 && w.control().curSel < static_cast<int>(combo->GetCount()))
                    combo->SetSelection(w.control().curSel);
                combo->ChangeValue(wx(w.GetWindowText()));
            } else if (auto* list = dynamic_cast<wxListBox*>(win)) {
                list->Clear();
                for (const auto& item : w.control().items)
                    list->Append(wx(item));
                if (w.control().curSel >= 0 && w.control().curSel < static_cast<int>(list->GetCount()))
                    list->SetSelection(w.control().curSel);
            } else {
                win->Refresh();
            }
            break;
        case Change::Scroll:
            if (auto* gauge = dynamic_cast<wxGauge*>(win)) {
                const auto& s = w.control();
                gauge->SetRange(std::max(1, s.scrollMax - s.scrollMin));
                gauge->SetValue(std::clamp(s.scrollPos - s.scrollMin, 0, std::max(1, s.scrollMax - s.scrollMin)));
            } else if (auto* slider = dynamic_cast<wxSlider*>(win)) {
                slider->SetRange(w.control().scrollMin, std::max(w.control().scrollMin + 1, w.control().scrollMax));
                slider->SetValue(w.control().scrollPos);
            } else if (auto* spin = dynamic_cast<wxSpinButton*>(win)) {
                const auto& s = w.control();
                spin->SetRange(std::min(s.scrollMin, s.scrollMax), std::max(s.scrollMin, s.scrollMax));
                spin->SetValue(s.scrollPos);
            }
            if (auto* bar = dynamic_cast<wxScrollBar*>(win)) {
                const auto& s = w.control();
                bar->SetScrollbar(s.scrollPos, std::max(s.scrollPage, 1), s.scrollMax + 1, std::max(s.scrollPage, 1));
                bar->Enable(s.scrollArrows);
            }
            break;
        case Change::Focus:
            if (!win->HasFocus())
                win->SetFocus();
            break;
        case Change::Capture:
            if (CWnd::GetCapture() == &w) {
                if (!win->HasCapture())
                    win->CaptureMouse();
            } else if (win->HasCapture()) {
                win->ReleaseMouse();
            }
            break;
        case Change::Font:
            if (const CFont* font = w.GetFont(); font && font->exists() && !dynamic_cast<OwnerWindow*>(win)
                                                && w.className() != "RichEdit20A")
                win->SetFont(wxFont(wxFontInfo(font->canvasFont().points)));
            win->Refresh();
            break;
        case Change::Date:
            if (auto* calendar = dynamic_cast<wxCalendarCtrl*>(win))
                calendar->SetDate(fromOle(w.control().date));
            else if (auto* date = dynamic_cast<wxDatePickerCtrl*>(win))
                date->SetValue(fromOle(w.control().date));
            else if (auto* time = dynamic_cast<wxTimePickerCtrl*>(win))
                time->SetValue(fromOle(w.control().date));
            break;
        case Change::Style:
            win->Refresh();
            break;
        }
        --guard;
    }

    // A dialog asked to show that still does not run modally once the events now
    // pending are handled is a modeless one: it shows then.
    void showIfModeless(CWnd& w)
    {
        CWnd* model = &w;
        wxTheApp->CallAfter([this, model] {
            if (!CWnd::isLive(model) || !(model->GetStyle() & WS_VISIBLE))
                return;
            Native* n = find(model);
            auto* dialog = n ? dynamic_cast<wxDialog*>(n->top) : nullptr;
            if (dialog && !dialog->IsModal() && !dialog->IsShown() && results.count(model) == 0)
                dialog->Show();
        });
    }

    void invalidate(CWnd& w) override
    {
        requireUiThread("a window invalidated");
        if (Native* n = find(&w); n && n->window) {
            if (auto* ribbon = dynamic_cast<RibbonHost*>(n->window))
                ribbon->syncFromModel();
            else if (auto* status = dynamic_cast<StatusHost*>(n->window))
                status->syncFromModel();
            else if (auto* tools = dynamic_cast<ToolHost*>(n->window))
                tools->syncFromModel();
            else if (auto* tip = dynamic_cast<TipHost*>(n->window))
                syncTip(w, *n, *tip);
            n->window->Refresh(false);
        }
    }

    void update(CWnd& w) override
    {
        requireUiThread("a window painted");
        if (Native* n = find(&w); n && n->window)
            n->window->Update();
    }

    canvas::Image& surface(CWnd& w) override
    {
        static canvas::Image scratch(1, 1);
        Native* n = find(&w);
        if (!n)
            return scratch;
        CRect client;
        w.GetClientRect(&client);
        if (!n->picture || n->picture->width() != client.Width() || n->picture->height() != client.Height())
            n->picture = std::make_unique<canvas::Image>(std::max(client.Width(), 1), std::max(client.Height(), 1));
        return *n->picture;
    }

    void present(CWnd&) override {}

    // ---- Native to model ----------------------------------------------------------------

    void clicked(CWnd& w)
    {
        w.SetFocus();
        if (CWnd::isLive(&w))
            if (CWnd* parent = w.GetParent())
                parent->SendMessage(WM_COMMAND, MAKEWPARAM(w.GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(&w));
    }

    void scrolled(CWnd& w, int request, int position)
    {
        if (CWnd* parent = w.GetParent())
            parent->SendMessage(WM_VSCROLL, MAKEWPARAM(request, position), reinterpret_cast<LPARAM>(&w));
    }

    void focused(CWnd& w)
    {
        if (guard || !CWnd::isLive(&w) || CWnd::GetFocus() == &w)
            return;
        ++guard;
        w.SetFocus();
        --guard;
    }

    void bindKeys(CWnd& w, wxWindow& win)
    {
        win.Bind(wxEVT_SET_FOCUS, [this, &w](wxFocusEvent& e) {
            focused(w);
            e.Skip();
        });
        win.Bind(wxEVT_KEY_DOWN, [&w](wxKeyEvent& e) {
            if (!CWnd::isLive(&w) || deliverMessage(w, WM_KEYDOWN, static_cast<WPARAM>(toVirtualKey(e.GetKeyCode())), 0))
                e.Skip();
        });
        win.Bind(wxEVT_CHAR, [&w](wxKeyEvent& e) {
            int c = e.GetUnicodeKey() != WXK_NONE ? static_cast<int>(e.GetUnicodeKey()) : toVirtualKey(e.GetKeyCode());
            if (e.GetKeyCode() == WXK_RETURN || e.GetKeyCode() == WXK_NUMPAD_ENTER)
                c = VK_RETURN;
            if (!CWnd::isLive(&w) || deliverMessage(w, WM_CHAR, static_cast<WPARAM>(c), 0))
                e.Skip();
        });
    }

    void bindOwner(CWnd& w, OwnerWindow& win)
    {
        win.Bind(wxEVT_PAINT, [this, &w, &win](wxPaintEvent&) {
            wxPaintDC dc(&win);
            if (!CWnd::isLive(&w))
                return;
            w.SendMessage(WM_PAINT);
            Native* n = find(&w);
            if (!n || !n->picture)
                return;
            dc.DrawBitmap(wxBitmap(toWxImage(*n->picture)), 0, 0);
        });
        auto mouse = [&w](UINT message) {
            return [&w, message](wxMouseEvent& e) {
                if (CWnd::isLive(&w)) {
                    const WPARAM keys = e.LeftIsDown() ? 1 : 0;
                    deliverMessage(w, message, keys, MAKELPARAM(e.GetX(), e.GetY()));
                }
                e.Skip();
            };
        };
        win.Bind(wxEVT_LEFT_DOWN, mouse(WM_LBUTTONDOWN));
        win.Bind(wxEVT_LEFT_UP, mouse(WM_LBUTTONUP));
        win.Bind(wxEVT_LEFT_DCLICK, mouse(WM_LBUTTONDBLCLK));
        win.Bind(wxEVT_MOTION, mouse(WM_MOUSEMOVE));
        win.Bind(wxEVT_LEAVE_WINDOW, [this, &w](wxMouseEvent& e) {
            e.Skip();
            if (leaveTracked.erase(&w) && CWnd::isLive(&w))
                deliverMessage(w, WM_MOUSELEAVE, 0, 0);
        });
        win.Bind(wxEVT_RIGHT_DOWN, mouse(WM_RBUTTONDOWN));
        win.Bind(wxEVT_RIGHT_UP, mouse(WM_RBUTTONUP));
        win.Bind(wxEVT_MOUSEWHEEL, [&w](wxMouseEvent& e) {
            if (CWnd::isLive(&w))
                deliverMessage(w, WM_MOUSEWHEEL, MAKEWPARAM(0, e.GetWheelRotation()), 0);
        });
        win.Bind(wxEVT_MOUSE_CAPTURE_LOST, [&w](wxMouseCaptureLostEvent&) {
            if (CWnd::GetCapture() == &w)
                CWnd::ReleaseCapture();
        });
        win.Bind(wxEVT_SIZE, [this, &w, &win](wxSizeEvent& e) {
            e.Skip();
            if (guard || !CWnd::isLive(&w) || !(w.GetStyle() & WS_CHILD))
                return;
            const CRect r = w.placement();
            const wxSize size = win.GetSize();
            if (size.x != r.Width() || size.y != r.Height()) {
                ++guard;
                w.MoveWindow(r.left, r.top, size.x, size.y);
                --guard;
            }
        });
        bindKeys(w, win);
    }

    // Closing the toolkit's window asks the model, which decides.
    static void bindClose(CWnd& w, wxTopLevelWindow& top)
    {
        top.Bind(wxEVT_CLOSE_WINDOW, [&w](wxCloseEvent& e) {
            if (e.CanVeto())
                e.Veto();
            if (CWnd::isLive(&w))
                w.SendMessage(WM_CLOSE);
        });
    }

    void bindFrame(CWnd& w, wxFrame& frame)
    {
        bindClose(w, frame);
        auto placed = [this, &w, &frame](wxEvent& e) {
            e.Skip();
            if (!guard && CWnd::isLive(&w))
                adoptPlacement(w, frame);
        };
        frame.Bind(wxEVT_SIZE, placed);
        frame.Bind(wxEVT_MOVE, placed);
    }

    void bindDialog(CWnd& w, wxDialog& dialog)
    {
        bindClose(w, dialog);
        dialog.Bind(wxEVT_CHAR_HOOK, [&w](wxKeyEvent& e) {
            CWnd* focus = CWnd::GetFocus();
            const int key = e.GetKeyCode();
            const bool wantsAll = focus && (focus->SendMessage(WM_GETDLGCODE) & DLGC_WANTALLKEYS);
            if ((key == WXK_ESCAPE || key == WXK_RETURN) && !wantsAll && CWnd::isLive(&w)) {
                w.SendMessage(WM_COMMAND, MAKEWPARAM(key == WXK_ESCAPE ? IDCANCEL : IDOK, BN_CLICKED), 0);
                return;
            }
            e.Skip();
        });
        dialog.Bind(wxEVT_SIZE, [this, &w, &dialog](wxSizeEvent& e) {
            e.Skip();
            if (!CWnd::isLive(&w))
                return;
            if (Native* n = find(&w))
                placeMenuStrip(w, *n);
            if (guard)
                return;
            adoptPlacement(w, dialog);
        });
        dialog.Bind(wxEVT_MOVE, [this, &w, &dialog](wxMoveEvent& e) {
            e.Skip();
            if (guard || !CWnd::isLive(&w))
                return;
            adoptPlacement(w, dialog);
        });
    }

    // The model takes the place and frame that the toolkit gave the window.
    void adoptPlacement(CWnd& w, wxTopLevelWindow& top)
    {
        const wxRect outer = top.GetScreenRect();
        const wxPoint clientOrigin = top.ClientToScreen(wxPoint(0, 0));
        const wxSize client = top.GetClientSize();
        ++guard;
        w.setFrame(CRect(clientOrigin.x - outer.x, clientOrigin.y - outer.y,
                         outer.GetRight() + 1 - (clientOrigin.x + client.x), outer.GetBottom() + 1 - (clientOrigin.y + client.y)));
        const CRect r = w.placement();
        Native* n = find(&w);
        const bool userResize = n && n->placed;
        if (n)
            n->placed = true;
        if (r != CRect(outer.x, outer.y, outer.x + outer.width, outer.y + outer.height)) {
            // After the first placing, a new size is the user's.
            if (userResize && (r.Width() != outer.width || r.Height() != outer.height))
                w.SendMessage(WM_SYSCOMMAND, SC_SIZE, 0);
            w.MoveWindow(CRect(outer.x, outer.y, outer.x + outer.width, outer.y + outer.height));
        }
        --guard;
    }

    // ---- Modal windows and the rest -----------------------------------------------------

    int runModal(CWnd& w) override
    {
        Native* n = find(&w);
        auto* dialog = n ? dynamic_cast<wxDialog*>(n->top) : nullptr;
        if (!dialog)
            return IDCANCEL;
        CWnd* model = &w;
        dialog->Bind(wxEVT_SHOW, [this, model, dialog](wxShowEvent& e) {
            e.Skip();
            if (!e.IsShown())
                return;
            dialog->CallAfter([this, model, dialog] {
                if (!CWnd::isLive(model))
                    return;
                attachHtmlScreen(*model);
                dialog->Raise();
                adoptPlacement(*model, *dialog);
                if (CWnd* focus = CWnd::GetFocus(); focus && (focus == model || model->IsChild(focus)))
                    sync(*focus, Change::Focus);
                dialog->Update();
                if (modalHook) {
                    auto hook = modalHook;
                    hook(*model);
                }
            });
        });
        const auto ended = results.find(&w);
        if (ended != results.end()) {
            const int result = ended->second;
            results.erase(ended);
            return result;
        }
        const int code = dialog->ShowModal();
        const auto result = results.find(&w);
        if (result != results.end()) {
            const int r = result->second;
            results.erase(result);
            return r;
        }
        return code == wxID_OK ? IDOK : IDCANCEL;
    }

    void endModal(CWnd& w, int result) override
    {
        results[&w] = result;
        if (Native* n = find(&w))
            if (auto* dialog = dynamic_cast<wxDialog*>(n->top); dialog && dialog->IsModal())
                dialog->EndModal(result);
    }

    void post(std::function<void()> task) override { wxTheApp->CallAfter(std::move(task)); }

    // Paint and input only: posted tasks and timers wait, and the other windows are
    // disabled by the caller, so their input is dropped.
    void pumpFor(CWnd* w) override
    {
        requireUiThread("a progress window pumped");
        const long categories = w ? wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT : wxEVT_CATEGORY_UI;
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
            loop->YieldFor(categories);
        } else {
            wxEventLoopGuarantor ensure;
            if (wxEventLoopBase* temporary = wxEventLoopBase::GetActive())
                temporary->YieldFor(categories);
        }
        if (w && CWnd::isLive(w))
            if (Native* n = find(w); n && n->top)
                n->top->Update();
    }

    // The key's state is asked of the X server, at most every 20 ms; no event is
    // taken from the queue.
    bool escapePending() override
    {
        requireUiThread("Esc polled");
        const auto now = std::chrono::steady_clock::now();
        if (now - lastEscapePoll < std::chrono::milliseconds(20))
            return false;
        lastEscapePoll = now;
        const bool down = wxGetKeyState(WXK_ESCAPE);
        // One press answers once.
        const bool fresh = down && !escapeHeld;
        escapeHeld = down;
        return fresh;
    }
    bool escapeHeld = false;
    std::map<std::pair<const CWnd*, uintptr_t>, std::unique_ptr<ModelTimer>> timers;
    std::set<const CWnd*> leaveTracked;

    void setTimer(CWnd& w, uintptr_t id, UINT period) override
    {
        requireUiThread("a timer set");
        auto& timer = timers[{&w, id}];
        if (!timer)
            timer = std::make_unique<ModelTimer>(w, id);
        timer->Start(static_cast<int>(period));
    }

    void killTimer(CWnd& w, uintptr_t id) override
    {
        requireUiThread("a timer killed");
        timers.erase({&w, id});
    }

    void trackMouseLeave(CWnd& w, bool track) override
    {
        if (track)
            leaveTracked.insert(&w);
        else
            leaveTracked.erase(&w);
    }

    UINT trackPopup(CMenu& menu, CPoint at, CWnd* owner) override
    {
        requireUiThread("a menu shown");
        wxWindow* parent = owner ? nativeWindowOf(*owner) : nullptr;
        if (!parent && owner)
            parent = parentOf(owner);
        if (!parent)
            return 0;
        wxMenu popup;
        std::vector<UINT> ids;
        buildWxMenu(popup, menu, ids);
        const int chosen = parent->GetPopupMenuSelectionFromUser(popup, parent->ScreenToClient(wxPoint(at.x, at.y)));
        if (chosen == wxID_NONE || chosen < kMenuIdBase || chosen - kMenuIdBase >= static_cast<int>(ids.size()))
            return 0;
        return ids[static_cast<size_t>(chosen - kMenuIdBase)];
    }
    std::chrono::steady_clock::time_point lastEscapePoll{};

    CPoint cursorPos() override
    {
        const wxPoint p = wxGetMousePosition();
        return CPoint(p.x, p.y);
    }

    bool keyDown(int virtualKey) override { return wxGetKeyState(toWxKey(virtualKey)); }

    CRect screenRect() override
    {
        int width = 0;
        int height = 0;
        wxDisplaySize(&width, &height);
        return CRect(0, 0, width, height);
    }

    int setCursor(int id) override
    {
        const int previous = cursor;
        cursor = id;
        wxSetCursor(id == IDC_WAIT ? wxCursor(wxCURSOR_WAIT) : id == IDC_SIZEWE ? wxCursor(wxCURSOR_SIZEWE) : wxNullCursor);
        return previous;
    }

    wxWindow* parentOf(CWnd* w)
    {
        if (!w)
            return nullptr;
        Native* n = find(w->GetTopLevel());
        return n ? (n->top ? n->top : n->window) : nullptr;
    }

    std::optional<FileChoice> chooseFile(const FileRequest& request) override
    {
        std::string filter = request.filter;
        while (!filter.empty() && filter.back() == '|')
            filter.pop_back();
        long style = request.open ? wxFD_OPEN : wxFD_SAVE;
        if (request.flags & 0x2)
            style |= wxFD_OVERWRITE_PROMPT;
        const std::string title = !request.title.empty() ? request.title : request.open ? "Open" : "Save As";
        wxFileDialog dialog(parentOf(request.parent), wx(title), wx(request.initialFolder), wx(request.fileName),
                            filter.empty() ? wxString(wxFileSelectorDefaultWildcardStr) : wx(filter), style);
        if (request.filterIndex > 1)
            dialog.SetFilterIndex(request.filterIndex - 1);
        if (dialog.ShowModal() != wxID_OK)
            return std::nullopt;
        return FileChoice{utf8(dialog.GetPath()), dialog.GetFilterIndex() + 1};
    }

    std::optional<LOGFONTW> chooseFont(const LOGFONTW& font, CWnd* parent) override
    {
        wxFontData data;
        data.SetInitialFont(wxFont(wxFontInfo(std::max(1, MulDiv(std::abs(font.lfHeight), 72, 96))).FaceName(wx(font.lfFaceName))));
        wxFontDialog dialog(parentOf(parent), data);
        if (dialog.ShowModal() != wxID_OK)
            return std::nullopt;
        const wxFont chosen = dialog.GetFontData().GetChosenFont();
        LOGFONTW out = font;
        out.lfFaceName = utf8(chosen.GetFaceName());
        out.lfHeight = -MulDiv(chosen.GetPointSize(), 96, 72);
        out.lfWeight = chosen.GetWeight() >= wxFONTWEIGHT_BOLD ? FW_BOLD : FW_NORMAL;
        out.lfItalic = chosen.GetStyle() == wxFONTSTYLE_ITALIC ? 1 : 0;
        out.lfUnderline = chosen.GetUnderlined() ? 1 : 0;
        return out;
    }

    std::optional<COLORREF> chooseColour(ColourRequest& request) override
    {
        requireUiThread("a colour window shown");
        wxColourData data;
        data.SetChooseFull(request.fullOpen);
        data.SetColour(wxColour(GetRValue(request.initial), GetGValue(request.initial), GetBValue(request.initial)));
        for (int i = 0; i < 16; ++i) {
            const COLORREF c = request.custom[static_cast<size_t>(i)];
            data.SetCustomColour(i, wxColour(GetRValue(c), GetGValue(c), GetBValue(c)));
        }
        wxColourDialog dialog(parentOf(request.parent), &data);
        const bool chosen = dialog.ShowModal() == wxID_OK;
        const wxColourData& after = dialog.GetColourData();
        for (int i = 0; i < 16; ++i) {
            const wxColour c = after.GetCustomColour(i);
            if (c.IsOk())
                request.custom[static_cast<size_t>(i)] = RGB(c.Red(), c.Green(), c.Blue());
        }
        if (!chosen)
            return std::nullopt;
        const wxColour c = after.GetColour();
        return RGB(c.Red(), c.Green(), c.Blue());
    }

    std::optional<PrinterChoice> choosePrinter(PrintRequest& request) override
    {
        requireUiThread("a print window shown");
        return choosePrinterOnScreen(request, parentOf(request.parent));
    }

    bool printPages(const PrinterChoice& printer, const std::string& document, const std::vector<const canvas::Image*>& pages) override
    {
        requireUiThread("pages printed");
        return printPagesOnScreen(printer, document, pages, nullptr);
    }

    bool previewPages(const PrinterChoice& printer, const std::string& document, const std::vector<const canvas::Image*>& pages,
                      CWnd* parent) override
    {
        requireUiThread("a print preview shown");
        return previewPagesOnScreen(printer, document, pages, parentOf(parent));
    }

    std::optional<std::string> chooseFolder(const std::string& title, const std::string& folder, CWnd* owner) override
    {
        wxDirDialog dialog(parentOf(owner), wx(title), wx(folder), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
        if (dialog.ShowModal() != wxID_OK)
            return std::nullopt;
        return utf8(dialog.GetPath());
    }
};

// The message boxes of the system in a wx dialog of their own.
class WxMessageBoxes : public MessageBoxBackend {
public:
    int show(const MessageBoxRequest& request) override
    {
        wxDialog dialog(nullptr, wxID_ANY, wx(request.title.empty() ? std::string("Message") : request.title));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        std::string text;
        for (size_t i = 0; i < request.text.size(); ++i) {
            // The small markup becomes plain text.
            if (request.text[i] == '<') {
                const size_t close = request.text.find('>', i);
                if (close != std::string::npos) {
                    const std::string tag = request.text.substr(i + 1, close - i - 1);
                    if (tag == "br" || tag.rfind("hr", 0) == 0)
                        text += '\n';
                    i = close;
                    continue;
                }
            }
            if (request.text[i] != '\r')
                text += request.text[i];
        }
        sizer->Add(new wxStaticText(&dialog, wxID_ANY, wx(text)), 1, wxALL | wxEXPAND, 12);
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        int reply = ReplyCancel;
        for (const int code : request.buttons()) {
            auto* button = new wxButton(&dialog, wxID_ANY, wx(request.captionOf(code)));
            button->Bind(wxEVT_BUTTON, [&dialog, &reply, code](wxCommandEvent&) {
                reply = code;
                dialog.EndModal(wxID_OK);
            });
            buttons->Add(button, 0, wxALL, 4);
        }
        sizer->Add(buttons, 0, wxALIGN_CENTER | wxBOTTOM, 8);
        dialog.SetSizerAndFit(sizer);
        dialog.Centre();
        dialog.ShowModal();
        return reply;
    }
};

std::shared_ptr<Backend> s_shared;

} // namespace

bool install()
{
    if (s_shared) {
        setWindowBackend(s_shared);
        MessageBoxService::setBackend(std::make_shared<WxMessageBoxes>());
        setHtmlScreenFactory([](HtmlView& view) { return std::make_unique<WxHtmlScreen>(view); });
        return true;
    }
    setenv("GDK_BACKEND", "x11", 0);
    if (!wxTheApp) {
        static int argc = 1;
        static char name[] = "kelui";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp);
        if (!wxEntryStart(argc, argv))
            return false;
        wxTheApp->CallOnInit();
        wxInitAllImageHandlers();
    }
    s_shared = std::make_shared<Backend>();
    s_backend = s_shared.get();
    setWindowBackend(s_shared);
    MessageBoxService::setBackend(std::make_shared<WxMessageBoxes>());
    setHtmlScreenFactory([](HtmlView& view) { return std::make_unique<WxHtmlScreen>(view); });
    return true;
}

void uninstall()
{
    setWindowBackend(nullptr);
    MessageBoxService::setBackend(nullptr);
    setHtmlScreenFactory(nullptr);
}

int virtualKeyOf(int keyCode)
{
    return toVirtualKey(keyCode);
}

wxWindow* nativeWindowOf(const CWnd& window)
{
    if (!s_backend)
        return nullptr;
    Native* n = s_backend->find(&window);
    return n ? n->window : nullptr;
}

void setModalShownHook(std::function<void(CWnd& window)> hook)
{
    if (s_backend)
        s_backend->modalHook = std::move(hook);
}

void later(std::function<void()> task)
{
    wxTheApp->CallAfter(std::move(task));
}

void yield()
{
    wxTheApp->Yield(true);
}

CRect screenRectOf(CWnd& window)
{
    if (!s_backend)
        return CRect();
    auto it = s_backend->natives.find(&window);
    if (it == s_backend->natives.end() || !it->second.window)
        return CRect();
    const wxRect r = it->second.window->GetScreenRect();
    return CRect(r.x, r.y, r.x + r.width, r.y + r.height);
}

CRect tabScreenRect(CDockablePane& pane, int index)
{
    CWnd* frame = pane.GetParent();
    Native* n = s_backend && frame ? s_backend->find(frame) : nullptr;
    auto* dock = n ? dynamic_cast<DockFrame*>(n->top) : nullptr;
    if (!dock)
        return CRect();
    const wxRect r = dock->tabScreenRect(pane, index);
    return CRect(r.x, r.y, r.x + r.width, r.y + r.height);
}

CRect menuBarItemScreenRect(CWnd& window, int index)
{
    Native* n = s_backend ? s_backend->find(&window) : nullptr;
    if (!n || !n->menuStrip || index < 0 || index >= static_cast<int>(n->menuStrip->GetChildren().size()))
        return CRect();
    wxWindow* button = n->menuStrip->GetChildren()[static_cast<size_t>(index)];
    const wxRect r = button->GetScreenRect();
    return CRect(r.x, r.y, r.x + r.width, r.y + r.height);
}

CRect linkScreenRect(CWnd& tip, int index)
{
    auto* host = dynamic_cast<TipHost*>(nativeWindowOf(tip));
    if (!host || index < 0)
        return CRect();
    const auto rects = host->linkScreenRects();
    if (index >= static_cast<int>(rects.size()))
        return CRect();
    const wxRect& r = rects[static_cast<size_t>(index)];
    return CRect(r.x, r.y, r.x + r.width, r.y + r.height);
}

bool takesInput(CWnd& window)
{
    wxWindow* native = nativeWindowOf(window);
    if (native && s_backend)
        if (Native* n = s_backend->find(&window); n && n->top)
            native = n->top;
    return native && native->IsEnabled();
}

void mouseClick(CPoint screenPoint)
{
    wxUIActionSimulator simulator;
    simulator.MouseMove(screenPoint.x, screenPoint.y);
    yield();
    simulator.MouseClick();
    yield();
}

void dragPointer(CPoint from, CPoint to)
{
    wxUIActionSimulator simulator;
    auto pause = [] {
        for (int i = 0; i < 5; ++i) {
            yield();
            wxMilliSleep(10);
        }
    };
    simulator.MouseMove(from.x, from.y);
    pause();
    simulator.MouseDown();
    pause();
    for (int step = 1; step <= 8; ++step) {
        simulator.MouseMove(from.x + (to.x - from.x) * step / 8, from.y + (to.y - from.y) * step / 8);
        pause();
    }
    simulator.MouseUp();
    pause();
}

void typeText(const std::string& text)
{
    wxUIActionSimulator simulator;
    simulator.Text(text.c_str());
    yield();
}

void pressKey(int virtualKey)
{
    wxUIActionSimulator simulator;
    simulator.Char(toWxKey(virtualKey));
    yield();
}

} // namespace kel::ui::wx
