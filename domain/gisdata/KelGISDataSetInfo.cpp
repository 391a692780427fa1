#include "gisdata/KelGISDataSetInfo.h"

KelGISDataSetInfo::KelGISDataSetInfo()
{
    m_show = 0;
    m_transparency = 0;
    m_rendering = 3;
    // A row fills these from its table when it is added.
    m_type = -1;
    m_display = 1;
    m_elementSize = 0;
    m_timeStamp = 0;
    createSchema();
}

KelGISDataSetInfo::~KelGISDataSetInfo() = default;

KelStream* KelGISDataSetInfo::createInstance() const
{
    return new KelGISDataSetInfo();
}

void KelGISDataSetInfo::createSchema()
{
    clear();
    const auto addText = [this](const char* name, const std::string& value) {
        addField(name, value, true, true, false, "", -1.0, 2, 6, 30, false);
    };
    const auto addLong = [this](const char* name, int32_t value) {
        addField(name, value, true, true, false, "", -1.0, 2, 6);
    };
    addText("name", m_name);
    addText("comment", m_comment);
    addText("Key", m_key);
    addText("m_tableName", m_tableName);
    addLong("show", m_show);
    addField("timestamp", m_timeStamp, true, true, false, "", -1.0, 2, 6);
    addLong("display", m_display);
    addLong("type", m_type);
    addLong("size", m_elementSize);
    addLong("DataType", DataType);
    addField("displayThickmarks", displayThickmarks, true, true, false, "", -1.0, 2, 6);
    addLong("Rendering", m_rendering);
    addLong("Transparency", m_transparency);
}

void KelGISDataSetInfo::getValues(std::vector<KelValue>* values)
{
    values->clear();
    values->emplace_back(m_name);
    values->emplace_back(m_comment);
    values->emplace_back(m_key);
    values->emplace_back(m_tableName);
    values->emplace_back(m_show);
    values->emplace_back(static_cast<int32_t>(static_cast<uint32_t>(m_timeStamp & 0xFFFFFFFFLL)));
    values->emplace_back(m_display);
    values->emplace_back(m_type);
    values->emplace_back(m_elementSize);
    values->emplace_back(DataType);
    values->emplace_back(displayThickmarks);
    values->emplace_back(m_rendering);
    values->emplace_back(m_transparency);
}

void KelGISDataSetInfo::setValues(std::vector<KelValue> values)
{
    if (values.size() < 13)
        return;
    const auto takeText = [&](size_t i, std::string* member) {
        if (values[i].isString())
            values[i].getValue(member);
    };
    const auto takeLong = [&](size_t i, int32_t* member) {
        if (values[i].isLong())
            values[i].getValue(member);
    };
    takeText(0, &m_name);
    takeText(1, &m_comment);
    takeText(2, &m_key);
    takeText(3, &m_tableName);
    takeLong(4, &m_show);
    if (values[5].isLong())
        m_timeStamp = static_cast<long long>(values[5].getLong());
    takeLong(6, &m_display);
    takeLong(7, &m_type);
    takeLong(8, &m_elementSize);
    takeLong(9, &DataType);
    if (values[10].isBool())
        values[10].getValue(&displayThickmarks);
    takeLong(11, &m_rendering);
    takeLong(12, &m_transparency);
}
