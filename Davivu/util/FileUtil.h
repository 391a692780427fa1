#pragma once
#include <string>

// Tests for and copies files named by UTF-8 paths.
class FileUtil {
public:
    // True when a file or a folder of that name exists.
    static bool fileExist(std::string path);

    // Copies the source's bytes into the destination, which is created or emptied.
    // False when the source cannot be opened or read, or the destination cannot be
    // written; a source that cannot be opened or gives nothing to read leaves the
    // destination untouched.
    bool copyFile(std::string source, std::string destination);
};
