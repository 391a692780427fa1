// The grid's two custom items: the check box and the radio row.
#include "controls/CCheckBoxItem.h"
#include "controls/CPropertyGrid.h"
#include "controls/CRadioButtonItem.h"

#include "kelui/CDC.h"

void ICustomItem::notifyGrid()
{
    if (grid && grid->IsWindow())
        grid->SendMessage(CPropertyGrid::WM_PG_ENDEDIT, 0, 0);
}

void CCheckBoxItem::setChecked(bool value)
{
    checked = value;
    notifyGrid();
}

void CCheckBoxItem::paintValue(CDC* dc, const CRect& rect, bool)
{
    const CRect inset = box(rect).inflated(-2, -2);
    const COLORREF colour = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    dc->frameRect(inset, colour);
    if (checked) {
        CPen pen(0, 1, colour);
        CPen* old = dc->SelectObject(&pen);
        dc->MoveTo(inset.left, inset.top);
        dc->LineTo(inset.right, inset.bottom);
        dc->MoveTo(inset.left, inset.bottom - 1);
        dc->LineTo(inset.right, inset.top - 1);
        dc->SelectObject(old);
    }
}

void CCheckBoxItem::releaseAt(const CRect&, CPoint)
{
    if (!enabled)
        return;
    checked = !checked;
    notifyGrid();
}

void CRadioButtonItem::setGroup(int rowPosition, CRadioButtonItem* head)
{
    position = rowPosition;
    group = head;
    if (head)
        head->members.push_back(this);
}

void CRadioButtonItem::setGroupStyle(int value)
{
    if (group)
        group->groupStyle = value;
}

void CRadioButtonItem::clearGroup()
{
    if (!group)
        return;
    for (CRadioButtonItem* member : group->members)
        member->checked = false;
}

void CRadioButtonItem::checkFirstEnabled()
{
    if (group)
        for (CRadioButtonItem* member : group->members)
            if (member->enabled) {
                member->checked = true;
                return;
            }
    checked = true;
}

void CRadioButtonItem::ensureEnabledSelection()
{
    if (!checked || enabled)
        return;
    clearGroup();
    checkFirstEnabled();
}

void CRadioButtonItem::select()
{
    clearGroup();
    checked = true;
    if (!enabled) {
        clearGroup();
        checkFirstEnabled();
    }
    notifyGrid();
}

void CRadioButtonItem::releaseAt(const CRect&, CPoint)
{
    if (!enabled)
        return;
    clearGroup();
    checked = true;
    notifyGrid();
}

void CRadioButtonItem::setEnabled(bool value)
{
    enabled = value;
    ensureEnabledSelection();
}

void CRadioButtonItem::paintValue(CDC* dc, const CRect& rect, bool)
{
    // A group without a chosen row gets one.
    if (group && !group->members.empty()) {
        bool any = false;
        for (CRadioButtonItem* member : group->members)
            any = any || member->checked;
        if (!any)
            checkFirstEnabled();
    } else {
        checked = true;
    }
    const CRect square = box(rect);
    const int h = rect.Height();
    const bool bar = group && group->groupStyle != 0;
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    if (!bar) {
        dc->FillSolidRect(square, GetSysColor(COLOR_BTNFACE));
        const CRect circle = square.inflated(-2, -2);
        CPen outline(0, 1, text);
        CBrush fill(GetSysColor(enabled ? COLOR_WINDOW : COLOR_GRAYTEXT));
        CPen* oldPen = dc->SelectObject(&outline);
        CBrush* oldBrush = dc->SelectObject(&fill);
        dc->Ellipse(circle);
        if (checked) {
            CBrush dot(text);
            dc->SelectObject(&dot);
            dc->Ellipse(circle.inflated(-3, -3));
            dc->SelectObject(&fill);
        }
        dc->SelectObject(oldPen);
        dc->SelectObject(oldBrush);
    } else {
        int index = -1;
        int chosen = -1;
        for (size_t i = 0; i < group->members.size(); ++i) {
            if (group->members[i] == this)
                index = static_cast<int>(i);
            if (chosen < 0 && group->members[i]->checked)
                chosen = static_cast<int>(i);
        }
        if (chosen >= index) {
            const COLORREF colour = GetSysColor(enabled ? COLOR_HIGHLIGHT : COLOR_GRAYTEXT);
            dc->FillSolidRect(square, colour);
        }
    }
    const COLORREF frame = bar && !enabled ? GetSysColor(COLOR_GRAYTEXT) : text;
    CPen pen(0, 1, frame);
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(rect.left, rect.top);
    dc->LineTo(rect.left, rect.bottom);
    dc->MoveTo(rect.left + h - 1, rect.top);
    dc->LineTo(rect.left + h - 1, rect.bottom);
    if (position == 0) {
        dc->MoveTo(rect.left, rect.top);
        dc->LineTo(rect.left + h - 1, rect.top);
    }
    if (position == 2) {
        dc->MoveTo(rect.left, rect.bottom);
        dc->LineTo(rect.left + h - 1, rect.bottom);
    }
    dc->SelectObject(old);
}
