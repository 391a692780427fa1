// The standard controls' operations on the widget model.
#include "kelui/CButton.h"
#include "kelui/CComboBox.h"
#include "kelui/CDateTimeCtrl.h"
#include "kelui/CEdit.h"
#include "kelui/CListBox.h"
#include "kelui/CMonthCalCtrl.h"
#include "kelui/CRichEditCtrl.h"
#include "kelui/CScrollBar.h"
#include "kelui/CTabCtrl.h"
#include "kelui/KeyDelivery.h"
#include "kelui/WindowBackend.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

using kel::ui::Change;
using kel::ui::windowBackend;

namespace {
void changed(CWnd& w, Change what)
{
    if (w.IsWindow())
        windowBackend().changed(w, what);
}

int insertItem(CWnd& w, int index, const std::string& text)
{
    auto& items = w.control().items;
    if (index < 0 || index > static_cast<int>(items.size()))
        index = static_cast<int>(items.size());
    items.insert(items.begin() + index, text);
    if (w.control().curSel >= index)
        ++w.control().curSel;
    changed(w, Change::Items);
    return index;
}

int deleteItem(CWnd& w, int index)
{
    auto& items = w.control().items;
    if (index < 0 || index >= static_cast<int>(items.size()))
        return -1;
    items.erase(items.begin() + index);
    if (w.control().curSel == index)
        w.control().curSel = -1;
    else if (w.control().curSel > index)
        --w.control().curSel;
    changed(w, Change::Items);
    return static_cast<int>(items.size());
}
} // namespace

void CEdit::SetSel(int start, int end, bool)
{
    const int length = GetWindowTextLength();
    if (start < 0) {
        control().editSelStart = control().editSelEnd = length;
    } else {
        control().editSelStart = std::min(start, length);
        control().editSelEnd = end < 0 ? length : std::min(end, length);
    }
    changed(*this, Change::Selection);
}

void CEdit::GetSel(int& start, int& end) const
{
    start = control().editSelStart;
    end = control().editSelEnd;
}

int CComboBox::AddString(const std::string& text) { return insertItem(*this, -1, text); }
int CComboBox::InsertString(int index, const std::string& text) { return insertItem(*this, index, text); }
int CComboBox::DeleteString(int index) { return deleteItem(*this, index); }

void CComboBox::ResetContent()
{
    control().items.clear();
    control().curSel = -1;
    SetWindowText("");
    changed(*this, Change::Items);
}

int CComboBox::SetCurSel(int index)
{
    if (index < 0 || index >= GetCount()) {
        control().curSel = -1;
        SetWindowText("");
        changed(*this, Change::Selection);
        return CB_ERR;
    }
    control().curSel = index;
    SetWindowText(control().items[index]);
    changed(*this, Change::Selection);
    return index;
}

void CComboBox::GetLBText(int index, std::string& text) const
{
    text = GetLBText(index);
}

std::string CComboBox::GetLBText(int index) const
{
    const auto& items = control().items;
    return index >= 0 && index < static_cast<int>(items.size()) ? items[index] : std::string();
}

void CComboBox::SetEditSel(int start, int end)
{
    control().editSelStart = start;
    control().editSelEnd = end;
}

void CComboBox::choose(int index)
{
    SetCurSel(index);
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CBN_SELCHANGE), reinterpret_cast<LPARAM>(this));
}

int CListBox::AddString(const std::string& text) { return insertItem(*this, -1, text); }
int CListBox::InsertString(int index, const std::string& text) { return insertItem(*this, index, text); }
int CListBox::DeleteString(int index) { return deleteItem(*this, index); }

void CListBox::ResetContent()
{
    control().items.clear();
    control().curSel = -1;
    changed(*this, Change::Items);
}

int CListBox::SetCurSel(int index)
{
    control().curSel = index >= 0 && index < GetCount() ? index : -1;
    changed(*this, Change::Selection);
    return control().curSel;
}

void CListBox::GetText(int index, std::string& text) const
{
    const auto& items = control().items;
    text = index >= 0 && index < static_cast<int>(items.size()) ? items[index] : std::string();
}

bool CScrollBar::SetScrollInfo(const SCROLLINFO* info, bool)
{
    auto& s = control();
    if (info->fMask & SIF_RANGE) {
        s.scrollMin = info->nMin;
        s.scrollMax = info->nMax;
    }
    if (info->fMask & SIF_PAGE)
        s.scrollPage = static_cast<int>(info->nPage);
    if (info->fMask & SIF_POS)
        s.scrollPos = info->nPos;
    // The position stays where a page still fits in the range.
    const int last = std::max(s.scrollMin, s.scrollMax - std::max(s.scrollPage - 1, 0));
    s.scrollPos = std::clamp(s.scrollPos, s.scrollMin, last);
    changed(*this, Change::Scroll);
    return true;
}

bool CScrollBar::GetScrollInfo(SCROLLINFO* info, UINT) const
{
    const auto& s = control();
    info->nMin = s.scrollMin;
    info->nMax = s.scrollMax;
    info->nPage = static_cast<UINT>(s.scrollPage);
    info->nPos = s.scrollPos;
    info->nTrackPos = s.scrollPos;
    return true;
}

void CScrollBar::SetScrollRange(int min, int max, bool redraw)
{
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    info.nMin = min;
    info.nMax = max;
    SetScrollInfo(&info, redraw);
}

int CScrollBar::SetScrollPos(int pos, bool redraw)
{
    const int previous = control().scrollPos;
    SCROLLINFO info;
    info.fMask = SIF_POS;
    info.nPos = pos;
    SetScrollInfo(&info, redraw);
    return previous;
}

bool CScrollBar::EnableScrollBar(UINT arrows)
{
    control().scrollArrows = arrows == ESB_ENABLE_BOTH;
    changed(*this, Change::Scroll);
    return true;
}

int CTabCtrl::InsertItem(int index, const std::string& text)
{
    const int at = insertItem(*this, index, text);
    if (control().curSel < 0)
        control().curSel = 0;
    Invalidate();
    return at;
}

int CTabCtrl::SetCurSel(int index)
{
    const int previous = control().curSel;
    if (index >= 0 && index < GetItemCount()) {
        control().curSel = index;
        changed(*this, Change::Selection);
        Invalidate();
    }
    return previous;
}

std::string CTabCtrl::GetItemText(int index) const
{
    const auto& items = control().items;
    return index >= 0 && index < static_cast<int>(items.size()) ? items[index] : std::string();
}

CRect CTabCtrl::displayRect() const
{
    CRect client;
    GetClientRect(&client);
    return CRect(2, 25, client.right - 2, client.bottom - 2);
}

bool CRichEditCtrl::SetDefaultCharFormat(const CHARFORMAT& format)
{
    m_format = format;
    changed(*this, Change::Font);
    return true;
}

std::string CRichEditCtrl::shownText() const
{
    const std::string text = GetWindowText();
    return text.rfind("{\\rtf", 0) == 0 ? rtfToText(text) : text;
}

std::string CRichEditCtrl::rtfToText(const std::string& rtf)
{
    std::string out;
    // Per group depth: whether its text is skipped (destinations such as fonttbl).
    std::vector<bool> skip{false};
    size_t i = 0;
    const size_t n = rtf.size();
    while (i < n) {
        const char c = rtf[i];
        if (c == '{') {
            skip.push_back(skip.back());
            ++i;
            continue;
        }
        if (c == '}') {
            if (skip.size() > 1)
                skip.pop_back();
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c != '\\') {
            if (!skip.back())
                out += c;
            ++i;
            continue;
        }
        ++i;
        if (i >= n)
            break;
        const char d = rtf[i];
        if (d == '\\' || d == '{' || d == '}') {
            if (!skip.back())
                out += d;
            ++i;
            continue;
        }
        if (d == '*') {
            skip.back() = true;
            ++i;
            continue;
        }
        if (d == '\'') {
            if (i + 2 < n) {
                const std::string hex = rtf.substr(i + 1, 2);
                if (!skip.back())
                    kel::ui::appendUtf8(out, static_cast<char32_t>(std::strtol(hex.c_str(), nullptr, 16)));
            }
            i += 3;
            continue;
        }
        if (!std::isalpha(static_cast<unsigned char>(d))) {
            ++i;
            continue;
        }
        size_t start = i;
        while (i < n && std::isalpha(static_cast<unsigned char>(rtf[i])))
            ++i;
        const std::string word = rtf.substr(start, i - start);
        std::string number;
        if (i < n && (rtf[i] == '-' || std::isdigit(static_cast<unsigned char>(rtf[i])))) {
            start = i++;
            while (i < n && std::isdigit(static_cast<unsigned char>(rtf[i])))
                ++i;
            number = rtf.substr(start, i - start);
        }
        if (i < n && rtf[i] == ' ')
            ++i;
        if (word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "info" || word == "pict")
            skip.back() = true;
        else if (skip.back())
            continue;
        else if (word == "par" || word == "line")
            out += "\r\n";
        else if (word == "tab")
            out += '\t';
        else if (word == "u" && !number.empty()) {
            long code = std::strtol(number.c_str(), nullptr, 10);
            if (code < 0)
                code += 65536;
            kel::ui::appendUtf8(out, static_cast<char32_t>(code));
            // The replacement character that follows for older readers.
            if (i < n && rtf[i] != '\\' && rtf[i] != '{' && rtf[i] != '}')
                ++i;
        }
    }
    return out;
}

bool CMonthCalCtrl::SetCurSel(double date)
{
    control().date = date;
    changed(*this, Change::Date);
    Invalidate();
    return true;
}

bool CMonthCalCtrl::GetMinReqRect(CRect* rect) const
{
    *rect = CRect(0, 0, 190, 160);
    return true;
}

void CMonthCalCtrl::chooseDay(double date)
{
    SetCurSel(date);
    NMHDR header{this, static_cast<UINT>(GetDlgCtrlID()), MCN_SELECT};
    // The notification is reflected to the control itself.
    SendMessage(WM_NOTIFY + 0x2000, static_cast<WPARAM>(header.idFrom), reinterpret_cast<LPARAM>(&header));
}

bool CDateTimeCtrl::SetTime(double date)
{
    control().date = date;
    changed(*this, Change::Date);
    return true;
}
