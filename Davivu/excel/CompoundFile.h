#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace WinCompFiles {

enum CF_RESULT : int32_t {
    CF_OK = 1,
    CF_FAILED = -1,
    CF_SIZE_OVERFLOW = -6,
};

// A compound (OLE2) file whose root storage holds named streams. Streams are read,
// measured and written whole; names are taken as they are, without separators.
// The file is held open exclusively (no other opener, in this process or another)
// while the object has it open; every change is written to disk at once.
class CompoundFile {
public:
    CompoundFile();
    ~CompoundFile();
    CompoundFile(const CompoundFile&) = delete;
    CompoundFile& operator=(const CompoundFile&) = delete;
    CompoundFile(CompoundFile&&) noexcept;
    CompoundFile& operator=(CompoundFile&&) noexcept;

    // Narrow paths and names are UTF-8; wide ones UTF-16.
    bool Create(const char* path);
    bool Create(const char16_t* path);
    // mode: bit 0 read access, bit 1 write access.
    bool Open(const char* path, int mode);
    bool Open(const char16_t* path, int mode);
    bool Close();
    bool IsOpen() const;

    CF_RESULT MakeFile(const char* name);
    CF_RESULT MakeFile(const char16_t* name);
    CF_RESULT FileSize(const char* name, uint64_t& size);
    CF_RESULT FileSize(const char16_t* name, uint64_t& size);
    CF_RESULT ReadFile(const char* name, char* buffer, uint32_t size);
    CF_RESULT ReadFile(const char16_t* name, char* buffer, uint32_t size);
    CF_RESULT ReadFile(const char* name, std::vector<char>& data);
    CF_RESULT ReadFile(const char16_t* name, std::vector<char>& data);
    // The stream then holds exactly the bytes written.
    CF_RESULT WriteFile(const char* name, const char* data, uint32_t size);
    CF_RESULT WriteFile(const char16_t* name, const char* data, uint32_t size);
    CF_RESULT WriteFile(const char* name, const std::vector<char>& data, uint32_t size);
    CF_RESULT WriteFile(const char16_t* name, const std::vector<char>& data, uint32_t size);

private:
    struct Storage;
    std::unique_ptr<Storage> m_storage;   // null while no file is open
};

} // namespace WinCompFiles
