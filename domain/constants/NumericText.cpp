#include "constants/NumericText.h"

#include <locale>
#include <sstream>

bool isNumeric(const std::string& text)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double value = 0.0;
    in >> value;
    if (in.fail() || !in.eof())
        return false;
    return value != 0.0 || text.front() == '0';
}
