#include "kelui_wx/PageScript.h"

#include <glib.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace kel::ui::wx {

namespace {

class Reader {
public:
    explicit Reader(const std::string& text) : m_text(text) {}

    std::optional<PageScript::Json> document()
    {
        auto value = read(0);
        blanks();
        if (!value || m_at != m_text.size())
            return std::nullopt;
        return value;
    }

private:
    void blanks()
    {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t' || m_text[m_at] == '\n' || m_text[m_at] == '\r'))
            ++m_at;
    }

    bool literal(const char* word)
    {
        const std::string w(word);
        if (m_text.compare(m_at, w.size(), w) != 0)
            return false;
        m_at += w.size();
        return true;
    }

    std::optional<PageScript::Json> read(int depth)
    {
        if (depth > 64)
            return std::nullopt;
        blanks();
        if (m_at >= m_text.size())
            return std::nullopt;
        PageScript::Json value;
        const size_t start = m_at;
        const char c = m_text[m_at];
        if (c == '{') {
            ++m_at;
            value.kind = PageScript::Json::Object;
            blanks();
            if (m_at < m_text.size() && m_text[m_at] == '}') {
                ++m_at;
            } else {
                for (;;) {
                    blanks();
                    auto name = string();
                    blanks();
                    if (!name || m_at >= m_text.size() || m_text[m_at] != ':')
                        return std::nullopt;
                    ++m_at;
                    auto member = read(depth + 1);
                    if (!member)
                        return std::nullopt;
                    value.members.emplace_back(std::move(*name), std::move(*member));
                    blanks();
                    if (m_at < m_text.size() && m_text[m_at] == ',') {
                        ++m_at;
                        continue;
                    }
                    if (m_at < m_text.size() && m_text[m_at] == '}') {
                        ++m_at;
                        break;
                    }
                    return std::nullopt;
                }
            }
            value.text = m_text.substr(start, m_at - start);
        } else if (c == '[') {
            ++m_at;
            value.kind = PageScript::Json::Array;
            blanks();
            if (m_at < m_text.size() && m_text[m_at] == ']') {
                ++m_at;
            } else {
                for (;;) {
                    auto item = read(depth + 1);
                    if (!item)
                        return std::nullopt;
                    value.items.push_back(std::move(*item));
                    blanks();
                    if (m_at < m_text.size() && m_text[m_at] == ',') {
                        ++m_at;
                        continue;
                    }
                    if (m_at < m_text.size() && m_text[m_at] == ']') {
                        ++m_at;
                        break;
                    }
                    return std::nullopt;
                }
            }
            value.text = m_text.substr(start, m_at - start);
        } else if (c == '"') {
            auto text = string();
            if (!text)
                return std::nullopt;
            value.kind = PageScript::Json::String;
            value.text = std::move(*text);
        } else if (literal("true")) {
            value.kind = PageScript::Json::Bool;
            value.boolean = true;
        } else if (literal("false")) {
            value.kind = PageScript::Json::Bool;
        } else if (literal("null")) {
            value.kind = PageScript::Json::Null;
        } else {
            size_t end = m_at;
            while (end < m_text.size() && std::string_view("+-0123456789.eE").find(m_text[end]) != std::string_view::npos)
                ++end;
            double number = 0.0;
            const auto [ptr, ec] = std::from_chars(m_text.data() + m_at, m_text.data() + end, number);
            if (ec != std::errc() || ptr != m_text.data() + end || end == m_at)
                return std::nullopt;
            m_at = end;
            value.kind = PageScript::Json::Number;
            value.number = number;
        }
        return value;
    }

    static int hex(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    std::optional<unsigned> unit()
    {
        if (m_at + 4 > m_text.size())
            return std::nullopt;
        unsigned u = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = hex(m_text[m_at + i]);
            if (h < 0)
                return std::nullopt;
            u = u * 16 + static_cast<unsigned>(h);
        }
        m_at += 4;
        return u;
    }

    std::optional<std::string> string()
    {
        if (m_at >= m_text.size() || m_text[m_at] != '"')
            return std::nullopt;
        ++m_at;
        std::string out;
        while (m_at < m_text.size()) {
            const char c = m_text[m_at++];
            if (c == '"')
                return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_at >= m_text.size())
                return std::nullopt;
            const char e = m_text[m_at++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                auto u = unit();
                if (!u)
                    return std::nullopt;
                char32_t code = *u;
                if (code >= 0xD800 && code < 0xDC00 && m_text.compare(m_at, 2, "\\u") == 0) {
                    const size_t back = m_at;
                    m_at += 2;
                    auto low = unit();
                    if (low && *low >= 0xDC00 && *low < 0xE000)
                        code = 0x10000 + ((code - 0xD800) << 10) + (*low - 0xDC00);
                    else
                        m_at = back;
                }
                if (code >= 0xD800 && code < 0xE000)
                    code = 0xFFFD;
                append(out, code);
                break;
            }
            default:
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

public:
    static void append(std::string& out, char32_t c)
    {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }

private:
    const std::string& m_text;
    size_t m_at = 0;
};

// The next code point of UTF-8 text; an invalid sequence gives U+FFFD and one byte.
char32_t nextCodePoint(const std::string& text, size_t& at)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char b = byte(at);
    int length = 0;
    char32_t code = 0;
    char32_t least = 0;
    if (b < 0x80) {
        ++at;
        return b;
    } else if ((b & 0xE0) == 0xC0) {
        length = 2;
        code = b & 0x1F;
        least = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        length = 3;
        code = b & 0x0F;
        least = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        length = 4;
        code = b & 0x07;
        least = 0x10000;
    } else {
        ++at;
        return 0xFFFD;
    }
    if (at + length > text.size()) {
        ++at;
        return 0xFFFD;
    }
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            ++at;
            return 0xFFFD;
        }
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) {
        ++at;
        return 0xFFFD;
    }
    at += length;
    return code;
}

std::string lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Where the opening tag of name ends (after its ">"), or npos.
size_t afterOpeningTag(const std::string& lowered, const std::string& name)
{
    const std::string open = "<" + name;
    for (size_t at = lowered.find(open); at != std::string::npos; at = lowered.find(open, at + 1)) {
        const size_t next = at + open.size();
        if (next < lowered.size() && std::string_view(" \t\r\n/>").find(lowered[next]) != std::string_view::npos) {
            const size_t close = lowered.find('>', next);
            return close == std::string::npos ? std::string::npos : close + 1;
        }
    }
    return std::string::npos;
}

} // namespace

const PageScript::Json* PageScript::Json::get(const std::string& name) const
{
    for (const auto& [key, value] : members)
        if (key == name)
            return &value;
    return nullptr;
}

std::string PageScript::Json::textOf(const std::string& name) const
{
    const Json* value = get(name);
    return value && value->kind == String ? value->text : std::string();
}

double PageScript::Json::numberOf(const std::string& name) const
{
    const Json* value = get(name);
    return value && value->kind == Number ? value->number : 0.0;
}

std::optional<PageScript::Json> PageScript::parse(const std::string& text)
{
    return Reader(text).document();
}

std::string PageScript::quote(const std::string& utf8)
{
    std::string out = "\"";
    size_t at = 0;
    while (at < utf8.size()) {
        const char32_t c = nextCodePoint(utf8, at);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == '<' || c == '>' || c == '&' || c == '\'' || c == 0x2028 || c == 0x2029 || c == 0x7F) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
                out += buffer;
            } else {
                Reader::append(out, c);
            }
        }
    }
    out += '"';
    return out;
}

std::string PageScript::encode(const HtmlValue& value)
{
    switch (value.type()) {
    case HtmlValue::Bool:
        return value.boolValue() ? "true" : "false";
    case HtmlValue::Int:
        return std::to_string(value.intValue());
    case HtmlValue::Float: {
        if (!std::isfinite(value.floatValue()))
            return "null";
        char buffer[32];
        const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value.floatValue());
        return ec == std::errc() ? std::string(buffer, ptr) : std::string("null");
    }
    case HtmlValue::String:
        return quote(value.stringData());
    case HtmlValue::Date:
        return quote(value.toString());
    default:
        return "null";
    }
}

HtmlValue PageScript::decode(const Json& value)
{
    switch (value.kind) {
    case Json::Bool:
        return HtmlValue::fromBool(value.boolean);
    case Json::Number:
        if (std::nearbyint(value.number) == value.number && value.number >= std::numeric_limits<int32_t>::min()
            && value.number <= std::numeric_limits<int32_t>::max())
            return HtmlValue::fromInt(static_cast<int32_t>(value.number));
        return HtmlValue::fromFloat(value.number);
    case Json::String:
    case Json::Array:
    case Json::Object:
        return HtmlValue::fromString(value.text);
    default:
        return HtmlValue();
    }
}

std::string PageScript::scriptHash(const std::string& text)
{
    std::string lf;
    lf.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            lf += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            lf += text[i];
        }
    }
    GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
    g_checksum_update(checksum, reinterpret_cast<const guchar*>(lf.data()), static_cast<gssize>(lf.size()));
    guint8 digest[32];
    gsize length = sizeof digest;
    g_checksum_get_digest(checksum, digest, &length);
    g_checksum_free(checksum);
    gchar* base64 = g_base64_encode(digest, length);
    std::string source = "'sha256-" + std::string(base64) + "'";
    g_free(base64);
    return source;
}

std::string PageScript::withPolicy(const std::string& markup, uint64_t generation, const std::vector<std::string>& ownScripts)
{
    std::string sources = "file: 'unsafe-eval'";
    for (const std::string& script : ownScripts)
        sources += " " + scriptHash(script);
    const std::string head = "<meta http-equiv=\"Content-Security-Policy\" content=\"script-src " + sources
                             + "; object-src 'none'\"><meta name=\"kel-generation\" content=\""
                             + std::to_string(generation) + "\">";
    const std::string lowered = lower(markup);
    size_t at = afterOpeningTag(lowered, "head");
    if (at == std::string::npos) {
        at = afterOpeningTag(lowered, "html");
        if (at == std::string::npos)
            return "<head>" + head + "</head>" + markup;
        return markup.substr(0, at) + "<head>" + head + "</head>" + markup.substr(at);
    }
    return markup.substr(0, at) + head + markup.substr(at);
}

std::string PageScript::folderUrl(const std::string& folder)
{
    std::string url = "file://";
    if (folder.empty() || folder.front() != '/')
        url += '/';
    for (const char c : folder) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9')
            || std::string_view("/-._~").find(c) != std::string_view::npos) {
            url += c;
        } else {
            char buffer[4];
            std::snprintf(buffer, sizeof buffer, "%%%02X", b);
            url += buffer;
        }
    }
    if (url.back() != '/')
        url += '/';
    return url;
}

std::string PageScript::callScript(const std::string& name, const std::vector<HtmlValue>& args)
{
    std::string script = "kel.callPage(" + quote(name) + ", [";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i)
            script += ", ";
        script += encode(args[i]);
    }
    return script + "])";
}

HtmlValue PageScript::callResult(bool ran, const std::string& output)
{
    if (!ran)
        return HtmlValue::fromString("the page's script failed", 1);
    const auto answer = parse(output);
    if (!answer || answer->kind != Json::Object)
        return HtmlValue::fromString("the page gave no answer", 1);
    if (const Json* error = answer->get("e"))
        return HtmlValue::fromString(error->kind == Json::String ? error->text : error->text, 1);
    if (const Json* value = answer->get("v"))
        return decode(*value);
    return HtmlValue();
}

} // namespace kel::ui::wx
