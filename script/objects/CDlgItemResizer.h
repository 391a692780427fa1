#pragma once
#include "kelui/WinDefs.h"

#include <vector>

class CWnd;

// Keeps child windows of a resizable window anchored to its edges: registered
// children move and stretch by what the client area has grown since registration.
class CDlgItemResizer {
public:
    enum Anchor : int { Left = 1, Right = 2, Top = 4, Bottom = 8, HideOutside = 0x10 };

    struct Item {
        int anchors = 0;
        CWnd* window = nullptr;
        CRect initialRect;   // in the parent's client coordinates
    };

    CDlgItemResizer() = default;
    virtual ~CDlgItemResizer();
    CDlgItemResizer(const CDlgItemResizer&) = delete;
    CDlgItemResizer& operator=(const CDlgItemResizer&) = delete;

    void add(CWnd* window, int anchors);
    void resize(CWnd* parent);

    std::vector<Item*> items;
    int initialWidth = 0;
    int initialHeight = 0;
};
