#include "objects/ScriptObject.h"

#include "objects/KelStreamDummy.h"
#include "objects/ScriptParameters.h"

#include "kelplat/DataProtection.h"

#include <filesystem>
#include <fstream>
#include <iterator>

bool ScriptObject::setSecret(const std::string& name, bool secret)
{
    const long i = indexOf(name);
    if (i < 0 || m_kinds[i] != 's')
        return false;
    if (secret)
        m_secrets.insert(i);
    else
        m_secrets.erase(i);
    return true;
}

bool ScriptObject::isSecret(const std::string& name) const
{
    const long i = indexOf(name);
    return i >= 0 && m_secrets.count(i) != 0;
}

std::string ScriptObject::writeParameterText()
{
    // The secrets are written protected: their values are swapped for the protected
    // form while the values are written. An empty secret stays empty; one that cannot
    // be protected is written empty rather than plain.
    std::map<long, std::string> plain;
    for (long i : m_secrets) {
        if (m_texts[i].empty())
            continue;
        plain[i] = m_texts[i];
        m_texts[i] = kel::protectData(plain[i]).value_or("");
    }
    struct Restore {
        ScriptObject& sheet;
        std::map<long, std::string>& plain;
        ~Restore()
        {
            for (auto& [i, value] : plain)
                sheet.m_texts[i] = std::move(value);
        }
    } restore{*this, plain};

    KelStreamDummy stream;
    stream.setSerialMode(1);
    std::stringstream text;
    stream.serializeStamp(this, &text, false, true);
    return text.str();
}

void ScriptObject::readParameterText(const std::string& text)
{
    if (text.empty())
        return;
    KelStreamDummy stream;
    stream.setSerialMode(1);
    std::stringstream in(text);
    stream.serializeStamp(this, &in, true, true);
    // A secret stored in plain text before it was protected is taken as it is; one
    // that no longer unprotects (another user's, an altered text) is dropped.
    for (long i : m_secrets)
        if (kel::isProtectedData(m_texts[i]))
            m_texts[i] = kel::unprotectData(m_texts[i]).value_or("");
}

bool ScriptObject::saveToFile(const std::string& path)
{
    const std::string text = writeParameterText();
    std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    out << text;
    return true;
}

bool ScriptObject::loadFromFile(const std::string& path)
{
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    if (in)
        readParameterText(std::string(std::istreambuf_iterator<char>(in), {}));
    return true;
}

void ScriptObject::saveToDb(bool asLast)
{
    const std::string text = writeParameterText();
    ScriptParameters parameters(m_id, m_title);
    if (asLast)
        parameters.saveLast(text, "Default");
    else
        parameters.save(text);
}

void ScriptObject::retrieve()
{
    ScriptParameters parameters(m_id, m_title);
    std::string name;
    std::stringstream text = parameters.getLast(&name);
    if (!name.empty())
        readParameterText(text.str());
}

void ScriptObject::setSerializable(bool on)
{
    m_serializable = on;
    if (on)
        retrieve();
}
