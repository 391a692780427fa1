#include "sql/BoolMatch.h"

BoolMatch::BoolMatch()
    : NumericFunction(
        "Match",
        "Match(value,expression,delimiters,sensitive) return '1' if 'string' match the 'expression', '0' otherwise.\n"
        "Value: is a string like a sentense, the delimiters in this case are \" \t.,;:\".\n"
        "Expression: is in this case a boolean predicate on words in the sentense.\n"
        "            Accepted keywords are {not, ~}, {and, &&, &} and {or, ||, |}.\n"
        "            A word can use ? (unknown character) or * (unknown sequence of characters).\n"
        "            A word can be defined by a regular expression in brakets like [com(ab|ac|eted)].\n",
        "tttn")
{
}

double BoolMatch::compute()
{
    return 0.0;
}
