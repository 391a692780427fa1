#include "chartdata/ColorTable.h"

#include "sql/SqlDatabase.h"

#include <cmath>
#include <cstdio>

ColorTable::ColorTable() = default;

ColorTable::ColorTable(bool) : interval(false) {}

bool ColorTable::setIntervalTable(const IntervalTable& table)
{
    const bool changed = !interval || intervalTable != table;
    interval = true;
    intervalTable = table;
    intervalTable.setSchema(schema);
    return changed;
}

void ColorTable::setDictionary(const CadSearchDict& newDictionary)
{
    interval = false;
    dictionary = newDictionary;
}

void ColorTable::setSchema(const KelSchema& newSchema)
{
    schema = newSchema;
    intervalTable.setSchema(newSchema);
}

int32_t ColorTable::searchColour(const std::vector<KelValue>& values)
{
    if (interval) {
        std::vector<double> numbers;
        numbers.reserve(values.size());
        for (const KelValue& value : values)
            numbers.push_back(value.getNumber());
        return intervalTable.searchColour(numbers);
    }
    const int32_t field = schema.getIndex(dictionaryField, true);
    if (field < 0 || static_cast<size_t>(field) >= values.size())
        return 0;
    const KelValue& value = values[static_cast<size_t>(field)];
    std::string text;
    if (value.getType() == 4) {
        text = value.getString();
    } else {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.0f", std::trunc(value.getNumber()));
        text = buffer;
    }
    int32_t colour = 0;
    dictionary.searchColour(text, &colour, nullptr);
    return colour;
}

bool ColorTable::save(SqlDatabase* db, int32_t groupId) const
{
    if (interval) {
        IntervalTable named = intervalTable;
        return named.save(db, groupId);
    }
    return dictionary.save(db, groupId, dictionaryField);
}

bool ColorTable::load(SqlDatabase* db, int32_t idx)
{
    if (interval)
        return intervalTable.load(db, idx);
    if (!dictionary.load(db, idx))
        return false;
    const std::string variable = CadSearchDict::getDictionaryVariable(db, idx);
    if (!variable.empty()) {
        dictionaryField = variable;
        dictionary.compile();
    }
    return true;
}
