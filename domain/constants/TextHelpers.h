#pragma once
#include <cstddef>
#include <string>
#include <vector>

// Text conversions shared by every domain unit. Narrow text is UTF-8; wide text is
// UTF-16 in a std::u16string. Every code page number means UTF-8 here. No function
// reports an error: a conversion that fails gives an empty text. Each conversion
// stops at the first null character of its source, as a C-style text would.

// Decodes narrow text. Malformed UTF-8 is never fatal: each maximal ill-formed
// subsequence becomes one U+FFFD.
std::u16string toWideCString(const std::string& narrow, int codePage);
// Encodes wide text. An unpaired surrogate becomes U+FFFD.
std::string toNarrowCString(const std::u16string& wide, int codePage);

std::u16string utf8ToCString(const std::string& text);
std::u16string utf8StringToCString(std::string text);
std::u16string utf8ToWide(const std::string& text);
std::string cstringToUtf8(const std::u16string& text);
std::string cstringCopyToUtf8(std::u16string text);
std::string wideToUtf8(const std::u16string& text);

// The text without the leading and trailing characters that belong to the set
// (membership tested byte by byte).
std::string trimString(const std::string& text, const std::string& characters);

// The file window: an open window when save is 0, a save window otherwise, hiding
// the read-only box and asking before overwriting. path holds the initial file name
// (UTF-8) on entry and the chosen path (UTF-8, null-terminated) on return 1; the
// window works on a buffer of 1024 UTF-16 characters, so a longer initial name is
// cut (never inside a character). pathCapacity is the size of path in bytes: a
// chosen path that does not fit with its null is refused like a cancel. filter is
// the window's filter list ("Text (*.txt)|*.txt||"); filterIndex, from 1, is read
// on entry and written on return 1. Returns 0 when cancelled, leaving path and
// filterIndex unchanged.
int promptFileName(const char* title, const char* defaultExtension, const std::u16string& filter,
                   char* path, int save, int* filterIndex, size_t pathCapacity = 1024);

// Empties pieces, then cuts text at every occurrence of delimiter and appends the pieces
// in order, the rest after the last delimiter last. With trim, blanks, tabs, carriage
// returns and line feeds are cut from both ends of the text first and of each piece.
// An empty text (after trimming) gives no piece; an empty delimiter cuts nothing.
void splitByDelimiter(std::string text, std::vector<std::string>* pieces, std::string delimiter, bool trim);
