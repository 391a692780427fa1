#include "drillholes/KelLoggerDictionary.h"

#include "drillholes/KelLoggerTableSet.h"

#include "objects/KelElement.h"
#include "objects/ScriptObject.h"
#include "sets/KelSet.h"
#include "sql/KelSqlDriver.h"
#include "sql/KelSqlResult.h"
#include "templates/KelUserFlatFile.h"

#include "kelplat/Shell.h"
#include "kelui/MessageBoxCodes.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

std::string literal(const std::string& text)
{
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out + "'";
}

std::string lowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// One CSV cell: quoted, inner quotes doubled, when it holds a delimiter, a quote or a
// line break, or begins or ends with a blank, tab or apostrophe (which the reader trims
// from an unquoted cell).
std::string csvCell(const std::string& text)
{
    auto trimmed = [](char c) { return c == ' ' || c == '\t' || c == '\''; };
    if (text.find_first_of(",\"\r\n") == std::string::npos &&
        (text.empty() || (!trimmed(text.front()) && !trimmed(text.back()))))
        return text;
    std::string out = "\"";
    for (char c : text) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

} // namespace

KelLoggerDictionary::KelLoggerDictionary(std::shared_ptr<KelSqlDriver> driver)
{
    setTableName("Log_Dictionary");
    m_sqlDriver = std::move(driver);
    createSchema();
    if (m_sqlDriver && createTable(getTableName(), true).empty()) {
        if (!m_sqlDriver->variableExist(getTableName(), "AssociatedField"))
            m_sqlDriver->execute("ALTER TABLE " + getTableName() + " ADD AssociatedField TEXT DEFAULT '';");
    }
    if (m_sqlDriver)
        loadFromDb();
}

KelLoggerDictionary::~KelLoggerDictionary() = default;

void KelLoggerDictionary::createSchema()
{
    m_schema.clear();
    for (const char* name : {"TableKey", "TableName", "FieldName", "Value", "AssociatedField"})
        m_schema.addField(name, "", true, true, false, "", -1.0, 2, 6, 30, false);
}

void KelLoggerDictionary::loadFromDb()
{
    if (!values.empty() || !m_sqlDriver)
        return;
    std::unique_ptr<KelSqlResult> rows =
        m_sqlDriver->query("SELECT TableKey,FieldName,[Value], AssociatedField FROM " + getTableName());
    modified.clear();
    while (rows && rows->getNext()) {
        const std::string key = rows->fetchString();
        const std::string field = rows->fetchString();
        const std::string value = rows->fetchString();
        const std::string linked = rows->fetchString();
        values[key][field].push_back(value);
        associations[key][field] = linked;
    }
}

void KelLoggerDictionary::saveToDb()
{
    KelSet* set = loggerSet();
    m_sqlDriver->begin();
    try {
        for (const auto& [key, fields] : modified) {
            const std::string tableName = set ? set->getNameByKey(key) : std::string();
            for (const std::string& field : fields) {
                const std::vector<std::string> list = getDictionary(key, field);
                m_sqlDriver->execute("DELETE FROM " + getTableName() + getWhereTableAndKey(key, field));
                const std::string linked = getAssociatedField(key, field);
                for (const std::string& value : list)
                    m_sqlDriver->execute("INSERT INTO " + getTableName() +
                                         " (TableKey, TableName, FieldName, [Value], AssociatedField) VALUES (" +
                                         literal(key) + ", " + literal(tableName) + ", " + literal(field) + ", " +
                                         literal(value) + ", " + literal(linked) + ")");
            }
        }
    } catch (...) {
        m_sqlDriver->execute("ROLLBACK;");
        throw;
    }
    m_sqlDriver->commit();
    modified.clear();
}

std::vector<std::string> KelLoggerDictionary::getDictionary(const std::string& tableKey, const std::string& fieldName,
                                                            std::string* associatedField)
{
    if (associatedField)
        *associatedField = getAssociatedField(tableKey, fieldName);
    const auto table = values.find(tableKey);
    if (table == values.end())
        return {};
    const auto list = table->second.find(fieldName);
    return list == table->second.end() ? std::vector<std::string>() : list->second;
}

std::string KelLoggerDictionary::getSuggestions(const std::string& tableKey, const std::string& fieldName,
                                                const std::string& search)
{
    std::string out;
    for (const std::string& value : getDictionary(tableKey, fieldName))
        if (lowerAscii(value).find(search) != std::string::npos)
            out += value + "\n";
    return out;
}

void KelLoggerDictionary::saveToDictionary(const std::vector<std::string>& list, const std::string& tableKey,
                                           const std::string& fieldName, const std::string& associatedField)
{
    values[tableKey][fieldName] = list;
    modified[tableKey].push_back(fieldName);
    std::map<std::string, std::string>& links = associations[tableKey];
    const std::string oldPartner = links[fieldName];
    if (!oldPartner.empty())
        links[oldPartner].clear();
    links[fieldName].clear();
    if (!associatedField.empty()) {
        const std::string partnerOfNew = links[associatedField];
        if (!partnerOfNew.empty())
            links[partnerOfNew].clear();
        links[fieldName] = associatedField;
        links[associatedField] = fieldName;
    }
}

bool KelLoggerDictionary::isDictionaryField(const std::string& tableKey, const std::string& fieldName)
{
    return !getDictionary(tableKey, fieldName).empty();
}

std::string KelLoggerDictionary::getAssociatedField(const std::string& tableKey, const std::string& fieldName) const
{
    const auto table = associations.find(tableKey);
    if (table == associations.end())
        return std::string();
    const auto link = table->second.find(fieldName);
    return link == table->second.end() ? std::string() : link->second;
}

std::string KelLoggerDictionary::findAssociatedValue(const std::string& tableKey, const std::string& fieldName,
                                                     const std::string& value, std::string* associatedField)
{
    *associatedField = getAssociatedField(tableKey, fieldName);
    if (associatedField->empty())
        return std::string();
    const std::vector<std::string> list = getDictionary(tableKey, fieldName);
    const auto found = std::find(list.begin(), list.end(), value);
    const std::vector<std::string> linked = getDictionary(tableKey, *associatedField);
    const auto position = static_cast<size_t>(found - list.begin());
    if (found == list.end() || position >= linked.size())
        return std::string();
    return linked[position];
}

void KelLoggerDictionary::importDictionary(KelUserFlatFile* file)
{
    int answer = kel::ui::RT_NO;
    std::set<std::string> handled;
    if (!file || !file->openForReading() || !file->readLine())
        return;
    KelSet* set = loggerSet();
    do {
        const std::string name = file->getStringValue();
        const std::string field = file->getStringValue();
        const std::string value = file->getStringValue();
        const std::string key = set ? set->getKeyByName(name) : std::string();
        const std::string label = "[" + name + "][" + field + "]";
        const bool held = values.count(key) && values[key].count(field);
        if (answer != kel::ui::RT_YESTOALL && answer != kel::ui::RT_NOTOALL && held &&
            !handled.count(label)) {
            answer = ScriptObject::msgBox("Do you want to clear the dictionary for " + label +
                                              " before importing ? If you select no, the data will be appended "
                                              "to the existing dictionary.",
                                          "Clear Dictionary", ScriptObject::BU_YES_ALL_NO_ALL, ScriptObject::IC_INFORMATION);
        }
        if ((answer == kel::ui::RT_YES || answer == kel::ui::RT_YESTOALL) && !handled.count(label))
            values[key][field].clear();
        if (!field.empty() && !value.empty()) {
            handled.insert(label);
            values[key][field].push_back(value);
            modified[key].push_back(field);
        }
    } while (file->readLine());
}

bool KelLoggerDictionary::exportDictionary(const std::string& path)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) {
        file << "Name,Field,Value\r\n";
        if (KelSet* set = loggerSet()) {
            for (int32_t i = 0; i < set->size(); ++i) {
                auto* table = dynamic_cast<KelTable*>(set->getElement(i));
                if (!table)
                    continue;
                const std::string key = set->getKeyByIndex(i);
                const std::string name = set->getNameByIndex(i);
                const KelSchema schema = table->getSchema(false, false);
                for (int32_t f = 0; f < schema.size(); ++f)
                    for (const std::string& value : getDictionary(key, schema.getName(f)))
                        file << csvCell(name) << "," << csvCell(schema.getName(f)) << "," << csvCell(value)
                             << "\r\n";
            }
        }
        file.close();
    }
    if (!file) {
        ScriptObject::msgBox("The dictionary file could not be written: " + path, "Error", ScriptObject::BU_OK,
                             ScriptObject::IC_ERROR);
        return false;
    }
    ScriptObject box;
    if (box.messageBox("Question", "Do you want to visualize the generated dictionary file?",
                       ScriptObject::BU_YES_NO, ScriptObject::IC_QUESTION, "") == kel::ui::RT_YES) {
        const int result = kel::shellOpen(path);
        if (result == 31)
            ScriptObject::msgBox("No viewer found.", "Error", ScriptObject::BU_OK, ScriptObject::IC_ERROR);
        else if (result <= 32)
            ScriptObject::msgBox("File could not be opened.", "Error", ScriptObject::BU_OK, ScriptObject::IC_ERROR);
    }
    return true;
}

void KelLoggerDictionary::createDefault(const std::string& path)
{
    KelUserFlatFile file;
    file.setFullPath(path);
    file.setFileType(2);
    file.setMembers({"Name", "Field", "Value"}, {1, 1, 1}, {0.0, 0.0, 0.0});
    importDictionary(&file);
    file.close();
    saveToDb();
}

void KelLoggerDictionary::renameField(const std::string&, const std::string&) {}

std::string KelLoggerDictionary::getWhereTableAndKey(const std::string& tableKey, const std::string& fieldName) const
{
    return " WHERE TableKey = " + literal(tableKey) + " AND FieldName = " + literal(fieldName);
}

KelSet* KelLoggerDictionary::loggerSet()
{
    return KelLoggerTableSet::getMaster(nullptr);
}
