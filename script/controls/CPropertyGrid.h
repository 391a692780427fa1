#pragma once
#include "controls/OleDate.h"

#include "kelui/CFont.h"
#include "kelui/CScrollBar.h"
#include "kelui/CWnd.h"

#include <memory>
#include <string>
#include <vector>

class CDC;
class CPPToolTip;
class ICustomItem;

// The script library's owner-drawn list of named values: rows grouped under
// collapsible section titles, a name column and a value column. Items are edited in
// place or in a modal editor, and every change reaches the owner as message 1510
// (first parameter the item id); an activated button item as message 1511.
class CPropertyGrid : public CWnd {
public:
    enum Kind : int {
        Custom = 0, String = 1, Text = 2, Integer = 3, Double = 4, Combo = 5, Boolean = 6, Date = 7,
        DateTime = 8, File = 9, Folder = 10, Colour = 11, Font = 12, Button = 13,
    };
    enum EditStyle : int { EditNone = 0, EditInPlace = 1, EditDropDown = 2, EditButton = 3 };
    // Messages to the owner, and from the editors to the grid.
    static constexpr UINT WM_PG_ITEMCHANGED = 1510;
    static constexpr UINT WM_PG_BUTTONPRESSED = 1511;
    static constexpr UINT WM_PG_ENDLIST = 1511;
    static constexpr UINT WM_PG_ENDEDIT = 1512;
    static constexpr UINT WM_PG_DATESELCHANGED = 1513;
    static constexpr UINT WM_CPN_SELCHANGE = 2025;
    static constexpr UINT WM_CPN_SELENDOK = 2028;
    static constexpr UINT WM_CPN_SELENDCANCEL = 2029;
    static constexpr int Gutter = 14;

    struct Item {
        int id = 0;
        bool editable = true;
        bool undefined = false;
        int kind = String;
        std::string name;
        std::string caption;
        bool errorMark = false;
        bool warningMark = false;
        std::string toolTipText;
        std::vector<std::string> options;
        int intValue = 0;
        double doubleValue = 0.0;
        std::string text;
        bool boolValue = false;
        // A string shown as one mask character per character, edited in a password edit.
        bool masked = false;
        OleDate dateValue;
        COLORREF colour = 0;
        LOGFONTW font;
        ICustomItem* custom = nullptr;
        CRect rowRect;
        CRect valueRect;
    };
    struct Section {
        int id = 0;
        std::string name;
        bool collapsed = false;
        std::vector<Item> items;
        CRect expanderRect;
        CRect titleRect;
    };

    CPropertyGrid();
    ~CPropertyGrid() override;

    // ---- Content ------------------------------------------------------------------------
    int addSection(std::string name, bool collapsed = false, int beforeSectionId = -1);
    // value points to the kind's value (see the item kinds); -1 when the section does
    // not exist or already holds an item of that name.
    int addItem(int sectionId, int kind, std::string name, std::string caption, const void* value, bool editable,
                bool undefined);
    int addStringItem(int sectionId, std::string name, std::string caption, std::string text, bool editable = true);
    int addTextItem(int sectionId, std::string name, std::string caption, std::string text, bool editable = true);
    int addIntegerItem(int sectionId, std::string name, std::string caption, int value, std::string format = {},
                       bool editable = true, bool undefined = false);
    int addDoubleItem(int sectionId, std::string name, std::string caption, double value, std::string format = {},
                      bool editable = true, bool undefined = false);
    int addComboItem(int sectionId, std::string name, std::string caption, std::vector<std::string> options,
                     int chosen, bool editable = true, bool undefined = false);
    int addBoolItem(int sectionId, std::string name, std::string caption, bool value, bool editable = true,
                    bool undefined = false);
    int addDateItem(int sectionId, std::string name, std::string caption, OleDate value, std::string format = {},
                    bool editable = true, bool undefined = false);
    int addDateTimeItem(int sectionId, std::string name, std::string caption, OleDate value, std::string format = {},
                        bool editable = true, bool undefined = false);
    int addFileItem(int sectionId, std::string name, std::string caption, std::string path, std::string filter,
                    bool editable = true);
    int addFolderItem(int sectionId, std::string name, std::string caption, std::string path, std::string title,
                      bool editable = true);
    int addColorItem(int sectionId, std::string name, std::string caption, COLORREF colour, bool editable = true,
                     bool undefined = false);
    int addFontItem(int sectionId, std::string name, std::string caption, const LOGFONTW& font, bool editable = true,
                    bool undefined = false);
    int addButtonItem(int sectionId, std::string name, std::string caption, std::string text, bool editable = true);
    int addCustomItem(int sectionId, std::string name, std::string caption, ICustomItem* custom, bool editable = true);

    // ---- Values -------------------------------------------------------------------------
    bool getItemInt(int id, int& value) const;
    bool getItemDouble(int id, double& value) const;
    bool getItemColor(int id, COLORREF& value) const;
    bool getItemString(int id, std::string& value) const;
    bool getItemBool(int id, bool& value) const;
    bool getItemDate(int id, OleDate& value) const;
    bool getItemFont(int id, LOGFONTW& value) const;
    bool setItemInt(int id, int value);
    bool setItemDouble(int id, double value);
    bool setItemColor(int id, COLORREF value);
    bool setItemString(int id, const std::string& value);
    bool setItemBool(int id, bool value);
    bool setItemDate(int id, OleDate value);
    bool setItemFont(int id, const LOGFONTW& value);
    bool setItemOptions(int id, const std::vector<std::string>& options);
    // Shows a string item masked (a password); false for another kind of item.
    bool setItemMasked(int id, bool masked);

    // ---- Item state ---------------------------------------------------------------------
    void enableItem(int id, bool editable);
    void setItemToolTip(int id, const std::string& text);
    void setItemError(int id, bool mark);
    void setItemWarning(int id, bool mark);
    ICustomItem* getCustomItem(int id) const;
    void getItemRange(int firstId, int secondId, std::vector<int>& ids) const;
    const Item* item(int id) const;
    const std::vector<Section>& sections() const { return m_sections; }

    // ---- Presentation -------------------------------------------------------------------
    void setDisplayMode(int mode);
    int displayMode() const { return m_displayMode; }
    void expandAll(bool expand);
    void setBackgroundColor(COLORREF colour);
    void setBandColor(COLORREF colour);
    void setEditorTextColor(COLORREF colour);
    void setSectionTextColor(COLORREF colour);
    COLORREF backgroundColor() const { return m_background; }
    COLORREF bandColor() const { return m_band; }
    COLORREF editorTextColor() const { return m_editorText; }
    COLORREF sectionTextColor() const { return m_sectionText; }
    void showToolTip(CPoint screenPoint, const std::string& text);
    void hideToolTip();
    // The tip window; null before its first use.
    CPPToolTip* toolTip() const { return m_tip.get(); }
    void updateLayout();

    // ---- Texts --------------------------------------------------------------------------
    static std::string integerText(int value);
    static std::string doubleText(double value);
    // The value text of an integer or double: the number text alone, or put in place
    // of the first "%s" of the format; nothing else of the format is interpreted.
    static std::string formatNumber(const std::string& format, const std::string& number);
    // The value cell's text of an item (without the colour swatch).
    std::string valueText(const Item& item, CDC* dc, int width) const;
    // The text shown for a masked value: MaskCharacter once per UTF-8 character.
    static std::string maskedText(const std::string& text);
    static constexpr const char* MaskCharacter = "\xE2\x97\x8F";

    // ---- Focus and editing --------------------------------------------------------------
    void focusNext();
    void focusPrevious();
    int focusedItem() const { return m_focusedItem; }
    int focusedSection() const { return m_focusedSection; }
    void startEditing();
    void runButtonEditor();
    void closeEditor();
    // The open in-place or drop-down editor; null when none.
    CWnd* editor() const { return m_editor; }
    int nameColumnWidth() const { return m_nameColumnWidth; }
    int rowHeight() const { return m_rowHeight; }
    const CRect& buttonRect() const { return m_buttonRect; }
    CScrollBar* scrollBar() { return m_scrollBarCreated ? &m_scrollBar : nullptr; }
    bool scrollBarShown() const { return m_scrollBarShown; }
    // The edit style of an item (a custom item's own).
    static int editStyleOf(const Item& item);
    // Custom colours of the colour editor, shared by every grid.
    static COLORREF* customColours();

    std::string trueText = "True";
    std::string falseText = "False";
    std::string okText;
    std::string cancelText;
    std::string dateLabel = "Date";
    std::string timeLabel = "Time";
    std::string undefinedText;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void PreSubclassWindow() override;

private:
    Item* findItem(int id);
    const Item* findItem(int id) const;
    Item* focused();
    void initialise();
    void notify(UINT message, int id);
    void notifyChanged(Item& item);
    bool scrollEnabled() const;
    int scrollPos() const;
    // Every item in the sorted order of display mode 1.
    std::vector<Item*> sortedItems();
    // The focus order: {section id, -1} for a title row, {-1, item id} for an item.
    std::vector<std::pair<int, int>> focusOrder();
    void moveFocus(bool next);
    void scrollToFocus();
    void applyThumb(int position);

    // Painting and input.
    void paint();
    void paintSection(CDC& dc, Section& section, int y, int width);
    void paintItem(CDC& dc, Item& item, int y, int width);
    void onKeyDown(int key);
    void onChar(int c);
    void onPress(CPoint point);
    void onRelease(CPoint point);
    void onMove(CPoint point);
    void onDoubleClick();
    void onWheel(int delta);
    void onScroll(int request, int position, CWnd* from);
    void onSize();
    // Commits from the editors.
    LRESULT onEndList(int index);
    LRESULT onEndEdit(const char* text);
    LRESULT onDateChosen();
    LRESULT onColourChosen(COLORREF colour);

    std::vector<Section> m_sections;
    int m_focusedSection = -1;
    int m_focusedItem = -1;
    int m_displayMode = 0;
    int m_nameColumnWidth = 0;
    bool m_splitterDragging = false;
    CPoint m_lastDragPoint;
    CFont m_normalFont;
    CFont m_boldFont;
    int m_rowHeight = 16;
    CRect m_buttonRect;
    bool m_buttonCaptured = false;
    bool m_buttonPushed = false;
    bool m_openOnRelease = false;
    bool m_customCaptured = false;
    CWnd* m_editor = nullptr;
    bool m_editorOwned = false;
    int m_nextSectionId = 0;
    int m_nextItemId = 0;
    std::unique_ptr<CPPToolTip> m_tip;
    CScrollBar m_scrollBar;
    bool m_scrollBarCreated = false;
    bool m_scrollBarShown = false;
    bool m_initialised = false;
    COLORREF m_background;
    COLORREF m_band;
    COLORREF m_editorText;
    COLORREF m_sectionText;
    COLORREF m_focusBack;
    COLORREF m_focusText;
    COLORREF m_itemText;
    COLORREF m_disabledText;
};
