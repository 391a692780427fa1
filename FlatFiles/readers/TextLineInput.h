#pragma once
#include <cstdio>
#include <string>
#include <vector>

// Physical lines of a file read as bytes through a 64 KiB buffer. A line ends at a
// line feed, which is dropped together with a carriage return just before it, so
// that LF and CR LF files read alike. Lines have no length limit, and every byte
// value (0 and 255 included) is an ordinary character.
class TextLineInput {
public:
    TextLineInput() = default;
    ~TextLineInput();
    TextLineInput(const TextLineInput&) = delete;
    TextLineInput& operator=(const TextLineInput&) = delete;

    // The path is handed to the C library as UTF-8 bytes.
    bool open(const std::string& path);
    bool isOpen() const { return m_file != nullptr; }
    void close();

    // False at the end of the file when nothing was left to read.
    bool readLine(std::string& line);
    // Whether the last line read was ended by a line feed (not by the end of the file).
    bool lineEnded() const { return m_lineEnded; }
    // The line end dropped from the last line read: "\r\n", "\n", or "" at the end of
    // the file.
    const char* lineEnd() const { return m_lineEnded ? (m_crDropped ? "\r\n" : "\n") : ""; }
    // Drops a UTF-8 byte-order mark at the very start of the file, if there is one.
    void skipByteOrderMark();
    // True once no byte is left.
    bool atEnd();
    bool readError() const { return m_error; }

private:
    bool fill();

    std::FILE* m_file = nullptr;
    std::vector<char> m_buffer;
    size_t m_pos = 0;
    size_t m_end = 0;
    bool m_eof = false;
    bool m_error = false;
    bool m_lineEnded = false;
    bool m_crDropped = false;
};
