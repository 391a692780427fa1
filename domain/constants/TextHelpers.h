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

// Byte-oriented token helpers: a delimiter or search text matches as an exact byte sequence.
// Trimming removes blanks, tabs, carriage returns and line feeds from both ends.

// Cuts the text before the first delimiter off and returns it; the text loses that token and
// the delimiter (all of it when no delimiter occurs). With trim, the token and then the rest
// are trimmed. An empty delimiter gives an empty token and leaves the text as it was.
std::string takeToken(std::string& text, std::string delimiter, bool trim);

// Empties pieces, then takes tokens off the (with trim: trimmed) text while the delimiter
// occurs in it and appends the rest last, so a text ending with the delimiter gives an empty
// last piece. An empty text gives no piece; an empty delimiter gives the whole text.
void splitByDelimiter(std::string text, std::vector<std::string>* pieces, std::string delimiter, bool trim);

// Every occurrence of find replaced, left to right without overlap; the search resumes behind
// each replacement. An empty find leaves the text unchanged.
std::string replaceAll(std::string text, std::string find, std::string replacement);
