#pragma once
#include <string>

class CWnd;

// The title that the folder browser shows; callers set it before pickFolder.
extern std::string folderPickerTitle;

// Shows the folder browser on the folder; true when one was chosen, which then
// replaces folder. A cancelled browser leaves folder as it was.
bool pickFolder(std::string& folder, CWnd* owner);
