#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Evaluates users' formulas over named numeric and text variables: arithmetic,
// comparisons, logic and a fixed set of functions, with missing values. Each formula
// text is compiled once into an operator tree kept in a cache; later evaluations walk
// the tree against the variables' current values.
//
// Precedence, weakest first: or (|| | \/), and (&& & /\), comparisons (<> != >= <= == =
// > <), remainder (%), +, -, *, /, ^. Operators of one kind group to the left. The words
// and, or, not between blanks stand for &&, || and ~; text is case-insensitive.
class LineParser {
public:
    struct OppTree;

    explicit LineParser(long cacheCapacity = 10000);
    ~LineParser();

    LineParser(const LineParser&) = delete;
    LineParser& operator=(const LineParser&) = delete;

    // Deletes every variable and compiled formula; keeps the cache capacity.
    void clearAll();

    // False, changing nothing, for an invalid name. An existing variable changes only
    // with overwrite. A text variable's numeric value is its length in bytes.
    bool addVariable(const std::string& name, double value, double missing, bool overwrite);
    bool addVariable(const std::string& name, const std::string& text, double missing, bool overwrite);
    // Updates an existing variable; a name that is no variable changes nothing.
    bool setValue(const std::string& name, double value, double missing);
    bool setValue(const std::string& name, const std::string& text, double missing);

    void setExpression(const std::string& formula, double missing);
    // Evaluates the current expression; on error returns its missing value.
    double compute(std::string* error);
    // Evaluates the formula. Returns missing when it has an error (the message is put in
    // error) or when a variable it uses directly holds its own missing value.
    double computeEx(const std::string& formula, std::string* error, double missing);

    // Letters, digits and "_", not starting with a digit, any case.
    static bool isValidName(const std::string& name);
    // A valid name made from any text by putting "_" for every other character.
    static std::string normalizeName(const std::string& text);
    // The identifiers (function names included) of a formula, lower case.
    static std::set<std::string> getNameInside(const std::string& formula);

private:
    struct Variable;
    struct Formula;

    std::vector<Variable*> namesAreInFormula(const std::string& formula) const;
    static bool nameIsInFormula(const std::string& name, const std::string& formula);
    static std::string normalizeEx(const std::string& formula);
    std::unique_ptr<OppTree> computeExRecur(const std::string& text, std::string& error) const;
    std::unique_ptr<OppTree> getValue(const std::string& text, std::string& error) const;
    static bool splitOper(const std::string& text, const std::string& oper, size_t* position);
    static std::vector<std::string> splitParameters(const std::string& text);
    static bool unPar(std::string& text);
    static std::string fullTrim(const std::string& text);
    static bool isNumeric(const std::string& text);
    static bool containSymbol(const std::string& text);
    static std::string replaceString(const std::string& text, const std::string& from,
                                     const std::string& to);
    static bool isCorrectName(const std::string& name);
    static bool isBalanced(const std::string& text);

    double evaluate(const OppTree& node) const;
    double evaluateFunction(const OppTree& node) const;
    Variable* findVariable(const std::string& lowerName) const;

    std::map<std::string, std::unique_ptr<Variable>> m_variables;
    std::map<std::string, std::unique_ptr<Formula>> m_formulas;
    long m_cacheCapacity = 10000;
    std::string m_expression;
    double m_missing = -1e-100;
};
