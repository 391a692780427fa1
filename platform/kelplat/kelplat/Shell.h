#pragma once
#include <filesystem>

namespace kel {

// Opens a file with the desktop's program for it (xdg-open, no shell). The result
// follows the Windows shell: greater than 32 on success, 31 when nothing can open
// the file, 2 when the file does not exist.
int shellOpen(const std::filesystem::path& file);

// The program shellOpen starts with the file as its one argument (searched on PATH
// when it holds no slash). Tests install their own; an empty path restores xdg-open.
void setShellOpener(const std::filesystem::path& program);

} // namespace kel
