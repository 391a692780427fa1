#include "util/KelPathInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A fresh folder, removed at the end, and an environment variable set for the scope.
class Scratch {
public:
    Scratch()
    {
        std::string pattern = (fs::temp_directory_path() / "kel-paths-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path = pattern;
    }
    ~Scratch()
    {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

class EnvGuard {
public:
    EnvGuard(const char* name, const std::string& value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        setenv(name, value.c_str(), 1);
    }
    ~EnvGuard()
    {
        if (m_old)
            setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

TEST(KelPathInfo, AppPathIsTheFolderOfTheRunningProgram)
{
    const std::string path = KelPathInfo::getAppPath();
    EXPECT_EQ(fs::weakly_canonical(path), fs::weakly_canonical(KEL_BIN_DIR));
    EXPECT_NE(path.back(), '/');
    EXPECT_EQ(KelPathInfo::getAppPath(), path);
}

TEST(KelPathInfo, TmpPathDropsTheTrailingSeparatorAndIsKept)
{
    // The first folder stays cached for the rest of the process: it lives as long.
    static Scratch first;
    Scratch second;
    std::string answer;
    {
        EnvGuard tmp("TMPDIR", first.path.string() + "/");
        answer = KelPathInfo::getTmpPath();
    }
    EnvGuard tmp("TMPDIR", second.path.string());
    EXPECT_EQ(answer, first.path.string());
    EXPECT_EQ(KelPathInfo::getTmpPath(), first.path.string());
}

TEST(KelPathInfo, AppDataPathIsCreatedOnceThenCached)
{
    Scratch config;
    EnvGuard xdg("XDG_CONFIG_HOME", config.path.string());
    const std::string path = KelPathInfo::getAppDataPath();
    EXPECT_EQ(path, (config.path / "Moravel").string());
    EXPECT_TRUE(fs::is_directory(path));
    fs::remove(path);
    EXPECT_EQ(KelPathInfo::getAppDataPath(), path);
    EXPECT_FALSE(fs::exists(path));  // later calls do not touch the disk
}

} // namespace
