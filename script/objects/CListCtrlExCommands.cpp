// What the property dialog and the property page share: their display commands,
// the element box of a group and its commands, and the layout of their controls.
#include "objects/CListCtrlEx.h"

#include "objects/CListOrderDialog.h"

#include "kelui/CButton.h"
#include "kelui/CComboBox.h"

#include <algorithm>

namespace {
CComboBox* elementBox(CWnd* window)
{
    return window ? dynamic_cast<CComboBox*>(window->GetDlgItem(1004)) : nullptr;
}

void show(CWnd* window, int id, bool visible, bool enabled = true)
{
    if (CWnd* item = window ? window->GetDlgItem(id) : nullptr) {
        item->ShowWindow(visible ? SW_SHOW : SW_HIDE);
        item->EnableWindow(enabled);
    }
}
} // namespace

void CListCtrlEx::evaluateAll()
{
    if (m_evaluate) {
        defineVariables();
        if (checkErrors())
            checkWarnings();
        applyEnableConstraints();
    }
    updateRowTips();
    showRowStates();
}

void CListCtrlEx::showDisplayState()
{
    m_grid.setDisplayMode(s_sortedDisplay ? 1 : 0);
    if (CWnd* window = listWindow())
        if (CWnd* expand = window->GetDlgItem(1001))
            expand->EnableWindow(!s_sortedDisplay);
    applyColourScheme(s_colourScheme);
}

void CListCtrlEx::fillElementBox()
{
    CComboBox* box = elementBox(listWindow());
    if (!box)
        return;
    box->ResetContent();
    for (const ScriptObject& element : m_elements)
        box->AddString(element.getTitle());
    box->SetCurSel(m_currentElement);
    m_elementText = m_currentElement >= 0 && m_currentElement < static_cast<int>(m_elements.size())
                        ? m_elements[m_currentElement].getTitle()
                        : std::string();
}

void CListCtrlEx::showGroupControls()
{
    CWnd* window = listWindow();
    const bool group = m_elementOffset != -1;
    show(window, 1004, group);
    if (!group) {
        show(window, 1008, false);
        show(window, 1009, false);
        show(window, 1010, false);
        return;
    }
    fillElementBox();
    show(window, 1010, m_canReorder);
    if (m_canReorder)
        show(window, 1009, true, m_canDelete);
    else
        show(window, 1009, m_canDelete);
    if (m_canReorder || m_canDelete)
        show(window, 1008, true, m_canAdd);
    else
        show(window, 1008, m_canAdd);
}

void CListCtrlEx::reorderElements()
{
    CListOrderDialog dialog;
    for (const ScriptObject& element : m_elements)
        dialog.m_texts.push_back(element.getTitle());
    const std::string shown = m_currentElement >= 0 && m_currentElement < static_cast<int>(m_elements.size())
                                  ? m_elements[m_currentElement].getTitle()
                                  : std::string();
    if (dialog.DoModal() == IDOK) {
        std::vector<ScriptObject> ordered;
        for (const std::string& title : dialog.m_texts) {
            const auto it = std::find_if(m_elements.begin(), m_elements.end(),
                                         [&](const ScriptObject& e) { return e.getTitle() == title; });
            if (it != m_elements.end())
                ordered.push_back(*it);
        }
        if (ordered.size() == m_elements.size())
            m_elements = std::move(ordered);
    }
    m_currentElement = -1;
    for (size_t i = 0; i < m_elements.size(); ++i)
        if (m_elements[i].getTitle() == shown)
            m_currentElement = static_cast<int>(i);
    fillElementBox();
}

bool CListCtrlEx::listCommand(int id, int code)
{
    CWnd* window = listWindow();
    switch (id) {
    case 1001:
        if (code != BN_CLICKED)
            return false;
        m_expanded = !m_expanded;
        m_grid.expandAll(m_expanded);
        return true;
    case 1002:
        if (code != BN_CLICKED)
            return false;
        s_sortedDisplay = !s_sortedDisplay;
        m_grid.setDisplayMode(s_sortedDisplay ? 1 : 0);
        if (CWnd* expand = window ? window->GetDlgItem(1001) : nullptr)
            expand->EnableWindow(!s_sortedDisplay);
        return true;
    case 1003:
        if (code != BN_CLICKED)
            return false;
        applyColourScheme(s_colourScheme == 0 ? 1 : 0);
        return true;
    case 1004: {
        CComboBox* box = elementBox(window);
        if (!box)
            return true;
        if (code == CBN_SELCHANGE) {
            const int chosen = box->GetCurSel();
            m_elementText = box->GetLBText(chosen);
            selectElement(chosen);
            box->SetCurSel(m_currentElement);
        } else if (code == CBN_EDITCHANGE) {
            if (!m_canRename || m_currentElement < 0 || m_currentElement >= static_cast<int>(m_elements.size()))
                return true;
            const std::string text = box->GetWindowText();
            if (!isNewElementName(text))
                return true;
            int start = 0;
            int end = 0;
            start = box->control().editSelStart;
            end = box->control().editSelEnd;
            m_elementText = text;
            box->DeleteString(m_currentElement);
            box->InsertString(m_currentElement, text);
            box->SetCurSel(m_currentElement);
            box->SetEditSel(start, end);
            m_elements[m_currentElement].setTitle(text);
        } else if (code == CBN_EDITUPDATE) {
            if (!m_canRename)
                box->SetWindowText(m_elementText);
        }
        return true;
    }
    case 1008: {
        if (code != BN_CLICKED)
            return false;
        const std::string name = addElement();
        if (!name.empty()) {
            m_elementText = name;
            if (CComboBox* box = elementBox(window)) {
                box->AddString(name);
                box->SetCurSel(m_currentElement);
            }
        }
        return true;
    }
    case 1009: {
        if (code != BN_CLICKED)
            return false;
        const int old = m_currentElement;
        if (deleteElement()) {
            if (CComboBox* box = elementBox(window)) {
                box->DeleteString(old);
                if (m_currentElement >= 0) {
                    box->SetCurSel(m_currentElement);
                    m_elementText = m_elements[m_currentElement].getTitle();
                } else {
                    box->SetCurSel(-1);
                    box->SetWindowText("");
                    m_elementText.clear();
                }
            }
        }
        return true;
    }
    case 1010:
        if (code != BN_CLICKED)
            return false;
        reorderElements();
        return true;
    default:
        return false;
    }
}

void CListCtrlEx::recordLayout()
{
    CWnd* window = listWindow();
    if (!window)
        return;
    m_gridResource = m_grid.placement();
    if (CWnd* load = window->GetDlgItem(1012))
        m_loadResource = load->placement();
    if (CWnd* load = window->GetDlgItem(1012); load && window->GetDlgItem(1011))
        m_loadGap = window->GetDlgItem(1011)->placement().left - load->placement().right;
    if (CWnd* ok = window->GetDlgItem(IDOK); ok && window->GetDlgItem(IDCANCEL)) {
        m_okSize = ok->placement().Size();
        m_okCancelGap = window->GetDlgItem(IDCANCEL)->placement().left - ok->placement().right;
    }
}

void CListCtrlEx::layoutControls(bool withOkCancel)
{
    CWnd* window = listWindow();
    if (!window || !m_grid.IsWindow() || m_gridResource.IsRectEmpty())
        return;
    CRect client;
    window->GetClientRect(&client);
    const int left = m_gridResource.left;
    const int top = m_gridResource.top;
    const int width = std::max(0, client.Width() - 2 * left);
    const int height = std::max(0, client.Height() - 2 * top - left);
    m_grid.MoveWindow(left, top, width, height);
    if (withOkCancel && m_okSize.cx > 0) {
        const int total = 2 * m_okSize.cx + m_okCancelGap;
        const int x = (client.Width() - total) / 2;
        const int y = top + height + 5;
        if (CWnd* ok = window->GetDlgItem(IDOK))
            ok->MoveWindow(x, y, m_okSize.cx, m_okSize.cy);
        if (CWnd* cancel = window->GetDlgItem(IDCANCEL))
            cancel->MoveWindow(x + m_okSize.cx + m_okCancelGap, y, m_okSize.cx, m_okSize.cy);
    }
    // Load, Save and File end at the grid's right edge, on their row.
    const int w = m_loadResource.Width();
    int x = left + width - 3 * w - 2 * m_loadGap;
    for (const int id : {1012, 1011, 1019}) {
        if (CWnd* item = window->GetDlgItem(id))
            item->MoveWindow(x, m_loadResource.top, w, m_loadResource.Height());
        x += w + m_loadGap;
    }
}
