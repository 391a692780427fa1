#pragma once
// The texts the screen of an HTML view exchanges with the page's bridge script: JSON
// values both ways, the page's markup with its script policy, and the scripts that
// call page functions. Every text from the program reaches the page as a JSON
// string literal, never as code.
#include "kelui/HtmlView.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kel::ui::wx {

class PageScript {
public:
    // A JSON value read from the page.
    struct Json {
        enum Kind { Null, Bool, Number, String, Array, Object };
        Kind kind = Null;
        bool boolean = false;
        double number = 0.0;
        std::string text;   // a string; the JSON text of an array or object
        std::vector<Json> items;
        std::vector<std::pair<std::string, Json>> members;

        // The member of an object, or null.
        const Json* get(const std::string& name) const;
        std::string textOf(const std::string& name) const;
        double numberOf(const std::string& name) const;
    };

    // Null when the text is no JSON value (trailing blanks allowed).
    static std::optional<Json> parse(const std::string& text);
    // A JSON string literal of UTF-8 text: invalid bytes become U+FFFD, and the
    // characters that end a line or a script element are escaped.
    static std::string quote(const std::string& utf8);
    // Undefined and null give null; a date gives its text.
    static std::string encode(const HtmlValue& value);
    // Arrays and objects give their JSON text; null gives undefined.
    static HtmlValue decode(const Json& value);

    // The page as shown: a script policy that allows script files and the page's own
    // inline scripts (given by their texts) and nothing else (no other inline script,
    // no handler attributes, no script addresses), and the load's number.
    static std::string withPolicy(const std::string& markup, uint64_t generation,
                                  const std::vector<std::string>& ownScripts = {});
    // The policy's source of an inline script: 'sha256-' and the base64 digest of the
    // text with its line ends made LF, as a browser hashes it.
    static std::string scriptHash(const std::string& text);
    // The file URL of a folder, ending with "/".
    static std::string folderUrl(const std::string& folder);

    // The script that calls a page function; its text result is read by callResult.
    static std::string callScript(const std::string& name, const std::vector<HtmlValue>& args);
    // The page's answer: the function's value, undefined, or an error string
    // (units 1) when the function is missing, threw or the script failed.
    static HtmlValue callResult(bool ran, const std::string& output);
};

} // namespace kel::ui::wx
