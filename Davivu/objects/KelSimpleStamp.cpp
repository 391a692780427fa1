#include "objects/KelSimpleStamp.h"

namespace {

int32_t kindOfCode(char code)
{
    switch (code) {
    case 's':
    case 'e':
    case 'f':
    case 'F':
        return KelStamp::kText;
    case 'l':
    case 'c':
    case 'o':
        return KelStamp::kInteger;
    case 'd':
        return KelStamp::kReal;
    case 'b':
        return KelStamp::kBoolean;
    default:
        return KelStamp::kUnknown;
    }
}

char integerCode(const std::string& unit)
{
    return unit == "color" ? 'c' : 'l';
}

} // namespace

KelSimpleStamp::~KelSimpleStamp() = default;

void KelSimpleStamp::clear()
{
    names.clear();
    labels.clear();
    units.clear();
    typeCodes.clear();
    editableFlags.clear();
    visibleFlags.clear();
    nameIndex.clear();
    textValues.clear();
    integerValues.clear();
    realValues.clear();
    booleanValues.clear();
}

int32_t KelSimpleStamp::createProperty(const std::string& name, const std::string& label, bool editable,
                                       bool visible)
{
    if (nameIndex.count(name))
        return -1;
    const auto position = static_cast<int32_t>(names.size());
    nameIndex[name] = position;
    names.push_back(name);
    labels.push_back(label);
    editableFlags.push_back(editable);
    visibleFlags.push_back(visible);
    units.emplace_back();
    typeCodes.push_back('?');
    textValues.emplace_back();
    integerValues.push_back(0);
    realValues.push_back(0.0);
    booleanValues.push_back(false);
    return position;
}

int32_t KelSimpleStamp::find(const std::string& name) const
{
    const auto it = nameIndex.find(name);
    return it == nameIndex.end() ? -1 : it->second;
}

bool KelSimpleStamp::validPosition(int32_t position) const
{
    return position >= 0 && static_cast<size_t>(position) < names.size();
}

bool KelSimpleStamp::addInteger(const std::string& name, const std::string& label, int32_t value,
                                const std::string& unit, bool editable, bool visible, bool overwrite)
{
    int32_t position = createProperty(name, label, editable, visible);
    const bool created = position >= 0;
    if (!created) {
        if (!overwrite)
            return false;
        position = find(name);
    }
    integerValues[position] = value;
    units[position] = unit;
    typeCodes[position] = integerCode(unit);
    return created;
}

bool KelSimpleStamp::addReal(const std::string& name, const std::string& label, double value,
                             const std::string& unit, bool editable, bool visible)
{
    int32_t position = createProperty(name, label, editable, visible);
    const bool created = position >= 0;
    if (!created)
        position = find(name);
    realValues[position] = value;
    units[position] = unit;
    typeCodes[position] = 'd';
    return created;
}

bool KelSimpleStamp::addText(const std::string& name, const std::string& label, const char* value,
                             const std::string& unit, char code, bool editable, bool visible)
{
    const int32_t position = createProperty(name, label, editable, visible);
    if (position < 0)
        return false;
    textValues[position] = value ? value : "";
    units[position] = unit;
    typeCodes[position] = code;
    return true;
}

bool KelSimpleStamp::addProperty(const std::string& name, const std::string& label, bool value, bool editable,
                                 int32_t /*displayCode*/, bool visible)
{
    int32_t position = createProperty(name, label, editable, visible);
    const bool created = position >= 0;
    if (!created)
        position = find(name);
    booleanValues[position] = value;
    typeCodes[position] = 'b';
    return created;
}

bool KelSimpleStamp::addProperty(const std::string& name, const std::string& label, float value,
                                 const std::string& unit, bool editable, bool visible)
{
    return addReal(name, label, value, unit, editable, visible);
}

bool KelSimpleStamp::addProperty(const std::string& name, const std::string& label, double value,
                                 const std::string& unit, bool editable, bool visible)
{
    return addReal(name, label, value, unit, editable, visible);
}

bool KelSimpleStamp::addProperty(const std::string& name, const std::string& label, int value,
                                 const std::string& unit, bool editable, bool visible)
{
    return addInteger(name, label, value, unit, editable, visible, false);
}

bool KelSimpleStamp::addProperty(const std::string& name, const std::string& label, long value,
                                 const std::string& unit, bool editable, bool visible)
{
    return addInteger(name, label, static_cast<int32_t>(value), unit, editable, visible, true);
}

bool KelSimpleStamp::addProperty(const std::string& name, const std::string& label, const char* value,
                                 const char* filter, bool fileVariant, bool editable, bool visible)
{
    return addText(name, label, value, filter ? filter : "", fileVariant ? 'F' : 'f', editable, visible);
}

bool KelSimpleStamp::addProperty(const std::string& name, const std::string& label, const char* value,
                                 bool editable, bool withButton, bool visible)
{
    return addText(name, label, value, std::string(), withButton ? 'e' : 's', editable, visible);
}

void KelSimpleStamp::addOption(const std::string& /*option*/) {}

bool KelSimpleStamp::addOptionProperty(const std::string& name, const std::string& label, long selected,
                                       bool editable, bool visible)
{
    const auto position = static_cast<int32_t>(names.size());
    const bool added = addProperty(name, label, selected, std::string(), editable, visible);
    if (added)
        typeCodes[position] = 'o';
    return added;
}

bool KelSimpleStamp::addOptionProperty(const std::string& name, const std::string& label, int selected,
                                       bool editable, bool visible)
{
    const auto position = static_cast<int32_t>(names.size());
    const bool added = addProperty(name, label, selected, std::string(), editable, visible);
    if (added)
        typeCodes[position] = 'o';
    return added;
}

int32_t KelSimpleStamp::getPropertiesCount() const
{
    return static_cast<int32_t>(names.size());
}

std::string KelSimpleStamp::getPropertyName(int32_t position) const
{
    return validPosition(position) ? names[position] : std::string();
}

int32_t KelSimpleStamp::getPropertyType(int32_t position) const
{
    return validPosition(position) ? kindOfCode(typeCodes[position]) : kUnknown;
}

int32_t KelSimpleStamp::getPropertyTypeByName(const std::string& name) const
{
    return getPropertyType(find(name));
}

char KelSimpleStamp::getTypeCode(int32_t position) const
{
    return validPosition(position) ? typeCodes[position] : '\0';
}

std::string KelSimpleStamp::getLabel(int32_t position) const
{
    return validPosition(position) ? labels[position] : std::string();
}

std::string KelSimpleStamp::getUnit(int32_t position) const
{
    return validPosition(position) ? units[position] : std::string();
}

// ---- Typed getters and setters -------------------------------------------------------

bool KelSimpleStamp::getProperty(const std::string& name, bool* value) const
{
    const int32_t position = find(name);
    if (position < 0)
        return false;
    *value = booleanValues[position];
    return true;
}

bool KelSimpleStamp::getProperty(const std::string& name, float* value) const
{
    const int32_t position = find(name);
    if (position < 0)
        return false;
    *value = static_cast<float>(realValues[position]);
    return true;
}

bool KelSimpleStamp::getProperty(const std::string& name, double* value) const
{
    const int32_t position = find(name);
    if (position < 0)
        return false;
    *value = realValues[position];
    return true;
}

bool KelSimpleStamp::getProperty(const std::string& name, long* value) const
{
    const int32_t position = find(name);
    if (position < 0)
        return false;
    *value = integerValues[position];
    return true;
}

bool KelSimpleStamp::getProperty(const std::string& name, int* value) const
{
    const int32_t position = find(name);
    if (position < 0)
        return false;
    *value = integerValues[position];
    return true;
}

bool KelSimpleStamp::getProperty(const std::string& name, std::string* value) const
{
    const int32_t position = find(name);
    if (position < 0)
        return false;
    *value = textValues[position];
    return true;
}

bool KelSimpleStamp::setProperty(const std::string& name, bool value)
{
    const int32_t position = find(name);
    if (position < 0)
        return false;
    booleanValues[position] = value;
    return true;
}

bool KelSimpleStamp::setProperty(const std::string& name, float value)
{
    return setProperty(name, static_cast<double>(value));
}

bool KelSimpleStamp::setProperty(const std::string& name, double value)
{
    const int32_t position = find(name);
    if (position < 0)
        return false;
    realValues[position] = value;
    return true;
}

bool KelSimpleStamp::setProperty(const std::string& name, long value)
{
    return setProperty(name, static_cast<int>(value));
}

bool KelSimpleStamp::setProperty(const std::string& name, int value)
{
    const int32_t position = find(name);
    if (position < 0)
        return false;
    integerValues[position] = value;
    return true;
}

bool KelSimpleStamp::setProperty(const std::string& name, const std::string& value)
{
    const int32_t position = find(name);
    if (position < 0)
        return false;
    textValues[position] = value;
    return true;
}

// ---- Groups --------------------------------------------------------------------------

bool KelSimpleStamp::addGroup(const std::string& groupName)
{
    if (groupIndex.count(groupName))
        return false;
    groupIndex[groupName] = static_cast<int32_t>(groupNames.size());
    groupNames.push_back(groupName);
    groupElements[groupName].clear();
    return true;
}

int32_t KelSimpleStamp::createGroupElement(const std::string& groupName, const std::string& key)
{
    const auto group = groupElements.find(groupName);
    if (!groupIndex.count(groupName) || group == groupElements.end())
        return -1;
    const auto position = static_cast<int32_t>(group->second.size());
    elementIndexByKey[groupName][key] = position;
    elementKeyByIndex[groupName][position] = key;
    group->second.emplace_back();
    return position;
}

int32_t KelSimpleStamp::getGroupsCount() const
{
    return static_cast<int32_t>(groupNames.size());
}

std::string KelSimpleStamp::getGroupName(int32_t group) const
{
    if (group < 0 || static_cast<size_t>(group) >= groupNames.size())
        return std::string();
    return groupNames[group];
}

int32_t KelSimpleStamp::getGroupSize(int32_t group) const
{
    const std::string name = getGroupName(group);
    if (name.empty())
        return 0;
    const auto it = groupElements.find(name);
    return it == groupElements.end() ? 0 : static_cast<int32_t>(it->second.size());
}

std::string KelSimpleStamp::getGroupElementKey(const std::string& groupName, int32_t position) const
{
    const auto group = elementKeyByIndex.find(groupName);
    if (group == elementKeyByIndex.end())
        return std::string();
    const auto key = group->second.find(position);
    return key == group->second.end() ? std::string() : key->second;
}

KelSimpleStamp* KelSimpleStamp::element(const std::string& groupName, const std::string& key)
{
    const auto group = groupElements.find(groupName);
    const auto keys = elementIndexByKey.find(groupName);
    if (group == groupElements.end() || keys == elementIndexByKey.end())
        return nullptr;
    const auto position = keys->second.find(key);
    if (position == keys->second.end() || position->second < 0
        || static_cast<size_t>(position->second) >= group->second.size())
        return nullptr;
    return &group->second[position->second];
}

KelStamp* KelSimpleStamp::getGroupElement(const std::string& groupName, const std::string& key)
{
    return element(groupName, key);
}

bool KelSimpleStamp::setGroupElement(const std::string& groupName, const std::string& key, KelStamp& source)
{
    KelSimpleStamp* target = element(groupName, key);
    if (!target)
        return false;
    if (target != &source)
        copyPropertiesTo(source, *target, std::set<std::string>());
    return true;
}
