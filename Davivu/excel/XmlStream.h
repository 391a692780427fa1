#pragma once
#include <ostream>
#include <sstream>
#include <stack>
#include <string>

namespace xmlw {

// What the writer does next; made by the factory functions below.
struct XmlCommand {
    enum Kind : int32_t { Declaration = 0, StartElement = 1, EndElement = 2, Attribute = 3, Text = 4 };
    Kind kind = Declaration;
    std::string name;
};

inline XmlCommand declaration() { return {XmlCommand::Declaration, {}}; }
// An empty name makes the values inserted next the element's name.
inline XmlCommand startElement(const std::string& name = {}) { return {XmlCommand::StartElement, name}; }
// Without a name closes the innermost element; with one, every element up to and
// including the innermost one of that name (all of them when none has it).
inline XmlCommand endElement(const std::string& name = {}) { return {XmlCommand::EndElement, name}; }
// The next value inserted is the attribute's value.
inline XmlCommand attribute(const std::string& name) { return {XmlCommand::Attribute, name}; }
// Ends the start tag so that the next values become the element's text.
inline XmlCommand text() { return {XmlCommand::Text, {}}; }

// Streams XML text as commands and values are inserted; builds no tree. Values are
// written as they come, unescaped (callers escape free text), UTF-8, numbers in the "C"
// conventions (doubles with the stream's precision, 6 significant digits by default).
// The destructor closes every element still open; the stream is neither owned,
// flushed nor closed.
class XmlStream {
public:
    explicit XmlStream(std::ostream& out);
    ~XmlStream();
    XmlStream(const XmlStream&) = delete;
    XmlStream& operator=(const XmlStream&) = delete;

    XmlStream& operator<<(const XmlCommand& command);

    template <typename T>
    XmlStream& operator<<(const T& value)
    {
        if (m_state == CollectingName)
            m_nameBuffer << value;
        m_out << value;
        return *this;
    }
    XmlStream& operator<<(std::ios_base& (*manipulator)(std::ios_base&))
    {
        m_out << manipulator;
        return *this;
    }

private:
    enum State { Idle = 0, InStartTag = 1, InAttribute = 2, CollectingName = 3 };

    // Ends an open start tag with ">" (content follows) or "/>" (closed empty).
    void finishStartTag(bool empty);
    void endElements(const std::string& name);

    std::stack<std::string> m_openElements;
    State m_state = Idle;
    std::ostream& m_out;
    bool m_declarationWritten = false;
    std::ostringstream m_nameBuffer;
};

} // namespace xmlw

namespace SimpleXlsx {

// Creates every folder along the path (either separator); the last segment is taken
// for a file name and not created. False when a parent folder is missing and cannot be
// made; a folder that exists already is fine.
bool MakeDirectories(const std::string& path);

} // namespace SimpleXlsx
