// The property dialog, the property page and the property sheet.
#include "objects/CListCtrlExDialog.h"
#include "objects/CListCtrlExPage.h"
#include "objects/CListCtrlExSheet.h"

#include "kelui/CButton.h"
#include "kelui/CComboBox.h"
#include "kelui/CPPToolTip.h"
#include "kelui/KeyDelivery.h"

namespace {
constexpr DWORD Child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

// The controls that a dialog and a page share, on the row above the grid.
std::vector<DialogItem> commonItems(int width, bool page)
{
    const int right = width - 7;
    return {
        {"BUTTON", "+/-", 1001, CRect(7, 4, 27, 16), Child},
        {"BUTTON", "A.Z", 1002, CRect(29, 4, 49, 16), Child},
        {"BUTTON", page ? "C" : "Col", 1003, CRect(51, 4, 71, 16), Child},
        {"COMBOBOX", "", 1004, CRect(73, 4, 150, 100), Child | CBS_DROPDOWN | WS_VSCROLL},
        {"BUTTON", "Add", 1008, CRect(152, 4, 174, 16), Child},
        {"BUTTON", "Sub", 1009, CRect(176, 4, 198, 16), Child},
        {"BUTTON", "Ord", 1010, CRect(200, 4, 222, 16), Child},
        {"BUTTON", "Load", 1012, CRect(right - 80, 4, right - 54, 16), Child},
        {"BUTTON", "Save", 1011, CRect(right - 52, 4, right - 26, 16), Child},
        {"BUTTON", "File", 1019, CRect(right - 24, 4, right + 2, 16), Child | BS_AUTOCHECKBOX},
    };
}

// The working rectangle of a point: the mouse cursor.
CPoint mousePoint()
{
    CPoint point;
    GetCursorPos(&point);
    return point;
}

std::string errorText(long locale)
{
    switch (locale) {
    case 1: return "<b>Il y a des erreurs</b><br>";
    case 2: return "<b>Hay errores</b><br>";
    default: return "<b>There are errors</b><br>";
    }
}
} // namespace

void centerOnMainWindow(CWnd& window)
{
    CWnd* main = ScriptObject::mainWnd && CWnd::isLive(ScriptObject::mainWnd) ? ScriptObject::mainWnd : nullptr;
    CRect area;
    if (main) {
        main->GetClientRect(&area);
        main->ClientToScreen(&area);
    } else {
        CWnd::GetDesktopWindow()->GetClientRect(&area);
    }
    CRect rect;
    window.GetWindowRect(&rect);
    const int x = area.left + (area.Width() - rect.Width()) / 2;
    const int y = area.top + (area.Height() - rect.Height()) / 2;
    window.SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
}

void placePropertyWindow(CWnd& window)
{
    if (ScriptObject::s_useRequestedSize) {
        CRect rect;
        window.GetWindowRect(&rect);
        window.MoveWindow(rect.left, rect.top, ScriptObject::s_requestedWidth, ScriptObject::s_requestedHeight);
        centerOnMainWindow(window);
    } else if (ScriptObject::s_lastRectKnown) {
        const auto& r = ScriptObject::s_lastRect;
        window.MoveWindow(CRect(static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right),
                                static_cast<int>(r.bottom)));
        centerOnMainWindow(window);
    }
}

// ---- The dialog -------------------------------------------------------------------------------

DialogTemplate CListCtrlExDialog::resource()
{
    DialogTemplate t;
    t.cx = 309;
    t.cy = 167;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME;
    t.items = commonItems(309, false);
    t.items.push_back({"SysListView32", "", 1000, CRect(7, 20, 302, 140), Child | WS_BORDER});
    t.items.push_back({"BUTTON", "OK", IDOK, CRect(100, 146, 150, 160), Child | BS_DEFPUSHBUTTON});
    t.items.push_back({"BUTTON", "Cancel", IDCANCEL, CRect(159, 146, 209, 160), Child});
    return t;
}

CListCtrlExDialog::CListCtrlExDialog(CWnd* parent)
    : CDialog(resource(), parent)
{
}

CListCtrlExDialog::~CListCtrlExDialog()
{
    if (IsWindow())
        DestroyWindow();
    freeCustomItems();
}

bool CListCtrlExDialog::OnInitDialog()
{
    CWaitCursor wait;
    CDialog::OnInitDialog();
    m_grid.SubclassDlgItem(1000, this);
    recordLayout();
    SetWindowText(m_caption);
    fillGrid();
    m_grid.expandAll(true);
    if (auto* file = dynamic_cast<CButton*>(GetDlgItem(1019)))
        file->SetCheck(m_useFile ? 1 : 0);
    showDisplayState();
    for (const int id : {1012, 1011, 1019})
        if (CWnd* item = GetDlgItem(id))
            item->ShowWindow(m_serializable ? SW_SHOW : SW_HIDE);
    writeValuesToGrid();
    evaluateAll();
    showGroupControls();
    placeWindow();
    return true;
}

void CListCtrlExDialog::placeWindow()
{
    placePropertyWindow(*this);
    layoutControls(true);
    if (m_focusFirstText) {
        m_grid.SetFocus();
        for (int i = 0; i < 2; ++i)
            kel::ui::deliverMessage(m_grid, WM_KEYDOWN, VK_TAB, 0);
    }
}

void CListCtrlExDialog::storeRect()
{
    CRect rect;
    GetWindowRect(&rect);
    ScriptObject::s_lastRectKnown = true;
    ScriptObject::s_lastRect = {rect.left, rect.top, rect.right, rect.bottom};
}

void CListCtrlExDialog::OnOK()
{
    if (m_elementOffset != -1)
        if (auto* box = dynamic_cast<CComboBox*>(GetDlgItem(1004))) {
            m_elementText = box->GetLBText(box->GetCurSel());
            selectElement(box->GetCurSel());
        }
    readValuesFromGrid();
    defineVariables();
    const bool passed = checkErrors();
    showRowStates();
    if (!passed) {
        m_grid.showToolTip(mousePoint(), errorText(workingCopy().m_reportLocale));
        return;
    }
    if (m_elementOffset != -1) {
        reselectElement();
        for (size_t e = 0; e < m_elements.size(); ++e) {
            if (!checkErrors()) {
                showRowStates();
                m_grid.showToolTip(mousePoint(), errorText(workingCopy().m_reportLocale));
                if (auto* box = dynamic_cast<CComboBox*>(GetDlgItem(1004)))
                    box->SetCurSel(static_cast<int>(e));
                return;
            }
        }
    }
    storeRect();
    m_ready = false;
    EndDialog(IDOK);
}

void CListCtrlExDialog::OnCancel()
{
    storeRect();
    m_ready = false;
    EndDialog(IDCANCEL);
}

bool CListCtrlExDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (listCommand(id, code))
        return true;
    if (code == BN_CLICKED) {
        switch (id) {
        case 1012:
            m_loadRequested = true;
            m_ready = false;
            EndDialog(IDOK);
            return true;
        case 1011:
            m_saveRequested = true;
            m_ready = false;
            EndDialog(IDOK);
            return true;
        case 1019:
            if (auto* file = dynamic_cast<CButton*>(GetDlgItem(1019)))
                m_useFile = file->GetCheck() != 0;
            return true;
        default:
            break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

LRESULT CListCtrlExDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case CPropertyGrid::WM_PG_ITEMCHANGED:
        onValueChanged(static_cast<int>(wParam));
        return 1;
    case CPropertyGrid::WM_PG_BUTTONPRESSED:
        onButtonPressed(static_cast<int>(wParam));
        return 1;
    case WM_SIZE:
        layoutControls(true);
        break;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_SIZE)
            m_resized = true;
        break;
    default:
        break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

bool CListCtrlExDialog::PreTranslateKey(UINT message, int key)
{
    return (message == WM_KEYDOWN || message == WM_CHAR) && key == VK_TAB;
}

// ---- The page ----------------------------------------------------------------------------------

DialogTemplate CListCtrlExPage::resource()
{
    DialogTemplate t;
    t.cx = 341;
    t.cy = 167;
    t.style = WS_CHILD;
    t.items = commonItems(341, true);
    t.items.push_back({"SysListView32", "", 1000, CRect(7, 20, 334, 160), Child | WS_BORDER});
    return t;
}

CListCtrlExPage::CListCtrlExPage()
    : CPropertyPage(resource())
{
}

CListCtrlExPage::~CListCtrlExPage()
{
    if (IsWindow())
        DestroyWindow();
    freeCustomItems();
}

bool CListCtrlExPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_grid.SubclassDlgItem(1000, this);
    recordLayout();
    SetWindowText(m_caption);
    fillGrid();
    m_grid.expandAll(true);
    showDisplayState();
    if (auto* file = dynamic_cast<CButton*>(GetDlgItem(1019)))
        file->SetCheck(s_useFileInSheets ? 1 : 0);
    return true;
}

bool CListCtrlExPage::OnSetActive()
{
    CWaitCursor wait;
    if (m_elementOffset != -1 && m_currentElement >= 0 && m_currentElement < static_cast<int>(m_elements.size()))
        m_elements[m_currentElement].setGroupDlg(this, m_elementOffset);
    m_grid.hideToolTip();
    showDisplayState();
    writeValuesToGrid();
    for (const int id : {1012, 1011, 1019})
        if (CWnd* item = GetDlgItem(id))
            item->ShowWindow(m_serializable ? SW_SHOW : SW_HIDE);
    evaluateAll();
    reselectElement();
    showGroupControls();
    return true;
}

bool CListCtrlExPage::OnKillActive()
{
    if (m_elementOffset != -1)
        if (auto* box = dynamic_cast<CComboBox*>(GetDlgItem(1004)))
            selectElement(box->GetCurSel());
    m_grid.hideToolTip();
    m_grid.SetFocus();
    readValuesFromGrid();
    applyComputations(-1);
    return true;
}

bool CListCtrlExPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (listCommand(id, code))
        return true;
    if (code == BN_CLICKED && m_sheet) {
        switch (id) {
        case 1012:
            m_sheet->m_loadRequested = true;
            m_sheet->PressButton(PSBTN_OK);
            return true;
        case 1011:
            m_sheet->m_saveRequested = true;
            m_sheet->PressButton(PSBTN_OK);
            return true;
        case 1019:
            if (auto* file = dynamic_cast<CButton*>(GetDlgItem(1019))) {
                m_sheet->m_useFile = file->GetCheck() != 0;
                s_useFileInSheets = m_sheet->m_useFile;
            }
            return true;
        default:
            break;
        }
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

LRESULT CListCtrlExPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case CPropertyGrid::WM_PG_ITEMCHANGED:
        onValueChanged(static_cast<int>(wParam));
        return 1;
    case CPropertyGrid::WM_PG_BUTTONPRESSED:
        onButtonPressed(static_cast<int>(wParam));
        return 1;
    case WM_SIZE:
        layoutControls(false);
        break;
    default:
        break;
    }
    return CPropertyPage::WindowProc(message, wParam, lParam);
}

// ---- The sheet ---------------------------------------------------------------------------------

CListCtrlExSheet::CListCtrlExSheet(const std::string& caption, CWnd* parent)
    : CPropertySheet(caption, parent)
{
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
}

bool CListCtrlExSheet::OnInitDialog()
{
    CPropertySheet::OnInitDialog();
    m_loadRequested = false;
    m_saveRequested = false;
    m_resized = false;
    m_useFile = CListCtrlEx::s_useFileInSheets;
    ModifyStyle(0, WS_THICKFRAME);
    GetClientRect(&m_clientRect);
    if (CPropertyPage* page = GetActivePage())
        m_pageRect = page->placement();
    m_resizer.add(GetTabControl(), CDlgItemResizer::Left | CDlgItemResizer::Right | CDlgItemResizer::Top | CDlgItemResizer::Bottom);
    m_resizer.add(GetDlgItem(IDOK), CDlgItemResizer::Right | CDlgItemResizer::Bottom);
    m_resizer.add(GetDlgItem(IDCANCEL), CDlgItemResizer::Right | CDlgItemResizer::Bottom);
    placePropertyWindow(*this);
    return true;
}

void CListCtrlExSheet::storeRect()
{
    if (!m_resized)
        return;
    CRect rect;
    GetWindowRect(&rect);
    ScriptObject::s_lastRectKnown = true;
    ScriptObject::s_lastRect = {rect.left, rect.top, rect.right, rect.bottom};
}

void CListCtrlExSheet::onOk()
{
    auto* active = dynamic_cast<CListCtrlExPage*>(GetActivePage());
    if (active)
        active->m_grid.hideToolTip();
    std::string collected;
    int failed = 0;
    std::string first;
    for (int i = 0; i < GetPageCount(); ++i) {
        auto* page = dynamic_cast<CListCtrlExPage*>(GetPage(i));
        if (!page)
            continue;
        page->reselectElement();
        page->writeValuesToGrid();
        page->defineVariables();
        const bool passed = page->checkErrors();
        page->showRowStates();
        if (passed)
            continue;
        ++failed;
        if (failed == 1) {
            first = page->m_caption;
            collected = first;
        } else if (failed == 2) {
            collected = "1) " + first + "<br>2) " + page->m_caption + "<br>";
        } else {
            collected += page->numberText(failed) + ") " + page->m_caption + "<br>";
        }
    }
    if (failed > 0) {
        if (active) {
            CPoint point;
            GetCursorPos(&point);
            active->m_grid.showToolTip(point, "<b>" + active->errorHeader(failed > 1) + " : </b><br>" + collected);
        }
        return;
    }
    storeRect();
    EndDialog(IDOK);
}

void CListCtrlExSheet::onCancel()
{
    storeRect();
    EndDialog(IDCANCEL);
}

LRESULT CListCtrlExSheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE: {
        const LRESULT result = CPropertySheet::WindowProc(message, wParam, lParam);
        ModifyStyle(0, WS_THICKFRAME);
        m_resizer.resize(this);
        if (CPropertyPage* page = GetActivePage()) {
            CRect client;
            GetClientRect(&client);
            const int right = m_clientRect.right - m_pageRect.right;
            const int bottom = m_clientRect.bottom - m_pageRect.bottom;
            page->MoveWindow(CRect(m_pageRect.left, m_pageRect.top, client.right - right, client.bottom - bottom));
        }
        return result;
    }
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_SIZE)
            m_resized = true;
        break;
    case WM_COMMAND:
        if (LOWORD(wParam) == 16) {
            onCancel();
            return 0;
        }
        break;
    default:
        break;
    }
    return CPropertySheet::WindowProc(message, wParam, lParam);
}

bool CListCtrlExSheet::PreTranslateKey(UINT message, int key)
{
    return (message == WM_KEYDOWN || message == WM_CHAR) && key == VK_TAB;
}
