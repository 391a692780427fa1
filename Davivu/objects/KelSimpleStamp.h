#pragma once
#include "objects/KelStamp.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The kernel's in-memory stamp: properties and groups, no presentation.
//
// Every property has an entry in each of the four value stores whatever its type; a
// typed getter or setter reads or writes the store of its own kind, so a getter of
// another kind than the property's delivers that store's entry (initially empty, 0,
// 0.0 or false).
//
// Type codes: s text, e text with button, f/F file, l integer, c colour integer,
// o option, d real, b boolean, ? not yet typed.
class KelSimpleStamp : public KelStamp {
public:
    KelSimpleStamp() = default;
    KelSimpleStamp(const KelSimpleStamp&) = default;
    KelSimpleStamp(KelSimpleStamp&&) = default;
    KelSimpleStamp& operator=(const KelSimpleStamp&) = default;
    KelSimpleStamp& operator=(KelSimpleStamp&&) = default;
    ~KelSimpleStamp() override;

    using KelStamp::addOptionProperty;
    using KelStamp::addProperty;
    using KelStamp::setProperty;

    // Empties the properties and their values; groups and their elements stay.
    void clear() override;
    // A second declaration of a name returns false; the int, text and file forms then
    // change nothing, the long, real, float and boolean forms overwrite the value,
    // type code and unit of the existing property.
    bool addProperty(const std::string& name, const std::string& label, bool value, bool editable,
                     int32_t displayCode, bool visible) override;
    bool addProperty(const std::string& name, const std::string& label, float value,
                     const std::string& unit, bool editable, bool visible) override;
    bool addProperty(const std::string& name, const std::string& label, double value,
                     const std::string& unit, bool editable, bool visible) override;
    bool addProperty(const std::string& name, const std::string& label, int value,
                     const std::string& unit, bool editable, bool visible) override;
    bool addProperty(const std::string& name, const std::string& label, long value,
                     const std::string& unit, bool editable, bool visible) override;
    bool addProperty(const std::string& name, const std::string& label, const char* value,
                     const char* filter, bool fileVariant, bool editable, bool visible) override;
    bool addProperty(const std::string& name, const std::string& label, const char* value,
                     bool editable, bool withButton, bool visible) override;
    // Options are a matter of presentation; nothing is kept.
    void addOption(const std::string& option) override;
    bool addOptionProperty(const std::string& name, const std::string& label, long selected,
                           bool editable, bool visible) override;
    bool addOptionProperty(const std::string& name, const std::string& label, int selected,
                           bool editable, bool visible) override;
    int32_t getPropertiesCount() const override;
    std::string getPropertyName(int32_t position) const override;
    bool addGroup(const std::string& groupName) override;
    // A key already used gets a new element and then names the new one.
    int32_t createGroupElement(const std::string& groupName, const std::string& key) override;
    int32_t getGroupsCount() const override;
    std::string getGroupName(int32_t group) const override;
    int32_t getGroupSize(int32_t group) const override;
    std::string getGroupElementKey(const std::string& groupName, int32_t position) const override;
    // Valid until an element is added to the same group or the stamp is destroyed.
    KelStamp* getGroupElement(const std::string& groupName, const std::string& key) override;
    // Copies the source's values into the element's declared properties.
    bool setGroupElement(const std::string& groupName, const std::string& key,
                         KelStamp& source) override;
    int32_t getPropertyType(int32_t position) const override;
    int32_t getPropertyTypeByName(const std::string& name) const override;
    bool getProperty(const std::string& name, bool* value) const override;
    bool getProperty(const std::string& name, float* value) const override;
    bool getProperty(const std::string& name, double* value) const override;
    bool getProperty(const std::string& name, long* value) const override;
    bool getProperty(const std::string& name, int* value) const override;
    bool getProperty(const std::string& name, std::string* value) const override;
    bool setProperty(const std::string& name, bool value) override;
    bool setProperty(const std::string& name, float value) override;
    bool setProperty(const std::string& name, double value) override;
    bool setProperty(const std::string& name, long value) override;
    bool setProperty(const std::string& name, int value) override;
    bool setProperty(const std::string& name, const std::string& value) override;

    // What a declaration stored; 0 or empty for a position out of range.
    char getTypeCode(int32_t position) const;
    std::string getLabel(int32_t position) const;
    std::string getUnit(int32_t position) const;

private:
    // The position of a new property, or -1 when the name exists.
    int32_t createProperty(const std::string& name, const std::string& label, bool editable, bool visible);
    // The position of a name, or -1.
    int32_t find(const std::string& name) const;
    bool validPosition(int32_t position) const;
    bool addInteger(const std::string& name, const std::string& label, int32_t value,
                    const std::string& unit, bool editable, bool visible, bool overwrite);
    bool addReal(const std::string& name, const std::string& label, double value,
                 const std::string& unit, bool editable, bool visible);
    bool addText(const std::string& name, const std::string& label, const char* value,
                 const std::string& unit, char code, bool editable, bool visible);
    // The element at a recorded key, or null.
    KelSimpleStamp* element(const std::string& groupName, const std::string& key);

    std::vector<std::string> names;
    std::vector<std::string> labels;
    std::vector<std::string> units;
    std::vector<char> typeCodes;
    std::vector<bool> editableFlags;
    std::vector<bool> visibleFlags;
    std::map<std::string, int32_t> nameIndex;
    std::vector<std::string> textValues;
    std::vector<int32_t> integerValues;
    std::vector<double> realValues;
    std::vector<bool> booleanValues;
    std::vector<std::string> groupNames;
    std::map<std::string, int32_t> groupIndex;
    std::map<std::string, std::vector<KelSimpleStamp>> groupElements;
    std::map<std::string, std::map<std::string, int32_t>> elementIndexByKey;
    std::map<std::string, std::map<int32_t, std::string>> elementKeyByIndex;
};
