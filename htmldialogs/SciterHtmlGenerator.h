#pragma once
#include "objects/KelSchema.h"
#include "objects/KelValue.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Builds, as one growing text, the HTML fragment of a form that an HTML dialog puts
// into its page: form groups, labels, inputs typed from schema fields, selects, edit
// lookups, toggles, sliders, buttons, tooltips, blocks, text areas, images and tables,
// arranged in tabs ("classes") and titled blocks ("categories"). Beside the text it
// keeps an estimate of the height in pixels the form needs. It never talks to the
// HTML engine.
//
// Escaping: arguments that are plain text by nature (ids, handler texts and other
// attribute values, labels, captions, option texts, button texts, tooltip texts,
// values) are written HTML-escaped (htmlEscape), so that a text free of & < > " '
// is written as it is. Arguments that are markup by contract are written raw: the
// content of addDivArea and the cell texts of addTable; callers escape the data
// they put there. Option lists are recorded as given, not escaped.
class SciterHtmlGenerator {
public:
    // Height that one form row adds to the estimate, in pixels.
    static constexpr int32_t PROPERTY_HEIGHT = 28;

    SciterHtmlGenerator();
    SciterHtmlGenerator(const SciterHtmlGenerator& other);
    SciterHtmlGenerator& operator=(const SciterHtmlGenerator& other);
    virtual ~SciterHtmlGenerator();

    // ---- Result and state -------------------------------------------------------------
    // Empties the page text and the current height; tabs, categories, option lists, the
    // waiting sub-group text and the maximum height are kept.
    void clear();
    // Finishes the page (closes the last category block, wraps the tabs) and returns a
    // copy of it. Each call appends the closing tags again: finish a page once.
    std::string getHtml();
    // The larger of the current tab's height and the tallest finished tab.
    int32_t getCalculatedHeight() const;
    std::vector<std::string> getClasses() const;

    // ---- Options and selects ----------------------------------------------------------
    // Adds an option for the next select or edit lookup; writes nothing.
    void addOption(const std::string& text);
    // A select of the pending options; the option equal to selected is marked (the
    // first one when selected is empty). The pending list is recorded under id.
    void addOptionProperty(const std::string& id, const std::string& onChange, const std::string& selected,
                           bool editable, bool disabled);
    // The same with the pending option at index selected; an index out of range
    // (negative ones included) selects the first option.
    void addOptionProperty(const std::string& id, const std::string& onChange, int32_t index, bool editable,
                           bool disabled);
    // Position of text in the list recorded under id; -1 for an unknown id or text.
    int32_t getOptionIndex(const std::string& id, const std::string& text) const;
    // The option at index of the list recorded under id; empty when there is none.
    std::string getOptionName(const std::string& id, int32_t index) const;
    // Writes the option-group tags needed to go from the open groups to those of path
    // ("group/sub/option"); an empty path closes every open group. The open groups are
    // one list for the whole process.
    void getOptionGroup(const std::string& path);
    // An edit lookup; the pending options become its suggestion list. value is not
    // written.
    void addEditLookup(const std::string& id, const std::string& onChange, const std::string& value,
                       bool disabled);

    // ---- Buttons ----------------------------------------------------------------------
    void addButton(const std::string& id, const std::string& text, const std::string& onClick = "",
                   bool disabled = false, const std::string& cssClass = "");
    // image is a file name in the pages' "res" folder.
    void addImageButton(const std::string& id, const std::string& image, const std::string& onClick = "",
                        bool disabled = false, bool small = false);
    // Each item serves as the entry's id, click handler and caption.
    void addButtonMenu(const std::string& text, const std::vector<std::string>& items);

    // ---- Tooltips ---------------------------------------------------------------------
    // The popup "info_" + id.
    void createTooltip(const std::string& id, const std::string& title, const std::string& text1,
                       const std::string& text2);
    // The popup, linked to the first element written so far with that id; an element
    // written later is not linked.
    void addTooltip(const std::string& id, const std::string& title, const std::string& text1,
                    const std::string& text2);

    // ---- Labels, titles and blocks ------------------------------------------------------
    void addLabel(const std::string& text, const std::string& forId = "", const std::string& cssClass = "",
                  const std::string& id = "");
    void addH2Title(const std::string& text, const std::string& cssClass = "");
    // Opens a division; it stays open until closeDiv.
    void addDiv(const std::string& cssClass, const std::string& id = "", const std::string& onDblClick = "");
    void closeDiv();
    // Closes the current cell and row and opens a new row of class "horizontalFlow".
    void addRow();
    // A division holding content, which is markup and written raw.
    void addDivArea(const std::string& content, const std::string& cssClass = "", const std::string& id = "",
                    const std::string& onDblClick = "");

    // ---- Inputs -----------------------------------------------------------------------
    // An input typed by the field: text, date, checkbox, radio (with a radio group),
    // color (number field of group "color") or hidden.
    void addInput(const KelSchema::field& field, bool hidden = false, const std::string& onBlur = "",
                  bool disabled = false, const std::string& onChange = "", const std::string& cssClass = "",
                  const std::string& radioGroup = "");
    // A toggle for a bool field; other fields write nothing (the height grows anyway).
    void addToggleInput(const KelSchema::field& field, bool hidden = false, const std::string& onBlur = "",
                        bool disabled = false, const std::string& onChange = "",
                        const std::string& cssClass = "", const std::string& radioGroup = "");
    // A slider paired with a number box.
    void addSliderInput(const KelSchema::field& field, double min, double max, double step,
                        const std::string& onChange);
    // A labelled text input.
    void addInput(const std::string& id, const std::string& label, const std::string& value,
                  const std::string& onChange, bool hidden);
    void addCheckBox(const std::string& id, const std::string& label, bool checked, const std::string& onChange,
                     bool hidden);
    void addTextArea(const std::string& id, int32_t rows, int32_t cols, bool disabled);
    void addImage(const KelSchema::field& field);

    // ---- Tables -----------------------------------------------------------------------
    // A table of class "styled-table": a header per field, one row per entry of rows.
    // order maps display column j to field order[j] (empty: the field order);
    // cellAttrs, when not empty, gives per row and column attribute text written raw
    // right after "<td". Cell texts are markup and written raw; a blob field's cell is
    // replaced, in rows too, by a thumbnail image of that source.
    void addTable(const std::string& id, const std::vector<KelSchema::field>& fields,
                  const std::vector<std::string>& rowIds, std::vector<std::vector<std::string>>& rows,
                  std::vector<int32_t> order = {}, std::vector<std::vector<std::string>> cellAttrs = {});
    void addTable(const std::string& id, const std::vector<KelSchema::field>& fields,
                  const std::vector<int32_t>& rowIds, std::vector<std::vector<std::string>>& rows,
                  std::vector<int32_t> order = {}, std::vector<std::vector<std::string>> cellAttrs = {});
    void addTableRow(const std::string& rowId, const std::vector<KelSchema::field>& fields,
                     const std::vector<KelValue>& values, std::vector<int32_t> order = {});
    // The cells of one row, without the row tags, for refreshing a row in place. The
    // value texts are data and written escaped.
    void updateTableRow(const std::vector<KelSchema::field>& fields, const std::vector<KelValue>& values,
                        std::vector<int32_t> order = {});

    // ---- Classes, categories and groups -----------------------------------------------
    // Starts a new tab.
    void addClass(const std::string& name);
    // The properties written next belong to that category; its block is written by
    // the next manageCategories.
    void addCategory(const std::string& name);
    // Opens a boxed block; its text waits until the next property places it.
    void addSubGroup();
    void closeSubGroup();

protected:
    // The last tab name, or the empty text.
    std::string getCurrentClass() const;
    // Writes the category block due before the next property, then the waiting
    // sub-group text. A form writer calls it before each property.
    void manageCategories();
    // Places the waiting sub-group text and wraps the page in the tab strip and panels
    // when there are tabs.
    void manageClasses();

    std::map<std::string, std::vector<std::string>> m_lookupOptions;  // edit-lookup lists by id
    std::string m_html;
    std::vector<std::string> m_options;  // pending options
    std::map<std::string, std::vector<std::string>> m_optionLists;  // select lists by id
    std::vector<std::string> m_classes;
    std::string m_category = "General";
    std::string m_openCategory;
    std::string m_openCategoryClass;  // the tab current when m_openCategory was opened
    std::string m_groupHtml;          // sub-group markup waiting to be placed
    int32_t m_height = 0;
    int32_t m_maxHeight = 0;

private:
    void addTableRows(const std::string& id, const std::vector<KelSchema::field>& fields,
                      const std::vector<std::string>& rowIds, std::vector<std::vector<std::string>>& rows,
                      std::vector<int32_t> order, const std::vector<std::vector<std::string>>& cellAttrs);
};
