#include "SciterHtmlGenerator.h"

#include "TextFunctions.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::string_view kBlankChars = " \t\r\n";

// Value types of KelValue.
constexpr int32_t kNone = 0;
constexpr int32_t kBool = 1;
constexpr int32_t kString = 4;

bool isNumberType(int32_t type)
{
    return type == 2 || type == 3 || type == 5;
}

// The type text of a colour input: it closes the type attribute and opens a colors
// attribute, which the quote written after the type closes.
const char* const kColorType =
    "color\" colors =\"black,dimgray,gray,silver,white,maroon,red,crimson,firebrick,hotpink,orange,"
    "darkorange,coral,peachpuff,gold,yellow,khaki,olive,darkolivegreen,lime,limegreen,green,forestgreen,"
    "mediumspringgreen,darkturquoise,cyan,lightcyan,mediumturquoise,teal,navy,blue,mediumblue,royalblue,"
    "deepskyblue,purple,indigo,mediumpurple,plum,orchid,mediumorchid,fuchsia,goldenrod,saddlebrown,"
    "darkgoldenrod,tomato";

std::string printDouble(double value)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return buffer;
}

// The option groups open in the select being written; one list for the process.
std::vector<std::string>& openOptionGroups()
{
    static std::vector<std::string> groups;
    return groups;
}

std::vector<int32_t> identityOrder(size_t count)
{
    std::vector<int32_t> order(count);
    for (size_t i = 0; i < count; ++i)
        order[i] = static_cast<int32_t>(i);
    return order;
}

// The entry at index when it exists.
template <typename T>
const T* entryAt(const std::vector<T>& list, int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

SciterHtmlGenerator::SciterHtmlGenerator() = default;
SciterHtmlGenerator::SciterHtmlGenerator(const SciterHtmlGenerator& other) = default;
SciterHtmlGenerator& SciterHtmlGenerator::operator=(const SciterHtmlGenerator& other) = default;
SciterHtmlGenerator::~SciterHtmlGenerator() = default;

// ---- Result and state -----------------------------------------------------------------

void SciterHtmlGenerator::clear()
{
    m_html.clear();
    m_height = 0;
}

std::string SciterHtmlGenerator::getHtml()
{
    if (!m_category.empty())
        m_html += "</div>\n";
    manageClasses();
    return m_html;
}

int32_t SciterHtmlGenerator::getCalculatedHeight() const
{
    return std::max(m_height, m_maxHeight);
}

std::vector<std::string> SciterHtmlGenerator::getClasses() const
{
    return m_classes;
}

std::string SciterHtmlGenerator::getCurrentClass() const
{
    return m_classes.empty() ? std::string() : m_classes.back();
}

// ---- Options and selects ---------------------------------------------------------------

void SciterHtmlGenerator::addOption(const std::string& text)
{
    m_options.push_back(text);
}

void SciterHtmlGenerator::addOptionProperty(const std::string& id, const std::string& onChange,
                                            const std::string& selected, bool editable, bool disabled)
{
    m_html += "<select ";
    if (editable)
        m_html += "editable ";
    m_html += "id=\"" + htmlEscape(id) + "\"";
    if (!onChange.empty())
        m_html += " onChange = \"" + htmlEscape(onChange) + "\"";
    m_html += " onFocus = \"autoPopup()\"";
    if (disabled)
        m_html += " disabled";
    m_html += ">\n";
    for (size_t i = 0; i < m_options.size(); ++i) {
        const std::string& option = m_options[i];
        const bool isSelected = (i == 0 && selected.empty()) || option == selected;
        m_html += isSelected ? "<option selected>" : "<option>";
        m_html += htmlEscape(option) + "</option>\n";
    }
    getOptionGroup("");
    m_html += "</select>";
    m_optionLists[id] = m_options;
    m_options.clear();
    m_height += PROPERTY_HEIGHT;
}

void SciterHtmlGenerator::addOptionProperty(const std::string& id, const std::string& onChange, int32_t index,
                                            bool editable, bool disabled)
{
    std::string selected;
    if (static_cast<uint32_t>(index) < m_options.size())
        selected = m_options[static_cast<uint32_t>(index)];
    else if (!m_options.empty())
        selected = m_options.front();
    addOptionProperty(id, onChange, selected, editable, disabled);
}

int32_t SciterHtmlGenerator::getOptionIndex(const std::string& id, const std::string& text) const
{
    const auto found = m_optionLists.find(id);
    if (found == m_optionLists.end())
        return -1;
    const auto& options = found->second;
    const auto at = std::find(options.begin(), options.end(), text);
    return at == options.end() ? -1 : static_cast<int32_t>(at - options.begin());
}

std::string SciterHtmlGenerator::getOptionName(const std::string& id, int32_t index) const
{
    const auto found = m_optionLists.find(id);
    if (found == m_optionLists.end())
        return std::string();
    const std::string* option = entryAt(found->second, index);
    return option ? *option : std::string();
}

void SciterHtmlGenerator::getOptionGroup(const std::string& path)
{
    std::vector<std::string> parts;
    if (!path.empty() && path.find('/') != std::string::npos) {
        const std::string trimmed = trim(path, kBlankChars);
        size_t start = 0;
        for (;;) {
            const size_t slash = trimmed.find('/', start);
            parts.push_back(trim(std::string_view(trimmed).substr(start, slash == std::string::npos
                                                                               ? std::string::npos
                                                                               : slash - start),
                                 kBlankChars));
            if (slash == std::string::npos)
                break;
            start = slash + 1;
        }
        if (parts.size() > 1)
            parts.pop_back();
    }
    std::vector<std::string>& open = openOptionGroups();
    if (parts == open)
        return;
    for (size_t i = 0; i < open.size(); ++i)
        m_html += "</optGroup>\n";
    for (const std::string& part : parts)
        m_html += "<optgroup><caption>\n" + htmlEscape(part) + "</caption>\n";
    open = parts;
}

void SciterHtmlGenerator::addEditLookup(const std::string& id, const std::string& onChange,
                                        const std::string& /*value*/, bool disabled)
{
    if (!m_options.empty()) {
        m_lookupOptions[id] = m_options;
        m_options.clear();
    }
    m_html += "<reactor|EditLookup src=\"../edit-lookup.js\" suggestor=\"EditLookupSuggestor\" ";
    m_html += " id=\"" + htmlEscape(id) + "\"";
    if (!onChange.empty())
        m_html += " onChange = \"" + htmlEscape(onChange) + "\"";
    if (disabled)
        m_html += " disabled";
    m_html += "/>\n";
}

// ---- Buttons ---------------------------------------------------------------------------

void SciterHtmlGenerator::addButton(const std::string& id, const std::string& text, const std::string& onClick,
                                    bool disabled, const std::string& cssClass)
{
    m_html += "<button id=\"" + htmlEscape(id) + "\" ";
    if (!cssClass.empty())
        m_html += " class=\"" + htmlEscape(cssClass) + "\" ";
    if (!onClick.empty())
        m_html += "onClick=\"" + htmlEscape(onClick) + "\" ";
    if (disabled)
        m_html += " disabled";
    m_html += ">" + htmlEscape(text) + "</button>\n";
    m_height += PROPERTY_HEIGHT;
}

void SciterHtmlGenerator::addImageButton(const std::string& id, const std::string& image,
                                         const std::string& onClick, bool disabled, bool small)
{
    m_html += "<button id=\"" + htmlEscape(id) + "\"";
    if (!onClick.empty())
        m_html += " onClick=\"" + htmlEscape(onClick) + "\"";
    if (disabled)
        m_html += " disabled";
    m_html += small ? " class=\"icon-btn-sm\"" : " class=\"icon-btn\"";
    m_html += "><img src=\"../res/" + htmlEscape(image) + "\"/></button>\n";
    m_height += PROPERTY_HEIGHT;
}

void SciterHtmlGenerator::addButtonMenu(const std::string& text, const std::vector<std::string>& items)
{
    m_html += "<button|menu>" + htmlEscape(text) + "\n";
    m_html += "<menu.popup>\n";
    for (const std::string& item : items) {
        const std::string escaped = htmlEscape(item);
        m_html += "<li id=\"" + escaped + "\"";
        m_html += " onClick=\"" + escaped + "\"";
        m_html += ">" + escaped;
        m_html += "</li>\n";
    }
    m_html += "</menu>\n";
    m_html += "</button>\n";
}

// ---- Tooltips --------------------------------------------------------------------------

void SciterHtmlGenerator::createTooltip(const std::string& id, const std::string& title,
                                        const std::string& text1, const std::string& text2)
{
    m_html += "\n";
    m_html += "<popup id=\"info_" + htmlEscape(id) + "\" class=\"info\">\n";
    if (!title.empty())
        m_html += "<p><b>" + htmlEscape(title) + "</b></p>\n";
    if (!text1.empty())
        m_html += "<p>" + htmlEscape(text1) + "</p>\n";
    if (!text2.empty())
        m_html += "<p>" + htmlEscape(text2) + "</p>\n";
    m_html += "</popup>\n";
}

void SciterHtmlGenerator::addTooltip(const std::string& id, const std::string& title, const std::string& text1,
                                     const std::string& text2)
{
    createTooltip(id, title, text1, text2);
    const std::string escaped = htmlEscape(id);
    const std::string attribute = "id=\"" + escaped + "\"";
    const size_t at = m_html.find(attribute);
    if (at != std::string::npos)
        m_html.insert(at + attribute.size(), " titleid=\"info_" + escaped + "\" ");
}

// ---- Labels, titles and blocks ---------------------------------------------------------

void SciterHtmlGenerator::addLabel(const std::string& text, const std::string& forId,
                                   const std::string& cssClass, const std::string& id)
{
    m_html += "<label";
    if (!id.empty())
        m_html += " id=\"" + htmlEscape(id) + "\"";
    if (!forId.empty())
        m_html += " for=\"" + htmlEscape(forId) + "\"";
    if (!cssClass.empty())
        m_html += " class = \"" + htmlEscape(cssClass) + "\"";
    m_html += ">" + htmlEscape(text) + "</label>\n";
}

void SciterHtmlGenerator::addH2Title(const std::string& text, const std::string& cssClass)
{
    m_html += "<h2";
    if (!cssClass.empty())
        m_html += " class = \"" + htmlEscape(cssClass) + "\"";
    m_html += ">\n";
    m_html += htmlEscape(text) + "</h2>";
}

void SciterHtmlGenerator::addDiv(const std::string& cssClass, const std::string& id,
                                 const std::string& onDblClick)
{
    m_html += "<div";
    if (!id.empty())
        m_html += " id=\"" + htmlEscape(id) + "\"";
    if (!cssClass.empty())
        m_html += " class = \"" + htmlEscape(cssClass) + "\"";
    if (!onDblClick.empty())
        m_html += " ondblclick=\"" + htmlEscape(onDblClick) + "\"";
    m_html += ">\n";
}

void SciterHtmlGenerator::closeDiv()
{
    m_html += "</div>\n";
}

void SciterHtmlGenerator::addRow()
{
    m_html += "</div>\n";
    m_html += "</div>\n";
    addDiv("horizontalFlow", "", "");
    addDiv("", "", "");
}

void SciterHtmlGenerator::addDivArea(const std::string& content, const std::string& cssClass,
                                     const std::string& id, const std::string& onDblClick)
{
    addDiv(cssClass, id, onDblClick);
    m_html += content;
    m_html += "</div>\n";
}

// ---- Inputs ----------------------------------------------------------------------------

void SciterHtmlGenerator::addInput(const KelSchema::field& field, bool hidden, const std::string& onBlur,
                                   bool disabled, const std::string& onChange, const std::string& cssClass,
                                   const std::string& radioGroup)
{
    const int32_t valueType = field.defaultValue.getType();
    const bool isColor = field.groupName == "color";
    std::string type = "text";
    if (valueType == kString) {
        if (field.isDate)
            type = "date";
    } else if (valueType == kBool) {
        type = radioGroup.empty() ? "checkbox" : "radio";
    } else if (isNumberType(valueType) && isColor) {
        type = kColorType;
    }
    if (hidden || !field.show)
        type = "hidden";

    const std::string valueText = field.defaultValue.getString();
    m_html += "<input type = \"" + type + "\"";
    if (type == "checkbox" && valueText == "1")
        m_html += " checked";
    else
        m_html += " value = \"" + (isColor ? std::string("#ffffff") : htmlEscape(valueText)) + "\"";
    if (!cssClass.empty())
        m_html += " class = \"" + htmlEscape(cssClass) + "\"";
    if (type == "text") {
        const bool textSized = valueType == kNone || valueType == kBool || valueType == kString;
        m_html += " size=\"" + std::to_string(textSized ? field.textSize : 10) + "\"";
    }
    if (type == "checkbox")
        m_html += " class=\"checkbox\"";
    if (!onBlur.empty())
        m_html += " onBlur=\"" + htmlEscape(onBlur) + "\"";
    if (disabled)
        m_html += " disabled";
    if (!onChange.empty())
        m_html += " onChange=\"" + htmlEscape(onChange) + "\"";
    if (type == "radio")
        m_html += " name=\"" + htmlEscape(radioGroup) + "\"";
    m_html += " id=\"" + htmlEscape(field.name) + "\">\n";
    m_height += PROPERTY_HEIGHT;
}

void SciterHtmlGenerator::addToggleInput(const KelSchema::field& field, bool /*hidden*/,
                                         const std::string& onBlur, bool disabled, const std::string& onChange,
                                         const std::string& cssClass, const std::string& radioGroup)
{
    // A radio group is never asked of a toggle; such a call writes nothing.
    if (field.defaultValue.getType() == kBool && radioGroup.empty()) {
        m_html += "<toggle ";
        if (field.defaultValue.getString() == "1")
            m_html += " checked ";
        if (!cssClass.empty())
            m_html += " class = \"" + htmlEscape(cssClass) + "\"";
        if (!onBlur.empty())
            m_html += " onBlur=\"" + htmlEscape(onBlur) + "\"";
        if (disabled)
            m_html += " disabled";
        if (!onChange.empty())
            m_html += " onChange=\"" + htmlEscape(onChange) + "\"";
        m_html += " id=\"" + htmlEscape(field.name) + "\">\n";
    }
    m_height += PROPERTY_HEIGHT;
}

void SciterHtmlGenerator::addSliderInput(const KelSchema::field& field, double min, double max, double step,
                                         const std::string& onChange)
{
    const std::string name = htmlEscape(field.name);
    const std::string change = onChange.empty() ? std::string() : " onChange=\"" + htmlEscape(onChange) + "\"";
    m_html += "<div class =\"slider-pair\">\n";
    m_html += "<input|hslider min=\"" + printDouble(min) + "\" max=\"" + printDouble(max) + "\" step=\"" +
              printDouble(step) + "\"";
    m_html += " id=\"" + name + "_slider\"";
    m_html += " value=\"" + htmlEscape(field.defaultValue.getString()) + "\"";
    m_html += change;
    m_html += "/>\n";
    m_html += field.defaultValue.isLong() ? "<input|integer" : "<input|number";
    m_html += " id=\"" + name + "\"";
    m_html += change;
    m_html += "/>\n";
    m_html += "</div>\n";
    m_height += PROPERTY_HEIGHT;
}

void SciterHtmlGenerator::addInput(const std::string& id, const std::string& label, const std::string& value,
                                   const std::string& onChange, bool hidden)
{
    const std::string escapedId = htmlEscape(id);
    m_html += "<label";
    if (hidden)
        m_html += " hidden";
    m_html += " for = \"" + escapedId + "\">" + htmlEscape(label) + "</label>\n";
    m_html += "<input id=\"" + escapedId + "\"";
    m_html += hidden ? " type = \"hidden\"" : " type = \"text\"";
    m_html += " value=\"" + htmlEscape(value) + "\"";
    if (!onChange.empty())
        m_html += " onChange=\"" + htmlEscape(onChange) + "\"";
    m_html += "></input>";
    m_html += "\n";
    m_height += PROPERTY_HEIGHT;
}

void SciterHtmlGenerator::addCheckBox(const std::string& id, const std::string& label, bool checked,
                                      const std::string& onChange, bool hidden)
{
    const std::string escapedId = htmlEscape(id);
    m_html += "<label";
    if (hidden)
        m_html += " hidden";
    m_html += " for = \"" + escapedId + "\">" + htmlEscape(label) + "</label>\n";
    m_html += "<input id=\"" + escapedId + "\"";
    m_html += hidden ? " type = \"hidden\"" : " type = \"checkbox\"";
    if (checked)
        m_html += " checked";
    if (!onChange.empty())
        m_html += " onChange=\"" + htmlEscape(onChange) + "\"";
    m_html += ">";
    m_html += "\n";
    m_height += PROPERTY_HEIGHT;
}

void SciterHtmlGenerator::addTextArea(const std::string& id, int32_t rows, int32_t cols, bool disabled)
{
    m_html += "<textarea id=\"" + htmlEscape(id) + "\" rows=\"" + std::to_string(rows) + "\" cols=\"" +
              std::to_string(cols) + "\"";
    if (disabled)
        m_html += " disabled";
    m_html += "> </textarea>";
}

void SciterHtmlGenerator::addImage(const KelSchema::field& field)
{
    m_html += "<div class=\"imageDisplay\">";
    m_html += "<img class=\"max300\" id=\"" + htmlEscape(field.name) + "\" src=\"\"/>";
    m_html += "</div>";
}

// ---- Tables ----------------------------------------------------------------------------

void SciterHtmlGenerator::addTable(const std::string& id, const std::vector<KelSchema::field>& fields,
                                   const std::vector<std::string>& rowIds,
                                   std::vector<std::vector<std::string>>& rows, std::vector<int32_t> order,
                                   std::vector<std::vector<std::string>> cellAttrs)
{
    addTableRows(id, fields, rowIds, rows, std::move(order), cellAttrs);
}

void SciterHtmlGenerator::addTable(const std::string& id, const std::vector<KelSchema::field>& fields,
                                   const std::vector<int32_t>& rowIds, std::vector<std::vector<std::string>>& rows,
                                   std::vector<int32_t> order, std::vector<std::vector<std::string>> cellAttrs)
{
    std::vector<std::string> textIds;
    textIds.reserve(rowIds.size());
    for (const int32_t rowId : rowIds)
        textIds.push_back(std::to_string(rowId));
    addTableRows(id, fields, textIds, rows, std::move(order), cellAttrs);
}

// Columns whose order entry or field is missing are left out; a row without an id
// gets an empty one, a cell without attributes none.
void SciterHtmlGenerator::addTableRows(const std::string& id, const std::vector<KelSchema::field>& fields,
                                       const std::vector<std::string>& rowIds,
                                       std::vector<std::vector<std::string>>& rows, std::vector<int32_t> order,
                                       const std::vector<std::vector<std::string>>& cellAttrs)
{
    const std::string tableId = htmlEscape(id);
    if (order.empty())
        order = identityOrder(fields.size());

    m_html += "<table id=\"" + tableId + "\" class= \"styled-table\">\n";
    m_html += "<thead id=\"" + tableId + "_head\">\n";
    for (size_t j = 0; j < fields.size() && j < order.size(); ++j) {
        const KelSchema::field* field = entryAt(fields, order[j]);
        if (!field)
            continue;
        const std::string name = htmlEscape(field->name);
        m_html += "<th id=\"" + tableId + "_" + name + "\"";
        if (!field->show)
            m_html += " hidden";
        m_html += ">" + name + "</th>\n";
    }
    m_html += "</thead>\n";

    m_html += "<tbody id=\"" + tableId + "_body\">\n";
    for (size_t i = 0; i < rows.size(); ++i) {
        std::vector<std::string>& row = rows[i];
        const std::string* rowId = entryAt(rowIds, static_cast<int32_t>(i));
        m_html += "<tr id=\"" + (rowId ? htmlEscape(*rowId) : std::string()) + "\">\n";
        for (size_t j = 0; j < row.size() && j < order.size(); ++j) {
            const KelSchema::field* field = entryAt(fields, order[j]);
            if (!field || !entryAt(row, order[j]))
                continue;
            std::string& cell = row[static_cast<size_t>(order[j])];
            std::string attrs;
            if (!cellAttrs.empty() && i < cellAttrs.size() && j < cellAttrs[i].size())
                attrs = cellAttrs[i][j];
            if (field->isBlob && !cell.empty())
                cell = "<img class=\"thumbnail\" src=\"" + htmlEscape(cell) + "\"/>\n";
            m_html += "<td" + attrs;
            if (!field->show)
                m_html += " hidden";
            m_html += " id=\"" + tableId + "_" + std::to_string(j) + "_" + std::to_string(i) + "\"";
            m_html += ">" + cell + "</td>\n";
        }
        m_html += "</tr>\n";
    }
    m_html += "</tbody>\n";
    m_html += "</table>\n";
}

void SciterHtmlGenerator::addTableRow(const std::string& rowId, const std::vector<KelSchema::field>& fields,
                                      const std::vector<KelValue>& values, std::vector<int32_t> order)
{
    m_html += "<tr id=\"" + htmlEscape(rowId) + "\">\n";
    updateTableRow(fields, values, std::move(order));
    m_html += "</tr>\n";
}

// Cells whose order entry, field or value is missing are left out.
void SciterHtmlGenerator::updateTableRow(const std::vector<KelSchema::field>& fields,
                                         const std::vector<KelValue>& values, std::vector<int32_t> order)
{
    if (order.empty())
        order = identityOrder(fields.size());
    for (size_t i = 0; i < values.size() && i < order.size(); ++i) {
        const int32_t k = order[i];
        const KelSchema::field* field = entryAt(fields, k);
        const KelValue* value = entryAt(values, k);
        if (!field || !value)
            continue;
        m_html += "<td";
        if (!field->show)
            m_html += " hidden";
        m_html += "> ";
        if (field->isBlob) {
            std::string text = value->getString();
            if (text.empty()) {
                const auto path = std::find_if(fields.begin(), fields.end(),
                                               [](const KelSchema::field& f) { return f.name == "Path"; });
                if (path != fields.end()) {
                    const KelValue* pathValue = entryAt(values, static_cast<int32_t>(path - fields.begin()));
                    if (pathValue)
                        text = pathValue->getString();
                }
            }
            if (!text.empty())
                m_html += "<img class=\"thumbnail\" src=\"" + htmlEscape(text) + "\"/></td>\n";
            else
                m_html += "</td>\n";
        } else {
            m_html += htmlEscape(value->getString()) + "</td>\n";
        }
    }
}

// ---- Classes, categories and groups ----------------------------------------------------

void SciterHtmlGenerator::addClass(const std::string& name)
{
    m_html += m_groupHtml;
    m_groupHtml.clear();
    m_openCategory.clear();
    if (!m_category.empty())
        m_html += "</div>\n";
    if (!m_classes.empty())
        m_html += "</section>\n";
    m_classes.push_back(name);
    m_html += "<section(" + htmlEscape(name) + ")>\n";
    m_maxHeight = std::max(m_maxHeight, m_height + PROPERTY_HEIGHT);
    m_height = 0;
}

void SciterHtmlGenerator::addCategory(const std::string& name)
{
    m_category = name;
}

void SciterHtmlGenerator::addSubGroup()
{
    m_groupHtml += "<div class=\"group-box\">\n";
    m_height += PROPERTY_HEIGHT;
}

void SciterHtmlGenerator::closeSubGroup()
{
    m_groupHtml += "</div>\n";
}

void SciterHtmlGenerator::manageCategories()
{
    const bool due = m_category != m_openCategory || getCurrentClass() != m_openCategoryClass;
    if (due) {
        if (!m_openCategory.empty())
            m_html += "</div>\n";
        addH2Title(m_category, "toggle-section");
        addDiv("container", "", "");
        m_openCategory = m_category;
        m_openCategoryClass = getCurrentClass();
    }
    m_html += m_groupHtml;
    m_groupHtml.clear();
}

void SciterHtmlGenerator::manageClasses()
{
    m_html += m_groupHtml;
    m_groupHtml.clear();
    if (m_classes.empty())
        return;
    m_html += "</section>\n";
    std::string page = "<tabs>\n";
    page += "<strip>\n";
    for (const std::string& name : m_classes) {
        const std::string escaped = htmlEscape(name);
        page += "<label for=\"" + escaped + "\">" + escaped + "</label>\n";
    }
    page += "</strip>\n";
    page += "<panels>\n";
    page += m_html;
    page += "</panels>\n";
    page += "</tabs>\n";
    m_html = std::move(page);
}
