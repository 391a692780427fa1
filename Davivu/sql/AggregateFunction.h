#pragma once
#include "sql/FunctionDavivu.h"

#include <string>

// A function over the rows of a group: start on the first accepted row, accumulate every
// accepted row, and give the group's result at the end.
class AggregateFunction : public FunctionDavivu {
public:
    using FunctionDavivu::FunctionDavivu;
    virtual ~AggregateFunction() = default;

    virtual void result(sqlite3_context* context) = 0;
    virtual void start() = 0;
    virtual void accumulate() = 0;

    // The per-row driver.
    void step(sqlite3_context* context, int argc, sqlite3_value** argv);

protected:
    bool startPending = true;
};

class NumericAggregateFunction : public AggregateFunction {
public:
    using AggregateFunction::AggregateFunction;

    void result(sqlite3_context* context) override;
    virtual double value() = 0;
};

class StringAggregateFunction : public AggregateFunction {
public:
    using AggregateFunction::AggregateFunction;

    void result(sqlite3_context* context) override;
    virtual std::string value() = 0;
};
