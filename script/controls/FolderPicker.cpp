#include "controls/FolderPicker.h"

#include "kelui/WindowBackend.h"

std::string folderPickerTitle = "Choose a directory";

bool pickFolder(std::string& folder, CWnd* owner)
{
    const auto chosen = kel::ui::windowBackend().chooseFolder(folderPickerTitle, folder, owner);
    if (!chosen || chosen->empty())
        return false;
    folder = *chosen;
    return true;
}
