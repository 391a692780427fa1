#include "util/FileUtil.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

bool FileUtil::fileExist(std::string path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(path), error);
}

bool FileUtil::copyFile(std::string source, std::string destination)
{
    FilePtr in(std::fopen(source.c_str(), "rb"));
    if (!in)
        return false;
    // Copying a file onto itself would truncate it before it is read.
    std::error_code ec;
    if (std::filesystem::equivalent(source, destination, ec))
        return true;
    char chunk[4096];
    size_t got = std::fread(chunk, 1, sizeof chunk, in.get());
    if (std::ferror(in.get()))
        return false;  // a folder, or a source that fails at once
    FilePtr out(std::fopen(destination.c_str(), "wb"));
    if (!out)
        return false;
    for (;;) {
        if (got > 0 && std::fwrite(chunk, 1, got, out.get()) != got)
            return false;
        if (std::feof(in.get()))
            break;
        got = std::fread(chunk, 1, sizeof chunk, in.get());
        if (std::ferror(in.get()))
            return false;
    }
    return std::fclose(out.release()) == 0;
}
