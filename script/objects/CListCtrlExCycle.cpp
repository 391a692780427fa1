// The property list's update cycle: grid and working copy kept in step after every
// change, buttons served by their listeners, check-box ranges and group elements.
#include "objects/CListCtrlEx.h"

#include "controls/CCheckBoxItem.h"
#include "controls/CRadioButtonItem.h"
#include "objects/KelStampListener.h"

#include <algorithm>

namespace {
bool isTextKind(char kind)
{
    return kind == 's' || kind == 'e' || kind == 'f' || kind == 'F';
}
} // namespace

void CListCtrlEx::showRowStates()
{
    if (!m_ready)
        return;
    int row = 0;
    for (long i = m_firstIndex; i <= m_lastIndex && i < static_cast<long>(m_visible.size()); ++i) {
        if (!m_visible[i])
            continue;
        const size_t r = static_cast<size_t>(row);
        if (r < m_rowErrors.size())
            m_grid.setItemError(row, m_rowErrors[r]);
        if (r < m_rowWarnings.size())
            m_grid.setItemWarning(row, m_rowWarnings[r]);
        // Rows without enable rules keep the property's own flag.
        if (m_enableStates.count(i) && r < m_rowEnabled.size())
            m_grid.enableItem(row, m_rowEnabled[r]);
        if (r < m_rowTips.size())
            m_grid.setItemToolTip(row, m_rowTips[r]);
        ++row;
    }
}

void CListCtrlEx::onValueChanged(int row)
{
    CWaitCursor wait;
    if (!m_ready || m_busy || row < 0)
        return;
    const long i = rowProperty(row);
    if (i < 0)
        return;
    m_busy = true;
    readValuesFromGrid();
    if (m_evaluate) {
        applyComputations(row);
        defineVariables();
        if (checkErrors())
            checkWarnings();
        applyEnableConstraints();
    }
    updateRowTips();
    showRowStates();
    m_busy = false;
    const char kind = m_kinds[i];
    if (kind == 'F' || kind == 'c' || kind == 'f')
        return;
    if (kind == 'b') {
        if (isKeyDown(VK_SHIFT) && m_shiftAnchor != -1) {
            setCheckRange(m_shiftAnchor, row);
            m_shiftAnchor = -1;
        } else {
            m_shiftAnchor = row;
        }
    }
    writeValuesToGrid();
}

void CListCtrlEx::readValuesFromGrid()
{
    if (!m_valuesShown)
        return;
    WorkingCopy& copy = workingCopy();
    int row = 0;
    for (long i = m_firstIndex; i <= m_lastIndex && i < static_cast<long>(m_visible.size()); ++i) {
        if (!m_visible[i])
            continue;
        const int r = row++;
        if (!m_enabled[i] || static_cast<size_t>(i) >= copy.size())
            continue;
        const char kind = m_kinds[i];
        if (isTextKind(kind)) {
            std::string text;
            if (m_grid.getItemString(r, text))
                copy.m_strValues[i] = text;
            int choice = -1;
            copy.m_longValues[i] = m_grid.getItemInt(r, choice) ? choice : -1;
        } else if (kind == 'b') {
            ICustomItem* custom = m_grid.getCustomItem(r);
            if (auto* box = dynamic_cast<CCheckBoxItem*>(custom))
                copy.m_boolValues[i] = box->isChecked();
            else if (auto* radio = dynamic_cast<CRadioButtonItem*>(custom))
                copy.m_boolValues[i] = radio->isChecked();
        } else if (kind == 'c') {
            COLORREF colour = 0;
            copy.m_longValues[i] = m_grid.getItemColor(r, colour) ? static_cast<int>(colour) : 0;
        } else if (kind == 'd') {
            double value = -1.0;
            copy.m_dblValues[i] = m_grid.getItemDouble(r, value) ? value : -1.0;
        } else if (kind == 'l' || kind == 'o') {
            int value = -1;
            copy.m_longValues[i] = m_grid.getItemInt(r, value) ? value : -1;
        }
    }
}

void CListCtrlEx::writeValuesToGrid()
{
    if (!m_ready)
        return;
    m_busy = true;
    const WorkingCopy& copy = workingCopy();
    int row = 0;
    for (long i = m_firstIndex; i <= m_lastIndex && i < static_cast<long>(m_visible.size()); ++i) {
        if (!m_visible[i])
            continue;
        const int r = row++;
        if (static_cast<size_t>(i) >= copy.size())
            continue;
        const char kind = m_kinds[i];
        if (isTextKind(kind)) {
            m_grid.setItemString(r, copy.m_strValues[i]);
        } else if (kind == 'b') {
            ICustomItem* custom = m_grid.getCustomItem(r);
            const bool value = copy.m_boolValues[i];
            if (auto* box = dynamic_cast<CCheckBoxItem*>(custom)) {
                box->checked = value;
            } else if (auto* radio = dynamic_cast<CRadioButtonItem*>(custom); radio && radio->isChecked() != value) {
                if (value)
                    radio->select();
                else
                    radio->checked = false;
            }
        } else if (kind == 'c') {
            m_grid.setItemColor(r, static_cast<COLORREF>(copy.m_longValues[i]));
        } else if (kind == 'd') {
            m_grid.setItemDouble(r, copy.m_dblValues[i]);
        } else if (kind == 'l' || kind == 'o') {
            m_grid.setItemInt(r, copy.m_longValues[i]);
        }
    }
    m_grid.Invalidate();
    m_busy = false;
    m_valuesShown = true;
    updateRowTips();
    showRowStates();
}

void CListCtrlEx::setCheckRange(int anchorRow, int row)
{
    if (anchorRow == row)
        return;
    const int top = std::min(anchorRow, row);
    const int bottom = std::max(anchorRow, row);
    const long p = rowProperty(top);
    const long q = rowProperty(bottom);
    if (p < 0 || q < 0)
        return;
    for (long i = p; i <= q; ++i) {
        const auto style = m_boolStyles.find(static_cast<int>(i));
        if (m_kinds[i] != 'b' || style == m_boolStyles.end() || style->second >= 0)
            return;
    }
    auto* topBox = dynamic_cast<CCheckBoxItem*>(m_grid.getCustomItem(top));
    if (!topBox)
        return;
    const bool state = topBox->isChecked();
    std::vector<int> ids;
    m_grid.getItemRange(top, bottom, ids);
    WorkingCopy& copy = workingCopy();
    for (const int id : ids) {
        const long i = rowProperty(id);
        if (i >= 0 && static_cast<size_t>(i) < copy.size())
            copy.m_boolValues[i] = state;
    }
}

void CListCtrlEx::onButtonPressed(int row)
{
    const long i = rowProperty(row);
    if (i < 0)
        return;
    WorkingCopy& copy = workingCopy();
    const std::string name = m_names[i];
    std::string value = copy.m_strValues[i];
    KelStampListener* listener = static_cast<size_t>(i) < m_listeners.size() ? m_listeners[i] : nullptr;
    if (!listener)
        return;
    listener->clear();
    listener->textValues = copy.m_strValues;
    listener->realValues = copy.m_dblValues;
    listener->integerValues.assign(copy.m_longValues.begin(), copy.m_longValues.end());
    listener->booleanValues = copy.m_boolValues;
    value = listener->onButtonClick(name, value);
    for (const auto& [property, options] : listener->optionLists) {
        const auto index = m_nameIndex.find(property);
        if (index == m_nameIndex.end())
            continue;
        const long shownIndex = index->second;
        if (shownIndex < m_firstIndex || shownIndex > m_lastIndex || !m_visible[shownIndex])
            continue;
        int shownRow = 0;
        for (long k = m_firstIndex; k < shownIndex; ++k)
            if (m_visible[k])
                ++shownRow;
        m_grid.setItemOptions(shownRow, options);
    }
    if (value != copy.m_strValues[i]) {
        copy.m_strValues[i] = value;
        m_grid.setItemString(row, value);
        onValueChanged(row);
    }
}

void CListCtrlEx::selectElement(int element)
{
    if (element >= 0 && m_valuesShown && element < static_cast<int>(m_elements.size())) {
        if (m_currentElement >= 0 && m_currentElement < static_cast<int>(m_elements.size()))
            m_elements[m_currentElement].getGroupDlg(this, m_elementOffset);
        m_elements[element].setGroupDlg(this, m_elementOffset);
        m_currentElement = element;
    }
    writeValuesToGrid();
    onValueChanged(0);
}

void CListCtrlEx::reselectElement()
{
    selectElement(m_currentElement);
}

void CListCtrlEx::freeCustomItems()
{
    m_customItems.clear();
}
