#include "kelplat/Paths.h"

#include "TestTempDir.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

using kel::test::EnvGuard;
using kel::test::TempDir;
namespace fs = std::filesystem;

TEST(Paths, ProgramFolderHoldsTheRunningProgram)
{
    EXPECT_TRUE(fs::equivalent(kel::programFolder(), KEL_BIN_DIR));
}

TEST(Paths, TempFolderFollowsTmpdir)
{
    TempDir dir;
    {
        EnvGuard tmp("TMPDIR", dir.path().string());
        EXPECT_EQ(kel::tempFolder(), dir.path());
    }
    EnvGuard tmp("TMPDIR", std::nullopt);
    EXPECT_TRUE(fs::is_directory(kel::tempFolder()));
}

TEST(Paths, ConfigFolderUnderXdgConfigHomeIsCreated)
{
    TempDir dir;
    EnvGuard xdg("XDG_CONFIG_HOME", (dir / "cfg").string());
    const auto folder = kel::userConfigFolder();
    EXPECT_EQ(folder, dir / "cfg" / "Moravel");
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST(Paths, ConfigFolderFallsBackToHome)
{
    TempDir dir;
    EnvGuard home("HOME", (dir / "home").string());
    for (std::optional<std::string> xdg : {std::optional<std::string>(), std::optional<std::string>(""),
                                           std::optional<std::string>("relative/cfg")}) {
        EnvGuard guard("XDG_CONFIG_HOME", xdg);
        EXPECT_EQ(kel::userConfigFolder(), dir / "home" / ".config" / "Moravel");
    }
    EXPECT_FALSE(fs::exists(fs::current_path() / "relative"));
}

TEST(Paths, ConfigFolderThatCannotBeMadeIsEmpty)
{
    TempDir dir;
    kel::test::writeFile(dir / "file", "x");
    EnvGuard xdg("XDG_CONFIG_HOME", (dir / "file").string());
    EXPECT_EQ(kel::userConfigFolder(), fs::path());
}

TEST(Paths, UserNameFromUserOrPasswordDatabase)
{
    {
        EnvGuard user("USER", "alice");
        EXPECT_EQ(kel::userName(), "alice");
    }
    EnvGuard user("USER", std::nullopt);
    const passwd* entry = getpwuid(geteuid());
    EXPECT_EQ(kel::userName(), entry ? entry->pw_name : "user");
}
