#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace kel {

// Writes text files with CR LF line ends: every "\n" written becomes "\r\n"
// (a "\r\n" already present is kept as it is).
class TextWriter {
public:
    TextWriter() = default;
    explicit TextWriter(const std::filesystem::path& path, bool append = false);

    bool open(const std::filesystem::path& path, bool append = false);
    bool isOpen() const { return m_out.is_open(); }
    TextWriter& write(std::string_view text);
    TextWriter& writeLine(std::string_view line);   // line + "\r\n"
    bool good() const { return m_out.good(); }
    bool close();                                     // false when a write failed

private:
    std::ofstream m_out;
    bool m_lastWasCr = false;
};

// Reads lines ended by LF or CR LF; the line end is dropped.
class LineReader {
public:
    LineReader() = default;
    explicit LineReader(const std::filesystem::path& path);

    bool open(const std::filesystem::path& path);
    bool isOpen() const { return m_in.is_open(); }
    bool readLine(std::string& line);                 // false at the end of the file

private:
    std::ifstream m_in;
};

// Strips one trailing "\r" (a CR LF line read with std::getline).
void chompCr(std::string& line);

} // namespace kel
