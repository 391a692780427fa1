#include "objects/CDlgItemResizer.h"

#include "kelui/CWnd.h"

CDlgItemResizer::~CDlgItemResizer()
{
    for (Item* item : items)
        delete item;
    items.clear();
}

void CDlgItemResizer::add(CWnd* window, int anchors)
{
    if (anchors == 0 || !window)
        return;
    CRect rect;
    window->GetWindowRect(&rect);
    if (CWnd* parent = window->GetParent()) {
        parent->ScreenToClient(&rect);
        if (initialWidth == 0 || initialHeight == 0) {
            CRect client;
            parent->GetClientRect(&client);
            initialWidth = client.Width();
            initialHeight = client.Height();
        }
    }
    items.push_back(new Item{anchors, window, rect});
}

void CDlgItemResizer::resize(CWnd* parent)
{
    if (!parent || initialWidth == 0 || initialHeight == 0 || parent->IsIconic())
        return;
    CRect client;
    parent->GetClientRect(&client);
    const int dx = client.right - initialWidth;
    const int dy = client.bottom - initialHeight;
    for (Item* item : items) {
        if (!CWnd::isLive(item->window))
            continue;
        CRect current;
        item->window->GetWindowRect(&current);
        parent->ScreenToClient(&current);
        parent->InvalidateRect(&current, true);
        const CRect& o = item->initialRect;
        CRect r = current;
        const bool left = item->anchors & Left;
        const bool right = item->anchors & Right;
        if (left && right) {
            r.left = o.left;
            r.right = o.right + dx;
        } else if (right) {
            r.right = o.right + dx;
            r.left = r.right - current.Width();
        } else if (left) {
            r.left = o.left;
            r.right = r.left + current.Width();
        }
        const bool top = item->anchors & Top;
        const bool bottom = item->anchors & Bottom;
        if (top && bottom) {
            r.top = o.top;
            r.bottom = o.bottom + dy;
        } else if (bottom) {
            r.bottom = o.bottom + dy;
            r.top = r.bottom - current.Height();
        } else if (top) {
            r.top = o.top;
            r.bottom = r.top + current.Height();
        }
        if (!(item->anchors & HideOutside)) {
            item->window->MoveWindow(r, true);
            continue;
        }
        CRect joined;
        joined.UnionRect(r, client);
        if (joined == client) {
            if (!item->window->IsWindowVisible())
                item->window->ShowWindow(SW_SHOW);
            item->window->MoveWindow(r, true);
        } else {
            item->window->ShowWindow(SW_HIDE);
        }
    }
}
