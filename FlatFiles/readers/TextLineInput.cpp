#include "readers/TextLineInput.h"

#include <cstring>

namespace {
constexpr size_t kBufferSize = 65536;
}

TextLineInput::~TextLineInput()
{
    close();
}

bool TextLineInput::open(const std::string& path)
{
    close();
    m_file = std::fopen(path.c_str(), "rb");
    if (!m_file)
        return false;
    m_buffer.resize(kBufferSize);
    m_pos = m_end = 0;
    m_eof = m_error = false;
    return true;
}

void TextLineInput::close()
{
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
}

bool TextLineInput::fill()
{
    if (!m_file || m_eof)
        return false;
    m_end = std::fread(m_buffer.data(), 1, m_buffer.size(), m_file);
    m_pos = 0;
    if (m_end == 0) {
        m_eof = true;
        m_error = std::ferror(m_file) != 0;
        return false;
    }
    return true;
}

bool TextLineInput::atEnd()
{
    return m_pos >= m_end && !fill();
}

void TextLineInput::skipByteOrderMark()
{
    if (m_pos >= m_end && !fill())
        return;
    // The first read of a regular file holds its first three bytes.
    if (m_end - m_pos >= 3 && std::memcmp(m_buffer.data() + m_pos, "\xEF\xBB\xBF", 3) == 0)
        m_pos += 3;
}

bool TextLineInput::readLine(std::string& line)
{
    line.clear();
    m_lineEnded = false;
    m_crDropped = false;
    bool any = false;
    for (;;) {
        if (m_pos >= m_end && !fill())
            break;
        any = true;
        const char* start = m_buffer.data() + m_pos;
        const size_t available = m_end - m_pos;
        const void* feed = std::memchr(start, '\n', available);
        if (feed) {
            const size_t length = static_cast<const char*>(feed) - start;
            line.append(start, length);
            m_pos += length + 1;
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
                m_crDropped = true;
            }
            m_lineEnded = true;
            return true;
        }
        line.append(start, available);
        m_pos = m_end;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return any;
}
