#include "util/KelPathInfo.h"

#include "kelplat/Paths.h"

#include <filesystem>
#include <functional>
#include <mutex>

namespace {

std::mutex g_cacheMutex;
std::string m_appPath;
std::string m_tmpPath;
std::string m_appDataPath;

// The folder as text without a trailing separator (the root stays "/").
std::string folderText(const std::filesystem::path& folder)
{
    std::string text = folder.string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

std::string cached(std::string& cache, const std::function<std::filesystem::path()>& ask)
{
    std::lock_guard lock(g_cacheMutex);
    if (cache.empty())
        cache = folderText(ask());
    return cache;
}

} // namespace

std::string KelPathInfo::getAppPath()
{
    return cached(m_appPath, kel::programFolder);
}

std::string KelPathInfo::getTmpPath()
{
    return cached(m_tmpPath, kel::tempFolder);
}

std::string KelPathInfo::getAppDataPath()
{
    return cached(m_appDataPath, kel::userConfigFolder);
}
