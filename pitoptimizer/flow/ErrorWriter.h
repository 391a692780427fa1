#pragma once
#include <cstdio>
#include <string>

namespace flow {

// Formats the diagnostics of one input: "name:line:column: error: message". Every
// message is kept; it is also printed on the given stream (standard error by default,
// none when null).
class ErrorWriter {
public:
    explicit ErrorWriter(std::string name, std::FILE* out = stderr);
    virtual ~ErrorWriter();

    // A line or column of 0 is left out.
    void error(unsigned line, unsigned column, const std::string& message);
    void note(unsigned line, unsigned column, const std::string& message);
    // The system's text for an errno value, after the input's name.
    void systemError(int errnum);

    const std::string& name() const { return m_record.name; }
    // Everything reported so far.
    const std::string& text() const { return m_record.text; }

private:
    void report(unsigned line, unsigned column, const char* kind, const std::string& message);

    struct Record {
        std::string name;
        std::FILE* out = nullptr;
        std::string text;
    };
    Record m_record;
};

} // namespace flow
