#include "sql/AggregateFunction.h"

#include <sqlite3.h>

void AggregateFunction::step(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (!checkArguments(context, argc, argv)) {
        startPending = true;
        error.clear();
        return;
    }
    if (startPending) {
        start();
        startPending = false;
    }
    accumulate();
}

void NumericAggregateFunction::result(sqlite3_context* context)
{
    startPending = true;
    if (!error.empty()) {
        error.clear();
        return;
    }
    sqlite3_result_double(context, value());
}

void StringAggregateFunction::result(sqlite3_context* context)
{
    startPending = true;
    if (!error.empty()) {
        error.clear();
        return;
    }
    const std::string text = value();
    sqlite3_result_text64(context, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}
