#include "kelplat/TextFile.h"

namespace kel {

TextWriter::TextWriter(const std::filesystem::path& path, bool append)
{
    open(path, append);
}

bool TextWriter::open(const std::filesystem::path& path, bool append)
{
    if (m_out.is_open())
        m_out.close();
    m_out.clear();
    m_lastWasCr = false;
    m_out.open(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
    return m_out.is_open();
}

TextWriter& TextWriter::write(std::string_view text)
{
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n')
            continue;
        const bool crBefore = i > 0 ? text[i - 1] == '\r' : m_lastWasCr;
        m_out.write(text.data() + start, static_cast<std::streamsize>(i - start));
        m_out.write(crBefore ? "\n" : "\r\n", crBefore ? 1 : 2);
        start = i + 1;
    }
    m_out.write(text.data() + start, static_cast<std::streamsize>(text.size() - start));
    if (!text.empty())
        m_lastWasCr = text.back() == '\r';
    return *this;
}

TextWriter& TextWriter::writeLine(std::string_view line)
{
    write(line);
    m_out.write("\r\n", 2);
    m_lastWasCr = false;
    return *this;
}

bool TextWriter::close()
{
    if (!m_out.is_open())
        return false;
    m_out.close();
    const bool ok = !m_out.fail();
    m_out.clear();
    m_lastWasCr = false;
    return ok;
}

LineReader::LineReader(const std::filesystem::path& path)
{
    open(path);
}

bool LineReader::open(const std::filesystem::path& path)
{
    if (m_in.is_open())
        m_in.close();
    m_in.clear();
    m_in.open(path, std::ios::binary);
    return m_in.is_open();
}

bool LineReader::readLine(std::string& line)
{
    if (!std::getline(m_in, line))
        return false;
    chompCr(line);
    return true;
}

void chompCr(std::string& line)
{
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
}

} // namespace kel
