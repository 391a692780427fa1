#include "kelplat/DataProtection.h"

#include "TestTempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <thread>
#include <vector>

using kel::test::EnvGuard;
using kel::test::TempDir;
namespace fs = std::filesystem;

namespace {

// A configuration folder of the test's own: the key file lives in it.
class DataProtection : public ::testing::Test {
protected:
    TempDir dir;
    EnvGuard xdg{"XDG_CONFIG_HOME", (dir / "cfg").string()};

    fs::path keyPath() const { return dir / "cfg" / "Moravel" / kel::DataProtectionKeyFile; }
};

std::string protectOrFail(const std::string& plain)
{
    const auto sealed = kel::protectData(plain);
    EXPECT_TRUE(sealed.has_value());
    return sealed.value_or("");
}

} // namespace

TEST_F(DataProtection, RoundTripOfTexts)
{
    std::string longText;
    for (int i = 0; i < 200000; ++i)
        longText += static_cast<char>(i * 37 % 256);
    const std::vector<std::string> texts = {
        "", "p", "hunter2", "p\xC3\xA4ss w\xC3\xB6rd \xE2\x9C\x93 \xE5\xAF\x86\xE7\xA0\x81",
        std::string("nul\0inside", 10), longText,
    };
    for (const std::string& plain : texts) {
        SCOPED_TRACE(plain.size());
        const std::string sealed = protectOrFail(plain);
        EXPECT_TRUE(kel::isProtectedData(sealed));
        if (plain.size() >= 4) {
            EXPECT_EQ(sealed.find(plain), std::string::npos);
        }
        EXPECT_EQ(kel::unprotectData(sealed), plain);
    }
}

TEST_F(DataProtection, EachProtectionTakesAFreshNonce)
{
    const std::string first = protectOrFail("same secret");
    const std::string second = protectOrFail("same secret");
    EXPECT_NE(first, second);
    EXPECT_EQ(kel::unprotectData(first), "same secret");
    EXPECT_EQ(kel::unprotectData(second), "same secret");
}

TEST_F(DataProtection, KeyFileIsMadeOnceClosedToOthers)
{
    EXPECT_EQ(kel::dataProtectionKeyPath(), keyPath());
    EXPECT_FALSE(fs::exists(keyPath()));
    const std::string sealed = protectOrFail("x");
    struct stat status {};
    ASSERT_EQ(stat(keyPath().c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(status.st_size, 32);
    const std::string key = kel::test::readFile(keyPath());
    protectOrFail("y");
    EXPECT_EQ(kel::test::readFile(keyPath()), key);
    // Only the key file is left in the folder.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(keyPath().parent_path()))
        ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(DataProtection, ConcurrentFirstUsesAgreeOnOneKey)
{
    std::vector<std::string> sealed(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < sealed.size(); ++i)
        threads.emplace_back([&sealed, i] { sealed[i] = kel::protectData("secret " + std::to_string(i)).value_or(""); });
    for (auto& thread : threads)
        thread.join();
    for (size_t i = 0; i < sealed.size(); ++i)
        EXPECT_EQ(kel::unprotectData(sealed[i]), "secret " + std::to_string(i));
}

TEST_F(DataProtection, AlteredTextsFailCleanly)
{
    const std::string sealed = protectOrFail("correct horse battery staple");
    const size_t marker = std::string_view("kelprotected:1:").size();
    ASSERT_EQ(sealed.substr(0, marker), "kelprotected:1:");
    // One character changed in the nonce, the ciphertext and the tag.
    for (size_t at : {marker + 1, marker + 20, sealed.size() - 4}) {
        std::string altered = sealed;
        altered[at] = altered[at] == 'A' ? 'B' : 'A';
        EXPECT_EQ(kel::unprotectData(altered), std::nullopt) << at;
    }
    const std::vector<std::string> broken = {
        sealed.substr(0, sealed.size() - 4),       // tag cut short
        sealed + "AAAA",                           // bytes added
        sealed.substr(0, marker),                  // marker alone
        sealed.substr(0, marker) + "AAAA",         // too short for nonce and tag
        sealed.substr(0, marker) + std::string(64, '*'),
        sealed.substr(0, sealed.size() - 1),       // not whole base64 groups
        "kelprotected:2:" + sealed.substr(marker), // another marker
        sealed.substr(0, marker + 4) + " " + sealed.substr(marker + 5),
    };
    for (const std::string& text : broken)
        EXPECT_EQ(kel::unprotectData(text), std::nullopt) << text;
}

TEST_F(DataProtection, TextOfAnotherKeyFails)
{
    const std::string sealed = protectOrFail("secret");
    {
        TempDir other;
        EnvGuard otherUser("XDG_CONFIG_HOME", (other / "cfg").string());
        // Unprotecting alone makes no key.
        EXPECT_EQ(kel::unprotectData(sealed), std::nullopt);
        EXPECT_FALSE(fs::exists(kel::dataProtectionKeyPath()));
        const std::string theirs = protectOrFail("secret");
        EXPECT_EQ(kel::unprotectData(theirs), "secret");
        EXPECT_EQ(kel::unprotectData(sealed), std::nullopt);
    }
    // The own key replaced by other bytes of the right size and mode.
    std::string key = kel::test::readFile(keyPath());
    key[0] = static_cast<char>(key[0] ^ 1);
    kel::test::writeFile(keyPath(), key);
    EXPECT_EQ(kel::unprotectData(sealed), std::nullopt);
}

TEST_F(DataProtection, UnsafeKeyFilesAreRefusedAndKept)
{
    const std::string sealed = protectOrFail("secret");
    const std::string key = kel::test::readFile(keyPath());
    struct Case {
        const char* what;
        std::string bytes;
        fs::perms mode;
    };
    const std::vector<Case> cases = {
        {"readable by the group", key, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read},
        {"readable by others", key, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read},
        {"writable by others", key, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_write},
        {"too short", key.substr(0, 31), fs::perms::owner_read | fs::perms::owner_write},
        {"too long", key + "x", fs::perms::owner_read | fs::perms::owner_write},
        {"empty", "", fs::perms::owner_read | fs::perms::owner_write},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kel::test::writeFile(keyPath(), c.bytes);
        fs::permissions(keyPath(), c.mode);
        EXPECT_EQ(kel::protectData("secret"), std::nullopt);
        EXPECT_EQ(kel::unprotectData(sealed), std::nullopt);
        EXPECT_EQ(kel::test::readFile(keyPath()), c.bytes);
        EXPECT_EQ(fs::status(keyPath()).permissions(), c.mode);
    }
    // The sound key again, for the sake of the comparison.
    kel::test::writeFile(keyPath(), key);
    fs::permissions(keyPath(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(kel::unprotectData(sealed), "secret");
}

TEST_F(DataProtection, KeyThatIsNoRegularFileIsRefused)
{
    const std::string sealed = protectOrFail("secret");
    const fs::path saved = dir / "saved.key";
    fs::rename(keyPath(), saved);
    fs::create_symlink(saved, keyPath());
    EXPECT_EQ(kel::unprotectData(sealed), std::nullopt);
    EXPECT_EQ(kel::protectData("secret"), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(keyPath()));
    fs::remove(keyPath());
    fs::create_directory(keyPath());
    EXPECT_EQ(kel::protectData("secret"), std::nullopt);
    EXPECT_TRUE(fs::is_directory(keyPath()));
}

TEST_F(DataProtection, NoConfigurationFolderNoProtection)
{
    kel::test::writeFile(dir / "file", "x");
    EnvGuard blocked("XDG_CONFIG_HOME", (dir / "file").string());
    EXPECT_EQ(kel::dataProtectionKeyPath(), fs::path());
    EXPECT_EQ(kel::protectData("secret"), std::nullopt);
}

TEST_F(DataProtection, PlainValuesAreToldApart)
{
    const std::string sealed = protectOrFail("secret");
    struct Case {
        std::string text;
        bool marked;
    };
    const std::vector<Case> cases = {
        {"", false},
        {"secret", false},
        {"kelprotected:1", false},
        {" kelprotected:1:abc", false},
        {"KELPROTECTED:1:abcd", false},
        {"kelprotected:1:", true},
        {sealed, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kel::isProtectedData(c.text), c.marked) << c.text;
        if (!c.marked) {
            EXPECT_EQ(kel::unprotectData(c.text), std::nullopt) << c.text;
        }
    }
}
