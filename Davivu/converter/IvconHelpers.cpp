#include "converter/Ivcon.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sys/stat.h>

//------------------------------------------------------------------ characters and texts

char Ivcon::ch_cap(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool Ivcon::ch_eqi(char c1, char c2)
{
    return ch_cap(c1) == ch_cap(c2);
}

int Ivcon::ch_index_last(const char* s, char c)
{
    for (int i = static_cast<int>(std::strlen(s)) - 1; i >= 0; --i)
        if (s[i] == c)
            return i;
    return -1;
}

bool Ivcon::ch_is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int Ivcon::ch_pad(int* char_index, int* null_index, char* s, int max_string)
{
    const int p = *char_index;
    const int len = *null_index;
    if (p < 0 || p >= len || p > max_string - 1 || len + 2 > max_string - 1)
        return 1;
    for (int i = len + 2; i > p + 2; --i)
        s[i] = s[i - 2];
    s[p + 1] = s[p];
    s[p] = ' ';
    s[p + 2] = ' ';
    *char_index = p + 1;
    *null_index = len + 2;
    return 0;
}

char Ivcon::ch_read(FILE* filein)
{
    const int c = std::fgetc(filein);
    return static_cast<char>(c == EOF ? 0xFF : c);
}

int Ivcon::ch_to_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c == ' ')
        return 0;
    return -1;
}

int Ivcon::ch_write(FILE* fileout, char c)
{
    std::fputc(static_cast<unsigned char>(c), fileout);
    return 1;
}

bool Ivcon::s_eqi(const char* s1, const char* s2)
{
    const std::size_t n1 = std::strlen(s1);
    const std::size_t n2 = std::strlen(s2);
    const std::size_t n = n1 < n2 ? n1 : n2;
    for (std::size_t i = 0; i < n; ++i)
        if (ch_cap(s1[i]) != ch_cap(s2[i]))
            return false;
    const char* rest = n1 > n2 ? s1 : s2;
    for (std::size_t i = n; i < (n1 > n2 ? n1 : n2); ++i)
        if (rest[i] != ' ')
            return false;
    return true;
}

int Ivcon::s_len_trim(const char* s)
{
    int n = static_cast<int>(std::strlen(s));
    while (n > 0 && s[n - 1] == ' ')
        --n;
    return n;
}

int Ivcon::s_to_i4(const char* s, int* last, bool* error)
{
    *error = false;
    if (!s || !*s) {
        *error = true;
        *last = 0;
        return 0;
    }
    int i = 0;
    while (s[i] == ' ')
        ++i;
    bool negative = false;
    if (s[i] == '+' || s[i] == '-') {
        negative = s[i] == '-';
        ++i;
        while (s[i] == ' ')
            ++i;
    }
    if (s[i] < '0' || s[i] > '9') {
        *error = true;
        return 0;
    }
    // 32-bit arithmetic that wraps, without an overflow test.
    std::uint32_t value = 0;
    while (s[i] >= '0' && s[i] <= '9') {
        value = 10u * value + static_cast<std::uint32_t>(s[i] - '0');
        ++i;
    }
    *last = i;
    return static_cast<int>(negative ? 0u - value : value);
}

bool Ivcon::s_to_i4vec(const char* s, int n, int* ivec)
{
    int begin = 0;
    const int length = static_cast<int>(std::strlen(s));
    for (int k = 0; k < n; ++k) {
        int last = 0;
        bool error = false;
        ivec[k] = s_to_i4(s + (begin < length ? begin : length), &last, &error);
        if (error) {
            std::cout << "\nS_TO_I4VEC - Fatal error!\n"
                      << "  S_TO_I4 returned error while reading item " << k << "\n";
            return true;
        }
        begin += last;
    }
    return false;
}

double Ivcon::s_to_r4(const char* s, int* lchar, bool* error)
{
    const int nchar = s_len_trim(s);
    *error = false;
    double mantissa = 0.0;
    double divisor = 1.0;
    int sign = 1;
    int exponent = 0;
    int exponentDivisor = 1;
    int exponentSign = 1;
    int state = 1;
    bool ended = false;
    int i = -1;

    for (;;) {
        const char c = s[i + 1];
        ++i;
        if (c == ' ' || c == '\t') {
            if (state == 6 || state == 7)
                ended = true;
            else if (state > 2)
                state = 11;
        } else if (c == ',' || c == ';') {
            if (state != 1) {
                ended = true;
                state = 12;
                ++i;
            }
        } else if (c == '-') {
            if (state == 1) {
                state = 2;
                sign = -1;
            } else if (state == 6) {
                state = 7;
                exponentSign = -1;
            } else {
                ended = true;
            }
        } else if (c == '+') {
            if (state == 1)
                state = 2;
            else if (state == 6)
                state = 7;
            else
                ended = true;
        } else if (c == '.') {
            if (state < 4)
                state = 4;
            else if (state >= 6 && state <= 8)
                state = 9;
            else
                ended = true;
        } else if (ch_eqi(c, 'E') || ch_eqi(c, 'D')) {
            if (state < 6)
                state = 6;
            else
                ended = true;
        } else if (state < 11 && c >= '0' && c <= '9') {
            if (state <= 2)
                state = 3;
            else if (state == 4)
                state = 5;
            else if (state == 6 || state == 7)
                state = 8;
            else if (state == 9)
                state = 10;
            const int digit = c - '0';
            if (state == 3) {
                mantissa = 10.0 * mantissa + digit;
            } else if (state == 5) {
                mantissa = 10.0 * mantissa + digit;
                divisor *= 10.0;
            } else if (state == 8) {
                exponent = 10 * exponent + digit;
            } else if (state == 10) {
                exponent = 10 * exponent + digit;
                exponentDivisor *= 10;
            }
        } else {
            ended = true;
        }
        if (ended || nchar <= i + 1)
            break;
    }
    if (!ended && i + 1 == nchar)
        i = nchar;
    *lchar = i;

    if (state == 1 || state == 2 || state == 6 || state == 7) {
        *error = true;
        return 0.0;
    }
    double factor = 1.0;
    if (exponent != 0) {
        if (exponentDivisor == 1)
            factor = std::pow(10.0, exponentSign * exponent);
        else
            factor = std::pow(10.0, static_cast<double>(exponentSign * exponent) / exponentDivisor);
    }
    return ((sign * factor) * mantissa) / divisor;
}

bool Ivcon::s_to_r4vec(const char* s, int n, double* rvec)
{
    int begin = 0;
    const int length = static_cast<int>(std::strlen(s));
    for (int k = 0; k < n; ++k) {
        int lchar = 0;
        bool error = false;
        rvec[k] = s_to_r4(s + (begin < length ? begin : length), &lchar, &error);
        if (error)
            return true;
        begin += lchar;
    }
    return false;
}

//------------------------------------------------------------------ integers, tables, colours

int Ivcon::i4_max(int i1, int i2)
{
    return i1 > i2 ? i1 : i2;
}

int Ivcon::i4_min(int i1, int i2)
{
    return i1 < i2 ? i1 : i2;
}

int Ivcon::i4_modp(int i, int j)
{
    if (j == 0) {
        std::cout << "\nI4_MODP - Fatal error!\n"
                  << "  I4_MODP ( I, J ) called with J = " << j << "\n";
        std::cout.flush();
        std::exit(1);
    }
    int value = i % j;
    if (value < 0)
        value += std::abs(j);
    return value;
}

int Ivcon::i4_wrap(int ival, int ilo, int ihi)
{
    const int a = i4_min(ilo, ihi);
    const int b = i4_max(ilo, ihi);
    if (a == b)
        return a;
    return a + i4_modp(ival - a, b - a + 1);
}

int Ivcon::i4vec_max(int n, array<int>& a)
{
    if (n <= 0)
        return 0;
    int value = a[0];
    for (int i = 1; i < n; ++i)
        if (a[i] > value)
            value = a[i];
    return value;
}

int Ivcon::rcol_find(array<array<double>>& a, int m, int n, const double* r)
{
    if (m <= 0)
        return -1;
    for (int c = 0; c < n; ++c) {
        bool all = true;
        for (int row = 0; row < m && all; ++row)
            all = a[row][c] == r[row];
        if (all)
            return c;
    }
    return -1;
}

double Ivcon::rgb_to_hue(double r, double g, double b)
{
    const auto clamp = [](double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); };
    r = clamp(r);
    g = clamp(g);
    b = clamp(b);
    const double high = r > g ? (r > b ? r : b) : (g > b ? g : b);
    const double low = r < g ? (r < b ? r : b) : (g < b ? g : b);
    if (high == low)
        return -1.0;
    double h;
    if (r == high)
        h = (g - b) / (high - low);
    else if (g == high)
        h = 2.0 + (b - r) / (high - low);
    else
        h = 4.0 + (r - g) / (high - low);
    h /= 6.0;
    if (h < 0.0)
        h += 1.0;
    else if (h > 1.0)
        h -= 1.0;
    return h;
}

namespace {

// Progress of the one external heap sort of the process, 1-based nodes.
struct HeapSortState {
    int compareFirst = 0;
    int compareSecond = 0;
    int constructionNode = 0;
    int siftNode = 0;
    int heapSize = 0;
};
HeapSortState g_heap;

} // namespace

void Ivcon::sort_heap_external(int n, int* indx, int* i, int* j, int isgn)
{
    HeapSortState& h = g_heap;
    const auto request = [&](int code, int first, int second) {
        h.compareFirst = first;
        h.compareSecond = second;
        *indx = code;
        *i = first - 1;
        *j = second - 1;
    };
    const auto extract = [&] {
        if (h.heapSize <= 1) {
            h.compareFirst = h.compareSecond = 0;
            *indx = 0;
            *i = *j = 0;
        } else {
            request(1, h.heapSize, 1);
            --h.heapSize;
        }
    };

    if (*indx == 0) {
        if (n < 2) {
            *indx = 0;
            *i = *j = 0;
            return;
        }
        h.heapSize = n;
        h.constructionNode = n / 2;
        h.siftNode = h.constructionNode;
    } else if (*indx < 0) {
        if (*indx == -2) {
            int child = h.compareFirst;
            if (isgn < 0)
                ++child;
            const int parent = h.siftNode;
            h.siftNode = child;
            request(-1, child, parent);
            return;
        }
        if (isgn > 0) {
            request(2, h.compareFirst, h.compareSecond);
            return;
        }
        if (h.constructionNode <= 1) {
            extract();
            return;
        }
        --h.constructionNode;
        h.siftNode = h.constructionNode;
    } else if (*indx == 1) {
        h.siftNode = h.constructionNode;
    }

    for (;;) {
        const int child = 2 * h.siftNode;
        if (child == h.heapSize) {
            const int parent = h.siftNode;
            h.siftNode = child;
            request(-1, child, parent);
            return;
        }
        if (child < h.heapSize) {
            request(-2, child, child + 1);
            return;
        }
        if (h.constructionNode <= 1)
            break;
        --h.constructionNode;
        h.siftNode = h.constructionNode;
    }
    extract();
}

//------------------------------------------------------------------ binary values

namespace {

// Bytes beyond the end of the file read as 0xFF.
void readBytes(FILE* in, unsigned char* bytes, int count)
{
    const std::size_t got = std::fread(bytes, 1, static_cast<std::size_t>(count), in);
    for (std::size_t k = got; k < static_cast<std::size_t>(count); ++k)
        bytes[k] = 0xFF;
}

template <class T>
T fromLittleEndian(const unsigned char* bytes)
{
    static_assert(sizeof(T) == 4 || sizeof(T) == 8);
    using U = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    U bits = 0;
    for (std::size_t k = sizeof(T); k-- > 0;)
        bits = static_cast<U>((bits << 8) | bytes[k]);
    T value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

template <class T>
void toLittleEndian(T value, unsigned char* bytes)
{
    using U = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    U bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (std::size_t k = 0; k < sizeof(T); ++k)
        bytes[k] = static_cast<unsigned char>(bits >> (8 * k));
}

template <int N>
void reverse(unsigned char* bytes)
{
    for (int k = 0; k < N / 2; ++k) {
        const unsigned char t = bytes[k];
        bytes[k] = bytes[N - 1 - k];
        bytes[N - 1 - k] = t;
    }
}

} // namespace

double Ivcon::float_read(FILE* filein)
{
    unsigned char bytes[4];
    readBytes(filein, bytes, 4);
    if (byte_swap)
        reverse<4>(bytes);
    return static_cast<double>(fromLittleEndian<float>(bytes));
}

int Ivcon::float_write(FILE* fileout, double value)
{
    unsigned char bytes[4];
    toLittleEndian(static_cast<float>(value), bytes);
    if (byte_swap)
        reverse<4>(bytes);
    std::fwrite(bytes, 1, 4, fileout);
    return 4;
}

double Ivcon::double_read(FILE* filein)
{
    unsigned char bytes[8];
    readBytes(filein, bytes, 8);
    if (byte_swap)
        reverse<8>(bytes);
    return fromLittleEndian<double>(bytes);
}

int Ivcon::double_write(FILE* fileout, double value)
{
    unsigned char bytes[8];
    toLittleEndian(value, bytes);
    if (byte_swap)
        reverse<8>(bytes);
    std::fwrite(bytes, 1, 8, fileout);
    return 8;
}

double Ivcon::float_reverse_bytes(float x)
{
    unsigned char bytes[4];
    std::memcpy(bytes, &x, 4);
    reverse<4>(bytes);
    float y;
    std::memcpy(&y, bytes, 4);
    return static_cast<double>(y);
}

double Ivcon::double_reverse_bytes(double x)
{
    unsigned char bytes[8];
    std::memcpy(bytes, &x, 8);
    reverse<8>(bytes);
    double y;
    std::memcpy(&y, bytes, 8);
    return y;
}

int32_t Ivcon::long_int_read(FILE* filein)
{
    unsigned char b[4];
    readBytes(filein, b, 4);
    std::uint32_t value;
    if (byte_swap)
        value = (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3];
    else
        value = (std::uint32_t(b[3]) << 24) | (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[1]) << 8) | b[0];
    return static_cast<int32_t>(value);
}

int Ivcon::long_int_write(FILE* fileout, int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    unsigned char b[4];
    for (int k = 0; k < 4; ++k)
        b[byte_swap ? 3 - k : k] = static_cast<unsigned char>(bits >> (8 * k));
    std::fwrite(b, 1, 4, fileout);
    return 4;
}

int16_t Ivcon::short_int_read(FILE* filein)
{
    unsigned char b[2];
    readBytes(filein, b, 2);
    const auto value = static_cast<std::uint16_t>(byte_swap ? (b[0] << 8) | b[1] : (b[1] << 8) | b[0]);
    return static_cast<int16_t>(value);
}

int Ivcon::short_int_write(FILE* fileout, int16_t value)
{
    const auto bits = static_cast<std::uint16_t>(value);
    unsigned char b[2];
    b[byte_swap ? 1 : 0] = static_cast<unsigned char>(bits & 0xFF);
    b[byte_swap ? 0 : 1] = static_cast<unsigned char>(bits >> 8);
    std::fwrite(b, 1, 2, fileout);
    return 2;
}

//------------------------------------------------------------------ reader support

bool Ivcon::line_read(FILE* filein)
{
    if (!std::fgets(input_line, sizeof input_line, filein))
        return false;
    std::size_t n = std::strlen(input_line);
    if (n > 0 && input_line[n - 1] == '\n')
        input_line[--n] = '\0';
    if (n > 0 && input_line[n - 1] == '\r')
        input_line[--n] = '\0';
    return true;
}

int Ivcon::reals_parse(const char* s, int n, double* values)
{
    int found = 0;
    while (found < n) {
        char* end = nullptr;
        const double v = std::strtod(s, &end);
        if (end == s)
            break;
        values[found++] = v;
        s = end;
        while (*s == ',' || *s == ' ' || *s == '\t')
            ++s;
    }
    for (int k = found; k < n; ++k)
        values[k] = 0.0;
    return found;
}

long long Ivcon::file_bytes_left(FILE* file)
{
    struct stat info;
    const long position = std::ftell(file);
    if (position < 0 || fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    return static_cast<long long>(info.st_size) - position;
}
