#pragma once
#include <string>
#include <vector>

struct sqlite3_context;
struct sqlite3_value;

// Base of the SQL functions written as classes: a name, a usage text and one kind
// character per argument ('t' text, 'n' numeric, a final '*' for any number of further
// numeric arguments). Arguments of each call are checked and converted into numbers and
// texts; a wrong one ends the statement with an error that quotes the usage text.
class FunctionDavivu {
public:
    FunctionDavivu(std::string name, std::string usage, std::string kinds);

    const std::string& getName() const { return name; }
    const std::string& getUsage() const { return usage; }
    const std::string& getError() const { return error; }

    // -1 (any number) when the kinds end with '*', else the number of kinds.
    int argumentCount() const;
    // Fills numbers and texts; false (error reported) at the first wrong argument.
    bool checkArguments(sqlite3_context* context, int argc, sqlite3_value** argv);
    // Sets the error text (kept, so that callers see the call failed) and the SQL error.
    void reportError(sqlite3_context* context, const std::string& message);
    void clearError() { error.clear(); }
    // Names of the first count arguments, read from the current statement, else a, b, ...
    std::vector<std::string> argumentNames(int count) const;

    // The SQL text being run, recorded by every query of every connection.
    static void setCurrentStatement(const std::string& sql);
    static const std::string& getCurrentStatement();

protected:
    std::string error;
    std::string name;
    std::string usage;
    std::string kinds;
    std::vector<double> numbers;     // per argument: its value, 0.0 for a text
    std::vector<std::string> texts;  // per argument: its text, "" for a number
};

// A function computing one real per call.
class NumericFunction : public FunctionDavivu {
public:
    using FunctionDavivu::FunctionDavivu;
    virtual ~NumericFunction() = default;

    virtual double compute() = 0;
};
