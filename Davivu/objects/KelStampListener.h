#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The owner of a button property: a stamp asks it for a new value when the button is
// pressed. Before each call the stamp writes a snapshot of its values by property
// position; the handler may fill optionLists with new option lists for named
// properties, which the stamp applies after the call.
//
// Not deleted through this base: its destructor is protected and not virtual.
class KelStampListener {
public:
    // The new value text of the property whose button was pressed.
    virtual std::string onButtonClick(std::string propertyName, std::string value) = 0;
    // Empties optionLists.
    void clear() { optionLists.clear(); }

    std::map<std::string, std::vector<std::string>> optionLists;
    std::vector<std::string> textValues;
    std::vector<int32_t> integerValues;
    std::vector<double> realValues;
    std::vector<bool> booleanValues;

protected:
    KelStampListener() = default;
    KelStampListener(const KelStampListener&) = default;
    KelStampListener(KelStampListener&&) = default;
    KelStampListener& operator=(const KelStampListener&) = default;
    KelStampListener& operator=(KelStampListener&&) = default;
    ~KelStampListener() = default;
};
