// The window side of the property list: its grid rows, colours and group commands.
#include "objects/CListCtrlEx.h"

#include "controls/CCheckBoxItem.h"
#include "controls/CRadioButtonItem.h"

#include <algorithm>

bool CListCtrlEx::s_sortedDisplay = false;
int CListCtrlEx::s_colourScheme = 0;
bool CListCtrlEx::s_useFileInSheets = false;

void CListCtrlEx::fillGrid()
{
    const WorkingCopy& copy = workingCopy();
    std::string first = copy.m_reportLocale == 1 ? "G\xC3\xA9n\xC3\xA9ral" : "General";
    // The categories that start inside the range, in order.
    size_t nextCategory = m_categoryFirst.size();
    for (size_t k = 0; k < m_categoryFirst.size(); ++k)
        if (m_categoryFirst[k] >= m_firstIndex) {
            nextCategory = k;
            break;
        }
    if (nextCategory < m_categoryFirst.size() && m_categoryFirst[nextCategory] == m_firstIndex) {
        first = m_categories[nextCategory];
        ++nextCategory;
    }
    int section = m_grid.addSection(first, false, -1);
    CRadioButtonItem* leader = nullptr;
    for (long c = m_firstIndex; c <= m_lastIndex && c < static_cast<long>(m_names.size()); ++c) {
        while (nextCategory < m_categoryFirst.size() && m_categoryFirst[nextCategory] == c) {
            section = m_grid.addSection(m_categories[nextCategory], false, -1);
            ++nextCategory;
        }
        if (!m_visible[c])
            continue;
        const std::string& name = m_names[c];
        const std::string& label = m_labels[c];
        const bool editable = m_enabled[c];
        const std::string format = static_cast<size_t>(c) < m_formats.size() ? m_formats[c] : std::string();
        const size_t at = static_cast<size_t>(c);
        switch (m_kinds[c]) {
        case 's': {
            const int id = m_grid.addStringItem(section, name, label, copy.m_strValues[at], editable);
            if (m_secrets.count(c) != 0)
                m_grid.setItemMasked(id, true);
            break;
        }
        case 'e': m_grid.addButtonItem(section, name, label, copy.m_strValues[at], editable); break;
        case 'f': m_grid.addFileItem(section, name, label, copy.m_strValues[at], format, editable); break;
        case 'F': m_grid.addFolderItem(section, name, label, copy.m_strValues[at], format, editable); break;
        case 'l': m_grid.addIntegerItem(section, name, label, copy.m_longValues[at], format, editable, false); break;
        case 'd': m_grid.addDoubleItem(section, name, label, copy.m_dblValues[at], format, editable, false); break;
        case 'c':
            m_grid.addColorItem(section, name, label, static_cast<COLORREF>(copy.m_longValues[at]), editable, false);
            break;
        case 'o': {
            const auto options = m_optionLists.find(c);
            m_grid.addComboItem(section, name, label, options == m_optionLists.end() ? std::vector<std::string>() : options->second,
                                copy.m_longValues[at], editable, false);
            break;
        }
        case 'b': {
            const auto styleEntry = m_boolStyles.find(static_cast<int>(c));
            const int style = styleEntry == m_boolStyles.end() ? -1 : styleEntry->second;
            const auto flagEntry = m_boolStyleFlags.find(static_cast<int>(c));
            const int flag = flagEntry == m_boolStyleFlags.end() ? 0 : flagEntry->second;
            if (style < 0) {
                auto box = std::make_unique<CCheckBoxItem>();
                box->checked = copy.m_boolValues[at];
                m_grid.addCustomItem(section, name, label, box.get(), editable);
                m_customItems.push_back(std::move(box));
            } else if (style <= 2) {
                auto radio = std::make_unique<CRadioButtonItem>();
                if (style == 0)
                    leader = radio.get();
                radio->setGroup(style, leader);
                radio->setGroupStyle(flag);
                radio->checked = copy.m_boolValues[at];
                m_grid.addCustomItem(section, name, label, radio.get(), editable);
                m_customItems.push_back(std::move(radio));
            }
            break;
        }
        default: break;
        }
    }
    m_ready = true;
}

void CListCtrlEx::applyColourScheme(int scheme)
{
    if (scheme == 0) {
        s_colourScheme = 0;
        m_grid.setBackgroundColor(GetSysColor(COLOR_WINDOW));
        m_grid.setBandColor(GetSysColor(COLOR_BTNFACE));
        m_grid.setEditorTextColor(GetSysColor(COLOR_WINDOWTEXT));
        m_grid.setSectionTextColor(GetSysColor(COLOR_WINDOWTEXT));
    } else if (scheme == 1) {
        s_colourScheme = 1;
        m_grid.setBackgroundColor(0xE0FFFF);
        m_grid.setBandColor(0x5EBB00);
        m_grid.setEditorTextColor(0xC00000);
        m_grid.setSectionTextColor(0xFFFFFF);
    }
}

bool CListCtrlEx::isNewElementName(const std::string& name) const
{
    if (name.empty())
        return false;
    return std::none_of(m_elements.begin(), m_elements.end(), [&](const ScriptObject& e) { return e.getTitle() == name; });
}

std::string CListCtrlEx::addElement()
{
    ScriptObject asker;
    const std::string name = asker.prompt(std::string(), std::string());
    if (!isNewElementName(name))
        return {};
    if (m_currentElement >= 0 && m_currentElement < static_cast<int>(m_elements.size()))
        m_elements[m_currentElement].getGroupDlg(this, m_elementOffset);
    ScriptObject element;
    element.append(m_elementTemplate);
    element.getGroupDlg(this, m_elementOffset);
    element.setTitle(name);
    m_elements.push_back(element);
    m_currentElement = static_cast<int>(m_elements.size()) - 1;
    selectElement(m_currentElement);
    return name;
}

bool CListCtrlEx::deleteElement()
{
    if (m_elements.empty() || m_currentElement < 0 || m_currentElement >= static_cast<int>(m_elements.size()))
        return false;
    ScriptObject asker;
    const int answer = asker.messageBox("Warning", "Are you sure to delete \"" + m_elements[m_currentElement].getTitle() + "\"",
                                        ScriptObject::BU_YES_NO, ScriptObject::IC_WARNING, "");
    if (answer != ScriptObject::RT_YES)
        return false;
    m_elements.erase(m_elements.begin() + m_currentElement);
    if (m_currentElement > static_cast<int>(m_elements.size()) - 1)
        m_currentElement = static_cast<int>(m_elements.size()) - 1;
    if (m_currentElement >= 0)
        m_elements[m_currentElement].setGroupDlg(this, m_elementOffset);
    writeValuesToGrid();
    onValueChanged(0);
    return true;
}
