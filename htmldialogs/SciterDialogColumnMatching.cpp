#include "SciterDialogColumnMatching.h"

#include "ColumnMatcher.h"
#include "TextFunctions.h"

#include "util/Util.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>

using kel::ui::HtmlElement;
using kel::ui::HtmlValue;

namespace {

const char* const kTrimmed = " \t\r\n";
const char* const kByteOrderMark = "\xEF\xBB\xBF";

std::string trimBoth(const std::string& text)
{
    return trimLeft(trimRight(text, kTrimmed), kTrimmed);
}

bool contains(const std::vector<std::string>& list, const std::string& text)
{
    return std::find(list.begin(), list.end(), text) != list.end();
}

// Opens a source file for reading, past a UTF-8 byte-order mark.
bool openSource(const std::string& path, std::ifstream& in)
{
    in.open(std::filesystem::path(path), std::ios::binary);
    if (!in)
        return false;
    char mark[3] = {};
    in.read(mark, 3);
    if (in.gcount() != 3 || std::string(mark, 3) != kByteOrderMark) {
        in.clear();
        in.seekg(0);
    }
    return true;
}

// A cell id "<table>_<column>_<row>".
struct CellId {
    std::string table;
    int column = -1;
    int row = -1;
};

int parseNumber(const std::string& text)
{
    int value = -1;
    const auto* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end || value < 0)
        return -1;
    return value;
}

CellId parseCellId(const std::string& id)
{
    CellId cell;
    const size_t first = id.find('_');
    const size_t last = id.rfind('_');
    cell.table = id.substr(0, first);
    if (last == std::string::npos)
        return cell;
    cell.row = parseNumber(id.substr(last + 1));
    if (first != last)
        cell.column = parseNumber(id.substr(first + 1, last - first - 1));
    return cell;
}

std::string cellId(const std::string& table, size_t column, size_t row)
{
    return table + "_" + std::to_string(column) + "_" + std::to_string(row);
}

KelSchema::field tableField(const std::string& name)
{
    KelSchema::field field;
    field.name = name;
    return field;
}

// The delimiter as the text of its input; no delimiter ('\0') is the empty text.
std::string delimiterText(char delimiter)
{
    return delimiter == '\0' ? std::string() : std::string(1, delimiter);
}

std::string cellHtml(const std::string& entry)
{
    return entry.empty() ? SciterDialogColumnMatching::NotUsedHtml : htmlEscape(entry);
}

} // namespace

SciterDialogColumnMatching::SciterDialogColumnMatching(bool multiTable)
    : SciterDialog(IDD_SCITER_DIALOG, nullptr)
{
    const std::string page = multiTable ? "ColumnMatchingMulti.htm" : "ColumnMatching.htm";
    const std::filesystem::path programFolder(Util::getCurrentPath());
    std::filesystem::path path = programFolder / "UI" / "ColumnMatching" / page;
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        path = std::filesystem::path(KEL_SOURCE_UI_DIR) / "ColumnMatching" / page;
    setHtmlFile(path.string());
}

SciterDialogColumnMatching::~SciterDialogColumnMatching() = default;

// ---- Page ------------------------------------------------------------------------------

void SciterDialogColumnMatching::registerActions()
{
    m_actions.clear();
    m_actions["OnFirstLineChanged"] = [this] {
        readFileColumns();
        rebuildMatching();
    };
    m_actions["OnDelimiterChanged"] = [this] { onDelimiterChanged(); };
    m_actions["OnResetMatching"] = [this] {
        m_useGivenMatching = false;
        readFileColumns();
        rebuildMatching();
    };
    m_actions["OnClickedOk"] = [this] { EndDialog(IDOK); };
    m_actions["OnClickedCancel"] = [this] { EndDialog(0); };
    m_actions["AddVariable"] = [this] { onAddVariable(); };
}

void SciterDialogColumnMatching::initialize()
{
    registerActions();
    SetWindowText(m_title);
    m_rootElement = kel::ui::HtmlView::of(*this).root();

    setPreview(buildFilePreview());

    m_generator.clear();
    m_generator.addInput("FieldDelimiter", "Delimiter:", delimiterText(m_delimiter), "OnDelimiterChanged",
                         !m_fileMode);
    m_generator.addCheckBox("UseLineTitle", "First Line contain title:", m_firstLineIsTitle, "OnFirstLineChanged",
                            !m_fileMode);
    if (m_currentSchema || m_schemas)
        m_generator.addButton("AddVariable", "Add Variable...", "AddVariable", false, "");
    applyHtml(m_generator, element("Header"), kel::ui::HTML_REPLACE_CONTENT);

    m_generator.clear();
    m_generator.addButton("ResetMatching", "Reset Matching", "OnResetMatching", false, "");
    applyHtml(m_generator, element("MainNavigation"), kel::ui::HTML_REPLACE_CONTENT);

    m_generator.clear();
    m_generator.addButton("Ok", "Ok", "OnClickedOk", false, "");
    m_generator.addButton("Cancel", "Cancel", "OnClickedCancel", false, "");
    applyHtml(m_generator, element("footer"), kel::ui::HTML_REPLACE_CONTENT);

    if (!m_tableFields.empty()) {
        showTableList();
        showTables();
    } else {
        readFileColumns();
        rebuildMatching();
    }

    SetWindowPos(nullptr, 0, 0, 1400, 900, SWP_NOMOVE | SWP_NOZORDER);
}

bool SciterDialogColumnMatching::on_script_call(HtmlElement, const std::string& name,
                                                const std::vector<HtmlValue>& args, HtmlValue& result)
{
    if (name == "sendMessage" && args.size() == 1) {
        auto action = m_actions.find(args[0].toString());
        if (action != m_actions.end()) {
            // The handler may replace the action map; run a copy.
            auto handler = action->second;
            handler();
        }
    } else if (name == "OnDropDrag" && args.size() == 2) {
        onDropDrag(args[0].toString(), args[1].toString());
    } else if (name == "onTableRowClick" && args.size() == 1) {
        switchToTable(args[0].toString());
    } else {
        return false;
    }
    result = HtmlValue();
    return true;
}

HtmlElement SciterDialogColumnMatching::element(const std::string& id) const
{
    return m_rootElement.selectById(id);
}

void SciterDialogColumnMatching::setPreview(const std::string& html)
{
    HtmlElement preview = element("filePreview");
    if (html.empty())
        preview.setText("");
    else
        preview.setHtml(html, kel::ui::HTML_REPLACE_CONTENT);
    preview.update();
}

void SciterDialogColumnMatching::setCellHtml(const std::string& id, const std::string& html)
{
    HtmlElement cell = element(id);
    cell.setHtml(html, kel::ui::HTML_REPLACE_CONTENT);
    cell.update();
}

// ---- Schema ----------------------------------------------------------------------------

void SciterDialogColumnMatching::syncWithSchema()
{
    if (!m_currentSchema)
        return;
    m_foreignFields.clear();
    for (const auto& field : m_applicationFields)
        if (m_currentSchema->getIndex(field, true) == -1)
            m_foreignFields.push_back(field);
    for (int32_t i = 0; i < m_currentSchema->size(); ++i) {
        const std::string name = m_currentSchema->getName(i);
        if (!contains(m_applicationFields, name))
            m_excludedSchemaFields.insert(name);
    }
}

void SciterDialogColumnMatching::applySchemaFields()
{
    if (!m_currentSchema)
        return;
    std::vector<std::string> fields = m_foreignFields;
    for (int32_t i = 0; i < m_currentSchema->size(); ++i) {
        const std::string name = m_currentSchema->getName(i);
        if (m_excludedSchemaFields.count(name) == 0)
            fields.push_back(name);
    }
    m_applicationFields = std::move(fields);
}

void SciterDialogColumnMatching::onAddVariable()
{
    ScriptObject sheet;
    sheet.setTitle("Add Variable");
    sheet.addProperty("Name", "Name", "", true, false, true);
    sheet.addOption("Double");
    sheet.addOption("Long");
    sheet.addOption("String");
    sheet.addOptionProperty("Type", "Type", 0L, true, true);
    if (!sheet.edit())
        return;

    std::string name;
    long type = 0;
    sheet.getProperty("Name", &name);
    sheet.getProperty("Type", &type);
    if (m_currentSchema) {
        // A name the schema refuses adds nothing; the tables are rebuilt all the same.
        switch (type) {
        case 0:
            m_currentSchema->addField(name, -1.0, true, true, false, "", -1.0, 2, 6, false, 1.0);
            break;
        case 1:
            m_currentSchema->addField(name, int32_t{-1}, true, true, false, "", -1.0, 2, 6);
            break;
        case 2:
            m_currentSchema->addField(name, std::string(), true, true, false, "", -1.0, 2, 6, 30, false);
            break;
        default:
            break;
        }
    }
    applySchemaFields();

    if (!m_tableFields.empty()) {
        m_tableFields[m_currentTable] = m_applicationFields;
        m_resultMatching.push_back("");
        switchToTable(m_currentTable);
    } else {
        rebuildMatching();
    }
}

// ---- Source ----------------------------------------------------------------------------

std::string SciterDialogColumnMatching::buildFilePreview() const
{
    if (!m_fileMode)
        return {};
    std::ifstream in;
    if (!openSource(m_filePath, in))
        return {};
    std::string html;
    std::string line;
    for (int count = 0; count < 10; ++count) {
        std::getline(in, line);
        html += htmlEscape(line) + "<br>";
        if (!in || in.eof())
            break;
    }
    return html;
}

void SciterDialogColumnMatching::readFileColumns()
{
    if (!m_fileMode)
        return;
    m_fileColumns.clear();
    std::ifstream in;
    if (!openSource(m_filePath, in))
        return;
    std::string line;
    std::getline(in, line);
    for (auto field : splitFields(line, std::string(1, m_delimiter))) {
        field.erase(std::remove(field.begin(), field.end(), '"'), field.end());
        m_fileColumns.push_back(std::move(field));
    }
}

std::vector<std::string> SciterDialogColumnMatching::splitFields(const std::string& line,
                                                                 const std::string& separator)
{
    std::vector<std::string> fields;
    std::string rest = trimBoth(line);
    if (rest.empty())
        return fields;
    while (separator.size() <= rest.size()) {
        const size_t at = rest.find(separator);
        if (at == std::string::npos)
            break;
        fields.push_back(trimBoth(rest.substr(0, at)));
        rest = trimBoth(rest.substr(at + separator.size()));
        if (rest.empty())
            break;
    }
    fields.push_back(rest);
    return fields;
}

void SciterDialogColumnMatching::onDelimiterChanged()
{
    const std::string text = getValueFromElement(std::string("FieldDelimiter"));
    if (!text.empty())
        m_delimiter = text[0];
    m_useGivenMatching = false;
    readFileColumns();
    rebuildMatching();
}

// ---- Matching --------------------------------------------------------------------------

bool SciterDialogColumnMatching::isFirstLineTitleChecked() const
{
    return (element("UseLineTitle").state() & kel::ui::HTML_STATE_CHECKED) != 0;
}

void SciterDialogColumnMatching::rebuildMatching()
{
    m_firstLineIsTitle = isFirstLineTitleChecked();
    const size_t fieldCount = m_applicationFields.size();
    std::vector<std::string> available;
    std::vector<std::string> entries(fieldCount);

    if (!m_firstLineIsTitle) {
        // By position under numbered names.
        for (size_t k = 0; k < m_fileColumns.size(); ++k)
            available.push_back("Column" + std::to_string(k + 1));
        for (size_t i = 0; i < fieldCount && i < available.size(); ++i)
            entries[i] = available[i];
    } else {
        available = m_fileColumns;
        if (m_useGivenMatching) {
            for (size_t i = 0; i < fieldCount && i < m_givenMatching.size(); ++i)
                if (!m_givenMatching[i].empty() && contains(m_fileColumns, m_givenMatching[i]))
                    entries[i] = m_givenMatching[i];
        } else {
            const std::vector<int> proposal = matchColumns(m_applicationFields, m_fileColumns);
            for (size_t i = 0; i < fieldCount; ++i)
                if (proposal[i] >= 0)
                    entries[i] = m_fileColumns[static_cast<size_t>(proposal[i])];
        }
    }
    showMatchingTables(available, entries);
}

void SciterDialogColumnMatching::showMatchingTables(const std::vector<std::string>& availableColumns,
                                                    const std::vector<std::string>& entries)
{
    m_generator.clear();
    {
        std::vector<KelSchema::field> fields{tableField("Application")};
        std::vector<int32_t> rowIds;
        std::vector<std::vector<std::string>> rows;
        std::vector<std::vector<std::string>> attributes;
        for (size_t r = 0; r < availableColumns.size(); ++r) {
            rowIds.push_back(static_cast<int32_t>(r));
            rows.push_back({htmlEscape(availableColumns[r])});
            attributes.push_back({DragCellAttributes});
        }
        m_generator.addTable("Application", fields, rowIds, rows, {}, attributes);
        applyHtml(m_generator, element("appSchema"), kel::ui::HTML_REPLACE_CONTENT);
    }

    m_generator.clear();
    {
        std::vector<KelSchema::field> fields{tableField("Application"), tableField("File")};
        std::vector<int32_t> rowIds;
        std::vector<std::vector<std::string>> rows;
        std::vector<std::vector<std::string>> attributes;
        for (size_t r = 0; r < entries.size(); ++r) {
            rowIds.push_back(static_cast<int32_t>(r));
            rows.push_back({cellHtml(entries[r]), htmlEscape(m_applicationFields[r])});
            attributes.push_back({DragCellAttributes, DropCellAttributes});
        }
        m_generator.addTable("Matching", fields, rowIds, rows, {}, attributes);
        applyHtml(m_generator, element("FileMatching"), kel::ui::HTML_REPLACE_CONTENT);
    }

    m_availableColumns = availableColumns;
    m_resultMatching = entries;
}

void SciterDialogColumnMatching::onDropDrag(const std::string& sourceId, const std::string& targetId)
{
    const CellId source = parseCellId(sourceId);
    CellId target = parseCellId(targetId);
    std::string target0 = targetId;
    if (!targetId.empty()) {
        // A drop anywhere on a row of the Matching table lands on its matched-column cell.
        target.column = 0;
        target0 = target.row < 0 ? std::string() : cellId(target.table, 0, static_cast<size_t>(target.row));
    }
    const bool targetRowValid = target.table == "Matching" && target.row >= 0 &&
                                static_cast<size_t>(target.row) < m_resultMatching.size();

    if (source.table == "Matching" && sourceId != target0) {
        // Only the matched-column cells are dragged.
        if (source.column != 0 || source.row < 0 || static_cast<size_t>(source.row) >= m_resultMatching.size())
            return;
        const std::string content = m_resultMatching[static_cast<size_t>(source.row)];
        setCellHtml(sourceId, NotUsedHtml);
        m_resultMatching[static_cast<size_t>(source.row)].clear();
        if (targetRowValid) {
            setCellHtml(target0, cellHtml(content));
            m_resultMatching[static_cast<size_t>(target.row)] = content;
        }
    } else if (source.table == "Application" && target.table == "Matching") {
        if (source.row < 0 || static_cast<size_t>(source.row) >= m_availableColumns.size() || !targetRowValid)
            return;
        const std::string& column = m_availableColumns[static_cast<size_t>(source.row)];
        setCellHtml(target0, cellHtml(column));
        m_resultMatching[static_cast<size_t>(target.row)] = column;
    }
}

// ---- Tables ----------------------------------------------------------------------------

std::vector<std::string> SciterDialogColumnMatching::orderedTableNames() const
{
    auto isTable = [this](const std::string& name) { return m_tableFields.count(name) > 0; };
    std::vector<std::string> names;
    for (const auto& [fixed, plain] : {std::pair<const char*, const char*>{"Fixed/Collars", "Collars"},
                                       {"Fixed/Deviations", "Deviations"},
                                       {"Fixed/Assays", "Assays"}}) {
        if (isTable(fixed))
            names.push_back(fixed);
        else if (isTable(plain))
            names.push_back(plain);
    }
    if (isTable("Fixed/Lithology"))
        names.push_back("Fixed/Lithology");
    if (isTable("Lithology"))
        names.push_back("Lithology");
    for (const auto& entry : m_tableFields)
        if (!contains(names, entry.first))
            names.push_back(entry.first);
    return names;
}

void SciterDialogColumnMatching::showTableList()
{
    if (m_tableFields.empty())
        return;
    std::vector<KelSchema::field> fields{tableField("Tables")};
    std::vector<std::string> rowIds;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::vector<std::string>> attributes;
    for (const auto& name : orderedTableNames()) {
        const std::string shown =
            name.size() > 5 && name.find("fixed/") != std::string::npos ? name.substr(6) : name;
        rowIds.push_back(name);
        rows.push_back({htmlEscape(shown)});
        attributes.push_back({name == m_currentTable ? " class=\"selectedElement\"" : " class=\"clickableElement\""});
    }
    m_generator.clear();
    m_generator.addTable("FileList", fields, rowIds, rows, {}, attributes);
    applyHtml(m_generator, element("NameList"), kel::ui::HTML_REPLACE_CONTENT);
}

void SciterDialogColumnMatching::showTables()
{
    for (const auto& entry : m_tableFields)
        switchToTable(entry.first);
    if (m_tableFields.count("Fixed/Collars"))
        switchToTable("Fixed/Collars");
    else if (m_tableFields.count("Collars"))
        switchToTable("Collars");
    else if (!m_tableFields.empty())
        switchToTable(m_tableFields.begin()->first);
}

void SciterDialogColumnMatching::saveMatching(const std::string& table, bool addMissing)
{
    ScriptObject& properties = m_tableProperties[table];
    for (size_t i = 0; i < m_applicationFields.size(); ++i) {
        const std::string& field = m_applicationFields[i];
        const std::string entry = i < m_resultMatching.size() ? m_resultMatching[i] : std::string();
        if (!properties.setProperty(field, entry) && addMissing)
            properties.addProperty(field, field, entry.c_str(), true, false, true);
    }
}

void SciterDialogColumnMatching::switchToTable(const std::string& name)
{
    if (m_tableFields.count(name) == 0)
        return;
    const std::string previous = m_currentTable;
    m_currentTable = name;

    if (!previous.empty()) {
        saveMatching(previous, true);
        if (m_fileMode) {
            m_tableUseGiven[previous] = m_useGivenMatching;
            m_tableDelimiters[previous] = m_delimiter;
            m_tableTitleFlags[previous] = m_firstLineIsTitle;
        }
    }

    m_applicationFields.clear();
    m_fileColumns.clear();
    m_givenMatching.clear();
    m_resultMatching.clear();
    m_applicationFields = m_tableFields[name];
    m_fileColumns = m_tableColumns[name];

    if (m_schemas)
        m_currentSchema = &(*m_schemas)[name];

    if (m_fileMode) {
        m_useGivenMatching = m_tableUseGiven[name];
        m_delimiter = m_tableDelimiters[name];
        m_firstLineIsTitle = m_tableTitleFlags[name];
        m_filePath = m_tableFiles[name];
        setPreview(buildFilePreview());
        setElementValue(std::string("FieldDelimiter"), delimiterText(m_delimiter));
        HtmlElement titleBox = element("UseLineTitle");
        if (m_firstLineIsTitle)
            titleBox.setState(kel::ui::HTML_STATE_CHECKED, 0);
        else
            titleBox.setState(0, kel::ui::HTML_STATE_CHECKED);
    }

    ScriptObject& properties = m_tableProperties[name];
    for (const auto& field : m_applicationFields) {
        std::string value;
        if (!properties.getProperty(field, &value))
            value.clear();
        m_givenMatching.push_back(value);
    }

    if (m_rootElement) {
        if (!previous.empty())
            m_rootElement.selectById(previous).setAttribute("class", std::string("clickableElement"));
        m_rootElement.selectById(name).setAttribute("class", std::string("selectedElement"));
    }

    m_useGivenMatching = std::any_of(m_givenMatching.begin(), m_givenMatching.end(),
                                     [](const std::string& entry) { return !entry.empty(); });
    readFileColumns();
    rebuildMatching();
}
