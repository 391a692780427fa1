#pragma once
#include <string>
#include <string_view>
#include <vector>

// Small string utilities of the kernel. Text is UTF-8; the character sets and
// delimiters are matched byte by byte.

// Copy of the text without its leading and trailing characters that belong to
// the set; a text made only of such characters gives an empty text.
std::string trim(std::string_view text, std::string_view set);
std::string trimLeft(std::string_view text, std::string_view set);
std::string trimRight(std::string_view text, std::string_view set);

// Lower-cases the ASCII letters; other bytes are kept.
std::string toLower(std::string_view text);

// Returns the text before the first delimiter (all of rest when there is none),
// trimmed of " \t\r\n", and leaves in rest what follows the delimiter (empty when
// there was none), trimmed the same way.
std::string cutAtFirst(std::string& rest, std::string_view delimiter);

// How split hands back its pieces.
enum class SplitPieces {
    Trimmed,   // each piece trimmed of " \t\r\n"
    Untrimmed  // pieces kept exactly as they stand between the delimiters
};

// Empties pieces, trims the text of " \t\r\n" and, when something is left, cuts it
// at every delimiter; the rest after the last delimiter is the last piece (empty
// when the text ends with the delimiter). An empty or blank text gives no pieces;
// an empty delimiter gives the whole trimmed text as one piece.
void split(std::string_view text, std::vector<std::string>& pieces, std::string_view delimiter,
           SplitPieces mode = SplitPieces::Trimmed);
