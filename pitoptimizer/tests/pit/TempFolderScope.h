#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace pit_test {

// Points the temporary folder (TMPDIR) at a fresh folder while it lives; the folder and
// what is left in it go with it.
class TempFolderScope {
public:
    TempFolderScope()
    {
        const char* old = std::getenv("TMPDIR");
        hadOld = old != nullptr;
        if (old)
            oldValue = old;
        std::string pattern = (std::filesystem::temp_directory_path() / "pitidx-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            folder = pattern;
        setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TempFolderScope()
    {
        if (hadOld)
            setenv("TMPDIR", oldValue.c_str(), 1);
        else
            unsetenv("TMPDIR");
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    TempFolderScope(const TempFolderScope&) = delete;
    TempFolderScope& operator=(const TempFolderScope&) = delete;

    const std::filesystem::path& path() const { return folder; }
    std::vector<std::filesystem::path> files() const
    {
        std::vector<std::filesystem::path> out;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(folder, ec))
            out.push_back(e.path());
        return out;
    }

private:
    std::filesystem::path folder;
    std::string oldValue;
    bool hadOld = false;
};

} // namespace pit_test
