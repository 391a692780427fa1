#include "excel/ZipArchiveWriter.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ZipResult zipLastResult = ZIP_OK;

namespace {

constexpr size_t kZipCopyBuffer = 16384;
constexpr size_t kZipReadPiece = 65536;
constexpr uint32_t kZipLimit = 0xFFFFFFFFu;

void zipPut16(std::vector<unsigned char>& out, uint32_t v)
{
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

void zipPut32(std::vector<unsigned char>& out, uint32_t v)
{
    zipPut16(out, v & 0xFFFF);
    zipPut16(out, v >> 16);
}

// The fields that local and central headers share, flags to extra field length.
void zipPutShared(std::vector<unsigned char>& out, const ZipEntryRecord& r, uint16_t flags,
                  size_t extraLength)
{
    zipPut16(out, flags);
    zipPut16(out, r.method);
    zipPut16(out, r.dosDateTime & 0xFFFF);
    zipPut16(out, r.dosDateTime >> 16);
    zipPut32(out, r.crc);
    zipPut32(out, r.compressedSize);
    zipPut32(out, r.uncompressedSize);
    zipPut16(out, static_cast<uint32_t>(r.name.size()));
    zipPut16(out, static_cast<uint32_t>(extraLength));
}

std::vector<unsigned char> zipTimestamp(bool local, uint32_t write, uint32_t access, uint32_t create)
{
    std::vector<unsigned char> out;
    zipPut16(out, 0x5455);
    zipPut16(out, local ? 13 : 5);
    out.push_back(0x07);
    zipPut32(out, write);
    if (local) {
        zipPut32(out, access);
        zipPut32(out, create);
    }
    return out;
}

// Reads whole pieces; 0 at the end or on an error (`failed` tells which).
size_t zipReadSome(int fd, unsigned char* data, size_t size, bool& failed)
{
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, data + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            failed = true;
            break;
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    return got;
}

// Whether the file starts like a Windows program (MZ stub pointing at a new header).
bool zipIsProgram(int fd, uint64_t size)
{
    if (size <= 40)
        return false;
    unsigned char head[64] = {};
    if (::pread(fd, head, sizeof head, 0) < 0x40 || head[0] != 'M' || head[1] != 'Z')
        return false;
    const uint32_t h = head[0x3C] | (head[0x3D] << 8) | (head[0x3E] << 16) |
                       (static_cast<uint32_t>(head[0x3F]) << 24);
    if (static_cast<uint64_t>(h) + 52 >= size)
        return false;
    unsigned char sig[4] = {};
    if (::pread(fd, sig, 4, h) != 4 || sig[2] != 0 || sig[3] != 0)
        return false;
    const std::string two(reinterpret_cast<char*>(sig), 2);
    return two == "MZ" || two == "NE" || two == "LE" || two == "PE";
}

struct ZipSourceFile {
    int fd = -1;
    ~ZipSourceFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

ZipArchiveWriter::~ZipArchiveWriter()
{
    if (output >= 0 && ownsOutput)
        ::close(output);
}

std::unique_ptr<ZipArchiveWriter> ZipArchiveWriter::create(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    std::unique_ptr<ZipArchiveWriter> writer(new ZipArchiveWriter());
    writer->output = fd;
    writer->buffer.resize(kZipCopyBuffer);
    return writer;
}

uint32_t ZipArchiveWriter::dosDateTime(int64_t secondsSince1970)
{
    const time_t t = static_cast<time_t>(secondsSince1970);
    std::tm utc{};
    gmtime_r(&t, &utc);
    const uint32_t date = static_cast<uint32_t>(((utc.tm_year + 1900 - 1980) & 127) * 512 +
                                                (utc.tm_mon + 1) * 32 + utc.tm_mday);
    const uint32_t time = static_cast<uint32_t>(utc.tm_hour * 2048 + utc.tm_min * 32 + utc.tm_sec / 2);
    return (date << 16) | time;
}

bool ZipArchiveWriter::isStoredName(const std::string& name)
{
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    std::string ext = name.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* stored : {".z", ".zip", ".zoo", ".arc", ".lzh", ".arj", ".gz", ".tgz"})
        if (ext == stored)
            return true;
    return false;
}

bool ZipArchiveWriter::writeAll(const void* data, size_t size)
{
    if (output < 0) {
        outputError = ZIP_ERR_NOT_INITIALISED;
        return false;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(output, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (outputError == ZIP_OK)
                outputError = ZIP_ERR_WRITE;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool ZipArchiveWriter::writeLocalHeader(const ZipEntryRecord& r)
{
    std::vector<unsigned char> out;
    zipPut32(out, 0x04034B50);
    zipPut16(out, r.versionNeeded);
    zipPutShared(out, r, r.localFlags, r.localExtra.size());
    out.insert(out.end(), r.name.begin(), r.name.end());
    out.insert(out.end(), r.localExtra.begin(), r.localExtra.end());
    return writeAll(out.data(), out.size());
}

bool ZipArchiveWriter::writeCentralHeader(const ZipEntryRecord& r)
{
    std::vector<unsigned char> out;
    zipPut32(out, 0x02014B50);
    zipPut16(out, r.versionMadeBy);
    zipPut16(out, r.versionNeeded);
    zipPutShared(out, r, r.flags, r.centralExtra.size());
    zipPut16(out, 0);  // comment
    zipPut16(out, 0);  // disk
    zipPut16(out, 0);  // internal attributes
    zipPut32(out, r.externalAttributes);
    zipPut32(out, r.localHeaderOffset);
    out.insert(out.end(), r.name.begin(), r.name.end());
    out.insert(out.end(), r.centralExtra.begin(), r.centralExtra.end());
    return writeAll(out.data(), out.size());
}

ZipResult ZipArchiveWriter::add(const std::string& entryName, const std::string& sourcePath)
{
    if (outputError != ZIP_OK)
        return ZIP_ERR_FAILED;
    if (centralWritten)
        return ZIP_ERR_ENDED;
    ZipEntryRecord record;
    record.name = entryName;
    if (record.name.empty() || record.name.size() > 0xFFFF || entries.size() >= 0xFFFF)
        return ZIP_ERR_ARGS;
    std::replace(record.name.begin(), record.name.end(), '\\', '/');
    record.method = isStoredName(record.name) ? 0 : 8;
    if (sourcePath.empty())
        return ZIP_ERR_ARGS;

    ZipSourceFile source;
    source.fd = ::open(sourcePath.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (source.fd < 0 || ::fstat(source.fd, &info) != 0 || S_ISDIR(info.st_mode))
        return ZIP_ERR_OPEN;
    // Sizes and offsets are 32-bit: no Zip64 records.
    if (static_cast<uint64_t>(info.st_size) >= kZipLimit)
        return ZIP_ERR_ARGS;
    const uint32_t sourceSize = static_cast<uint32_t>(info.st_size);
    const bool readOnly = (info.st_mode & S_IWUSR) == 0;
    uint32_t unixMode = 0x8000 | 0x0100;
    if (!readOnly)
        unixMode |= 0x0080;
    if (zipIsProgram(source.fd, sourceSize))
        unixMode |= 0x0040;
    record.externalAttributes = (unixMode << 16) | (readOnly ? 0x01u : 0u) | 0x20u;
    record.dosDateTime = dosDateTime(info.st_mtim.tv_sec);
    record.localExtra = zipTimestamp(true, static_cast<uint32_t>(info.st_mtim.tv_sec),
                                     static_cast<uint32_t>(info.st_atim.tv_sec),
                                     static_cast<uint32_t>(info.st_ctim.tv_sec));
    record.centralExtra = zipTimestamp(false, static_cast<uint32_t>(info.st_mtim.tv_sec), 0, 0);
    record.flags = 8;
    record.localFlags = 8;
    record.compressedSize = record.method == 0 ? sourceSize : 0;
    record.uncompressedSize = sourceSize;
    if (startOffset + written >= kZipLimit)
        return ZIP_ERR_WRITE;
    record.localHeaderOffset = static_cast<uint32_t>(startOffset + written);

    if (!writeLocalHeader(record))
        return ZIP_ERR_WRITE;
    written += 30 + record.name.size() + record.localExtra.size();

    uint32_t crc = 0;
    uint64_t read = 0;
    uint64_t dataBytes = 0;
    bool readFailed = false;
    ZipResult dataResult = ZIP_OK;
    if (record.method == 8) {
        if (!compressor)
            compressor = std::make_unique<ZipDeflater>();
        const ZipDeflater::Reader reader = [&](unsigned char* data, size_t size) {
            const size_t n = zipReadSome(source.fd, data, std::min(size, kZipReadPiece), readFailed);
            crc = zipCrc32(crc, data, n);
            read += n;
            return n;
        };
        const ZipDeflater::Writer writer = [&](const unsigned char* data, size_t size) {
            return writeAll(data, size);
        };
        if (!compressor->deflate(8, reader, writer))
            dataResult = outputError != ZIP_OK ? outputError : ZIP_ERR_DEFLATE;
        dataBytes = compressor->written();
        record.flags = static_cast<uint16_t>(record.flags | ZipDeflater::levelFlags(8));
    } else {
        for (;;) {
            const size_t n = zipReadSome(source.fd, buffer.data(), buffer.size(), readFailed);
            if (n == 0)
                break;
            crc = zipCrc32(crc, buffer.data(), n);
            read += n;
            if (!writeAll(buffer.data(), n)) {
                dataResult = ZIP_ERR_SIZE;
                break;
            }
            dataBytes += n;
        }
    }
    ::close(source.fd);
    source.fd = -1;
    written += dataBytes;
    if (outputError != ZIP_OK)
        return outputError;
    if (dataResult != ZIP_OK)
        return ZIP_ERR_WRITE;
    // A source that failed to read would give a short entry.
    if (readFailed || read >= kZipLimit || dataBytes >= kZipLimit)
        return ZIP_ERR_OPEN;
    record.crc = crc;
    record.compressedSize = static_cast<uint32_t>(dataBytes);
    record.uncompressedSize = static_cast<uint32_t>(read);

    record.flags = static_cast<uint16_t>(record.flags & ~8u);
    record.localFlags = record.flags;
    const off_t end = static_cast<off_t>(startOffset + written);
    if (::lseek(output, static_cast<off_t>(record.localHeaderOffset), SEEK_SET) < 0) {
        outputError = ZIP_ERR_SEEK;
        return outputError;
    }
    if (!writeLocalHeader(record))
        return ZIP_ERR_WRITE;
    if (::lseek(output, end, SEEK_SET) != end) {
        outputError = ZIP_ERR_SEEK;
        return outputError;
    }
    if (outputError != ZIP_OK)
        return outputError;
    entries.push_back(std::move(record));
    return ZIP_OK;
}

ZipResult ZipArchiveWriter::close()
{
    ZipResult result = ZIP_OK;
    if (!centralWritten) {
        const uint64_t centralStart = written;
        const uint32_t count = static_cast<uint32_t>(entries.size());
        bool ok = true;
        for (const ZipEntryRecord& record : entries) {
            if (!writeCentralHeader(record)) {
                ok = false;
                break;
            }
            written += 46 + record.name.size() + record.centralExtra.size();
        }
        entries.clear();
        if (!ok) {
            result = ZIP_ERR_WRITE;
        } else {
            std::vector<unsigned char> end;
            zipPut32(end, 0x06054B50);
            zipPut16(end, 0);
            zipPut16(end, 0);
            zipPut16(end, count);
            zipPut16(end, count);
            zipPut32(end, static_cast<uint32_t>(written - centralStart));
            zipPut32(end, static_cast<uint32_t>(startOffset + centralStart));
            zipPut16(end, 0);
            if (!writeAll(end.data(), end.size()))
                result = ZIP_ERR_WRITE;
            written += 22;
        }
        centralWritten = true;
    }
    if (output >= 0) {
        if (::close(output) != 0 && result == ZIP_OK)
            result = ZIP_ERR_WRITE;
        output = -1;
    }
    if (result == ZIP_OK && outputError != ZIP_OK)
        result = outputError;
    return result;
}

ZipArchiveHandle* CreateZipArchive(const std::string& path)
{
    std::unique_ptr<ZipArchiveWriter> writer = ZipArchiveWriter::create(path);
    if (!writer) {
        zipLastResult = ZIP_ERR_OPEN;
        return nullptr;
    }
    auto* handle = new ZipArchiveHandle();
    handle->writer = std::move(writer);
    zipLastResult = ZIP_OK;
    return handle;
}

ZipResult AddFileToZipArchive(ZipArchiveHandle* handle, const std::string& entryName,
                              const std::string& sourcePath)
{
    if (!handle)
        return zipLastResult = ZIP_ERR_ARGS;
    if (handle->kind != 2 || !handle->writer)
        return zipLastResult = ZIP_ERR_MODE;
    return zipLastResult = handle->writer->add(entryName, sourcePath);
}

ZipResult CloseZipArchive(ZipArchiveHandle* handle)
{
    if (!handle)
        return zipLastResult = ZIP_ERR_ARGS;
    std::unique_ptr<ZipArchiveHandle> owned(handle);
    if (handle->kind != 2 || !handle->writer)
        return zipLastResult = ZIP_ERR_MODE;
    return zipLastResult = handle->writer->close();
}

const char* ZipResultMessage(ZipResult result)
{
    switch (result) {
    case ZIP_OK: return "Success";
    case ZIP_ERR_OPEN: return "Couldn't create/open file";
    case ZIP_ERR_WRITE: return "Error writing to file";
    case ZIP_ERR_ARGS: return "Caller: faulty arguments";
    case ZIP_ERR_FAILED: return "Caller: there was a previous error";
    case ZIP_ERR_ENDED: return "Caller: additions to the zip have already been ended";
    case ZIP_ERR_SIZE: return "Zip-bug: the anticipated size turned out wrong";
    case ZIP_ERR_MODE: return "Caller: mixing creation and opening of zip";
    case ZIP_ERR_NOT_INITIALISED: return "Zip-bug: internal initialisation not completed";
    case ZIP_ERR_SEEK: return "Zip-bug: trying to seek the unseekable";
    case ZIP_ERR_CHANGED: return "Zip-bug: tried to change mind, but not allowed";
    case ZIP_ERR_DEFLATE: return "Zip-bug: an internal error during flation";
    default: return "unknown zip result code";
    }
}
