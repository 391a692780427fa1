#pragma once
#include <string>

// The folders the whole system asks for: where the running program lies (what ships
// with it is found relative to it), where temporary files go, and the user's own
// settings folder ("Moravel" in the per-user configuration folder, created when
// missing). Each answer is UTF-8 without a trailing separator, computed on first use
// and kept for the rest of the run; an empty answer is asked again next time.
class KelPathInfo {
public:
    KelPathInfo() = default;
    ~KelPathInfo() = default;

    static std::string getAppPath();
    static std::string getTmpPath();
    static std::string getAppDataPath();
};
