#pragma once
// Plays the user of a property sheet shown headless: finds its grid and rows, reads
// what they show, ticks boxes, picks options, types texts and presses the buttons.
#include "controls/CPropertyGrid.h"
#include "controls/CPropertyGridCombo.h"
#include "controls/PropertyGridTesting.h"
#include "objects/ScriptObject.h"
#include "objects/ScriptParameters.h"

#include "kelui/CButton.h"
#include "kelui/WindowTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace flatfiles::test {

// Clears what property sheets remember between runs (stored sets, window sizes).
inline void forgetSheets()
{
    ScriptParameters::clear();
    ScriptObject::m_winwidth.clear();
    ScriptObject::m_winheight.clear();
    ScriptObject::s_lastRectKnown = false;
}

class SheetDriver {
public:
    SheetDriver(kel::ui::HeadlessWindows& windows, CWnd& window) : windows(windows), window(window)
    {
        windows.paintAll();
        grid = kel::script::test::findGrid(window);
    }

    CPropertyGrid* grid = nullptr;

    std::vector<std::string> sections() const
    {
        std::vector<std::string> names;
        for (const auto& section : grid->sections())
            names.push_back(section.name);
        return names;
    }
    // The names of the rows of a section, in order.
    std::vector<std::string> rows(const std::string& sectionName) const
    {
        std::vector<std::string> names;
        for (const auto& section : grid->sections())
            if (section.name == sectionName)
                for (const auto& item : section.items)
                    names.push_back(item.name);
        return names;
    }
    const CPropertyGrid::Item* item(const std::string& name) const
    {
        for (const auto& section : grid->sections())
            for (const auto& entry : section.items)
                if (entry.name == name)
                    return &entry;
        return nullptr;
    }
    bool enabled(const std::string& name) const { return item(name) && item(name)->editable; }
    // The names of the rows that can be edited, in order.
    std::vector<std::string> enabledRows() const
    {
        std::vector<std::string> names;
        for (const auto& section : grid->sections())
            for (const auto& entry : section.items)
                if (entry.editable)
                    names.push_back(entry.name);
        return names;
    }

    // A click on the box of a tick-box row.
    void tick(const std::string& name)
    {
        const CPropertyGrid::Item* row = at(name);
        if (!row)
            return;
        const CRect cell = row->valueRect;
        windows.click(*grid, CPoint(cell.left + 3, cell.top + 3));
        windows.paintAll();
    }
    // Opens the list of an option row and moves to the option with the arrow keys.
    void choose(const std::string& name, int index)
    {
        const CPropertyGrid::Item* row = at(name);
        if (!row)
            return;
        windows.click(*grid, row->valueRect.CenterPoint());
        auto* list = dynamic_cast<CPropertyGridCombo*>(grid->editor());
        ASSERT_NE(list, nullptr) << name;
        for (int i = list->selectedIndex(); i < index; ++i)
            windows.keyPress(VK_DOWN);
        for (int i = list->selectedIndex(); i > index; --i)
            windows.keyPress(VK_UP);
        windows.keyPress(VK_RETURN);
        windows.paintAll();
    }
    void type(const std::string& name, const std::string& text)
    {
        const CPropertyGrid::Item* row = at(name);
        if (!row)
            return;
        windows.click(*grid, row->valueRect.CenterPoint());
        ASSERT_NE(grid->editor(), nullptr) << name;
        grid->editor()->SetWindowText("");
        windows.type(text);
        windows.keyPress(VK_RETURN);
        windows.paintAll();
    }
    void ok() { windows.clickButton(window, IDOK); }
    void cancel() { windows.clickButton(window, IDCANCEL); }

private:
    const CPropertyGrid::Item* at(const std::string& name)
    {
        windows.paintAll();
        const CPropertyGrid::Item* row = item(name);
        EXPECT_NE(row, nullptr) << "no row " << name;
        return row;
    }

    kel::ui::HeadlessWindows& windows;
    CWnd& window;
};

} // namespace flatfiles::test
