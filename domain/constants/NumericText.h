#pragma once
#include <string>

// True when the whole text reads as one decimal number (leading blanks allowed). A
// value of zero counts only when the text begins with the digit 0, so "-0" and ".0"
// are not numbers here.
bool isNumeric(const std::string& text);
