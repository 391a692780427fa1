#pragma once
// Text functions of the HTML dialogs, on UTF-8 text matched byte by byte.
#include "util/StringUtil.h"

#include <string>
#include <string_view>

// trimLeft(text, set) and trimRight(text, set) are the kernel's (util/StringUtil.h):
// each returns a copy without the leading (trailing) characters that belong to the
// set; a text made only of such characters gives the empty text.

// Replaces every occurrence of from, scanning left to right and going on behind each
// inserted replacement, so a replacement is never searched again. An empty from
// leaves the text as it is.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);

// The text made safe as HTML character data and as a quoted attribute value:
// & < > " ' become &amp; &lt; &gt; &quot; &#39;. Other bytes are kept.
std::string htmlEscape(std::string_view text);
