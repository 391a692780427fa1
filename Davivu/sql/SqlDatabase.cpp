#include "sql/SqlDatabase.h"

#include <algorithm>
#include <cstring>
#include <sstream>

SqlDatabase::SqlDatabase(const std::string&, const std::string&, const std::string&,
                         const std::string&, int, const std::string&, unsigned long)
{
}

SqlDatabase::~SqlDatabase() = default;

bool SqlDatabase::stdWriteBlob(std::istream& in, std::string key, std::string table,
                               std::string keyColumn, std::string blobColumn)
{
    return stdWriteBlob(in, key.c_str(), 0, std::move(table), std::move(keyColumn),
                        std::move(blobColumn)) == 0;
}

bool SqlDatabase::stdWriteBlob(std::istream& in, long rowKey, std::string table,
                               std::string keyColumn, std::string blobColumn)
{
    return stdWriteBlob(in, nullptr, rowKey, std::move(table), std::move(keyColumn),
                        std::move(blobColumn)) == 0;
}

bool SqlDatabase::stdReadBlob(std::ostream* out, std::string key, std::string table,
                              std::string keyColumn, std::string blobColumn)
{
    return stdReadBlob(out, key.c_str(), 0, std::move(table), std::move(keyColumn),
                       std::move(blobColumn)) == 0;
}

bool SqlDatabase::stdReadBlob(std::ostream* out, long rowKey, std::string table,
                              std::string keyColumn, std::string blobColumn)
{
    return stdReadBlob(out, nullptr, rowKey, std::move(table), std::move(keyColumn),
                       std::move(blobColumn)) == 0;
}

namespace {

std::string bytesOf(const void* data, long size)
{
    if (data == nullptr || size <= 0)
        return {};
    return std::string(static_cast<const char*>(data), static_cast<size_t>(size));
}

void copyOut(const std::string& blob, void* buffer, long capacity)
{
    if (buffer == nullptr || capacity <= 0)
        return;
    const size_t n = std::min(blob.size(), static_cast<size_t>(capacity));
    if (n > 0)
        std::memcpy(buffer, blob.data(), n);
}

} // namespace

bool SqlDatabase::writeBlob(const void* data, long size, std::string key, std::string table,
                            std::string keyColumn, std::string blobColumn)
{
    std::istringstream in(bytesOf(data, size));
    return stdWriteBlob(in, std::move(key), std::move(table), std::move(keyColumn),
                        std::move(blobColumn));
}

bool SqlDatabase::writeBlob(const void* data, long size, long rowKey, std::string table,
                            std::string keyColumn, std::string blobColumn)
{
    std::istringstream in(bytesOf(data, size));
    return stdWriteBlob(in, rowKey, std::move(table), std::move(keyColumn),
                        std::move(blobColumn));
}

bool SqlDatabase::readBlob(void* buffer, long capacity, std::string key, std::string table,
                           std::string keyColumn, std::string blobColumn)
{
    std::ostringstream out;
    const bool ok = stdReadBlob(&out, std::move(key), std::move(table), std::move(keyColumn),
                                std::move(blobColumn));
    copyOut(out.str(), buffer, capacity);
    return ok;
}

bool SqlDatabase::readBlob(void* buffer, long capacity, long rowKey, std::string table,
                           std::string keyColumn, std::string blobColumn)
{
    std::ostringstream out;
    const bool ok = stdReadBlob(&out, rowKey, std::move(table), std::move(keyColumn),
                                std::move(blobColumn));
    copyOut(out.str(), buffer, capacity);
    return ok;
}
