// The texts exchanged with the page's bridge script.
#include "kelui_wx/PageScript.h"

#include <gtest/gtest.h>

#include <string>

using kel::ui::HtmlValue;
using kel::ui::wx::PageScript;

TEST(PageScript, QuotedTextsAreLiteralsThatReadBackUnchanged)
{
    const std::string texts[] = {
        "",
        "plain",
        "say \"hi\" \\ back\\slash",
        "line\nbreak\r\ttab\x01\x1f",
        "</script><script>alert(1)</script>",
        "'); alert(1); ('",
        "${x} `tpl`",
        "caf\xc3\xa9 \xe2\x80\xa8 \xe2\x80\xa9 \xf0\x9f\x98\x80",
    };
    for (const std::string& text : texts) {
        const std::string literal = PageScript::quote(text);
        SCOPED_TRACE(literal);
        ASSERT_GE(literal.size(), 2u);
        EXPECT_EQ(literal.front(), '"');
        EXPECT_EQ(literal.back(), '"');
        // Nothing in the literal can end it, a line, or a script element.
        const std::string inner = literal.substr(1, literal.size() - 2);
        for (size_t i = 0; i < inner.size(); ++i) {
            if (inner[i] == '\\') {
                ++i;
                continue;
            }
            EXPECT_NE(inner[i], '"');
            EXPECT_NE(inner[i], '<');
            EXPECT_NE(inner[i], '\'');
            EXPECT_GE(static_cast<unsigned char>(inner[i]), 0x20u);
        }
        EXPECT_EQ(inner.find("\xe2\x80\xa8"), std::string::npos);
        EXPECT_EQ(inner.find("\xe2\x80\xa9"), std::string::npos);
        const auto back = PageScript::parse(literal);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->kind, PageScript::Json::String);
        EXPECT_EQ(back->text, text);
    }
}

TEST(PageScript, InvalidUtf8BecomesReplacementCharacters)
{
    const auto back = PageScript::parse(PageScript::quote("a\xff" "b\xc3" "c\xe2\x82" "\xed\xa0\x80"));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->text, "a\xef\xbf\xbd" "b\xef\xbf\xbd" "c\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd");
}

TEST(PageScript, ParsesThePagesMessages)
{
    const auto message = PageScript::parse(
        R"( {"k":"call","name":"edit\u004cookup","args":["id", 2, 2.5, true, null, [1,{"a":"b"}]],"uid":17,"s":"\ud83d\ude00"} )");
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->textOf("k"), "call");
    EXPECT_EQ(message->textOf("name"), "editLookup");
    EXPECT_EQ(message->numberOf("uid"), 17.0);
    EXPECT_EQ(message->textOf("s"), "\xf0\x9f\x98\x80");
    EXPECT_EQ(message->textOf("missing"), "");
    const PageScript::Json* args = message->get("args");
    ASSERT_NE(args, nullptr);
    ASSERT_EQ(args->items.size(), 6u);
    EXPECT_EQ(PageScript::decode(args->items[0]), HtmlValue::fromString("id"));
    EXPECT_EQ(PageScript::decode(args->items[1]), HtmlValue::fromInt(2));
    EXPECT_EQ(PageScript::decode(args->items[2]), HtmlValue::fromFloat(2.5));
    EXPECT_EQ(PageScript::decode(args->items[3]), HtmlValue::fromBool(true));
    EXPECT_TRUE(PageScript::decode(args->items[4]).isUndefined());
    EXPECT_EQ(PageScript::decode(args->items[5]), HtmlValue::fromString(R"([1,{"a":"b"}])"));
}

TEST(PageScript, RejectsWhatIsNoJson)
{
    for (const char* text : {"", "{", "{\"a\":}", "[1,]", "\"open", "tru", "{\"a\":1} x", "\"bad \\q escape\"", "1..2",
                             "{\"a\" 1}"})
        EXPECT_FALSE(PageScript::parse(text).has_value()) << text;
}

TEST(PageScript, EncodesValuesForThePage)
{
    EXPECT_EQ(PageScript::encode(HtmlValue()), "null");
    EXPECT_EQ(PageScript::encode(HtmlValue::fromBool(false)), "false");
    EXPECT_EQ(PageScript::encode(HtmlValue::fromInt(-42)), "-42");
    EXPECT_EQ(PageScript::encode(HtmlValue::fromFloat(0.1)), "0.1");
    EXPECT_EQ(PageScript::encode(HtmlValue::fromFloat(1.0 / 0.0)), "null");
    EXPECT_EQ(PageScript::encode(HtmlValue::fromString("a\"b")), "\"a\\\"b\"");
    // Numbers of the page come back as the view's own kinds.
    EXPECT_EQ(PageScript::decode(*PageScript::parse("3000000000")), HtmlValue::fromFloat(3000000000.0));
    EXPECT_EQ(PageScript::decode(*PageScript::parse("-7")), HtmlValue::fromInt(-7));
}

TEST(PageScript, CallsCarryTheirArgumentsAsLiterals)
{
    EXPECT_EQ(PageScript::callScript("setFocusAndSelect", {HtmlValue::fromString("a'); x('"), HtmlValue::fromInt(3)}),
              "kel.callPage(\"setFocusAndSelect\", [\"a\\u0027); x(\\u0027\", 3])");
    EXPECT_EQ(PageScript::callScript("f\"(", {}), "kel.callPage(\"f\\\"(\", [])");
}

TEST(PageScript, ReadsTheAnswersOfPageFunctions)
{
    struct Case {
        bool ran;
        const char* output;
        HtmlValue expected;
    };
    const Case cases[] = {
        {true, R"({"v":5})", HtmlValue::fromInt(5)},
        {true, R"({"v":"text"})", HtmlValue::fromString("text")},
        {true, R"({"v":[1,2]})", HtmlValue::fromString("[1,2]")},
        {true, R"({})", HtmlValue()},
        {true, R"({"e":"ReferenceError: x"})", HtmlValue::fromString("ReferenceError: x", 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageScript::callResult(c.ran, c.output), c.expected) << c.output;
    for (const auto& [ran, output] : {std::pair{false, "{\"v\":1}"}, std::pair{true, "garbage"}, std::pair{true, "[1]"}})
        EXPECT_TRUE(PageScript::callResult(ran, output).isErrorString()) << output;
}

TEST(PageScript, ThePolicyComesFirstInTheHead)
{
    const std::string policy = "<meta http-equiv=\"Content-Security-Policy\"";
    struct Case {
        std::string markup;
        std::string before; // what must precede the policy
    };
    const Case cases[] = {
        {"<html><HEAD lang=\"en\"><script src=\"a.js\"></script></HEAD><body></body></html>", "<html><HEAD lang=\"en\">"},
        {"<html data-kel-uid=\"1\"><header>x</header><head><script src=\"a.js\"></script></head></html>",
         "<html data-kel-uid=\"1\"><header>x</header><head>"},
        {"<html><body><header><script src=\"a.js\"></script></header></body></html>", "<html><head>"},
        {"<p>fragment</p><script src=\"a.js\"></script>", "<head>"},
    };
    for (const Case& c : cases) {
        const std::string page = PageScript::withPolicy(c.markup, 7);
        SCOPED_TRACE(page);
        const size_t at = page.find(policy);
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(page.substr(0, at), c.before);
        EXPECT_LT(at, page.find("<script"));
        EXPECT_NE(page.find("script-src file: 'unsafe-eval'"), std::string::npos);
        EXPECT_NE(page.find("<meta name=\"kel-generation\" content=\"7\">"), std::string::npos);
    }
}

TEST(PageScript, FolderUrlsAreEncoded)
{
    EXPECT_EQ(PageScript::folderUrl("/opt/app/UI/ColumnMatching"), "file:///opt/app/UI/ColumnMatching/");
    EXPECT_EQ(PageScript::folderUrl("/tmp/a b#c%d/"), "file:///tmp/a%20b%23c%25d/");
    EXPECT_EQ(PageScript::folderUrl(""), "file:///");
}

TEST(PageScript, OnlyThePagesOwnInlineScriptsAreAllowed)
{
    // The digest of "alert(1)" as browsers compute it for a policy.
    EXPECT_EQ(PageScript::scriptHash("alert(1)"), "'sha256-bhHHL3z2vDgxUt0W3dWQOrprscmda2Y5pLsLg4GF+pI='");
    // Line ends count as LF.
    EXPECT_EQ(PageScript::scriptHash("a\r\nb\rc"), PageScript::scriptHash("a\nb\nc"));
    EXPECT_NE(PageScript::scriptHash("a\nb"), PageScript::scriptHash("a b"));
    const std::string page = PageScript::withPolicy("<html><head></head></html>", 1, {"alert(1)", "f()"});
    EXPECT_NE(page.find("script-src file: 'unsafe-eval' 'sha256-bhHHL3z2vDgxUt0W3dWQOrprscmda2Y5pLsLg4GF+pI=' "
                        + PageScript::scriptHash("f()") + "; object-src 'none'"),
              std::string::npos)
        << page;
    EXPECT_EQ(page.find("unsafe-inline"), std::string::npos);
}
