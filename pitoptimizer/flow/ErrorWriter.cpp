#include "flow/ErrorWriter.h"

#include <cstring>

namespace flow {

ErrorWriter::ErrorWriter(std::string name, std::FILE* out)
{
    m_record.name = std::move(name);
    m_record.out = out;
}

ErrorWriter::~ErrorWriter() = default;

void ErrorWriter::report(unsigned line, unsigned column, const char* kind,
                         const std::string& message)
{
    std::string s = m_record.name + ":";
    if (line != 0)
        s += std::to_string(line) + ":";
    if (column != 0)
        s += std::to_string(column) + ":";
    s += kind;
    s += message;
    s += "\n";
    m_record.text += s;
    if (m_record.out) {
        std::fputs(s.c_str(), m_record.out);
        std::fflush(m_record.out);
    }
}

void ErrorWriter::error(unsigned line, unsigned column, const std::string& message)
{
    report(line, column, " error: ", message);
}

void ErrorWriter::note(unsigned line, unsigned column, const std::string& message)
{
    report(line, column, " note: ", message);
}

void ErrorWriter::systemError(int errnum)
{
    std::string s = m_record.name + ": " + std::strerror(errnum) + "\n";
    m_record.text += s;
    if (m_record.out) {
        std::fputs(s.c_str(), m_record.out);
        std::fflush(m_record.out);
    }
}

} // namespace flow
