#pragma once
#include "excel/ByteOrder.h"
#include "excel/CompoundFile.h"

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace excel_test {

// A fresh folder under the temporary folder, removed with its contents at the end.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kelexcel-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~TempDir()
    {
        std::error_code ec;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string operator/(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

inline std::vector<char> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::string& path, const std::vector<char>& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// The whole "Workbook" stream of a compound file; empty when it cannot be read.
inline std::vector<char> readWorkbookStream(const std::string& path)
{
    WinCompFiles::CompoundFile file;
    std::vector<char> bytes;
    if (file.Open(path.c_str(), 1))
        file.ReadFile("Workbook", bytes);
    return bytes;
}

// A compound file holding one stream of that name.
inline bool writeCompoundFile(const std::string& path, const std::vector<char>& bytes,
                              const char* stream = "Workbook")
{
    WinCompFiles::CompoundFile file;
    return file.Create(path.c_str()) && file.MakeFile(stream) == WinCompFiles::CF_OK
        && file.WriteFile(stream, bytes, uint32_t(bytes.size())) == WinCompFiles::CF_OK;
}

// One record as it stands in a stream: id, offset of its header, data length.
struct RawRecord {
    uint16_t id;
    uint32_t offset;
    uint32_t length;
};

// Walks the record headers of a stream; stops at the first header that does not fit.
inline std::vector<RawRecord> walkRecords(const std::vector<char>& stream)
{
    std::vector<RawRecord> out;
    size_t pos = 0;
    while (pos + 4 <= stream.size()) {
        const uint16_t id = YExcel::byteorder::getU16(stream.data() + pos);
        const uint16_t length = YExcel::byteorder::getU16(stream.data() + pos + 2);
        if (pos + 4 + length > stream.size())
            break;
        out.push_back({id, uint32_t(pos), length});
        pos += 4 + length;
    }
    return out;
}

// Header and data of one record.
inline std::vector<char> rawRecord(uint16_t id, const std::vector<char>& data)
{
    std::vector<char> out(4);
    YExcel::byteorder::putU16(out.data(), id);
    YExcel::byteorder::putU16(out.data() + 2, uint16_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// A whole file as text; empty when it cannot be read.
inline std::string readText(const std::string& path)
{
    const std::vector<char> bytes = readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Sets the TZ variable for its lifetime and restores the old one after.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone)
    {
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        m_old = old ? old : "";
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    bool m_had = false;
    std::string m_old;
};

// Runs `body` with the process's file size limit at `limit` bytes: writes past it fail.
template <typename Body>
void withFileSizeLimit(rlim_t limit, Body body)
{
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = old;
    lowered.rlim_cur = limit;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lowered), 0);
    body();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
}

inline void append(std::vector<char>& to, const std::vector<char>& bytes)
{
    to.insert(to.end(), bytes.begin(), bytes.end());
}

} // namespace excel_test
