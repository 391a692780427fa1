#include "sets/SectionSetInfo.h"

SectionSetInfo::SectionSetInfo()
{
    m_show = 0;
    m_layers.clear();
    createSchema();
}

SectionSetInfo::~SectionSetInfo() = default;

void SectionSetInfo::createSchema()
{
    const auto addText = [this](const char* name, const std::string& value) {
        addField(name, value, true, true, false, "", -1.0, 2, 6, 30, false);
    };
    const auto addLong = [this](const char* name, int32_t value) {
        addField(name, value, true, true, false, "", -1.0, 2, 6);
    };
    const auto addBool = [this](const char* name, bool value) {
        addField(name, value, true, true, false, "", -1.0, 2, 6);
    };
    addText("Comment", m_comment);
    addText("Key", m_key);
    addLong("Timestamp", static_cast<int32_t>(m_timeStamp));
    addLong("Show", m_show);
    addText("Path", m_path);
    addLong("ImageKey", m_imageKey);
    addText("Layers", m_layers);
    addBool("imageVisible", m_imageVisible);
    addBool("sectionBorderVisible", m_sectionBorderVisible);
}

void SectionSetInfo::getValues(std::vector<KelValue>* values)
{
    values->clear();
    values->emplace_back(m_comment);
    values->emplace_back(m_key);
    values->emplace_back(static_cast<int32_t>(static_cast<uint32_t>(m_timeStamp & 0xFFFFFFFFLL)));
    values->emplace_back(m_show);
    values->emplace_back(m_path);
    values->emplace_back(m_imageKey);
    values->emplace_back(m_layers);
    values->emplace_back(m_imageVisible);
    values->emplace_back(m_sectionBorderVisible);
}

void SectionSetInfo::setValues(std::vector<KelValue> values)
{
    if (values.size() < 9)
        return;
    const auto takeText = [&](size_t i, std::string* member) {
        if (values[i].isString())
            values[i].getValue(member);
    };
    const auto takeLong = [&](size_t i, int32_t* member) {
        if (values[i].isLong())
            values[i].getValue(member);
    };
    const auto takeBool = [&](size_t i, bool* member) {
        if (values[i].isBool())
            values[i].getValue(member);
    };
    takeText(0, &m_comment);
    takeText(1, &m_key);
    if (values[2].isLong())
        m_timeStamp = static_cast<long long>(values[2].getLong());
    takeLong(3, &m_show);
    takeText(4, &m_path);
    takeLong(5, &m_imageKey);
    takeText(6, &m_layers);
    takeBool(7, &m_imageVisible);
    takeBool(8, &m_sectionBorderVisible);
}
