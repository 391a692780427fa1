#include "constants/NumericText.h"

#include <gtest/gtest.h>

TEST(NumericText, WholeTextMustReadAsANumber)
{
    struct Case {
        const char* text;
        bool numeric;
    };
    const Case cases[] = {
        {"12", true},     {"-7", true},   {"3.25", true},  {"1e3", true},   {" 42", true},
        {"0", true},      {"0.0", true},  {"00", true},    {"", false},     {"12a", false},
        {"12 ", false},   {"h_12", false}, {"-0", false},   {".0", false},   {"abc", false},
        {"1.5.2", false}, {"+", false},   {"0x1A", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isNumeric(c.text), c.numeric) << '"' << c.text << '"';
}
