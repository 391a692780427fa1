#pragma once
// Helpers for tests that drive windows holding a property grid; include in tests only.
#include "controls/CPropertyGrid.h"

#include "kelui/CWnd.h"

#include <string>

namespace kel::script::test {

// The first grid under window (window included), children in order; null when none.
inline CPropertyGrid* findGrid(CWnd& window)
{
    if (auto* grid = dynamic_cast<CPropertyGrid*>(&window))
        return grid;
    for (CWnd* child : window.children())
        if (CPropertyGrid* grid = findGrid(*child))
            return grid;
    return nullptr;
}

// The grid row of a property, found by its name; -1 when the grid has none.
inline int gridRow(const CPropertyGrid& grid, const std::string& name)
{
    for (const auto& section : grid.sections())
        for (const auto& item : section.items)
            if (item.name == name)
                return item.id;
    return -1;
}

} // namespace kel::script::test
