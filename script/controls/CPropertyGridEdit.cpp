// How the property grid opens its editors and takes back what they commit.
#include "controls/CPropertyGrid.h"
#include "controls/CPropertyGridCombo.h"
#include "controls/CPropertyGridInPlaceEdit.h"
#include "controls/CPropertyGridMonthCalCtrl.h"
#include "controls/FolderPicker.h"
#include "controls/ICustomItem.h"

#include "kelui/CDynDialogEx.h"
#include "kelui/CFileDialog.h"
#include "kelui/CXColourPopup.h"
#include "kelui/WindowBackend.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

void CPropertyGrid::notify(UINT message, int id)
{
    if (CWnd* target = GetOwner())
        target->SendMessage(message, static_cast<WPARAM>(id), 0);
}

void CPropertyGrid::notifyChanged(Item& item)
{
    item.undefined = false;
    const int id = item.id;
    notify(WM_PG_ITEMCHANGED, id);
    Invalidate();
}

void CPropertyGrid::closeEditor()
{
    if (!m_editor)
        return;
    CWnd* editor = m_editor;
    m_editor = nullptr;
    if (CWnd::isLive(editor))
        editor->DestroyWindow();
    // Released later: the editor may be inside a handler of its own.
    kel::ui::windowBackend().post([editor] { delete editor; });
}

void CPropertyGrid::startEditing()
{
    if (!IsWindow())
        return;
    Item* item = focused();
    if (!item)
        return;
    m_openOnRelease = false;
    const int rowBottom = m_buttonRect.top + m_rowHeight;
    const int style = editStyleOf(*item);
    if (style == EditDropDown && item->kind == Date) {
        closeEditor();
        CRect rect(m_nameColumnWidth, rowBottom, m_buttonRect.right, rowBottom + 100);
        ClientToScreen(&rect);
        auto* calendar = new CPropertyGridMonthCalCtrl;
        calendar->CreateEx(0, "SysMonthCal32", "", WS_POPUP | WS_BORDER, rect, GetParent(), 0);
        calendar->SetOwner(this);
        calendar->SetCurSel(item->dateValue.value);
        CRect minimum;
        calendar->GetMinReqRect(&minimum);
        calendar->SetWindowPos(nullptr, rect.right - minimum.Width(), rect.top, minimum.Width(), minimum.Height(),
                               SWP_NOZORDER | SWP_SHOWWINDOW);
        calendar->SetFocus();
        m_editor = calendar;
        return;
    }
    if (style == EditDropDown && (item->kind == Combo || item->kind == Boolean)) {
        closeEditor();
        auto* list = new CPropertyGridCombo;
        m_editor = list;
        list->create(CRect(m_nameColumnWidth, rowBottom, m_buttonRect.right, rowBottom + 100), this);
        list->setColors(m_background, m_editorText, m_focusBack, m_focusText);
        list->setListFont(&m_normalFont, true);
        if (item->kind == Boolean) {
            list->addChoice(trueText);
            list->addChoice(falseText);
            if (!item->undefined)
                list->selectChoice(item->boolValue ? 0 : 1);
        } else {
            for (const std::string& option : item->options)
                list->addChoice(option);
            if (!item->undefined)
                list->selectChoice(item->intValue);
        }
        if (list->IsWindow())
            list->ShowWindow(SW_SHOW);
        return;
    }
    if (style == EditDropDown && item->kind == Custom) {
        if (item->custom)
            item->custom->openDropDown(CRect(m_nameColumnWidth, m_buttonRect.top, m_buttonRect.right, m_buttonRect.bottom));
        return;
    }
    if (style == EditInPlace) {
        closeEditor();
        const CRect rect(m_buttonRect.left + 1, m_buttonRect.top + 2, m_buttonRect.right, m_buttonRect.bottom);
        std::string text;
        switch (item->kind) {
        case String: text = item->text; break;
        case Integer: text = item->undefined ? std::string() : integerText(item->intValue); break;
        case Double: text = item->undefined ? std::string() : doubleText(item->doubleValue); break;
        case Custom: text = item->custom ? item->custom->valueText() : std::string(); break;
        default: break;
        }
        const DWORD masked = item->kind == String && item->masked ? static_cast<DWORD>(ES_PASSWORD) : 0u;
        auto* edit = new CPropertyGridInPlaceEdit(this, rect, WS_CHILD | masked, 1000, text);
        m_editor = edit;
        if (CWnd::isLive(edit)) {
            edit->setColors(m_background, m_editorText);
            edit->SetFont(&m_normalFont, true);
            edit->ShowWindow(SW_SHOW);
        }
        return;
    }
    if (style == EditButton) {
        runButtonEditor();
        return;
    }
    if (style == EditNone && item->kind == Custom && item->custom)
        item->custom->releaseAt(item->valueRect, m_buttonRect.TopLeft());
}

void CPropertyGrid::runButtonEditor()
{
    Item* item = focused();
    if (!item || !item->editable)
        return;
    const int id = item->id;
    switch (item->kind) {
    case Custom:
        if (item->custom && item->custom->buttonPressed()) {
            notify(WM_PG_ITEMCHANGED, id);
            Invalidate();
        }
        return;
    case Text: {
        std::string text = item->text;
        CDynDialogEx dialog(GetParent());
        dialog.SetWindowTitle(item->caption);
        dialog.SetFont(&m_normalFont);
        dialog.AddDlgControl("EDIT", "", 0x503110C4, 0x200, CRect(7, 7, 200, 100), &text, 1000);
        dialog.AddDlgControl("BUTTON", okText, 0x50010000, 0, CRect(56, 106, 106, 120), nullptr, IDOK);
        dialog.AddDlgControl("BUTTON", cancelText, 0x50010000, 0, CRect(110, 106, 160, 120), nullptr, IDCANCEL);
        if (dialog.DoModal() == IDOK) {
            if (Item* now = findItem(id)) {
                now->text = text;
                notifyChanged(*now);
            }
        }
        return;
    }
    case DateTime: {
        std::tm tm{};
        if (!item->dateValue.toTm(&tm) || tm.tm_year < 70)
            return;
        std::tm local = tm;
        if (std::mktime(&local) == static_cast<std::time_t>(-1))
            return;
        double date = item->dateValue.value;
        double time = item->dateValue.value;
        CDynDialogEx dialog(GetParent());
        dialog.SetWindowTitle(item->caption);
        dialog.SetFont(&m_normalFont);
        dialog.AddDlgControl("STATIC", dateLabel, 0x50000000, 0, CRect(7, 3, 60, 12), nullptr, 0xFFFF);
        dialog.AddDlgControl("STATIC", timeLabel, 0x50000000, 0, CRect(67, 3, 120, 12), nullptr, 0xFFFE);
        dialog.AddDlgControl("SysDateTimePick32", "", 0x50010020, 0, CRect(7, 13, 60, 26), &date, 1000);
        dialog.AddDlgControl("SysDateTimePick32", "", 0x50010029, 0, CRect(67, 13, 120, 26), &time, 1001);
        dialog.AddDlgControl("BUTTON", okText, 0x50010000, 0, CRect(7, 37, 60, 51), nullptr, IDOK);
        dialog.AddDlgControl("BUTTON", cancelText, 0x50010000, 0, CRect(67, 37, 120, 51), nullptr, IDCANCEL);
        if (dialog.DoModal() != IDOK)
            return;
        std::tm day{};
        std::tm clock{};
        OleDate picked;
        if (OleDate{date, OleDate::Valid}.toTm(&day) && OleDate{time, OleDate::Valid}.toTm(&clock))
            picked = OleDate::fromFields(day.tm_year + 1900, day.tm_mon + 1, day.tm_mday, clock.tm_hour, clock.tm_min,
                                         clock.tm_sec);
        else
            picked.status = OleDate::Invalid;
        if (Item* now = findItem(id)) {
            now->dateValue = picked;
            notifyChanged(*now);
        }
        return;
    }
    case File: {
        const std::string filter = item->options.empty() ? std::string() : item->options[0];
        CFileDialog dialog(true, "", item->text, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, GetParent());
        // A cancelled file window leaves the path and its filter as they were.
        if (dialog.DoModal() != IDOK)
            return;
        if (Item* now = findItem(id)) {
            now->intValue = dialog.m_ofn.nFilterIndex;
            now->text = dialog.GetPathName();
            notifyChanged(*now);
        }
        return;
    }
    case Folder: {
        if (!item->options.empty())
            folderPickerTitle = item->options[0];
        std::string folder = item->text;
        if (pickFolder(folder, GetParent())) {
            if (Item* now = findItem(id)) {
                now->text = folder;
                notifyChanged(*now);
            }
        }
        return;
    }
    case Colour: {
        CRect window;
        GetWindowRect(&window);
        const CPoint at(window.left + item->valueRect.left, window.top + item->valueRect.top);
        new CXColourPopup(at, item->colour, this, customColours(), -1, -1, {});
        return;
    }
    case Font: {
        LOGFONTW font = item->font;
        CFontDialog dialog(&font, CF_SCREENFONTS | CF_EFFECTS, nullptr, GetParent());
        if (dialog.DoModal() == IDOK) {
            if (Item* now = findItem(id)) {
                dialog.GetCurrentFont(&now->font);
                notifyChanged(*now);
            }
        }
        return;
    }
    case Button:
        notify(WM_PG_BUTTONPRESSED, id);
        Invalidate();
        return;
    default:
        return;
    }
}

LRESULT CPropertyGrid::onEndList(int index)
{
    Item* item = focused();
    if (!item || (item->kind != Boolean && item->kind != Combo))
        return 0;
    if (item->kind == Boolean)
        item->boolValue = index == 0;
    else
        item->intValue = index;
    item->undefined = false;
    notify(WM_PG_ITEMCHANGED, item->id);
    closeEditor();
    Invalidate();
    return 0;
}

namespace {
std::string withoutSpaces(const char* text)
{
    std::string out;
    for (const char* p = text; *p; ++p)
        if (*p != ' ')
            out += *p;
    return out;
}
} // namespace

LRESULT CPropertyGrid::onEndEdit(const char* text)
{
    Item* item = focused();
    if (!item)
        return 0;
    switch (item->kind) {
    case String:
        if (text) {
            item->text = text;
            item->undefined = false;
        }
        break;
    case Integer:
        if (text && *text)
            item->intValue = std::atoi(withoutSpaces(text).c_str());
        item->undefined = false;
        break;
    case Double:
        if (text && *text)
            item->doubleValue = std::atof(withoutSpaces(text).c_str());
        item->undefined = false;
        break;
    case Custom:
        notify(WM_PG_ITEMCHANGED, item->id);
        return 0;
    default:
        return 0;
    }
    notify(WM_PG_ITEMCHANGED, item->id);
    closeEditor();
    Invalidate();
    return 0;
}

LRESULT CPropertyGrid::onDateChosen()
{
    Item* item = focused();
    if (!item || item->kind != Date)
        return 0;
    if (auto* calendar = dynamic_cast<CMonthCalCtrl*>(m_editor); calendar && CWnd::isLive(calendar)) {
        item->dateValue.value = calendar->GetCurSel();
        item->dateValue.status = OleDate::Valid;
    }
    item->undefined = false;
    notify(WM_PG_ITEMCHANGED, item->id);
    closeEditor();
    Invalidate();
    return 0;
}

LRESULT CPropertyGrid::onColourChosen(COLORREF colour)
{
    Item* item = focused();
    if (!item)
        return 1;
    if (item->kind == Colour) {
        item->colour = colour;
        item->undefined = false;
        notify(WM_PG_ITEMCHANGED, item->id);
        Invalidate();
    }
    return 1;
}
