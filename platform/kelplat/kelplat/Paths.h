#pragma once
#include <filesystem>
#include <string>

namespace kel {

// Folder of the running program (directory of /proc/self/exe).
std::filesystem::path programFolder();

// The system's temporary folder.
std::filesystem::path tempFolder();

// Per-user configuration folder: ${XDG_CONFIG_HOME:-~/.config}/Moravel, created on demand.
// Empty path when it cannot be created.
std::filesystem::path userConfigFolder();

// Login name of the user ($USER, else the password database); "user" when unknown.
std::string userName();

} // namespace kel
