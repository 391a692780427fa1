#include "excel/XmlStream.h"

#include <cerrno>
#include <locale>
#include <sys/stat.h>

namespace xmlw {

XmlStream::XmlStream(std::ostream& out) : m_out(out)
{
    m_out.imbue(std::locale::classic());
    m_nameBuffer.imbue(std::locale::classic());
}

XmlStream::~XmlStream()
{
    if (m_state == CollectingName) {
        m_out << "/>";
        m_state = Idle;
    }
    while (!m_openElements.empty())
        endElements(m_openElements.top());
}

void XmlStream::finishStartTag(bool empty)
{
    if (m_state == CollectingName)
        m_openElements.push(m_nameBuffer.str());
    if (m_state == InAttribute)
        m_out << '"';
    if (m_state != Idle)
        m_out << (empty ? "/>" : ">");
}

void XmlStream::endElements(const std::string& name)
{
    if (m_openElements.empty())
        return;
    for (;;) {
        if (m_state != Idle) {
            finishStartTag(true);
            m_state = Idle;
        } else {
            m_out << "</" << m_openElements.top() << '>';
        }
        const bool done = name.empty() || name == m_openElements.top();
        m_openElements.pop();
        if (done || m_openElements.empty())
            return;
    }
}

XmlStream& XmlStream::operator<<(const XmlCommand& command)
{
    switch (command.kind) {
    case XmlCommand::Declaration:
        if (!m_declarationWritten && m_state == Idle) {
            m_out << "<?xml version=\"" << 1 << '.' << 0
                  << "\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n";
            m_declarationWritten = true;
        }
        break;
    case XmlCommand::StartElement:
        finishStartTag(false);
        m_out << '<';
        if (!command.name.empty()) {
            m_out << command.name;
            m_openElements.push(command.name);
            m_state = InStartTag;
        } else {
            m_nameBuffer.str({});
            m_state = CollectingName;
        }
        break;
    case XmlCommand::EndElement:
        endElements(command.name);
        break;
    case XmlCommand::Attribute:
        if (m_state == InAttribute)
            m_out << '"';
        else if (m_state == CollectingName)
            m_openElements.push(m_nameBuffer.str());
        if (m_state != Idle) {
            m_out << ' ' << command.name << "=\"";
            m_state = InAttribute;
        }
        break;
    case XmlCommand::Text:
        finishStartTag(false);
        m_state = Idle;
        break;
    }
    return *this;
}

} // namespace xmlw

namespace SimpleXlsx {

bool MakeDirectories(const std::string& path)
{
    std::string prefix;
    std::string segment;
    for (char c : path) {
        if (c != '/' && c != '\\') {
            segment += c;
            continue;
        }
        prefix += segment;
        prefix += '/';
        segment.clear();
        if (::mkdir(prefix.c_str(), 0777) != 0 && errno == ENOENT)
            return false;
    }
    return true;
}

} // namespace SimpleXlsx
