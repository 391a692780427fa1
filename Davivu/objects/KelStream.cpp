#include "objects/KelStream.h"

#include "util/Fnv1a.h"
#include "util/StringUtil.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <fstream>
#include <ios>
#include <limits>
#include <sstream>
#include <vector>

static_assert(std::endian::native == std::endian::little,
              "binary streams copy numbers as little-endian bytes");

namespace {

constexpr std::string_view kBlanks = " \t\r\n";
constexpr size_t kMaxTagLine = 1023;     // a tag or header line
constexpr size_t kMaxLengthRest = 999;   // what follows the digits of a length line
constexpr size_t kMaxNumberText = 128;
constexpr size_t kMaxBlobWord = 64;
constexpr char kLengthPlaceholder[] = "          \n";  // ten blanks and a line feed

// ---- Reading state kept in the stream itself ----------------------------------
// The sized blocks being read (innermost last), so that no read passes the end of
// its block, and whether a text-mode value read left its trailing blank unread.

struct Block {
    int64_t start;
    int64_t end;
};
using BlockStack = std::vector<Block>;

int blockIndex()
{
    static const int index = std::ios_base::xalloc();
    return index;
}

int pendingBlankIndex()
{
    static const int index = std::ios_base::xalloc();
    return index;
}

void blockStackEvent(std::ios_base::event event, std::ios_base& ios, int index)
{
    void*& slot = ios.pword(index);
    if (event == std::ios_base::erase_event) {
        delete static_cast<BlockStack*>(slot);
        slot = nullptr;
    } else if (event == std::ios_base::copyfmt_event) {
        slot = nullptr;  // the copied pointer belongs to the source stream
    }
}

BlockStack* blockStack(std::ios_base& ios, bool create)
{
    void*& slot = ios.pword(blockIndex());
    if (!slot && create) {
        slot = new BlockStack;
        ios.register_callback(blockStackEvent, blockIndex());
    }
    return static_cast<BlockStack*>(slot);
}

int64_t readPosition(std::iostream* stream)
{
    if (stream->fail() || !stream->rdbuf())
        return -1;
    return stream->rdbuf()->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
}

bool isBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads through the stream buffer, never past the end of the innermost sized block.
// Any failure puts the stream in its failed state.
class BoundedInput {
public:
    enum class LineEnd { Feed, End, Limit, TooLong };

    explicit BoundedInput(std::iostream* stream) : m_stream(stream), m_buf(stream->rdbuf())
    {
        if (!stream->good() || !m_buf) {
            fail();
            return;
        }
        if (const BlockStack* stack = blockStack(*stream, false); stack && !stack->empty()) {
            const int64_t pos = m_buf->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
            if (pos >= 0)
                m_left = std::max<int64_t>(0, stack->back().end - pos);
        }
        long& pending = stream->iword(pendingBlankIndex());
        if (pending) {
            pending = 0;
            if (peek() == ' ')
                bump();
        }
    }

    bool ok() const { return m_ok; }
    int64_t left() const { return m_left; }
    bool atLimit() const { return m_left <= 0; }

    int peek()
    {
        if (!m_ok || m_left <= 0)
            return std::char_traits<char>::eof();
        return m_buf->sgetc();
    }

    int bump()
    {
        if (!m_ok || m_left <= 0)
            return std::char_traits<char>::eof();
        const int c = m_buf->sbumpc();
        if (c != std::char_traits<char>::eof())
            --m_left;
        return c;
    }

    // Reads up to n bytes; returns how many were read.
    size_t read(char* to, size_t n)
    {
        if (!m_ok)
            return 0;
        n = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(n), m_left));
        const std::streamsize got = m_buf->sgetn(to, static_cast<std::streamsize>(n));
        m_left -= got;
        return static_cast<size_t>(got);
    }

    // Reads and drops up to n bytes; returns how many were dropped.
    int64_t skip(int64_t n)
    {
        char scratch[4096];
        int64_t done = 0;
        while (done < n) {
            const size_t chunk = static_cast<size_t>(std::min<int64_t>(n - done, sizeof scratch));
            const size_t got = read(scratch, chunk);
            done += static_cast<int64_t>(got);
            if (got < chunk)
                break;
        }
        return done;
    }

    bool readExact(void* to, size_t n)
    {
        if (read(static_cast<char*>(to), n) == n)
            return true;
        fail();
        return false;
    }

    bool skipSpace()
    {
        for (int c = peek(); c != std::char_traits<char>::eof(); c = peek()) {
            if (!isBlank(c))
                return true;
            bump();
        }
        return false;
    }

    // The next run of non-blank characters, after skipping blanks.
    bool token(std::string& out, size_t maxLength)
    {
        out.clear();
        if (!skipSpace()) {
            fail();
            return false;
        }
        for (int c = peek(); c != std::char_traits<char>::eof() && !isBlank(c); c = peek()) {
            if (out.size() >= maxLength) {
                fail();
                return false;
            }
            out.push_back(static_cast<char>(c));
            bump();
        }
        return true;
    }

    // Up to the next line feed, which is consumed and not stored.
    LineEnd line(std::string& out, size_t maxLength)
    {
        out.clear();
        for (;;) {
            const int c = bump();
            if (c == std::char_traits<char>::eof())
                return atLimit() ? LineEnd::Limit : LineEnd::End;
            if (c == '\n')
                return LineEnd::Feed;
            if (out.size() >= maxLength)
                return LineEnd::TooLong;
            out.push_back(static_cast<char>(c));
        }
    }

    // Consumes one line of at most maxLength characters.
    bool consumeLine(size_t maxLength)
    {
        std::string scratch;
        const LineEnd end = line(scratch, maxLength);
        if (end == LineEnd::Feed || (end == LineEnd::End && !scratch.empty()))
            return true;
        fail();
        return false;
    }

    // A value line of any length; its end may also be the end of the stream.
    bool valueLine(std::string& out)
    {
        const LineEnd end = line(out, std::numeric_limits<size_t>::max());
        if (end == LineEnd::Feed || (end == LineEnd::End && !out.empty()))
            return true;
        out.clear();
        fail();
        return false;
    }

    // The rest of a value element: the closing tag line after the value line.
    bool closeElement()
    {
        if (!skipSpace() || bump() == std::char_traits<char>::eof()) {
            fail();
            return false;
        }
        return consumeLine(kMaxTagLine);
    }

    void leaveBlank() { m_stream->iword(pendingBlankIndex()) = 1; }

    void fail()
    {
        m_stream->setstate(std::ios_base::failbit);
        m_ok = false;
        m_left = 0;
    }

private:
    std::iostream* m_stream;
    std::streambuf* m_buf;
    int64_t m_left = std::numeric_limits<int64_t>::max();
    bool m_ok = true;
};

template <class T>
bool parseInteger(const std::string& text, T& value)
{
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+')
        ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last && first != last;
}

bool parseReal(const std::string& text, double& value)
{
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+')
        ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last && first != last;
}

bool parseNumber(const std::string& text, int32_t& value) { return parseInteger(text, value); }
bool parseNumber(const std::string& text, long long& value) { return parseInteger(text, value); }
bool parseNumber(const std::string& text, double& value) { return parseReal(text, value); }

bool readTextNumber(BoundedInput& in, auto& value)
{
    std::string text;
    if (!in.token(text, kMaxNumberText))
        return false;
    if (!parseNumber(text, value)) {
        in.fail();
        return false;
    }
    return true;
}

// A number in the given mode; the variable is written only when the read succeeds.
template <class T>
void readNumber(BoundedInput& in, int32_t mode, T& value)
{
    if (!in.ok())
        return;
    T read{};
    switch (mode) {
    case 0:
        if (in.readExact(&read, sizeof read))
            value = read;
        return;
    case 1:
        if (readTextNumber(in, read)) {
            value = read;
            in.leaveBlank();
        }
        return;
    case 2:
        if (in.consumeLine(kMaxTagLine) && readTextNumber(in, read)) {
            value = read;
            in.closeElement();
        }
        return;
    default:
        return;
    }
}

void writeTag(std::ostream* stream, std::string_view name, bool closing)
{
    stream->put('<');
    if (closing)
        stream->put('/');
    stream->write(name.data(), static_cast<std::streamsize>(name.size()));
    stream->write(">\n", 2);
}

template <class T>
void writeRaw(std::ostream* stream, T value)
{
    stream->write(reinterpret_cast<const char*>(&value), sizeof value);
}

template <class T>
void writeNumber(std::ostream* stream, int32_t mode, T value, std::string_view name)
{
    switch (mode) {
    case 0:
        writeRaw(stream, value);
        break;
    case 1:
        *stream << value << ' ';
        break;
    case 2:
        writeTag(stream, name, false);
        *stream << value << '\n';
        writeTag(stream, name, true);
        break;
    default:
        break;
    }
}

// Line feeds and carriage returns of a value are stored as bytes 7 and 8.
std::string escapeText(const std::string& value)
{
    std::string out = value;
    for (char& c : out) {
        if (c == '\n')
            c = '\a';
        else if (c == '\r')
            c = '\b';
    }
    return out;
}

std::string unescapeText(const std::string& line)
{
    std::string out = trim(line, kBlanks);
    for (char& c : out) {
        if (c == '\r' || c == '\a')
            c = '\n';
        else if (c == '\b')
            c = '\r';
    }
    return out;
}

// Narrows a double to float; values beyond the float range become infinite.
float narrowToFloat(double value)
{
    constexpr double kMax = std::numeric_limits<float>::max();
    if (value > kMax)
        return std::numeric_limits<float>::infinity();
    if (value < -kMax)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// Text files are written with CR LF line ends and read with either.
std::string toCrLf(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

std::string fromCrLf(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out.push_back(text[i]);
    }
    return out;
}

std::string binaryBytes(KelStream& object)
{
    const int32_t mode = object.getSerialMode();
    object.setSerialMode(0);
    std::stringstream stream;
    object.serialize(&stream, false, true);
    object.setSerialMode(mode);
    return stream.str();
}

} // namespace

KelStream::~KelStream() = default;

void KelStream::setSerialMode(int32_t mode)
{
    m_serialMode = mode;
}

void KelStream::startChild(KelStream& owner, std::string name, bool keepOwnMode)
{
    m_savedSerialMode = m_serialMode;
    if (!keepOwnMode)
        setSerialMode(owner.m_serialMode);
    m_serialStamp = owner.m_serialStamp;
    m_serialPrefix = name + "_" + owner.m_serialPrefix;
}

void KelStream::endChild()
{
    setSerialMode(m_savedSerialMode);
    m_serialStamp = nullptr;
    m_serialPrefix.clear();
}

KelStream* KelStream::createInstance(int32_t /*type*/) const
{
    return createInstance();
}

void KelStream::inoutStamp(KelStamp* stamp, std::string* prefix, bool read)
{
    m_serialStamp = stamp;
    if (prefix)
        m_serialPrefix = *prefix;
    std::stringstream scratch;
    serialize(&scratch, read, true);
    m_serialPrefix.clear();
    if (prefix)
        stampPrefix(prefix, read);
    m_serialStamp = nullptr;
}

int32_t KelStream::getSerialMode() const
{
    return m_serialMode;
}

int32_t KelStream::getHashCode()
{
    return static_cast<int32_t>(kel::fnv1aLow32(getStream()));
}

void KelStream::copyTo(KelStream* target) const
{
    auto* self = const_cast<KelStream*>(this);
    const int32_t mode = m_serialMode;
    self->setSerialMode(0);
    target->setSerialMode(0);
    std::stringstream stream;
    self->serialize(&stream, false, true);
    target->serialize(&stream, true, true);
    self->setSerialMode(mode);
    target->setSerialMode(mode);
}

bool KelStream::equals(KelStream& other) const
{
    return binaryBytes(*const_cast<KelStream*>(this)) == binaryBytes(other);
}

KelStream* KelStream::clone() const
{
    KelStream* copy = createInstance();
    copyTo(copy);
    return copy;
}

std::string KelStream::getStream()
{
    setSerialMode(m_serialMode);
    std::stringstream stream;
    serialize(&stream, false, true);
    return stream.str();
}

bool KelStream::setStream(std::string text)
{
    setSerialMode(m_serialMode);
    std::stringstream stream(std::move(text));
    serialize(&stream, true, true);
    return !stream.fail();
}

bool KelStream::saveToFile(const char* fileName, const char* header, bool sized)
{
    setSerialMode(m_serialMode);
    if (!fileName)
        return false;
    std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
    if (!file.is_open())
        return false;
    std::stringstream stream;
    if (header && m_serialMode == 2)
        stream << header << '\n';
    serialize(&stream, false, sized);
    const std::string bytes = m_serialMode == 0 ? stream.str() : toCrLf(stream.str());
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    return !stream.fail() && !file.fail();
}

bool KelStream::loadFromFile(const char* fileName, int32_t skipLines, bool sized)
{
    setSerialMode(m_serialMode);
    if (!fileName)
        return false;
    std::ifstream file(fileName, std::ios::binary);
    if (!file.is_open())
        return false;
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        return false;
    std::stringstream stream(m_serialMode == 0 ? std::move(bytes) : fromCrLf(bytes));
    if (m_serialMode == 2) {
        for (int32_t i = 0; i < skipLines; ++i) {
            BoundedInput in(&stream);
            if (!in.consumeLine(kMaxTagLine))
                return false;
        }
    }
    serialize(&stream, true, sized);
    return !stream.fail();
}

bool KelStream::serializeSignature(std::iostream* stream, std::string signature, bool read)
{
    if (!read) {
        inout(stream, signature, "Signature", false);
        return true;
    }
    std::string stored;
    inout(stream, stored, "Signature", true);
    return stored == signature;
}

// ---- Field operations -------------------------------------------------------------

template <class T>
void KelStream::inoutValue(std::iostream* stream, T& value, std::string_view name, bool read)
{
    if (m_serialStamp)
        stampField(value, name, read);
    else if (read)
        get(stream, value);
    else
        put(stream, value, name);
}

void KelStream::inout(std::iostream* stream, int32_t& value, std::string_view name, bool read)
{
    inoutValue(stream, value, name, read);
}

void KelStream::inout(std::iostream* stream, uint32_t& value, std::string_view name, bool read)
{
    if (m_serialStamp) {
        stampField(value, name, read);
        return;
    }
    int32_t bits = static_cast<int32_t>(value);
    if (read) {
        get(stream, bits);
        value = static_cast<uint32_t>(bits);
    } else {
        put(stream, bits, name);
    }
}

void KelStream::inout(std::iostream* stream, long long& value, std::string_view name, bool read)
{
    if (m_serialStamp)
        return;  // 64-bit integers have no property-sheet form
    if (read)
        get(stream, value);
    else
        put(stream, value, name);
}

void KelStream::inout(std::iostream* stream, float& value, std::string_view name, bool read)
{
    if (m_serialStamp) {
        stampField(value, name, read);
        return;
    }
    double wide = value;
    if (read) {
        get(stream, wide);
        value = narrowToFloat(wide);
    } else {
        put(stream, wide, name);
    }
}

void KelStream::inout(std::iostream* stream, double& value, std::string_view name, bool read)
{
    inoutValue(stream, value, name, read);
}

void KelStream::inout(std::iostream* stream, std::string& value, std::string_view name, bool read)
{
    inoutValue(stream, value, name, read);
}

void KelStream::inout(std::iostream* stream, bool& value, std::string_view name, bool read)
{
    inoutValue(stream, value, name, read);
}

void KelStream::inout(std::iostream* stream, char& value, std::string_view name, bool read)
{
    inoutValue(stream, value, name, read);
}

void KelStream::inoutBlob(std::iostream* stream, std::string& data, std::string_view /*name*/, bool read)
{
    if (m_serialStamp || m_serialMode < 0 || m_serialMode > 2)
        return;
    if (read)
        getBlob(stream, data);
    else
        putBlob(stream, data);
}

void KelStream::XmlHeader(std::iostream* stream, std::string_view className, bool read)
{
    if (m_serialStamp || m_serialMode != 2)
        return;
    if (read)
        getXML(stream);
    else
        putHeader(stream, className);
}

void KelStream::XmlFooter(std::iostream* stream, std::string_view className, bool read)
{
    if (m_serialStamp || m_serialMode != 2)
        return;
    if (read)
        getXML(stream);
    else
        putFooter(stream, className);
}

// ---- Sized blocks -------------------------------------------------------------------

int32_t KelStream::serializeStart(std::iostream* stream, bool read, bool sized, int32_t& size)
{
    if (m_serialStamp)
        return 0;
    if (!read) {
        const int32_t start = getStreamPosition(stream, false);
        if (sized && m_serialMode != 2)
            stream->write(kLengthPlaceholder, sizeof kLengthPlaceholder - 1);
        return start;
    }
    if (!sized || m_serialMode == 2)
        return getStreamPosition(stream, true);

    BoundedInput in(stream);
    // The block begins at its length line; a blank left by a text-mode value before
    // it belongs to the enclosing level.
    in.skipSpace();
    const int64_t start = readPosition(stream);
    std::string digits;
    int32_t length = 0;
    bool valid = in.token(digits, kMaxNumberText) && parseInteger(digits, length) &&
                 in.consumeLine(kMaxLengthRest);
    if (valid && start >= 0) {
        // The block must hold its own length line and fit inside its owner.
        const int64_t lineLength = readPosition(stream) - start;
        valid = length >= lineLength && length - lineLength <= in.left();
    }
    if (!valid)
        in.fail();
    else
        size = length;

    if (start >= 0) {
        BlockStack* stack = blockStack(*stream, true);
        while (!stack->empty() && stack->back().end <= start)
            stack->pop_back();  // blocks whose reader never closed them
        stack->push_back(Block{start, valid ? start + length : start});
    }
    return static_cast<int32_t>(std::max<int64_t>(start, 0));
}

bool KelStream::isFinished(std::iostream* stream, bool read, bool sized, int32_t start, int32_t size)
{
    if (m_serialStamp || !read || !sized)
        return false;
    const int32_t position = getStreamPosition(stream, true);
    const auto remaining = static_cast<int32_t>(static_cast<uint32_t>(start) + static_cast<uint32_t>(size) -
                                                static_cast<uint32_t>(position));
    if (m_serialMode == 0)
        return remaining <= 0;
    return remaining == 0 || remaining == 1;
}

void KelStream::serializeEnd(std::iostream* stream, bool read, bool sized, int32_t start, int32_t size)
{
    if (m_serialStamp || !sized)
        return;
    if (read) {
        if (m_serialMode != 2 && !stream->fail()) {
            BoundedInput in(stream);
            const int64_t rest = static_cast<int64_t>(start) + size - readPosition(stream);
            if (rest > 0) {
                if (in.skip(rest) < rest)
                    in.fail();
                stream->iword(pendingBlankIndex()) = 0;
            }
        }
        if (BlockStack* stack = blockStack(*stream, false)) {
            const auto match = std::find_if(stack->rbegin(), stack->rend(),
                                            [start](const Block& b) { return b.start == start; });
            if (match != stack->rend())
                stack->erase(std::prev(match.base()), stack->end());
        }
        return;
    }
    if (m_serialMode == 2 || stream->fail())
        return;
    const std::streamoff end = stream->tellp();
    if (end < 0)
        return;
    stream->seekp(start);
    *stream << static_cast<int32_t>(end - start);
    stream->seekp(0, std::ios_base::end);
}

bool KelStream::getNonBlank(std::iostream* stream, char& c)
{
    BoundedInput in(stream);
    if (!in.skipSpace()) {
        in.fail();
        return false;
    }
    c = static_cast<char>(in.bump());
    return true;
}

// ---- Writing ------------------------------------------------------------------------

void KelStream::put(std::ostream* stream, int32_t value, std::string_view name)
{
    writeNumber(stream, m_serialMode, value, name);
}

void KelStream::put(std::ostream* stream, long long value, std::string_view name)
{
    writeNumber(stream, m_serialMode, value, name);
}

void KelStream::put(std::ostream* stream, double value, std::string_view name)
{
    stream->precision(15);
    writeNumber(stream, m_serialMode, value, name);
}

void KelStream::put(std::ostream* stream, const std::string& value, std::string_view name)
{
    if (m_serialMode < 0 || m_serialMode > 2)
        return;
    const std::string text = escapeText(value);
    if (m_serialMode == 2)
        writeTag(stream, name, false);
    stream->write(text.data(), static_cast<std::streamsize>(text.size()));
    stream->put('\n');
    if (m_serialMode == 2)
        writeTag(stream, name, true);
}

void KelStream::put(std::ostream* stream, bool value, std::string_view name)
{
    switch (m_serialMode) {
    case 0:
        stream->put(value ? '\1' : '\0');
        break;
    case 1:
        stream->write(value ? "1 " : "0 ", 2);
        break;
    case 2:
        writeTag(stream, name, false);
        stream->write(value ? "1\n" : "0\n", 2);
        writeTag(stream, name, true);
        break;
    default:
        break;
    }
}

void KelStream::put(std::ostream* stream, char value, std::string_view name)
{
    switch (m_serialMode) {
    case 0:
        stream->put(value);
        break;
    case 1:
        stream->put(value);
        stream->put(' ');
        break;
    case 2:
        writeTag(stream, name, false);
        stream->put(value);
        stream->put('\n');
        writeTag(stream, name, true);
        break;
    default:
        break;
    }
}

void KelStream::putBlob(std::ostream* stream, const std::string& data)
{
    *stream << "BLOB " << static_cast<int32_t>(data.size()) << '\n';
    stream->write(data.data(), static_cast<std::streamsize>(data.size()));
}

void KelStream::putHeader(std::ostream* stream, std::string_view className)
{
    writeTag(stream, className, false);
}

void KelStream::putFooter(std::ostream* stream, std::string_view className)
{
    writeTag(stream, className, true);
}

// ---- Reading ------------------------------------------------------------------------

void KelStream::get(std::iostream* stream, int32_t& value)
{
    BoundedInput in(stream);
    readNumber(in, m_serialMode, value);
}

void KelStream::get(std::iostream* stream, long long& value)
{
    BoundedInput in(stream);
    readNumber(in, m_serialMode, value);
}

void KelStream::get(std::iostream* stream, double& value)
{
    BoundedInput in(stream);
    readNumber(in, m_serialMode, value);
}

void KelStream::get(std::iostream* stream, bool& value)
{
    BoundedInput in(stream);
    if (!in.ok())
        return;
    if (m_serialMode == 0) {
        char byte = 0;
        if (in.readExact(&byte, 1))
            value = byte != 0;
        return;
    }
    if (m_serialMode != 1 && m_serialMode != 2)
        return;
    int32_t number = 0;
    readNumber(in, m_serialMode, number);
    if (!in.ok())
        return;
    if (number != 0 && number != 1) {
        in.fail();
        return;
    }
    value = number != 0;
}

void KelStream::get(std::iostream* stream, char& value)
{
    BoundedInput in(stream);
    if (!in.ok())
        return;
    switch (m_serialMode) {
    case 0:
        in.readExact(&value, 1);
        return;
    case 1: {
        // A blank left by a preceding number has already been taken; the character
        // is the next byte, followed by its own blank.
        const int c = in.bump();
        if (c == std::char_traits<char>::eof()) {
            in.fail();
            return;
        }
        value = static_cast<char>(c);
        in.bump();
        return;
    }
    case 2: {
        if (!in.consumeLine(kMaxTagLine))
            return;
        const int c = in.bump();
        if (c == std::char_traits<char>::eof()) {
            in.fail();
            return;
        }
        value = static_cast<char>(c);
        in.closeElement();
        return;
    }
    default:
        return;
    }
}

void KelStream::get(std::iostream* stream, std::string& value)
{
    value.clear();
    BoundedInput in(stream);
    if (!in.ok() || m_serialMode < 0 || m_serialMode > 2)
        return;
    std::string line;
    if (m_serialMode == 2 && !in.consumeLine(kMaxTagLine))
        return;
    if (!in.valueLine(line))
        return;
    if (m_serialMode == 2 && !in.consumeLine(kMaxTagLine))
        return;
    value = unescapeText(line);
}

void KelStream::getBlob(std::iostream* stream, std::string& data)
{
    BoundedInput in(stream);
    std::string word;
    std::string digits;
    int32_t count = 0;
    if (!in.token(word, kMaxBlobWord) || !in.token(digits, kMaxNumberText))
        return;
    if (!parseInteger(digits, count) || count < 0 || in.bump() == std::char_traits<char>::eof()) {
        in.fail();
        return;
    }
    // Read in chunks so that a damaged count never allocates more than the stream holds.
    std::string bytes;
    char chunk[65536];
    while (bytes.size() < static_cast<size_t>(count)) {
        const size_t want = std::min(sizeof chunk, static_cast<size_t>(count) - bytes.size());
        const size_t got = in.read(chunk, want);
        bytes.append(chunk, got);
        if (got < want) {
            in.fail();
            return;
        }
    }
    data = std::move(bytes);
}

void KelStream::getXML(std::iostream* stream)
{
    BoundedInput in(stream);
    in.consumeLine(kMaxTagLine);
}

int32_t KelStream::getStreamPosition(std::iostream* stream, bool read)
{
    int64_t position = -1;
    if (read)
        position = readPosition(stream);
    else if (!stream->fail())
        position = stream->tellp();
    return position < 0 ? 0 : static_cast<int32_t>(position);
}
