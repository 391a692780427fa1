// Element names, folder paths, keys and the lookups between them.
#include "sets/KelSet.h"

#include "sets/SetSqlText.h"
#include "util/Util.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <tuple>

std::string KelSet::normString(std::string text, bool keepSlash)
{
    return Util::normString(text, keepSlash);
}

std::string KelSet::unnumberedString(std::string text)
{
    return Util::unnumberedString(text);
}

std::string KelSet::makekey(KelSetInfo row)
{
    return Util::makeKey(row.m_name, row.m_elementSize);
}

std::string KelSet::getRealName(std::string path)
{
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string KelSet::getPath(std::string path)
{
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

int32_t KelSet::findNameInAnyPath(std::string name)
{
    const int32_t direct = findName(name);
    if (direct >= 0)
        return direct;
    const std::string wanted = kel::sets::lowerAscii(name);
    // m_nameIndex is ordered by the lower-cased full names.
    for (const auto& [lowered, index] : m_nameIndex)
        if (getRealName(lowered) == wanted)
            return index;
    return -1;
}

std::string KelSet::getNameByKey(std::string key)
{
    return getNameByIndex(findKey(std::move(key)));
}

std::string KelSet::getKeyByName(std::string name)
{
    const int32_t index = findName(std::move(name));
    if (index < 0 || index >= sizeInfo())
        return "";
    return m_infoRows[static_cast<size_t>(index)]->m_key;
}

int32_t KelSet::getIndexByKey(std::string key)
{
    for (size_t i = 0; i < m_infoRows.size(); ++i)
        if (m_infoRows[i]->m_key == key)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t KelSet::getIndexByName(std::string name)
{
    return getIndexByKey(getKeyByName(std::move(name)));
}

std::vector<std::string> KelSet::getAllNames()
{
    std::vector<std::string> names;
    const int32_t count = size();
    names.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        names.push_back(getNameByIndex(i));
    return names;
}

std::vector<std::string> KelSet::getAllNames(std::set<int32_t> indexes)
{
    std::vector<std::string> names;
    const int32_t count = size();
    for (int32_t i = 0; i < count; ++i)
        if (indexes.count(i))
            names.push_back(getNameByIndex(i));
    return names;
}

namespace {

// Each text looked up in turn; the whole result is empty as soon as one lookup is.
template <class Lookup>
std::vector<std::string> lookUpAllOrNothing(const std::vector<std::string>& texts, Lookup lookup)
{
    std::vector<std::string> found;
    found.reserve(texts.size());
    for (const std::string& text : texts) {
        std::string result = lookup(text);
        if (result.empty())
            return {};
        found.push_back(std::move(result));
    }
    return found;
}

} // namespace

std::vector<std::string> KelSet::getNamesByKeys(std::vector<std::string> keys)
{
    return lookUpAllOrNothing(keys, [this](const std::string& key) { return getNameByKey(key); });
}

std::vector<std::string> KelSet::getNamesByKeys(std::vector<uint32_t> keys)
{
    std::vector<std::string> texts;
    texts.reserve(keys.size());
    for (uint32_t key : keys)
        texts.push_back(std::to_string(key));
    return getNamesByKeys(texts);
}

std::vector<std::string> KelSet::getKeysByNames(std::vector<std::string> names)
{
    return lookUpAllOrNothing(names, [this](const std::string& name) { return getKeyByName(name); });
}

std::vector<uint32_t> KelSet::getULKeysByNames(std::vector<std::string> names)
{
    std::vector<uint32_t> numbers;
    for (const std::string& key : getKeysByNames(std::move(names)))
        numbers.push_back(static_cast<uint32_t>(std::strtoul(key.c_str(), nullptr, 10)));
    return numbers;
}

void KelSet::getSortedNames(bool fullNames, std::vector<std::string>* names, std::vector<std::string>* keys,
                            std::vector<int32_t>* indexes)
{
    std::vector<std::tuple<std::string, std::string, int32_t>> triples;
    const int32_t count = size();
    for (int32_t i = 0; i < count; ++i) {
        std::string name = getNameByIndex(i);
        if (!fullNames) {
            const size_t cut = name.find_last_of('/');
            if (cut != std::string::npos)
                name = name.substr(cut + 1);
        }
        triples.emplace_back(std::move(name), getKeyByIndex(i), i);
    }
    std::stable_sort(triples.begin(), triples.end(),
                     [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
    if (names)
        names->clear();
    if (keys)
        keys->clear();
    if (indexes)
        indexes->clear();
    for (const auto& [name, key, index] : triples) {
        if (names)
            names->push_back(name);
        if (keys)
            keys->push_back(key);
        if (indexes)
            indexes->push_back(index);
    }
}

// ---- Time stamps and comments ---------------------------------------------------------------

int32_t KelSet::getTimeStamp(std::string name)
{
    const int32_t index = findName(std::move(name));
    if (index < 0 || index >= sizeInfo())
        return -1;
    return static_cast<int32_t>(m_infoRows[static_cast<size_t>(index)]->m_timeStamp);
}

int32_t KelSet::getTimeStamp(int32_t index)
{
    if (index < 0 || index >= size() || index >= sizeInfo())
        return -1;
    return static_cast<int32_t>(m_infoRows[static_cast<size_t>(index)]->m_timeStamp);
}

std::string KelSet::getDate(int32_t index)
{
    return getDate(m_infoRows[static_cast<size_t>(index)]->m_timeStamp);
}

std::string KelSet::getDate(long long time)
{
    const std::time_t seconds = static_cast<std::time_t>(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d %02d:%02d", local.tm_mday, local.tm_mon + 1,
                  local.tm_year + 1900, local.tm_hour, local.tm_min);
    return text;
}

bool KelSet::setComment(std::string name, std::string text)
{
    const int32_t index = findName(std::move(name));
    if (index < 0 || index >= sizeInfo())
        return false;
    m_infoRows[static_cast<size_t>(index)]->m_comment = std::move(text);
    return true;
}

std::string KelSet::getComment(std::string name)
{
    const int32_t index = findName(std::move(name));
    if (index < 0 || index >= sizeInfo())
        return "";
    return m_infoRows[static_cast<size_t>(index)]->m_comment;
}

// ---- Naming -----------------------------------------------------------------------------------

bool KelSet::validName(std::string oldName, std::string* newName, bool* unchanged, std::string* message,
                       int32_t* index)
{
    *unchanged = false;
    if (newName->empty()) {
        if (message)
            *message = "The name can't be empty.";
        return false;
    }
    *newName = normString(*newName, true);
    *index = findName(oldName);
    if (*index == -1) {
        if (message)
            *message = "Unknow name \"" + oldName + "\".";
        return false;
    }
    if (*newName == oldName) {
        *unchanged = true;
        return true;
    }
    if (findName(*newName) == -1)
        return true;
    if (kel::sets::lowerAscii(*newName) == kel::sets::lowerAscii(oldName)) {
        m_infoRows[static_cast<size_t>(*index)]->m_name = *newName;
        return true;
    }
    if (message)
        *message = "The element \"" + *newName + "\" already exist.";
    return false;
}

std::string KelSet::getUniqueName(std::string base)
{
    if (!exist(base))
        return base;
    for (int32_t counter = 1;; ++counter) {
        std::string candidate = base + "_" + std::to_string(counter);
        if (!exist(candidate))
            return candidate;
    }
}

bool KelSet::rename(std::string oldName, std::string* newName, std::string* message)
{
    bool unchanged = false;
    int32_t index = -1;
    if (!validName(oldName, newName, &unchanged, message, &index))
        return false;
    if (unchanged)
        return true;
    if (index >= 0) {
        KelSetInfo* row = m_infoRows[static_cast<size_t>(index)];
        m_nameIndex.erase(kel::sets::lowerAscii(row->m_name));
        row->m_name = *newName;
        m_nameIndex[kel::sets::lowerAscii(*newName)] = index;
    }
    return true;
}
