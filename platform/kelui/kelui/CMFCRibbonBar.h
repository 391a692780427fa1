#pragma once
#include "kelui/CWnd.h"

#include <memory>
#include <string>
#include <vector>

// One element of the ribbon: a button, menu button, check box, edit, combo box,
// slider or separator, with its command, caption, key tip and tips. A drop-down
// holds further elements.
class CMFCRibbonBaseElement {
public:
    enum class Kind { Button, MenuButton, MainButton, CheckBox, Edit, ComboBox, Slider, Separator };

    UINT GetID() const { return m_id; }
    Kind kind() const { return m_kind; }
    const std::string& GetText() const { return m_text; }
    const std::string& GetKeys() const { return m_keys; }
    void SetToolTipText(const std::string& text) { m_toolTip = text; }
    const std::string& GetToolTipText() const { return m_toolTip; }
    void SetDescription(const std::string& text) { m_description = text; }
    const std::string& GetDescription() const { return m_description; }
    bool IsDisabled() const { return m_disabled; }
    bool IsChecked() const { return m_checked; }
    // Edits and combo boxes: the text; sliders: the position as text.
    const std::string& GetEditText() const { return m_editText; }
    void SetEditText(const std::string& text) { m_editText = text; }
    // Combo boxes.
    const std::vector<std::string>& items() const { return m_items; }
    int GetCurSel() const { return m_curSel; }
    bool SelectItem(int index);
    // Sliders.
    int GetPos() const { return m_pos; }
    void SetPos(int pos);
    int rangeMin() const { return m_min; }
    int rangeMax() const { return m_max; }
    int width() const { return m_width; }
    bool large() const { return m_large; }
    const std::vector<std::unique_ptr<CMFCRibbonBaseElement>>& subItems() const { return m_subItems; }

private:
    friend class CMFCRibbonBar;
    friend class RibbonDefinitionReader;
    friend class CRibbonCmdUI;
    Kind m_kind = Kind::Button;
    UINT m_id = 0;
    std::string m_text, m_keys, m_toolTip, m_description, m_editText;
    std::vector<std::string> m_items;
    int m_curSel = -1;
    int m_pos = 0, m_min = 0, m_max = 100;
    int m_width = 0;
    bool m_large = false;
    bool m_disabled = false;
    bool m_checked = false;
    std::vector<std::unique_ptr<CMFCRibbonBaseElement>> m_subItems;
};

struct CMFCRibbonPanel {
    std::string name;
    std::string keys;
    std::vector<std::unique_ptr<CMFCRibbonBaseElement>> elements;
};

struct CMFCRibbonCategory {
    std::string name;
    std::string keys;
    std::vector<CMFCRibbonPanel> panels;
};

// The ribbon bar: categories of panels of elements, read from a ribbon definition
// (XML, root AFX_RIBBON). A click on an element sends its command to the frame; on
// idle every element's command updates its state.
class CMFCRibbonBar : public CWnd {
public:
    bool Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE, UINT id = 0xE806);
    // Replaces the content; false, and the bar unchanged, when the text is not a
    // ribbon definition. error then says why.
    bool LoadFromXML(const std::string& text, std::string* error = nullptr);

    int GetCategoryCount() const { return static_cast<int>(m_categories.size()); }
    const CMFCRibbonCategory* GetCategory(int index) const;
    int activeCategory() const { return m_active; }
    bool SetActiveCategory(int index);
    // The first element with the command, in categories, panels and drop-downs.
    CMFCRibbonBaseElement* FindByID(UINT id);
    // The element the user pressed: sends WM_COMMAND to the frame unless it is
    // disabled or has no command; true when sent.
    bool clickElement(UINT id);
    // Key tips, as the user types them after Alt: a category's key tip selects it,
    // then an element's key tip of the active category presses it. Returns the
    // command pressed, 0 while the sequence is incomplete or matches nothing.
    UINT keyTip(const std::string& keys);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    friend class RibbonDefinitionReader;
    std::vector<CMFCRibbonCategory> m_categories;
    int m_active = 0;
};
