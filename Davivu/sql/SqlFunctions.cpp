#include "sql/SqlFunctions.h"

#include "sql/BoolMatch.h"
#include "sql/LearningLearn.h"
#include "sql/LearningRun.h"
#include "sql/LearningRows.h"
#include "sql/LearningTest.h"
#include "sql/LinearRegress.h"
#include "sql/SimpleDescriptorsAnalyse.h"
#include "sql/SqlFunctionCallbacks.h"
#include "sql/SumExp.h"

#include <memory>
#include <new>
#include <string>

namespace {

using ScalarCallback = void (*)(sqlite3_context*, int, sqlite3_value**);
using StepCallback = void (*)(sqlite3_context*, int, sqlite3_value**);
using FinalCallback = void (*)(sqlite3_context*);

// Kind < 0: the class takes no kind.
template <typename T, int Kind>
std::unique_ptr<T> makeFunction()
{
    if constexpr (Kind < 0)
        return std::make_unique<T>();
    else
        return std::make_unique<T>(Kind);
}

// Nothing thrown by a function may cross SQLite: it becomes the SQL error of the call.
template <typename F>
void reportThrown(sqlite3_context* context, F* function, const char* what)
{
    if (function) {
        function->reportError(context, what);
    } else {
        sqlite3_result_error(context, what, -1);
    }
}

// A fresh instance per call: check the arguments, compute, report.
template <typename T, int Kind>
void scalarCall(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    std::unique_ptr<T> function;
    try {
        function = makeFunction<T, Kind>();
        if (!function->checkArguments(context, argc, argv))
            return;
        const double v = function->compute();
        if (!function->getError().empty()) {
            function->reportError(context, function->getError());
            return;
        }
        sqlite3_result_double(context, v);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(context);
    } catch (const std::exception& e) {
        reportThrown(context, function.get(), e.what());
    } catch (...) {
        reportThrown(context, function.get(), "unknown error");
    }
}

// SQLite's aggregate context of a group: the instance made at the group's first row.
struct AggregateSlot {
    bool created;
    AggregateFunction* instance;
};

template <typename T, int Kind>
void aggregateStep(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    auto* slot = static_cast<AggregateSlot*>(sqlite3_aggregate_context(context, sizeof(AggregateSlot)));
    if (!slot) {
        sqlite3_result_error_nomem(context);
        return;
    }
    try {
        if (!slot->created) {
            slot->instance = makeFunction<T, Kind>().release();
            slot->created = true;
        }
        slot->instance->step(context, argc, argv);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(context);
    } catch (const std::exception& e) {
        reportThrown(context, slot->instance, e.what());
    } catch (...) {
        reportThrown(context, slot->instance, "unknown error");
    }
}

void aggregateFinal(sqlite3_context* context)
{
    auto* slot = static_cast<AggregateSlot*>(sqlite3_aggregate_context(context, 0));
    if (!slot || !slot->created || !slot->instance)
        return; // a group without rows gives NULL
    std::unique_ptr<AggregateFunction> function(slot->instance);
    slot->instance = nullptr;
    try {
        function->result(context);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(context);
    } catch (const std::exception& e) {
        function->reportError(context, e.what());
    } catch (...) {
        function->reportError(context, "unknown error");
    }
}

struct ScalarEntry {
    std::string name;
    int arguments;
    ScalarCallback call;
};

struct AggregateEntry {
    std::string name;
    int arguments;
    StepCallback step;
    FinalCallback final;
};

template <typename T, int Kind = -1>
ScalarEntry scalarClass()
{
    const auto instance = makeFunction<T, Kind>();
    return {instance->getName(), instance->argumentCount(), &scalarCall<T, Kind>};
}

template <typename T, int Kind = -1>
AggregateEntry aggregateClass()
{
    const auto instance = makeFunction<T, Kind>();
    return {instance->getName(), instance->argumentCount(), &aggregateStep<T, Kind>,
            &aggregateFinal};
}

} // namespace

int registerSqlFunctions(sqlite3* db)
{
    using namespace kel::sqlfn;
    const ScalarEntry scalars[] = {
        {"acos", 1, acosFunc},
        {"asin", 1, asinFunc},
        {"atan", 1, atanFunc},
        {"atn2", 2, atan2Func},
        {"atan2", 2, atan2Func},
        {"acosh", 1, acoshFunc},
        {"asinh", 1, asinhFunc},
        {"atanh", 1, atanhFunc},
        {"difference", 2, differenceFunc},
        {"degrees", 1, degreesFunc},
        {"radians", 1, radiansFunc},
        {"cos", 1, cosFunc},
        {"sin", 1, sinFunc},
        {"tan", 1, tanFunc},
        {"cot", 1, cotFunc},
        {"cosh", 1, coshFunc},
        {"sinh", 1, sinhFunc},
        {"tanh", 1, tanhFunc},
        {"coth", 1, cothFunc},
        {"exp", 1, expFunc},
        {"log", 1, logFunc},
        {"log10", 1, log10Func},
        {"power", 2, powerFunc},
        {"sign", 1, signFunc},
        {"sqrt", 1, sqrtFunc},
        {"square", 1, squareFunc},
        {"ceil", 1, ceilFunc},
        {"floor", 1, floorFunc},
        {"round", 1, roundFunc},
        {"pi", 1, piFunc},
        {"percentile", 1, percentileFunc},
        {"replicate", 2, replicateFunc},
        {"charindex", 2, charindexFunc},
        {"charindex", 3, charindexFunc},
        {"leftstr", 2, leftstrFunc},
        {"rightstr", 2, rightstrFunc},
        {"reverse", 1, reverseFunc},
        {"proper", 1, properFunc},
        {"padl", 2, padlFunc},
        {"padr", 2, padrFunc},
        {"padc", 2, padcFunc},
        {"strfilter", 2, strfilterFunc},
        scalarClass<BoolMatch>(),
        scalarClass<LearningRun, KernelRidgeKind>(),
        scalarClass<LearningRun, SupportVectorRegressionKind>(),
        scalarClass<LearningRun, SupportVectorClassificationKind>(),
    };
    const AggregateEntry aggregates[] = {
        {"stdev", 1, spreadStep, stdevFinal},
        {"variance", 1, spreadStep, varianceFinal},
        {"mode", 1, orderStep, modeFinal},
        {"median", 1, orderStep, medianFinal},
        {"lower_quartile", 1, orderStep, lowerQuartileFinal},
        {"upper_quartile", 1, orderStep, upperQuartileFinal},
        {"compute_percentile", 1, percentileStep, percentileFinal},
        aggregateClass<SumExp>(),
        aggregateClass<LinearRegress>(),
        aggregateClass<LearningLearn, KernelRidgeKind>(),
        aggregateClass<LearningTest, KernelRidgeKind>(),
        aggregateClass<LearningLearn, SupportVectorRegressionKind>(),
        aggregateClass<LearningTest, SupportVectorRegressionKind>(),
        aggregateClass<LearningLearn, SupportVectorClassificationKind>(),
        aggregateClass<LearningTest, SupportVectorClassificationKind>(),
        aggregateClass<SimpleDescriptorsAnalyse>(),
    };
    for (const ScalarEntry& e : scalars)
        sqlite3_create_function(db, e.name.c_str(), e.arguments, SQLITE_UTF8, nullptr, e.call,
                                nullptr, nullptr);
    for (const AggregateEntry& e : aggregates)
        sqlite3_create_function(db, e.name.c_str(), e.arguments, SQLITE_UTF8, nullptr, nullptr,
                                e.step, e.final);
    return 0;
}
