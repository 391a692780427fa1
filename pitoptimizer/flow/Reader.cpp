#include "flow/Reader.h"

#include "flow/ErrorWriter.h"

#include <cerrno>
#include <climits>
#include <algorithm>
#include <functional>
#include <vector>
#include <utility>

namespace flow {

namespace {

constexpr int kEnd = -1;      // no character left
constexpr int kLineEnd = '\n'; // LF, CR or CR LF

struct Position {
    unsigned line = 1;
    unsigned column = 1;
};

std::string format(const char* fmt, const std::string& a)
{
    char buf[512];
    std::snprintf(buf, sizeof buf, fmt, a.c_str());
    return buf;
}

// The first arc (by position) that repeats the tail and head of an earlier one, as the
// indexes of the earlier and the later arc; none: both -1. Sorting once costs far less
// than looking every arc up as it comes.
std::pair<int64_t, int64_t> firstParallelArc(const std::vector<Arc>& arcs)
{
    // (tail, head) packed, then the arc's index: sorting keeps equal arcs together in file order.
    std::vector<std::pair<uint64_t, int64_t>> keys(arcs.size());
    for (size_t i = 0; i < arcs.size(); ++i)
        keys[i] = {(static_cast<uint64_t>(static_cast<uint32_t>(arcs[i].tail)) << 32) |
                       static_cast<uint32_t>(arcs[i].head),
                   static_cast<int64_t>(i)};
    std::sort(keys.begin(), keys.end());
    std::pair<int64_t, int64_t> first{-1, -1};
    for (size_t i = 1; i < keys.size(); ++i)
        if (keys[i].first == keys[i - 1].first &&
            (first.second < 0 || keys[i].second < first.second))
            first = {keys[i - 1].second, keys[i].second};
    return first;
}

} // namespace

struct Reader::State {
    State(std::string n, std::istream& in, bool echo)
        : input(in), errors(std::move(n), echo ? stderr : nullptr)
    {
    }

    std::istream& input;
    Position last;    // of the character read last
    Position next;    // of the next character to read
    ErrorWriter errors;
    int pushed = kEnd - 1; // a character pushed back, or none
    bool failed = false;

    // --- character layer ---

    // Characters come straight from the stream's buffer: a sentry per character would
    // cost more than the parsing.
    int rawGet()
    {
        std::streambuf* buffer = input.rdbuf();
        int c = std::char_traits<char>::eof();
        try {
            c = buffer ? buffer->sbumpc() : c;
        } catch (...) {
            input.setstate(std::ios::badbit);
        }
        if (c == std::char_traits<char>::eof()) {
            if (!buffer)
                input.setstate(std::ios::badbit);
            else
                input.setstate(std::ios::eofbit);
            if (input.bad() && !failed) {
                errors.systemError(errno ? errno : EIO);
                failed = true;
            }
            return kEnd;
        }
        return static_cast<unsigned char>(c);
    }

    int peekRaw()
    {
        std::streambuf* buffer = input.rdbuf();
        return buffer ? buffer->sgetc() : std::char_traits<char>::eof();
    }

    int readChar()
    {
        int c;
        if (pushed != kEnd - 1) {
            c = pushed;
            pushed = kEnd - 1;
        } else {
            c = rawGet();
            if (c == '\r') {
                // CR LF, a lone CR and a CR that ends the input all end a line, so that
                // files with CR line ends read like the others.
                if (peekRaw() == '\n')
                    input.rdbuf()->sbumpc();
                c = kLineEnd;
            }
        }
        if (c == kEnd)
            return c;
        last = next;
        if (c == kLineEnd) {
            ++next.line;
            next.column = 1;
        } else if (c == '\t') {
            next.column = ((next.column - 1) / 8 + 1) * 8 + 1;
        } else {
            ++next.column;
        }
        return c;
    }

    void unreadChar(int c)
    {
        if (c == kEnd)
            return;
        pushed = c;
        next = last;
    }

    static bool isBlank(int c) { return c == ' ' || c == '\t'; }

    // --- diagnostics ---

    // Called before an error is reported; true when it reported an earlier error itself.
    std::function<bool()> earlierError;

    bool errorAt(const Position& p, const std::string& message)
    {
        if (!takeEarlierError())
            errors.error(p.line, p.column, message);
        failed = true;
        return false;
    }
    bool error(const std::string& message) { return errorAt(next, message); }
    bool errorNoColumn(const std::string& message)
    {
        if (!takeEarlierError())
            errors.error(next.line, 0, message);
        failed = true;
        return false;
    }
    bool takeEarlierError()
    {
        std::function<bool()> check = std::move(earlierError);
        earlierError = nullptr;
        return check && check();
    }

    // --- token layer ---

    bool expectDesignator(const char* what, char designator)
    {
        for (;;) {
            const int c = readChar();
            if (isBlank(c) || c == kLineEnd)
                continue;
            if (c == 'c') {
                int d;
                do
                    d = readChar();
                while (d != kLineEnd && d != kEnd);
                continue;
            }
            if (c == designator)
                return true;
            char buf[256];
            if (c == kEnd) {
                std::snprintf(buf, sizeof buf, "%s '%c' expected before end of file", what,
                              designator);
                return error(buf);
            }
            unreadChar(c);
            std::snprintf(buf, sizeof buf, "%s '%c' or comment line 'c' expected", what,
                          designator);
            return error(buf);
        }
    }

    bool expectBlank(const char* what)
    {
        int c = readChar();
        if (!isBlank(c)) {
            if (c == kEnd)
                return error(format("%s expected before end of file", what));
            unreadChar(c);
            if (c == kLineEnd)
                return error(format("%s expected before end of line", what));
            return error(format("space expected before %s", what));
        }
        do
            c = readChar();
        while (isBlank(c));
        if (c == kEnd)
            return error(format("%s expected before end of file", what));
        unreadChar(c);
        if (c == kLineEnd)
            return error(format("%s expected before end of line", what));
        return true;
    }

    bool readInt(const char* what, int32_t low, int32_t high, int32_t* value)
    {
        if (!expectBlank(what))
            return false;
        const Position token = next;
        auto fail = [&] {
            char buf[256];
            std::snprintf(buf, sizeof buf, "%s: integer between %d and %d expected", what,
                          low, high);
            return errorAt(token, buf);
        };
        long long v = 0;
        for (;;) {
            const int c = readChar();
            if (c == kEnd)
                break;
            if (isBlank(c) || c == kLineEnd) {
                unreadChar(c);
                break;
            }
            if (c < '0' || c > '9')
                return fail();
            const int digit = c - '0';
            if (v > high / 10 || (v == high / 10 && digit > high % 10))
                return fail();
            v = v * 10 + digit;
        }
        if (v < low)
            return fail();
        *value = static_cast<int32_t>(v);
        return true;
    }

    bool expectEndOfLine()
    {
        int c;
        do
            c = readChar();
        while (isBlank(c));
        if (c == kLineEnd)
            return true;
        if (c == kEnd)
            return error("end of line expected before end of file");
        unreadChar(c);
        return error("end of line expected");
    }

    bool expectWord(const char* what, const char* word)
    {
        if (!expectBlank(what))
            return false;
        const Position token = next;
        for (const char* w = word; *w; ++w) {
            const int c = readChar();
            if (c != *w) {
                unreadChar(c);
                return errorAt(token, std::string(what) + " \"" + word + "\" expected");
            }
        }
        const int c = readChar();
        unreadChar(c);
        if (!(isBlank(c) || c == kLineEnd || c == kEnd))
            return errorAt(token, std::string(what) + " \"" + word + "\" expected");
        return true;
    }
};

Reader::Reader(std::string name, std::istream& input, bool echo)
    : m_state(std::make_unique<State>(std::move(name), input, echo))
{
}

Reader::~Reader() = default;

const std::string& Reader::errorText() const
{
    return m_state->errors.text();
}

bool Reader::readProblem(Problem& problem)
{
    State& s = *m_state;
    Problem p;
    int32_t nodes = 0, arcs = 0;
    if (!s.expectDesignator("problem line", 'p') || !s.expectWord("problem designator", "max") ||
        !s.readInt("number of nodes", 2, 2147483646, &nodes))
        return false;
    const int32_t bound =
        2147483647 / nodes < nodes - 1 ? 2147483647 : nodes * (nodes - 1);
    if (!s.readInt("number of arcs", 0, bound, &arcs) || !s.expectEndOfLine())
        return false;
    p.nodeCount = nodes;

    unsigned roleLine[2] = {0, 0}; // line of the source and of the sink descriptor
    int32_t roleNode[2] = {0, 0};
    const char* roleName[2] = {"source", "sink"};
    for (int n = 0; n < 2; ++n) {
        int32_t node = 0;
        if (!s.expectDesignator("node descriptor", 'n') || !s.readInt("node", 1, nodes, &node) ||
            !s.expectBlank("node designator"))
            return false;
        const unsigned line = s.next.line;
        const int c = s.readChar();
        int role;
        if (c == 's')
            role = 0;
        else if (c == 't')
            role = 1;
        else {
            s.unreadChar(c);
            return s.error("node designator: 's' for source or 't' for sink expected");
        }
        if (roleLine[role] != 0) {
            s.errorNoColumn(std::string("more than one ") + roleName[role]);
            s.errors.note(roleLine[role], 0, "previous node descriptor was here");
            return false;
        }
        const int other = 1 - role;
        if (roleLine[other] != 0 && roleNode[other] == node) {
            s.errorNoColumn(std::string(roleName[role]) + " not distinct from " + roleName[other]);
            s.errors.note(roleLine[other], 0, "previous node descriptor was here");
            return false;
        }
        roleLine[role] = line;
        roleNode[role] = node;
        if (!s.expectEndOfLine())
            return false;
    }
    p.source = roleNode[0];
    p.sink = roleNode[1];

    // Parallel arcs are found once the arcs are read, or when another error stops the
    // reading: whichever came first in the file is reported.
    std::vector<unsigned> lines; // of every arc's descriptor
    auto parallelArc = [&] {
        const auto [earlier, later] = firstParallelArc(p.arcs);
        if (later < 0)
            return false;
        s.errors.error(lines[static_cast<size_t>(later)], 0, "parallel arc");
        s.errors.note(lines[static_cast<size_t>(earlier)], 0, "previous arc descriptor was here");
        s.failed = true;
        return true;
    };
    s.earlierError = parallelArc;
    p.arcs.reserve(static_cast<size_t>(std::min<int32_t>(arcs, 1 << 24)));
    lines.reserve(p.arcs.capacity());
    for (int32_t i = 0; i < arcs; ++i) {
        Arc a;
        if (!s.expectDesignator("arc descriptor", 'a'))
            return false;
        const unsigned line = s.next.line;
        if (!s.readInt("tail node", 1, nodes, &a.tail) || !s.readInt("head node", 1, nodes, &a.head))
            return false;
        if (a.tail == a.head)
            return s.errorNoColumn("self-loop");
        if (!s.readInt("arc capacity", 0, 2147483647, &a.capacity))
            return false;
        p.arcs.push_back(a);
        lines.push_back(line);
        if (!s.expectEndOfLine())
            return false;
    }
    s.earlierError = nullptr;
    if (parallelArc())
        return false;
    problem = std::move(p);
    return true;
}

bool Reader::readSolution(const Problem& problem, Solution& solution)
{
    State& s = *m_state;
    Solution r;
    if (!s.expectDesignator("solution line", 's') ||
        !s.readInt("objective value", 0, 2147483647, &r.value))
        return false;
    r.flows.reserve(problem.arcs.size());
    for (const Arc& a : problem.arcs) {
        int32_t tail = 0, head = 0, f = 0;
        if (!s.expectDesignator("flow assignment", 'f') || !s.readInt("tail node", a.tail, a.tail, &tail) ||
            !s.readInt("head node", a.head, a.head, &head) ||
            !s.readInt("amount of flow", 0, a.capacity, &f) || !s.expectEndOfLine())
            return false;
        r.flows.push_back(f);
    }
    solution = std::move(r);
    return true;
}

} // namespace flow
