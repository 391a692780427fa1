#include "kelplat/Paths.h"

#include <cstdlib>
#include <pwd.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace kel {

namespace {

// The password database entry of the effective user; false when there is none.
bool ownPasswdEntry(std::string& name, std::string& home)
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return false;
    name = found->pw_name ? found->pw_name : "";
    home = found->pw_dir ? found->pw_dir : "";
    return true;
}

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

std::filesystem::path programFolder()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    return exe.parent_path();
}

std::filesystem::path tempFolder()
{
    std::error_code ec;
    auto folder = std::filesystem::temp_directory_path(ec);
    if (ec || folder.empty())
        return "/tmp";
    return folder;
}

std::filesystem::path userConfigFolder()
{
    std::filesystem::path base = environment("XDG_CONFIG_HOME");
    // Relative values are to be ignored, as the XDG base directory rules say.
    if (base.empty() || base.is_relative()) {
        std::filesystem::path home = environment("HOME");
        if (home.empty()) {
            std::string name, dir;
            if (ownPasswdEntry(name, dir))
                home = dir;
        }
        if (home.empty())
            return {};
        base = home / ".config";
    }
    const auto folder = base / "Moravel";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder, ec))
        return {};
    return folder;
}

std::string userName()
{
    std::string name = environment("USER");
    if (!name.empty())
        return name;
    std::string home;
    if (ownPasswdEntry(name, home) && !name.empty())
        return name;
    return "user";
}

} // namespace kel
