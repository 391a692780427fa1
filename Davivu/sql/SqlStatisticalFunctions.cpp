// Statistical aggregates (stdev, variance, mode, median, quartiles) and the
// compute_percentile / percentile pair.
#include "sql/SqlFunctionCallbacks.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <new>
#include <vector>

namespace kel::sqlfn {

namespace {

// ---- stdev, variance: Welford's running mean and sum of squared deviations ----

struct SpreadState {
    double mean;
    double m2;
    long long count;
};

double sampleVariance(sqlite3_context* context)
{
    auto* s = static_cast<SpreadState*>(sqlite3_aggregate_context(context, 0));
    if (!s || s->count <= 1)
        return 0.0;
    return s->m2 / static_cast<double>(s->count - 1);
}

// ---- mode, median, quartiles: distinct values with their counts, in order ----

// A group is an integer group while every value is an integer; its first other value
// turns it into a real group for good.
struct OrderState {
    bool kindSet = false;
    bool integers = false;
    long long n = 0;
    std::map<long long, long long> integerValues;
    std::map<double, long long> realValues;
};

void becomeReal(OrderState& s)
{
    for (const auto& [value, count] : s.integerValues)
        s.realValues[static_cast<double>(value)] += count;
    s.integerValues.clear();
    s.integers = false;
}

struct OrderSlot {
    OrderState* state;
};

// Takes the group's state out of its context; null when the group had no rows.
std::unique_ptr<OrderState> takeOrderState(sqlite3_context* context)
{
    auto* slot = static_cast<OrderSlot*>(sqlite3_aggregate_context(context, 0));
    if (!slot)
        return nullptr;
    std::unique_ptr<OrderState> state(slot->state);
    slot->state = nullptr;
    return state;
}

template <typename Map>
void modeOf(sqlite3_context* context, const Map& values, bool integers)
{
    long long best = 0;
    long long ties = 0;
    typename Map::key_type bestValue{};
    for (const auto& [value, count] : values) {
        if (count == best) {
            ++ties;
        } else if (count > best) {
            best = count;
            bestValue = value;
            ties = 1;
        }
    }
    if (ties != 1)
        return;
    if (integers)
        sqlite3_result_int64(context, static_cast<long long>(bestValue));
    else
        sqlite3_result_double(context, static_cast<double>(bestValue));
}

// Mean of the distinct values at the cut: the value there, or the two around it.
template <typename Map>
void cutOf(sqlite3_context* context, const Map& values, long long n, double p, bool integers)
{
    long long m = 0;
    long long k = 0;
    typename Map::key_type first{};
    long double sum = 0; // wide enough to add two 64-bit integers without overflow
    for (const auto& [value, count] : values) {
        const long long below = m + count;
        const long long above = n - m;
        if (static_cast<double>(below) >= p) {
            if (static_cast<double>(above) >= static_cast<double>(n) - p) {
                if (k == 0)
                    first = value;
                sum += static_cast<long double>(value);
                ++k;
            } else {
                break;
            }
        }
        m += count;
    }
    if (k == 0)
        return;
    if (integers && k == 1)
        sqlite3_result_int64(context, static_cast<long long>(first));
    else if (k == 1)
        sqlite3_result_double(context, static_cast<double>(first));
    else
        sqlite3_result_double(context, static_cast<double>(sum / static_cast<long double>(k)));
}

enum class Cut { Median, Lower, Upper };

void cutFinal(sqlite3_context* context, Cut cut)
{
    const std::unique_ptr<OrderState> s = takeOrderState(context);
    if (!s || s->n == 0)
        return;
    double p = 0;
    switch (cut) {
    case Cut::Median:
        p = static_cast<double>(s->n) / 2.0;
        break;
    case Cut::Lower:
        p = static_cast<double>(s->n) / 4.0;
        break;
    case Cut::Upper:
        p = static_cast<double>(s->n * 3) / 4.0;
        break;
    }
    if (s->integers)
        cutOf(context, s->integerValues, s->n, p, true);
    else
        cutOf(context, s->realValues, s->n, p, false);
}

// ---- compute_percentile / percentile ----

struct PercentileState {
    std::vector<double>* values;
    bool failed;
};

// The sorted values of the last compute_percentile group, for percentile() in any
// later statement. Process-wide.
std::unique_ptr<std::vector<double>>& percentileSnapshot()
{
    static std::unique_ptr<std::vector<double>> snapshot;
    return snapshot;
}

} // namespace

void spreadStep(sqlite3_context* context, int, sqlite3_value** argv)
{
    auto* s = static_cast<SpreadState*>(sqlite3_aggregate_context(context, sizeof(SpreadState)));
    if (!s) {
        sqlite3_result_error_nomem(context);
        return;
    }
    if (sqlite3_value_numeric_type(argv[0]) == SQLITE_NULL)
        return;
    const double x = sqlite3_value_double(argv[0]);
    ++s->count;
    const double delta = x - s->mean;
    s->mean += delta / static_cast<double>(s->count);
    s->m2 += (x - s->mean) * delta;
}

void stdevFinal(sqlite3_context* context)
{
    sqlite3_result_double(context, std::sqrt(sampleVariance(context)));
}

void varianceFinal(sqlite3_context* context)
{
    sqlite3_result_double(context, sampleVariance(context));
}

void orderStep(sqlite3_context* context, int, sqlite3_value** argv)
{
    auto* slot = static_cast<OrderSlot*>(sqlite3_aggregate_context(context, sizeof(OrderSlot)));
    if (!slot) {
        sqlite3_result_error_nomem(context);
        return;
    }
    const int type = sqlite3_value_numeric_type(argv[0]);
    if (type == SQLITE_NULL)
        return;
    try {
        if (!slot->state)
            slot->state = new OrderState;
        OrderState& s = *slot->state;
        if (!s.kindSet) {
            s.kindSet = true;
            s.integers = type == SQLITE_INTEGER;
        }
        if (s.integers && type != SQLITE_INTEGER)
            becomeReal(s);
        ++s.n;
        if (s.integers)
            ++s.integerValues[sqlite3_value_int64(argv[0])];
        else
            ++s.realValues[sqlite3_value_double(argv[0])];
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(context);
    }
}

void modeFinal(sqlite3_context* context)
{
    const std::unique_ptr<OrderState> s = takeOrderState(context);
    if (!s)
        return;
    if (s->integers)
        modeOf(context, s->integerValues, true);
    else
        modeOf(context, s->realValues, false);
}

void medianFinal(sqlite3_context* context) { cutFinal(context, Cut::Median); }
void lowerQuartileFinal(sqlite3_context* context) { cutFinal(context, Cut::Lower); }
void upperQuartileFinal(sqlite3_context* context) { cutFinal(context, Cut::Upper); }

void percentileStep(sqlite3_context* context, int, sqlite3_value** argv)
{
    auto* s = static_cast<PercentileState*>(
        sqlite3_aggregate_context(context, sizeof(PercentileState)));
    if (!s) {
        sqlite3_result_error_nomem(context);
        return;
    }
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL)
        return;
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) {
        s->failed = true;
        sqlite3_result_error(context, "1st argument to percentile() is not numeric", -1);
        return;
    }
    const double x = sqlite3_value_double(argv[0]);
    if (!std::isfinite(x)) {
        s->failed = true;
        sqlite3_result_error(context, "Inf input to percentile()", -1);
        return;
    }
    try {
        if (!s->values)
            s->values = new std::vector<double>;
        std::vector<double>& v = *s->values;
        if (v.size() == v.capacity())
            v.reserve(2 * v.capacity() + 250);
        v.push_back(x);
    } catch (const std::bad_alloc&) {
        delete s->values;
        s->values = nullptr;
        sqlite3_result_error_nomem(context);
    }
}

void percentileFinal(sqlite3_context* context)
{
    auto* s = static_cast<PercentileState*>(sqlite3_aggregate_context(context, 0));
    if (!s)
        return;
    std::unique_ptr<std::vector<double>> values(s->values);
    s->values = nullptr;
    // A group that failed (the statement ends with its error) leaves the snapshot alone.
    if (!values || values->empty() || s->failed)
        return;
    std::sort(values->begin(), values->end());
    percentileSnapshot() = std::move(values);
}

void percentileFunc(sqlite3_context* context, int, sqlite3_value** argv)
{
    const int type = sqlite3_value_numeric_type(argv[0]);
    const double p = sqlite3_value_double(argv[0]);
    if ((type != SQLITE_INTEGER && type != SQLITE_FLOAT) || p < 0.0 || p > 100.0) {
        sqlite3_result_error(
            context, "2nd argument to percentile() is not a number between 0.0 and 100.0", -1);
        return;
    }
    const std::vector<double>* values = percentileSnapshot().get();
    if (!values) {
        sqlite3_result_error(
            context, "call compute_percentile(field)before call percentile(percent)", -1);
        return;
    }
    const std::vector<double>& a = *values;
    const size_t n = a.size();
    const double ix = static_cast<double>(n - 1) * p * 0.01;
    const size_t i1 = static_cast<size_t>(ix);
    const size_t i2 = (ix == static_cast<double>(i1) || i1 >= n - 1) ? i1 : i1 + 1;
    sqlite3_result_double(context, (a[i2] - a[i1]) * (ix - static_cast<double>(i1)) + a[i1]);
}

} // namespace kel::sqlfn
