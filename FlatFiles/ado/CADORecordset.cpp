#include "ado/CADORecordset.h"

#include "ado/CADODatabase.h"

#include <cctype>
#include <strings.h>

bool CADORecordset::open(const std::string& source, int mode)
{
    close();
    std::string start = source.substr(0, 7);
    for (char& c : start)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!database || !database->isOpen()) {
        lastError = ErrorNotOpen;
        return false;
    }
    if (start == "select " || mode == openQuery || mode == openStoredProc) {
        lastError = ErrorInCommand;
        return false;
    }
    std::string name = source;
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']')
        name = name.substr(1, name.size() - 2);
    std::string error;
    if (!database->readTable(name, records, error)) {
        lastError = ErrorNoTable;
        return false;
    }
    current = 0;
    opened = true;
    return true;
}

void CADORecordset::close()
{
    opened = false;
    records = kel::ado::Records();
    current = 0;
}

bool CADORecordset::isEof() const
{
    return !opened || current >= records.rows.size();
}

bool CADORecordset::moveFirst()
{
    if (!opened)
        return false;
    current = 0;
    return true;
}

bool CADORecordset::moveNext()
{
    if (!opened || current >= records.rows.size())
        return false;
    ++current;
    return true;
}

int32_t CADORecordset::getFieldCount() const
{
    return static_cast<int32_t>(records.names.size());
}

bool CADORecordset::getFieldText(int32_t index, std::string& text) const
{
    if (isEof() || index < 0 || static_cast<size_t>(index) >= records.names.size())
        return false;
    const kel::ado::Row& row = records.rows[current];
    const size_t at = static_cast<size_t>(index);
    text = at < row.size() && row[at] ? *row[at] : std::string();
    return true;
}

bool CADORecordset::getFieldText(const std::string& name, std::string& text) const
{
    for (size_t i = 0; i < records.names.size(); ++i)
        if (strcasecmp(records.names[i].c_str(), name.c_str()) == 0)
            return getFieldText(static_cast<int32_t>(i), text);
    return false;
}

uint32_t CADORecordset::getRecordCount() const
{
    return opened ? static_cast<uint32_t>(records.rows.size()) : 0;
}

bool CADORecordset::addNew()
{
    return false;
}

bool CADORecordset::setFieldValue(int32_t, int32_t)
{
    return false;
}

bool CADORecordset::setFieldValue(int32_t, double)
{
    return false;
}

bool CADORecordset::setFieldValue(int32_t, const std::string&)
{
    return false;
}

bool CADORecordset::update()
{
    return false;
}
