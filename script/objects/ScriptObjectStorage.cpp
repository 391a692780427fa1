#include "objects/ScriptObject.h"

#include "objects/KelStreamDummy.h"
#include "objects/ScriptParameters.h"

#include <filesystem>
#include <fstream>
#include <iterator>

std::string ScriptObject::writeParameterText()
{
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
