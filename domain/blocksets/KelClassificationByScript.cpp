#include "blocksets/KelClassificationByScript.h"

void KelClassificationByScript::addToStringTable(const std::string& name, int32_t code)
{
    classNames[code] = name;
}

int32_t KelClassificationByScript::getStringTable(std::vector<std::string>* names, std::vector<int32_t>* codes) const
{
    if (names)
        names->clear();
    if (codes)
        codes->clear();
    for (const auto& [code, name] : classNames) {
        if (names)
            names->push_back(name);
        if (codes)
            codes->push_back(code);
    }
    return static_cast<int32_t>(classNames.size());
}
