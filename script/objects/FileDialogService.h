#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kel::script {

// What a file-open or file-save window is given.
struct FileDialogRequest {
    bool save = false;
    std::string defaultExtension;   // without the dot
    std::string filter;             // "Description (*.ext)|*.ext||"
    uint32_t options = 0;           // OFN_ flags
};

// The process's file dialogs: the chooser in force shows the window and gives the
// chosen path. Until a program installs one there is no window to show and every
// dialog counts as cancelled.
class FileDialogService {
public:
    using Chooser = std::function<std::optional<std::string>(const FileDialogRequest& request)>;

    static constexpr uint32_t OFN_OVERWRITEPROMPT = 0x00000002;
    static constexpr uint32_t OFN_HIDEREADONLY = 0x00000004;

    // The UTF-8 path chosen; none when cancelled.
    static std::optional<std::string> choose(const FileDialogRequest& request);
    // Null restores the default, which cancels.
    static void setChooser(Chooser chooser);
};

} // namespace kel::script
