// The scalar mathematical and text functions added to every connection.
#include "sql/SqlFunctionCallbacks.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <set>
#include <string>
#include <vector>

namespace kel::sqlfn {

namespace {

constexpr double kPi = 3.141592653589793;

bool isNull(sqlite3_value* v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

// Runs f with the C library's error number cleared; a set error number becomes the
// SQL error with the library's text.
template <typename F>
void withErrno(sqlite3_context* context, F f)
{
    errno = 0;
    const double r = f();
    if (errno != 0) {
        sqlite3_result_error(context, std::strerror(errno), -1);
        return;
    }
    sqlite3_result_double(context, r);
}

template <double (*F)(double)>
void unaryMath(sqlite3_context* context, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(context);
        return;
    }
    const double x = sqlite3_value_double(argv[0]);
    withErrno(context, [x] { return F(x); });
}

double cAcos(double x) { return std::acos(x); }
double cAsin(double x) { return std::asin(x); }
double cAtan(double x) { return std::atan(x); }
double cAcosh(double x) { return std::acosh(x); }
double cAsinh(double x) { return std::asinh(x); }
double cAtanh(double x) { return std::atanh(x); }
double cDegrees(double x) { return x * 180.0 / kPi; }
double cRadians(double x) { return x * kPi / 180.0; }
double cCos(double x) { return std::cos(x); }
double cSin(double x) { return std::sin(x); }
double cTan(double x) { return std::tan(x); }
double cCot(double x) { return 1.0 / std::tan(x); }
double cCosh(double x) { return std::cosh(x); }
double cSinh(double x) { return std::sinh(x); }
double cTanh(double x) { return std::tanh(x); }
double cCoth(double x) { return 1.0 / std::tanh(x); }
double cExp(double x) { return std::exp(x); }
double cLog(double x) { return std::log(x); }
double cLog10(double x) { return std::log10(x); }
double cSqrt(double x) { return std::sqrt(x); }

// ---- UTF-8 characters: a lead byte and the continuation bytes behind it ----

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

struct Utf8Text {
    std::string bytes;
    std::vector<size_t> starts; // byte offset of each character, plus the end

    explicit Utf8Text(sqlite3_value* v)
    {
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        const int n = sqlite3_value_bytes(v);
        if (p)
            bytes.assign(p, static_cast<size_t>(n));
        size_t i = 0;
        while (i < bytes.size()) {
            starts.push_back(i);
            ++i;
            while (i < bytes.size() && isContinuation(static_cast<unsigned char>(bytes[i])))
                ++i;
        }
        starts.push_back(bytes.size());
    }

    size_t count() const { return starts.size() - 1; }

    std::string character(size_t k) const
    {
        return bytes.substr(starts[k], starts[k + 1] - starts[k]);
    }

    // Code point of character k; malformed forms give U+FFFD.
    uint32_t codePoint(size_t k) const
    {
        constexpr uint32_t bad = 0xFFFD;
        const auto* s = reinterpret_cast<const unsigned char*>(bytes.data()) + starts[k];
        const size_t len = starts[k + 1] - starts[k];
        const unsigned char lead = s[0];
        size_t expected = 0;
        uint32_t cp = 0;
        if (lead < 0x80) {
            expected = 1;
            cp = lead;
        } else if (lead >= 0xC0 && lead <= 0xDF) {
            expected = 2;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            expected = 3;
            cp = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF7) {
            expected = 4;
            cp = lead & 0x07;
        } else {
            return bad;
        }
        if (len != expected)
            return bad;
        for (size_t i = 1; i < len; ++i)
            cp = (cp << 6) | (s[i] & 0x3F);
        static constexpr uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < smallest[expected] || cp > 0x10FFFF)
            return bad;
        if ((cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF)
            return bad;
        return cp;
    }
};

void resultText(sqlite3_context* context, const std::string& text)
{
    sqlite3_result_text64(context, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// True when a text of the given size may be built for this connection.
bool fitsResult(sqlite3_context* context, unsigned long long size)
{
    const int limit = sqlite3_limit(sqlite3_context_db_handle(context), SQLITE_LIMIT_LENGTH, -1);
    return size <= static_cast<unsigned long long>(limit);
}

template <typename F>
void guarded(sqlite3_context* context, F f)
{
    try {
        f();
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(context);
    }
}

enum class Pad { Left, Right, Centre };

void pad(sqlite3_context* context, sqlite3_value** argv, Pad where)
{
    if (isNull(argv[0]))
        return;
    const long long n = sqlite3_value_int64(argv[1]);
    if (n < 0) {
        sqlite3_result_error(context, "domain error", -1);
        return;
    }
    guarded(context, [&] {
        const Utf8Text s(argv[0]);
        const unsigned long long length = s.count();
        if (length >= static_cast<unsigned long long>(n)) {
            resultText(context, s.bytes);
            return;
        }
        const unsigned long long d = static_cast<unsigned long long>(n) - length;
        if (!fitsResult(context, s.bytes.size() + d)) {
            sqlite3_result_error_nomem(context);
            return;
        }
        unsigned long long before = 0;
        if (where == Pad::Left)
            before = d;
        else if (where == Pad::Centre)
            before = d / 2;
        std::string out;
        out.reserve(s.bytes.size() + d);
        out.append(before, ' ');
        out += s.bytes;
        out.append(d - before, ' ');
        resultText(context, out);
    });
}

char soundexDigit(unsigned char c)
{
    switch (std::toupper(c & 0x7F)) {
    case 'B': case 'F': case 'P': case 'V':
        return '1';
    case 'C': case 'G': case 'J': case 'K': case 'Q': case 'S': case 'X': case 'Z':
        return '2';
    case 'D': case 'T':
        return '3';
    case 'L':
        return '4';
    case 'M': case 'N':
        return '5';
    case 'R':
        return '6';
    default:
        return 0;
    }
}

bool isAsciiLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string soundex(const unsigned char* s)
{
    static const unsigned char empty[] = "";
    if (!s)
        s = empty;
    while (*s && !isAsciiLetter(*s))
        ++s;
    if (!*s)
        return "?000";
    std::string code(1, static_cast<char>(std::toupper(*s)));
    for (; *s && code.size() < 4; ++s)
        if (const char digit = soundexDigit(*s))
            code += digit;
    code.resize(4, '0');
    return code;
}

} // namespace

void acosFunc(sqlite3_context* c, int, sqlite3_value** v) { unaryMath<cAcos>(c, v); }
void asinFunc(sqlite3_context* c, int, sqlite3_value** v) { unaryMath<cAsin>(c, v); }
void atanFunc(sqlite3_context* c, int, sqlite3_value** v) { unaryMath<cAtan>(c, v); }
void acoshFunc(sqlite3_context* c, int, sqlite3_value** v) { unaryMath<cAcosh>(c, v); }
void asinhFunc(sqlite3_context* c, int, sqlite3_value** v) { unaryMath<cAsinh>(c, v); }
void atanhFunc(sqlite3_context* c, int, sqlite3_value** v) { unaryMath<cAtanh>(c, v); }
void degreesFunc(sqlite3_context* c, int, sqlite3_value** v) { unaryMath<cDegrees>(c, v); }
void radiansFunc(sqlite3_context* c, int, sqlite3_value** v) { unaryMath<cRadians>(c, v); }
void cosFunc(sqlite3_context* c, int, sqlite3_value** v) { unaryMath<cCos>(c, v); }
void sinFunc(sqlite3_context* c, int, sqlite3_value** v) { unaryMath<cSin>(c, v); }
void tanFunc(sqlite3_context* c, int, sqlite3_value** v) { unaryMath<cTan>(c, v); }
void cotFunc(sqlite3_context* c, int, sqlite3_value** v) { unaryMath<cCot>(c, v); }
void coshFunc(sqlite3_context* c, int, sqlite3_value** v) { unaryMath<cCosh>(c, v); }
void sinhFunc(sqlite3_context* c, int, sqlite3_value** v) { unaryMath<cSinh>(c, v); }
void tanhFunc(sqlite3_context* c, int, sqlite3_value** v) { unaryMath<cTanh>(c, v); }
void cothFunc(sqlite3_context* c, int, sqlite3_value** v) { unaryMath<cCoth>(c, v); }
void expFunc(sqlite3_context* c, int, sqlite3_value** v) { unaryMath<cExp>(c, v); }
void logFunc(sqlite3_context* c, int, sqlite3_value** v) { unaryMath<cLog>(c, v); }
void log10Func(sqlite3_context* c, int, sqlite3_value** v) { unaryMath<cLog10>(c, v); }
void sqrtFunc(sqlite3_context* c, int, sqlite3_value** v) { unaryMath<cSqrt>(c, v); }

void powerFunc(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(context);
        return;
    }
    const double x = sqlite3_value_double(argv[0]);
    const double y = sqlite3_value_double(argv[1]);
    withErrno(context, [x, y] { return std::pow(x, y); });
}

void atan2Func(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(context);
        return;
    }
    sqlite3_result_double(context,
                          std::atan2(sqlite3_value_double(argv[0]), sqlite3_value_double(argv[1])));
}

void signFunc(sqlite3_context* context, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(context);
        return;
    case SQLITE_INTEGER: {
        const long long x = sqlite3_value_int64(argv[0]);
        sqlite3_result_int64(context, x >= 1 ? 1 : (x < 0 ? -1 : 0));
        return;
    }
    default: {
        const double x = sqlite3_value_double(argv[0]);
        sqlite3_result_double(context, x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0));
    }
    }
}

void squareFunc(sqlite3_context* context, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(context);
        return;
    case SQLITE_INTEGER: {
        // Wraps on overflow like the two's-complement product.
        const auto x = static_cast<unsigned long long>(sqlite3_value_int64(argv[0]));
        sqlite3_result_int64(context, static_cast<long long>(x * x));
        return;
    }
    default: {
        const double x = sqlite3_value_double(argv[0]);
        sqlite3_result_double(context, x * x);
    }
    }
}

namespace {

// An INTEGER argument as it is; a real rounded by f, as an integer when it fits in 64
// bits and as the real it is otherwise.
template <typename F>
void integral(sqlite3_context* context, sqlite3_value* v, F f)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        sqlite3_result_null(context);
        return;
    case SQLITE_INTEGER:
        sqlite3_result_int64(context, sqlite3_value_int64(v));
        return;
    default: {
        const double r = f(sqlite3_value_double(v));
        if (r >= -9223372036854775808.0 && r < 9223372036854775808.0)
            sqlite3_result_int64(context, static_cast<long long>(r));
        else
            sqlite3_result_double(context, r);
    }
    }
}

} // namespace

void ceilFunc(sqlite3_context* context, int, sqlite3_value** argv)
{
    integral(context, argv[0], [](double x) { return std::ceil(x); });
}

void floorFunc(sqlite3_context* context, int, sqlite3_value** argv)
{
    integral(context, argv[0], [](double x) { return std::floor(x); });
}

void roundFunc(sqlite3_context* context, int, sqlite3_value** argv)
{
    // Halves away from zero; adding 0.5 first would carry 0.49999999999999994 up to 1.
    integral(context, argv[0], [](double x) { return std::round(x); });
}

void piFunc(sqlite3_context* context, int, sqlite3_value**)
{
    sqlite3_result_double(context, kPi);
}

void replicateFunc(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return;
    const long long n = sqlite3_value_int64(argv[1]);
    if (n < 0) {
        sqlite3_result_error(context, "domain error", -1);
        return;
    }
    guarded(context, [&] {
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        const std::string s = p ? std::string(p, static_cast<size_t>(sqlite3_value_bytes(argv[0])))
                                : std::string();
        const auto count = static_cast<unsigned long long>(n);
        if (!s.empty() && count > static_cast<unsigned long long>(INT64_MAX) / s.size()) {
            sqlite3_result_error_nomem(context);
            return;
        }
        if (!fitsResult(context, s.size() * count)) {
            sqlite3_result_error_nomem(context);
            return;
        }
        std::string out;
        out.reserve(s.size() * count);
        for (unsigned long long i = 0; i < count; ++i)
            out += s;
        resultText(context, out);
    });
}

void charindexFunc(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(context);
        return;
    }
    long long skip = 0;
    if (argc == 3) {
        skip = static_cast<long long>(sqlite3_value_int(argv[2])) - 1;
        if (skip < 0)
            skip = 0;
    }
    guarded(context, [&] {
        const Utf8Text needle(argv[0]);
        const Utf8Text haystack(argv[1]);
        if (needle.count() == 0) {
            sqlite3_result_int(context, 0);
            return;
        }
        std::vector<uint32_t> n(needle.count());
        for (size_t k = 0; k < n.size(); ++k)
            n[k] = needle.codePoint(k);
        std::vector<uint32_t> h(haystack.count());
        for (size_t k = 0; k < h.size(); ++k)
            h[k] = haystack.codePoint(k);
        for (size_t start = static_cast<size_t>(skip); start + n.size() <= h.size(); ++start) {
            size_t k = 0;
            while (k < n.size() && h[start + k] == n[k])
                ++k;
            if (k == n.size()) {
                sqlite3_result_int64(context, static_cast<long long>(start) + 1);
                return;
            }
        }
        sqlite3_result_int(context, 0);
    });
}

void leftstrFunc(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(context);
        return;
    }
    const int n = sqlite3_value_int(argv[1]);
    guarded(context, [&] {
        const Utf8Text s(argv[0]);
        const size_t take = n <= 0 ? 0 : std::min(static_cast<size_t>(n), s.count());
        resultText(context, s.bytes.substr(0, s.starts[take]));
    });
}

void rightstrFunc(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(context);
        return;
    }
    const int n = sqlite3_value_int(argv[1]);
    guarded(context, [&] {
        const Utf8Text s(argv[0]);
        const size_t take = n <= 0 ? 0 : std::min(static_cast<size_t>(n), s.count());
        resultText(context, s.bytes.substr(s.starts[s.count() - take]));
    });
}

void reverseFunc(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(context);
        return;
    }
    guarded(context, [&] {
        const Utf8Text s(argv[0]);
        std::string out;
        out.reserve(s.bytes.size());
        for (size_t k = s.count(); k > 0; --k)
            out += s.character(k - 1);
        resultText(context, out);
    });
}

void properFunc(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(context);
        return;
    }
    guarded(context, [&] {
        const Utf8Text s(argv[0]);
        std::string out = s.bytes;
        bool wordStart = true;
        for (char& c : out) {
            const unsigned char u = static_cast<unsigned char>(c);
            if (u == ' ' || u == '\t') {
                wordStart = true;
                continue;
            }
            if (u < 0x80)
                c = static_cast<char>(wordStart ? std::toupper(u) : std::tolower(u));
            wordStart = false;
        }
        resultText(context, out);
    });
}

void padlFunc(sqlite3_context* c, int, sqlite3_value** v) { pad(c, v, Pad::Left); }
void padrFunc(sqlite3_context* c, int, sqlite3_value** v) { pad(c, v, Pad::Right); }
void padcFunc(sqlite3_context* c, int, sqlite3_value** v) { pad(c, v, Pad::Centre); }

void strfilterFunc(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(context);
        return;
    }
    guarded(context, [&] {
        const Utf8Text s(argv[0]);
        const Utf8Text allowed(argv[1]);
        std::set<uint32_t> keep;
        for (size_t k = 0; k < allowed.count(); ++k)
            keep.insert(allowed.codePoint(k));
        std::string out;
        for (size_t k = 0; k < s.count(); ++k)
            if (keep.count(s.codePoint(k)))
                out += s.character(k);
        resultText(context, out);
    });
}

void differenceFunc(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(context);
        return;
    }
    guarded(context, [&] {
        const std::string a = soundex(sqlite3_value_text(argv[0]));
        const std::string b = soundex(sqlite3_value_text(argv[1]));
        int same = 0;
        for (size_t i = 0; i < 4; ++i)
            if (a[i] == b[i])
                ++same;
        sqlite3_result_int(context, same);
    });
}

} // namespace kel::sqlfn
