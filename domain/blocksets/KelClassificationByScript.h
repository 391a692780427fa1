#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The class names of a resource classification and their codes.
class KelClassificationByScript {
public:
    // Adds or renames the class of that code.
    void addToStringTable(const std::string& name, int32_t code);
    // The names and their codes in increasing code order; the result is their count.
    int32_t getStringTable(std::vector<std::string>* names, std::vector<int32_t>* codes) const;

private:
    std::map<int32_t, std::string> classNames;
};
