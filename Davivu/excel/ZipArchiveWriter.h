#pragma once
#include "excel/ZipDeflater.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Result codes of the zip archive writer.
using ZipResult = uint32_t;
inline constexpr ZipResult ZIP_OK = 0;
inline constexpr ZipResult ZIP_ERR_OPEN = 0x200;
inline constexpr ZipResult ZIP_ERR_WRITE = 0x400;
inline constexpr ZipResult ZIP_ERR_ARGS = 0x10000;
inline constexpr ZipResult ZIP_ERR_FAILED = 0x40000;
inline constexpr ZipResult ZIP_ERR_ENDED = 0x50000;
inline constexpr ZipResult ZIP_ERR_SIZE = 0x60000;
inline constexpr ZipResult ZIP_ERR_MODE = 0x80000;
inline constexpr ZipResult ZIP_ERR_NOT_INITIALISED = 0x1000000;
inline constexpr ZipResult ZIP_ERR_SEEK = 0x2000000;
inline constexpr ZipResult ZIP_ERR_CHANGED = 0x4000000;
inline constexpr ZipResult ZIP_ERR_DEFLATE = 0x5000000;

// What one entry's local and central headers carry.
struct ZipEntryRecord {
    uint16_t versionMadeBy = 0x0B17;
    uint16_t versionNeeded = 20;
    uint16_t flags = 0;
    uint16_t method = 0;
    uint32_t dosDateTime = 0;  // date in the high half, time in the low half
    uint32_t crc = 0;
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
    uint16_t localFlags = 0;
    uint32_t externalAttributes = 0;
    uint32_t localHeaderOffset = 0;
    std::vector<unsigned char> localExtra;    // 17 bytes
    std::vector<unsigned char> centralExtra;  // 9 bytes
    std::string name;                         // UTF-8, "/" separators
};

// Packs files from disk into a new zip archive: Deflate at level 8, stored entries for
// names of archive or compressed formats. Every write is checked: a failed or short write
// stays as the writer's output error and fails the add or close that met it.
class ZipArchiveWriter {
public:
    ~ZipArchiveWriter();

    // Null when the file cannot be created.
    static std::unique_ptr<ZipArchiveWriter> create(const std::string& path);
    ZipResult add(const std::string& entryName, const std::string& sourcePath);
    // Writes the central directory (once) and closes the file.
    ZipResult close();

    const std::vector<ZipEntryRecord>& getEntries() const { return entries; }

    // DOS date (high half) and time (low half) of a UTC time.
    static uint32_t dosDateTime(int64_t secondsSince1970);
    // Stored (method 0) for names ending in an archive or compressed format's extension.
    static bool isStoredName(const std::string& name);

private:
    ZipArchiveWriter() = default;
    bool writeAll(const void* data, size_t size);
    bool writeLocalHeader(const ZipEntryRecord& record);
    bool writeCentralHeader(const ZipEntryRecord& record);

    int output = -1;
    bool ownsOutput = true;
    uint32_t startOffset = 0;
    ZipResult outputError = ZIP_OK;
    uint64_t written = 0;
    bool canSeek = true;
    bool centralWritten = false;
    std::vector<ZipEntryRecord> entries;
    std::unique_ptr<ZipDeflater> compressor;
    std::vector<unsigned char> buffer;
};

// The handle a caller holds: kind 2 is an archive being created.
struct ZipArchiveHandle {
    int32_t kind = 2;
    std::unique_ptr<ZipArchiveWriter> writer;
};

// The result of the last create, add or close of any archive of the process.
extern ZipResult zipLastResult;

ZipArchiveHandle* CreateZipArchive(const std::string& path);
ZipResult AddFileToZipArchive(ZipArchiveHandle* handle, const std::string& entryName,
                              const std::string& sourcePath);
// Frees the handle whatever the result.
ZipResult CloseZipArchive(ZipArchiveHandle* handle);
// The writer's wording for a result code.
const char* ZipResultMessage(ZipResult result);
