#include "objects/ScriptParameters.h"

#include "objects/FileDialogService.h"
#include "objects/ScriptObject.h"

#include <filesystem>
#include <fstream>
#include <iterator>

std::map<std::string, std::map<std::string, std::string>> ScriptParameters::m_parameters;
std::map<std::string, std::string> ScriptParameters::m_last;

namespace {

kel::script::FileDialogRequest parameterFileDialog(bool save)
{
    kel::script::FileDialogRequest request;
    request.save = save;
    request.defaultExtension = "par";
    request.filter = "Parameters Files (*.par)|*.par||";
    request.options = kel::script::FileDialogService::OFN_HIDEREADONLY
                      | kel::script::FileDialogService::OFN_OVERWRITEPROMPT;
    return request;
}

} // namespace

ScriptParameters::ScriptParameters(const std::string& id, const std::string& title)
    : m_id(id), m_title(title)
{
}

std::string ScriptParameters::createName(const std::string& name) const
{
    const auto sets = m_parameters.find(m_id);
    if (sets == m_parameters.end() || sets->second.count(name) == 0)
        return name;
    for (int k = 1; k <= 9998; ++k) {
        std::string candidate = name + "_" + std::to_string(k);
        if (sets->second.count(candidate) == 0)
            return candidate;
    }
    return {};
}

std::stringstream ScriptParameters::getLast(std::string* name)
{
    if (m_id.empty())
        return {};
    const auto last = m_last.find(m_id);
    const auto sets = m_parameters.find(m_id);
    if (last == m_last.end() || sets == m_parameters.end())
        return {};
    const auto set = sets->second.find(last->second);
    if (set == sets->second.end())
        return {};
    if (name)
        *name = last->second;
    return std::stringstream(set->second);
}

void ScriptParameters::saveLast(const std::string& text, const std::string& defaultName)
{
    if (m_id.empty())
        return;
    const auto last = m_last.find(m_id);
    if (last != m_last.end() && m_parameters.count(m_id) != 0) {
        m_parameters[m_id][last->second] = text;
        return;
    }
    m_last[m_id] = defaultName;
    m_parameters[m_id][defaultName] = text;
}

std::string ScriptParameters::save(const std::string& text)
{
    if (m_id.empty()) {
        saveToFile(text);
        return {};
    }
    std::string last;
    getLast(&last);
    if (!last.empty()) {
        ScriptObject box;
        if (box.messageBox("Warning", "Overwrite \"" + last + "\".", ScriptObject::BU_YES_NO,
                           ScriptObject::IC_WARNING, "")
            == ScriptObject::RT_YES) {
            m_parameters[m_id][last] = text;
            return {};
        }
    }
    std::string proposal = !last.empty() ? last : createName("Default");
    while (true) {
        ScriptObject asker;
        const std::string answer = asker.prompt("Parameters name:", proposal);
        if (answer.empty())
            return {};
        const std::string free = createName(answer);
        if (free == answer) {
            m_parameters[m_id][answer] = text;
            m_last[m_id] = answer;
            return answer;
        }
        proposal = free;
    }
}

bool ScriptParameters::editChooser(ScriptObject& chooser)
{
    return chooser.edit();
}

std::stringstream ScriptParameters::load()
{
    if (m_id.empty())
        return loadFromFile(nullptr);
    std::string last;
    getLast(&last);
    const auto sets = m_parameters.find(m_id);
    if (sets == m_parameters.end() || sets->second.empty()) {
        std::string path;
        std::stringstream text = loadFromFile(&path);
        m_last[m_id] = path;
        return text;
    }

    // The sets in name order, as the chooser lists them.
    std::vector<std::string> names;
    for (const auto& set : sets->second)
        names.push_back(set.first);

    ScriptObject chooser;
    chooser.setSerializable(false);
    chooser.setTitle("Load " + m_title);
    chooser.addCategory("Parameters To Load");
    for (size_t n = 1; n <= names.size(); ++n)
        chooser.addRadioProperty("Load_" + std::to_string(n), names[n - 1], names[n - 1] == last, true,
                                 n == 1 ? 0 : 1, "", true);
    chooser.addCategory("Rename/Delete Parameter Sets");
    for (size_t n = 1; n <= names.size(); ++n)
        chooser.addProperty("Rename_" + std::to_string(n), names[n - 1], names[n - 1].c_str(), true,
                            false, true);
    if (!editChooser(chooser))
        return {};

    std::map<std::string, std::string>& stored = sets->second;
    bool chosen = false;
    bool chosenDeleted = false;
    std::string chosenName;
    std::string chosenText;
    for (size_t n = 1; n <= names.size(); ++n) {
        const std::string& oldName = names[n - 1];
        bool load = false;
        std::string newName = oldName;
        chooser.getProperty("Load_" + std::to_string(n), &load);
        chooser.getProperty("Rename_" + std::to_string(n), &newName);
        std::string finalName = oldName;
        bool deleted = false;
        if (newName.empty()) {
            stored.erase(oldName);
            deleted = true;
            const auto lastEntry = m_last.find(m_id);
            if (lastEntry != m_last.end() && lastEntry->second == oldName)
                m_last.erase(lastEntry);
        } else if (newName != oldName && stored.count(newName) == 0) {
            auto node = stored.extract(oldName);
            node.key() = newName;
            stored.insert(std::move(node));
            finalName = newName;
        }
        if (load) {
            chosen = true;
            chosenDeleted = deleted;
            if (!deleted) {
                chosenName = finalName;
                chosenText = stored[finalName];
            }
        }
    }
    if (chosenDeleted)
        return {};
    if (!chosen)
        return {};
    m_last[m_id] = chosenName;
    return std::stringstream(chosenText);
}

std::stringstream ScriptParameters::loadFromFile(std::string* path)
{
    const auto chosen = kel::script::FileDialogService::choose(parameterFileDialog(false));
    if (!chosen)
        return {};
    if (path)
        *path = *chosen;
    std::ifstream in(std::filesystem::path(*chosen), std::ios::binary);
    return std::stringstream(std::string(std::istreambuf_iterator<char>(in), {}));
}

std::string ScriptParameters::saveToFile(const std::string& text)
{
    const auto chosen = kel::script::FileDialogService::choose(parameterFileDialog(true));
    if (!chosen)
        return {};
    std::ofstream out(std::filesystem::path(*chosen), std::ios::binary | std::ios::trunc);
    out << text;
    return *chosen;
}

void ScriptParameters::clear()
{
    m_parameters.clear();
    m_last.clear();
}

std::string ScriptParameters::unescapeText(const std::string& text)
{
    std::string out = text;
    for (size_t i = 0; i < out.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(out[i]);
        if (c != 0xC8 && c != 0xC9)
            continue;
        const bool leadsCharacter = i + 1 < out.size()
                                    && (static_cast<unsigned char>(out[i + 1]) & 0xC0) == 0x80;
        if (!leadsCharacter)
            out[i] = c == 0xC8 ? '\'' : '"';
    }
    return out;
}

void ScriptParameters::setParam(const std::string& id, const std::string& setName,
                                const std::string& text, bool unescape)
{
    m_parameters[id][setName] = unescape ? unescapeText(text) : text;
}

void ScriptParameters::setLast(const std::string& id, const std::string& name, bool unescape)
{
    m_last[id] = unescape ? unescapeText(name) : name;
}

std::vector<std::string> ScriptParameters::getAllScripts()
{
    std::vector<std::string> ids;
    for (const auto& entry : m_parameters)
        ids.push_back(entry.first);
    return ids;
}

std::map<std::string, std::string> ScriptParameters::getAllParams(const std::string& id, bool /*escape*/)
{
    const auto sets = m_parameters.find(id);
    return sets == m_parameters.end() ? std::map<std::string, std::string>() : sets->second;
}

std::map<std::string, std::string> ScriptParameters::getAllLasts(bool /*escape*/)
{
    return m_last;
}
