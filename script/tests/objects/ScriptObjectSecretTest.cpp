#include "objects/ScriptObject.h"
#include "objects/ScriptParameters.h"

#include "kelplat/DataProtection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

const std::string kPassword = "s3cr\xC3\xA9t 'Pa\"ss' \xE2\x9C\x93";

// A configuration folder of the test's own, removed at the end; the environment's
// value comes back.
class ConfigFolder {
public:
    ConfigFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "secret-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_root = pattern;
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            m_old = old;
        use("first");
    }
    ~ConfigFolder()
    {
        if (m_old)
            setenv("XDG_CONFIG_HOME", m_old->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    ConfigFolder(const ConfigFolder&) = delete;
    ConfigFolder& operator=(const ConfigFolder&) = delete;

    // Another user: another configuration folder under the root.
    void use(const std::string& user) { setenv("XDG_CONFIG_HOME", (m_root / user).c_str(), 1); }
    const fs::path& root() const { return m_root; }

private:
    fs::path m_root;
    std::optional<std::string> m_old;
};

class SecretProperties : public ::testing::Test {
protected:
    void SetUp() override { ScriptParameters::clear(); }
    void TearDown() override { ScriptParameters::clear(); }

    // A connection-like sheet: a user name in plain text and a secret password.
    static ScriptObject login(const std::string& user, const std::string& password, bool secret = true)
    {
        ScriptObject sheet;
        sheet.setTitle("Login");
        sheet.addCategory("Server");
        sheet.addProperty("Username", "Username", user.c_str(), true, false, true);
        sheet.addProperty("Password", "Password", password.c_str(), true, false, true);
        sheet.addProperty("Port", "Port", 1433, std::string(""), true, true);
        if (secret) {
            EXPECT_TRUE(sheet.setSecret("Password", true));
        }
        return sheet;
    }

    static std::string text(ScriptObject& sheet, const std::string& name)
    {
        std::string value;
        sheet.getProperty(name, &value);
        return value;
    }

    static std::string lastStored()
    {
        std::string name;
        return ScriptParameters("Login", "Login").getLast(&name).str();
    }

    ConfigFolder config;
};

TEST_F(SecretProperties, OnlyPlainTextPropertiesCanBeSecrets)
{
    ScriptObject sheet = login("u", "p", false);
    sheet.addProperty("Key", "Key", "k.txt", "*.txt|*.txt|", false, true, true);
    sheet.addProperty("Go", "Go", "", true, true, true);
    struct Case {
        const char* name;
        bool accepted;
    };
    for (const Case& c : {Case{"Password", true}, Case{"Username", true}, Case{"Port", false},
                          Case{"Key", false}, Case{"Go", false}, Case{"Missing", false}}) {
        EXPECT_EQ(sheet.setSecret(c.name, true), c.accepted) << c.name;
        EXPECT_EQ(sheet.isSecret(c.name), c.accepted) << c.name;
    }
    EXPECT_TRUE(sheet.setSecret("Username", false));
    EXPECT_FALSE(sheet.isSecret("Username"));
    EXPECT_TRUE(sheet.isSecret("Password"));
}

TEST_F(SecretProperties, CopiesAndAppendsKeepTheMarkClearForgetsIt)
{
    ScriptObject sheet = login("u", "p");
    ScriptObject copy(sheet);
    ScriptObject assigned;
    assigned = sheet;
    // In the appended sheet the password sits one place further on.
    ScriptObject appended;
    appended.addCategory("First");
    appended.addProperty("First", "First", 1, std::string(""), true, true);
    ASSERT_TRUE(appended.append(sheet));
    ASSERT_EQ(appended.getPropertyName(2), "Password");
    for (ScriptObject* each : {&copy, &assigned, &appended}) {
        EXPECT_TRUE(each->isSecret("Password"));
        EXPECT_FALSE(each->isSecret("Username"));
    }
    sheet.clear();
    sheet.addProperty("Password", "Password", "", true, false, true);
    EXPECT_FALSE(sheet.isSecret("Password"));
}

TEST_F(SecretProperties, LastUsedSetHoldsTheSecretProtectedAndReadsItBack)
{
    ScriptObject sheet = login("alice", kPassword);
    sheet.saveToDb(true);
    const std::string stored = lastStored();
    EXPECT_EQ(stored.find("s3cr"), std::string::npos) << stored;
    EXPECT_NE(stored.find("kelprotected:1:"), std::string::npos);
    EXPECT_NE(stored.find("alice"), std::string::npos);
    // Storing leaves the sheet's own value plain.
    EXPECT_EQ(text(sheet, "Password"), kPassword);

    ScriptObject again = login("", "");
    again.setSerializable(true);
    EXPECT_EQ(text(again, "Username"), "alice");
    EXPECT_EQ(text(again, "Password"), kPassword);
}

TEST_F(SecretProperties, ParameterFileHoldsTheSecretProtected)
{
    const std::string path = (config.root() / "login.par").string();
    ScriptObject sheet = login("bob", kPassword);
    ASSERT_TRUE(sheet.saveToFile(path));
    std::ifstream in(path, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(content.find("s3cr"), std::string::npos);
    EXPECT_NE(content.find("bob"), std::string::npos);

    ScriptObject target = login("", "");
    ASSERT_TRUE(target.loadFromFile(path));
    EXPECT_EQ(text(target, "Password"), kPassword);
}

TEST_F(SecretProperties, PlainValueStoredBeforeIsStillRead)
{
    // A set written before the property was a secret holds the value in plain text.
    login("carol", "old plain", false).saveToDb(true);
    ASSERT_NE(lastStored().find("old plain"), std::string::npos);
    ScriptObject sheet = login("", "");
    sheet.retrieve();
    EXPECT_EQ(text(sheet, "Password"), "old plain");
    EXPECT_EQ(text(sheet, "Username"), "carol");
}

TEST_F(SecretProperties, SecretOfAnotherUserIsDroppedTheRestIsRead)
{
    login("dave", kPassword).saveToDb(true);
    config.use("second");
    ScriptObject sheet = login("", "typed before");
    sheet.retrieve();
    EXPECT_EQ(text(sheet, "Password"), "");
    EXPECT_EQ(text(sheet, "Username"), "dave");
    int port = 0;
    sheet.getProperty("Port", &port);
    EXPECT_EQ(port, 1433);
}

TEST_F(SecretProperties, EmptySecretNeedsNoKey)
{
    login("erin", "").saveToDb(true);
    EXPECT_FALSE(fs::exists(kel::dataProtectionKeyPath()));
    ScriptObject sheet = login("", "x");
    sheet.retrieve();
    EXPECT_EQ(text(sheet, "Password"), "");
}

TEST_F(SecretProperties, WithoutProtectionTheSecretIsNotStored)
{
    std::ofstream(config.root() / "file") << "x";
    setenv("XDG_CONFIG_HOME", (config.root() / "file").c_str(), 1);
    ScriptObject sheet = login("frank", kPassword);
    sheet.saveToDb(true);
    const std::string stored = lastStored();
    EXPECT_EQ(stored.find("s3cr"), std::string::npos);
    EXPECT_NE(stored.find("frank"), std::string::npos);
    EXPECT_EQ(text(sheet, "Password"), kPassword);
}

} // namespace

TEST_F(SecretProperties, ReadingASecretKeepsItOutOfTheMacroAndTheLog)
{
    ScriptObject sheet = login("alice", "");
    ASSERT_TRUE(sheet.setProperty("Password", kPassword));
    sheet.clearMacro();
    EXPECT_EQ(text(sheet, "Password"), kPassword);
    EXPECT_EQ(text(sheet, "Username"), "alice");
    const std::string macro = sheet.getMacro();
    EXPECT_EQ(macro.find("s3cr"), std::string::npos) << macro;
    EXPECT_NE(macro.find("alice"), std::string::npos) << macro;
    const std::string log = sheet.getLog();
    EXPECT_EQ(log.find("s3cr"), std::string::npos) << log;
    EXPECT_NE(log.find("Password:" + std::string(kPassword.size(), '*')), std::string::npos) << log;
    EXPECT_NE(log.find("Username:alice"), std::string::npos) << log;
}
