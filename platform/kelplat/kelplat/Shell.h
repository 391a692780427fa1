#pragma once
#include <filesystem>

namespace kel {

// Opens a file with the desktop's program for it (xdg-open, no shell). The result
// follows the Windows shell: greater than 32 on success, 31 when nothing can open
// the file, 2 when the file does not exist.
int shellOpen(const std::filesystem::path& file);

} // namespace kel
