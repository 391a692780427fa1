#include "kelui/CDialog.h"
#include "kelui/HtmlView.h"
#include "kelui/WindowTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using kel::ui::HtmlElement;
using kel::ui::HtmlEventHandler;
using kel::ui::HtmlValue;
using kel::ui::HtmlView;

namespace kel::ui {
void PrintTo(const HtmlValue& value, std::ostream* out)
{
    *out << "type " << value.type() << " units " << value.units() << " \"" << value.toString() << "\"";
}
} // namespace kel::ui

namespace {

// A parameter form as the form generator writes it, with the engine's short tag forms.
const char* const kFormPage = R"PAGE(<html><head><title>Form</title></head>
<body>
<div id="main">
<h2 class = "toggle-section">
General</h2><div class = "container">
<div class="form-group"><label for = "name">Name</label>
<input type = "text" value = "pit" size="20" onChange="inputChanged" id="name">
</div>
<div class="form-group"><label for = "count">Count</label>
<input type = "text" value = "3" size="10" onChange="inputChanged" id="count">
</div>
<div class="form-group"><label>Active</label>
<toggle  checked  onChange="inputChanged" id="active">
</div>
<div class="slider-pair">
<input|hslider min="0.000000" max="10.000000" step="1.000000" id="depth_slider" value="4"/>
<input|integer id="depth" onChange="inputChanged"/>
</div>
<select id="method" onChange = "inputChanged" onFocus = "autoPopup()">
<option>Fast</option>
<option selected>Exact</option>
</select>
<reactor|EditLookup src="../edit-lookup.js" suggestor="EditLookupSuggestor"  id="lookup"/>
<button id="browse"  onClick="onFileSelect(file)" >...</button>
<input type = "checkbox" value = "0" class="checkbox" onChange="inputChanged" id="flag">
<input type = "checkbox" checked class="checkbox" disabled id="locked">
<div id="file" class = "singlePath" ondblclick="onFileSelect(file)">C:/data/a.csv</div>
</div>
</div>
<div id="FooterLeft"><button|menu>Save/Load
<menu.popup>
<li id="Save to File" onClick="Save to File">Save to File</li>
<li id="Load from File" onClick="Load from File">Load from File</li>
</menu>
</button>
</div>
<div id="FooterRight"><button id="btnOk"  onClick="onBtnOk" >Ok</button>
<button id="btnCancel"  onClick="onBtnCancel"  disabled>Cancel</button>
</div>
<popup id="info_name" class="info">
<p><b>Name</b></p>
<p>The pit's name</p>
</popup>
</body></html>
)PAGE";

struct Call {
    std::string name;
    std::vector<HtmlValue> args;
    std::string elementId;
};

struct Event {
    int cmd;
    std::string targetId;
};

// Records everything the page tells the program; sendMessage is handled.
class Recorder : public HtmlEventHandler {
public:
    bool on_script_call(HtmlElement element, const std::string& name, const std::vector<HtmlValue>& args,
                        HtmlValue& result) override
    {
        calls.push_back({name, args, element.attribute("id").value_or("")});
        if (name != "sendMessage")
            return false;
        result = HtmlValue::fromString("done");
        return true;
    }
    bool on_event(HtmlElement, HtmlElement target, int type, intptr_t) override
    {
        events.push_back({type, target.attribute("id").value_or("")});
        return false;
    }
    std::vector<std::string> messages() const
    {
        std::vector<std::string> texts;
        for (const auto& call : calls)
            if (call.name == "sendMessage" && call.args.size() == 1)
                texts.push_back(call.args[0].stringData());
        return texts;
    }
    std::vector<int> eventCodes() const
    {
        std::vector<int> codes;
        for (const auto& event : events)
            codes.push_back(event.cmd);
        return codes;
    }
    std::vector<Call> calls;
    std::vector<Event> events;
};

class HtmlViewForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(view.loadHtml(kFormPage));
        view.attachEventHandler(&recorder);
        root = view.root();
        ASSERT_TRUE(root);
    }
    HtmlElement byId(const std::string& id) { return root.selectById(id); }

    HtmlView view;
    Recorder recorder;
    HtmlElement root;
};

std::vector<std::string> ids(const std::vector<HtmlElement>& elements)
{
    std::vector<std::string> out;
    for (const auto& element : elements)
        out.push_back(element.attribute("id").value_or("?"));
    return out;
}

std::vector<std::string> childIds(const HtmlElement& element)
{
    std::vector<std::string> out;
    for (int i = 0; i < element.childrenCount(); ++i)
        out.push_back(element.child(i).attribute("id").value_or(element.child(i).tag()));
    return out;
}

} // namespace

// ---- Parsing ----------------------------------------------------------------------------------

struct ShortFormCase {
    const char* id;
    const char* tag;
    const char* type;  // nullptr: no type attribute
    const char* cls;   // nullptr: no class attribute
};

class HtmlViewShortForms : public HtmlViewForm, public ::testing::WithParamInterface<ShortFormCase> {};

TEST_P(HtmlViewShortForms, TurnsEngineTagFormsIntoAttributes)
{
    const auto& c = GetParam();
    const HtmlElement element = byId(c.id);
    ASSERT_TRUE(element) << c.id;
    EXPECT_EQ(element.tag(), c.tag);
    EXPECT_EQ(element.attribute("type"), c.type ? std::optional<std::string>(c.type) : std::nullopt);
    EXPECT_EQ(element.attribute("class"), c.cls ? std::optional<std::string>(c.cls) : std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Form, HtmlViewShortForms,
                         ::testing::Values(ShortFormCase{"depth_slider", "input", "hslider", nullptr},
                                           ShortFormCase{"depth", "input", "integer", nullptr},
                                           ShortFormCase{"lookup", "reactor", "EditLookup", nullptr},
                                           ShortFormCase{"active", "toggle", nullptr, nullptr},
                                           ShortFormCase{"info_name", "popup", nullptr, "info"},
                                           ShortFormCase{"flag", "input", "checkbox", "checkbox"},
                                           ShortFormCase{"name", "input", "text", nullptr}));

TEST_F(HtmlViewForm, MenuButtonHoldsItsPopupMenu)
{
    const HtmlElement menu = root.select("button[type=menu] > menu.popup");
    ASSERT_TRUE(menu);
    EXPECT_EQ(childIds(menu), (std::vector<std::string>{"Save to File", "Load from File"}));
    EXPECT_EQ(menu.parent().parent().attribute("id"), "FooterLeft");
}

TEST(HtmlViewParse, ShortFormsOfIdAndNameAndSeveralClasses)
{
    HtmlView view;
    view.loadHtml("<body><section(Options)><td.a.b#c1>x</td></section>"
                  "<script>var s = '<menu.popup>'; if (a<b.c) {}</script></body>");
    const HtmlElement section = view.root().select("section");
    EXPECT_EQ(section.attribute("name"), "Options");
    const HtmlElement cell = view.root().selectById("c1");
    ASSERT_TRUE(cell);
    EXPECT_TRUE(view.root().select("td.a.b"));
    // A class of the short form and a class attribute make one class list.
    view.root().select("body").setHtml(
        "<table><tr><td.drop-target class=\"draggable\" onMouseDragRequest=\"test\" id=\"Matching_0_1\">"
        "<b>Not Used</b></td></tr></table>",
        kel::ui::HTML_APPEND_AFTER_LAST);
    const HtmlElement dropCell = view.root().selectById("Matching_0_1");
    EXPECT_EQ(dropCell.attribute("class"), "drop-target draggable");
    EXPECT_EQ(dropCell.attribute("onMouseDragRequest"), "test");
    EXPECT_EQ(dropCell.html(), "<b>Not Used</b>");
    // Script text is left as it is.
    EXPECT_EQ(view.root().select("script").text(), "var s = '<menu.popup>'; if (a<b.c) {}");
}

TEST(HtmlViewParse, BadInputGivesADocumentWithARoot)
{
    std::string binary;
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 7919) % 256);
    const std::string inputs[] = {
        "",
        "<",
        "<div><p>unclosed <b>bold <select><option>a",
        "</div></div></html>",
        "<input|>< .x><(((<a.>",
        "<!-- never closed",
        "<script>never closed",
        std::string("\0\0<p>x</p>", 10),
        binary,
        std::string(3000, '<') + std::string(3000, '>'),
    };
    for (const auto& input : inputs) {
        HtmlView view;
        view.loadHtml(input);
        const HtmlElement root = view.root();
        ASSERT_TRUE(root);
        EXPECT_EQ(root.tag(), "html");
        // Every operation stays usable on what came out.
        root.select("div").setHtml(input);
        root.select("body").setHtml(input, kel::ui::HTML_APPEND_AFTER_LAST);
        (void)root.html();
        (void)view.screenMarkup();
    }
}

TEST(HtmlViewParse, EmptyDocumentHasBodyToFill)
{
    HtmlView view;
    EXPECT_TRUE(view.loadHtml(""));
    HtmlElement body = view.root().select("body");
    ASSERT_TRUE(body);
    body.setHtml("<div id='x'>1</div>");
    EXPECT_EQ(view.root().selectById("x").text(), "1");
}

TEST(HtmlViewParse, LoadFileResolvesFromItsFolder)
{
    const auto folder = std::filesystem::path(::testing::TempDir()) / "htmlview_page";
    std::filesystem::create_directories(folder);
    const auto file = folder / "Page.htm";
    std::ofstream(file) << "<html><body><p id='p'>caf\xc3\xa9</p></body></html>";
    HtmlView view;
    EXPECT_TRUE(view.loadFile(file.string()));
    EXPECT_EQ(view.root().selectById("p").text(), "caf\xc3\xa9");
    EXPECT_EQ(std::filesystem::path(view.baseFolder()), std::filesystem::absolute(folder));

    EXPECT_FALSE(view.loadFile((folder / "missing.htm").string()));
    ASSERT_TRUE(view.root());
    EXPECT_FALSE(view.root().selectById("p"));

    // No path at all: an empty page, not an exception.
    EXPECT_FALSE(view.loadFile(""));
    ASSERT_TRUE(view.root());
    EXPECT_EQ(view.root().select("body").childrenCount(), 0);
}

// ---- Selectors --------------------------------------------------------------------------------

struct SelectorCase {
    const char* selector;
    std::vector<std::string> ids;
};

class HtmlViewSelectors : public ::testing::TestWithParam<SelectorCase> {};

TEST_P(HtmlViewSelectors, SelectsInDocumentOrder)
{
    HtmlView view;
    view.loadHtml(R"(<body>
<div id="a" class="box wide"><p id="a1" class="wide">x</p><span id="a2"><p id="a3" data-k="v 1">y</p></span></div>
<div id="b" class="box"><input id="b1" type=checkbox checked><input id="b2" type='text' value=''></div>
</body>)");
    const auto& c = GetParam();
    EXPECT_EQ(ids(view.root().selectAll(c.selector)), c.ids) << c.selector;
    const HtmlElement first = view.root().select(c.selector);
    EXPECT_EQ(first.attribute("id").value_or(""), c.ids.empty() ? "" : c.ids.front()) << c.selector;
}

INSTANTIATE_TEST_SUITE_P(
    Subset, HtmlViewSelectors,
    ::testing::Values(SelectorCase{"p", {"a1", "a3"}}, SelectorCase{"P", {"a1", "a3"}},
                      SelectorCase{"#a2", {"a2"}}, SelectorCase{".wide", {"a", "a1"}},
                      SelectorCase{"div.box.wide", {"a"}}, SelectorCase{"div p", {"a1", "a3"}},
                      SelectorCase{"div > p", {"a1"}}, SelectorCase{"div>span>p", {"a3"}},
                      SelectorCase{"[checked]", {"b1"}}, SelectorCase{"[type=text]", {"b2"}},
                      SelectorCase{"input[type='checkbox']", {"b1"}},
                      SelectorCase{"[data-k=\"v 1\"]", {"a3"}}, SelectorCase{"[value='']", {"b2"}},
                      SelectorCase{"#b2, #a1", {"a1", "b2"}}, SelectorCase{"* > input", {"b1", "b2"}},
                      SelectorCase{"span p, div > input", {"a3", "b1", "b2"}},
                      SelectorCase{"textarea,p#a3,input", {"a3", "b1", "b2"}},
                      SelectorCase{"#nothing", {}}, SelectorCase{"", {}}, SelectorCase{"div >", {}},
                      SelectorCase{"[id='a", {}}, SelectorCase{"p,,p", {}}, SelectorCase{"div:first", {}}));

TEST(HtmlViewSelectors, AnyIdSelectsItself)
{
    const std::vector<std::string> awkward = {
        "plain", "it's", "say \"hi\"", "back\\slash", "a]b", "x' ], [id='plain", "end\\", "with space", "\xc3\xa9t\xc3\xa9",
    };
    HtmlView view;
    HtmlElement body = view.root().select("body");
    for (size_t i = 0; i < awkward.size(); ++i) {
        body.setHtml("<div></div>", kel::ui::HTML_APPEND_AFTER_LAST);
        body.child(static_cast<int>(i)).setAttribute("id", awkward[i]);
    }
    for (size_t i = 0; i < awkward.size(); ++i) {
        const HtmlElement found = view.root().selectById(awkward[i]);
        EXPECT_EQ(found, body.child(static_cast<int>(i))) << awkward[i];
        EXPECT_EQ(view.root().selectAll(HtmlElement::idSelector(awkward[i])).size(), 1u) << awkward[i];
    }
    EXPECT_EQ(HtmlElement::idSelector("it's"), "[id='it\\'s']");
    EXPECT_EQ(HtmlElement::idSelector("a\\b"), "[id='a\\\\b']");
}

TEST_F(HtmlViewForm, SelectSearchesDescendantsOnly)
{
    const HtmlElement main = byId("main");
    EXPECT_FALSE(main.selectById("main"));
    EXPECT_FALSE(main.selectById("btnOk"));
    EXPECT_TRUE(byId("FooterRight").selectById("btnOk"));
    EXPECT_FALSE(HtmlElement().selectById("main"));
}

// ---- Content ----------------------------------------------------------------------------------

TEST(HtmlViewContent, TextAndHtmlOfNestedElements)
{
    HtmlView view;
    view.loadHtml("<body><div id='d'><p>Hello <b>bold &amp; <i>deep</i></b></p><!-- note --><p>2 &lt; 3</p></div></body>");
    const HtmlElement div = view.root().selectById("d");
    EXPECT_EQ(div.text(), "Hello bold & deep2 < 3");
    EXPECT_EQ(div.html(), "<p>Hello <b>bold &amp; <i>deep</i></b></p><!-- note --><p>2 &lt; 3</p>");
    EXPECT_EQ(div.select("b").outerHtml(), "<b>bold &amp; <i>deep</i></b>");
    EXPECT_EQ(div.childrenCount(), 2);
    EXPECT_EQ(div.child(1).text(), "2 < 3");
    EXPECT_FALSE(div.child(2));
    EXPECT_EQ(div.child(0).parent(), div);
}

TEST(HtmlViewContent, SetTextKeepsMarkupAsText)
{
    HtmlView view;
    view.loadHtml("<body><div id='d'><p>old</p></div></body>");
    HtmlElement div = view.root().selectById("d");
    div.setText("<b>x</b> & \"y\"");
    EXPECT_EQ(div.childrenCount(), 0);
    EXPECT_EQ(div.text(), "<b>x</b> & \"y\"");
    EXPECT_EQ(div.html(), "&lt;b&gt;x&lt;/b&gt; &amp; \"y\"");
    div.setText("");
    EXPECT_EQ(div.html(), "");
}

TEST(HtmlViewContent, AttributeValuesAreEscapedInMarkup)
{
    HtmlView view;
    HtmlElement body = view.root().select("body");
    body.setHtml("<div></div>");
    body.child(0).setAttribute("title", "a\"b<c>&d");
    EXPECT_EQ(body.html(), "<div title=\"a&quot;b&lt;c&gt;&amp;d\"></div>");
    // The markup reads back to the same value.
    HtmlView copy;
    copy.loadHtml(body.outerHtml());
    EXPECT_EQ(copy.root().select("div").attribute("title"), "a\"b<c>&d");
}

struct ModeCase {
    int mode;
    std::vector<std::string> bodyChildren; // ids of body's children afterwards
    std::vector<std::string> targetChildren;
};

class HtmlViewSetHtmlModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(HtmlViewSetHtmlModes, PlacesTheFragment)
{
    HtmlView view;
    view.loadHtml("<body><p id='before'></p><div id='t'><i id='old'></i></div><p id='after'></p></body>");
    HtmlElement target = view.root().selectById("t");
    target.setHtml("<b id='n1'></b><b id='n2'></b>", GetParam().mode);
    EXPECT_EQ(childIds(view.root().select("body")), GetParam().bodyChildren);
    EXPECT_EQ(childIds(target), GetParam().targetChildren);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, HtmlViewSetHtmlModes,
    ::testing::Values(
        ModeCase{kel::ui::HTML_REPLACE_CONTENT, {"before", "t", "after"}, {"n1", "n2"}},
        ModeCase{kel::ui::HTML_INSERT_AT_START, {"before", "t", "after"}, {"n1", "n2", "old"}},
        ModeCase{kel::ui::HTML_APPEND_AFTER_LAST, {"before", "t", "after"}, {"old", "n1", "n2"}},
        ModeCase{kel::ui::HTML_REPLACE_ELEMENT, {"before", "n1", "n2", "after"}, {"old"}},
        ModeCase{kel::ui::HTML_INSERT_BEFORE, {"before", "n1", "n2", "t", "after"}, {"old"}},
        ModeCase{kel::ui::HTML_INSERT_AFTER, {"before", "t", "n1", "n2", "after"}, {"old"}}));

struct FragmentCase {
    const char* page;
    const char* container;
    const char* fragment;
    const char* tag;
};

class HtmlViewFragments : public ::testing::TestWithParam<FragmentCase> {};

TEST_P(HtmlViewFragments, KeepTheirElements)
{
    const auto& c = GetParam();
    HtmlView view;
    view.loadHtml(c.page);
    HtmlElement container = view.root().selectById(c.container);
    container.setHtml(c.fragment, kel::ui::HTML_APPEND_AFTER_LAST);
    const HtmlElement added = container.selectById("new");
    ASSERT_TRUE(added) << c.fragment << " -> " << container.outerHtml();
    EXPECT_EQ(added.tag(), c.tag);
    EXPECT_EQ(added.parent(), container);
    EXPECT_EQ(added.text(), "N");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, HtmlViewFragments,
    ::testing::Values(
        FragmentCase{"<table><tbody id='c'><tr><td>1</td></tr></tbody></table>", "c", "<tr id='new'><td>N</td></tr>", "tr"},
        FragmentCase{"<table><tr id='c'><td>1</td></tr></table>", "c", "<td id='new'>N</td>", "td"},
        FragmentCase{"<select id='c'><option>a</option></select>", "c", "<option id='new'>N</option>", "option"},
        FragmentCase{"<ul id='c'><li>a</li></ul>", "c", "<li id='new'>N</li>", "li"},
        FragmentCase{"<menu.popup id='c'></menu>", "c", "<li id='new'>N</li>", "li"},
        FragmentCase{"<div id='c'></div>", "c", "<toggle id='new'>N</toggle>", "toggle"}));

TEST(HtmlViewContent, TextFragmentAndEmptyFragment)
{
    HtmlView view;
    view.loadHtml("<body><div id='d'><p>x</p></div></body>");
    HtmlElement div = view.root().selectById("d");
    div.setHtml("just text & more");
    EXPECT_EQ(div.childrenCount(), 0);
    EXPECT_EQ(div.text(), "just text & more");
    div.setHtml("");
    EXPECT_EQ(div.html(), "");
}

// ---- Attributes and state ---------------------------------------------------------------------

TEST_F(HtmlViewForm, AttributesSetReadAndRemoved)
{
    HtmlElement name = byId("name");
    EXPECT_EQ(name.attribute("onChange"), "inputChanged");
    EXPECT_EQ(name.attribute("ONCHANGE"), "inputChanged");
    name.setAttribute("titleid", "info_name");
    EXPECT_EQ(name.attribute("titleid"), "info_name");
    name.setAttribute("class", "error");
    name.setAttribute("class", "warning");
    EXPECT_EQ(name.attribute("class"), "warning");
    name.setAttribute("titleid", std::nullopt);
    EXPECT_EQ(name.attribute("titleid"), std::nullopt);
    name.setAttribute("never-there", std::nullopt);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"type", "text"}, {"value", "pit"}, {"size", "20"}, {"onchange", "inputChanged"}, {"id", "name"}, {"class", "warning"}};
    EXPECT_EQ(name.attributes(), expected);
    EXPECT_FALSE(name.outerHtml().find("titleid") != std::string::npos);
}

TEST_F(HtmlViewForm, StateComesFromAttributesAndKeepsThemInStep)
{
    HtmlElement locked = byId("locked");
    HtmlElement flag = byId("flag");
    EXPECT_EQ(locked.state(), kel::ui::HTML_STATE_CHECKED | kel::ui::HTML_STATE_DISABLED);
    EXPECT_EQ(flag.state(), 0u);

    locked.setState(0, kel::ui::HTML_STATE_DISABLED);
    EXPECT_EQ(locked.state(), unsigned(kel::ui::HTML_STATE_CHECKED));
    EXPECT_FALSE(locked.attribute("disabled"));
    flag.setState(kel::ui::HTML_STATE_CHECKED | kel::ui::HTML_STATE_DISABLED, 0);
    EXPECT_TRUE(flag.attribute("checked"));
    EXPECT_TRUE(flag.attribute("disabled"));
    EXPECT_EQ(flag.value(), HtmlValue::fromBool(true));

    flag.setAttribute("checked", std::nullopt);
    EXPECT_EQ(flag.state(), unsigned(kel::ui::HTML_STATE_DISABLED));
    // Enabling an enabled element leaves it enabled.
    locked.setState(0, kel::ui::HTML_STATE_DISABLED);
    EXPECT_EQ(locked.state() & kel::ui::HTML_STATE_DISABLED, 0u);
}

// ---- Values -----------------------------------------------------------------------------------

TEST_F(HtmlViewForm, InitialValuesOfTheControls)
{
    EXPECT_EQ(byId("name").value(), HtmlValue::fromString("pit"));
    EXPECT_EQ(byId("active").value(), HtmlValue::fromBool(true));
    EXPECT_EQ(byId("flag").value(), HtmlValue::fromBool(false));
    EXPECT_EQ(byId("depth_slider").value(), HtmlValue::fromInt(4));
    EXPECT_EQ(byId("depth").value(), HtmlValue::fromString(""));
    EXPECT_EQ(byId("method").value(), HtmlValue::fromString("Exact"));
    EXPECT_EQ(byId("file").value(), HtmlValue::fromString("C:/data/a.csv"));
}

struct ValueCase {
    const char* markup; // one control with id "c"
    HtmlValue set;
    HtmlValue expected;
};

class HtmlViewValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(HtmlViewValues, RoundTrip)
{
    const auto& c = GetParam();
    HtmlView view;
    view.loadHtml(std::string("<body><form>") + c.markup + "</form></body>");
    HtmlElement control = view.root().selectById("c");
    ASSERT_TRUE(control) << c.markup;
    control.setValue(c.set);
    const HtmlValue got = control.value();
    EXPECT_EQ(got, c.expected) << c.markup << " got type " << got.type() << " text " << got.toString();
    // The document itself holds the value: a copy made from its markup reads the same.
    HtmlView copy;
    copy.loadHtml(view.root().outerHtml());
    EXPECT_EQ(copy.root().selectById("c").value(), c.expected) << c.markup;
}

const HtmlValue S(const char* text)
{
    return HtmlValue::fromString(text);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, HtmlViewValues,
    ::testing::Values(
        ValueCase{"<input id=c type=text value=old>", S("new & <text>"), S("new & <text>")},
        ValueCase{"<input id=c>", S("plain"), S("plain")},
        ValueCase{"<input id=c type=hidden>", S("secret"), S("secret")},
        ValueCase{"<input id=c type=date>", HtmlValue::fromDate(116444736000000000LL + 19797LL * 864000000000LL), S("2024-03-15")},
        ValueCase{"<input id=c type=color>", S("rgb(1,2,3)"), S("rgb(1,2,3)")},
        ValueCase{"<input|integer id=c>", S("12"), HtmlValue::fromInt(12)},
        ValueCase{"<input|integer id=c>", HtmlValue::fromInt(-7), HtmlValue::fromInt(-7)},
        ValueCase{"<input|integer id=c>", S("2.5"), HtmlValue::fromFloat(2.5)},
        ValueCase{"<input|integer id=c>", S("12abc"), S("12abc")},
        ValueCase{"<input|integer id=c>", S("5 "), S("5 ")},
        ValueCase{"<input|integer id=c>", S("-0"), HtmlValue::fromFloat(-0.0)},
        ValueCase{"<input|number id=c>", HtmlValue::fromFloat(0.1), HtmlValue::fromFloat(0.1)},
        ValueCase{"<input|number id=c>", S("1e3"), S("1e3")},
        ValueCase{"<input|hslider id=c>", HtmlValue::fromFloat(3.0), HtmlValue::fromInt(3)},
        ValueCase{"<input id=c type=checkbox>", HtmlValue::fromBool(true), HtmlValue::fromBool(true)},
        ValueCase{"<input id=c type=checkbox checked>", HtmlValue::fromBool(false), HtmlValue::fromBool(false)},
        ValueCase{"<input id=c type=checkbox>", HtmlValue::fromInt(1), HtmlValue::fromBool(true)},
        ValueCase{"<input id=c type=radio name=g>", HtmlValue::fromBool(true), HtmlValue::fromBool(true)},
        ValueCase{"<toggle id=c checked></toggle>", HtmlValue::fromBool(false), HtmlValue::fromBool(false)},
        ValueCase{"<select id=c><option>a</option><option>b</option></select>", S("b"), S("b")},
        ValueCase{"<select id=c><option value=1>one</option><option value=2>two</option></select>", S("2"), S("2")},
        ValueCase{"<select id=c><option value=1>one</option><option value=2>two</option></select>", S("two"), S("2")},
        ValueCase{"<select id=c><optgroup label=g><option>in group</option></optgroup><option>out</option></select>",
                  S("in group"), S("in group")},
        ValueCase{"<textarea id=c> </textarea>", S("line 1\nline <2>"), S("line 1\nline <2>")},
        ValueCase{"<div id=c><b>old</b></div>", HtmlValue::fromInt(42), S("42")}));

TEST(HtmlViewValues, SelectWithoutChoiceTakesItsFirstOption)
{
    HtmlView view;
    view.loadHtml("<select id=s><option>a</option><option>b</option></select>"
                  "<select id=m><option>a</option><option selected>b</option><option selected>c</option></select>"
                  "<select id=e></select>");
    EXPECT_EQ(view.root().selectById("s").value(), S("a"));
    EXPECT_EQ(view.root().selectById("m").value(), S("c"));
    EXPECT_EQ(view.root().selectById("e").value(), S(""));
}

TEST(HtmlViewValues, EditableSelectKeepsTypedText)
{
    HtmlView view;
    view.loadHtml("<select editable id=e><option>a</option><option>b</option></select>"
                  "<select id=f><option>a</option><option>b</option></select>");
    HtmlElement editable = view.root().selectById("e");
    editable.setValue(S("typed"));
    EXPECT_EQ(editable.value(), S("typed"));
    editable.setValue(S("b"));
    EXPECT_EQ(editable.value(), S("b"));
    EXPECT_EQ(editable.select("[selected]").text(), "b");
    HtmlElement fixed = view.root().selectById("f");
    fixed.setValue(S("typed"));
    EXPECT_EQ(fixed.value(), S(""));
    EXPECT_FALSE(fixed.select("[selected]"));
}

TEST(HtmlViewValues, CheckingARadioClearsItsGroup)
{
    HtmlView view;
    view.loadHtml("<input type=radio name=g id=a checked><input type=radio name=g id=b>"
                  "<input type=radio name=other id=c checked>");
    HtmlElement a = view.root().selectById("a");
    HtmlElement b = view.root().selectById("b");
    b.setValue(HtmlValue::fromBool(true));
    EXPECT_EQ(a.value(), HtmlValue::fromBool(false));
    EXPECT_EQ(b.value(), HtmlValue::fromBool(true));
    EXPECT_EQ(view.root().selectById("c").value(), HtmlValue::fromBool(true));
    a.setState(kel::ui::HTML_STATE_CHECKED, 0);
    EXPECT_EQ(b.state() & kel::ui::HTML_STATE_CHECKED, 0u);
}

struct TextCase {
    HtmlValue value;
    const char* text;
};

class HtmlValueText : public ::testing::TestWithParam<TextCase> {};

TEST_P(HtmlValueText, SimpleConversion)
{
    EXPECT_EQ(GetParam().value.toString(), GetParam().text);
}

// File times: 116444736000000000 is 1970-01-01; a day is 864000000000.
INSTANTIATE_TEST_SUITE_P(
    Kinds, HtmlValueText,
    ::testing::Values(TextCase{HtmlValue(), ""}, TextCase{HtmlValue::fromBool(true), "true"},
                      TextCase{HtmlValue::fromBool(false), "false"}, TextCase{HtmlValue::fromInt(-12), "-12"},
                      TextCase{HtmlValue::fromFloat(2.5), "2.5"}, TextCase{HtmlValue::fromFloat(1000.0), "1000"},
                      TextCase{HtmlValue::fromFloat(0.1), "0.1"}, TextCase{HtmlValue::fromString("x y"), "x y"},
                      TextCase{HtmlValue::fromDate(0), "1601-01-01"},
                      TextCase{HtmlValue::fromDate(116444736000000000LL), "1970-01-01"},
                      TextCase{HtmlValue::fromDate(116444736000000000LL + 19797LL * 864000000000LL + 43810010LL * 10000LL),
                               "2024-03-15"},
                      TextCase{HtmlValue::fromDate(116444736000000000LL + 11016LL * 864000000000LL), "2000-02-29"}));

TEST(HtmlValueKinds, ErrorStringsAndEquality)
{
    EXPECT_TRUE(HtmlValue::fromString("bad", 1).isErrorString());
    EXPECT_FALSE(HtmlValue::fromString("bad").isErrorString());
    EXPECT_FALSE(HtmlValue::fromInt(1) == HtmlValue::fromBool(true));
    EXPECT_FALSE(HtmlValue::fromString("1") == HtmlValue::fromInt(1));
    EXPECT_TRUE(HtmlValue().isUndefined());
    EXPECT_EQ(HtmlValue::fromDate(5).units(), 1);
}

// ---- Held elements ------------------------------------------------------------------------------

TEST_F(HtmlViewForm, RemovedElementStaysValidWhileHeld)
{
    HtmlElement popup = byId("info_name");
    const uint64_t uid = popup.uid();
    popup.detach();
    EXPECT_FALSE(byId("info_name"));
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup.select("b").text(), "Name");
    EXPECT_FALSE(popup.parent());
    EXPECT_EQ(popup.view(), nullptr);
    EXPECT_EQ(popup.uid(), uid);
    EXPECT_FALSE(view.elementByUid(uid));
    popup.setText("still works");
    EXPECT_EQ(popup.text(), "still works");

    HtmlElement replaced = byId("file");
    replaced.setHtml("<div id='file2'></div>", kel::ui::HTML_REPLACE_ELEMENT);
    EXPECT_EQ(replaced.text(), "C:/data/a.csv");
    EXPECT_TRUE(byId("file2"));
}

TEST_F(HtmlViewForm, ElementsOfAnEarlierDocumentOutliveIt)
{
    HtmlElement name = byId("name");
    view.loadHtml("<body><p id='name'>other</p></body>");
    EXPECT_EQ(name.value(), S("pit"));
    EXPECT_EQ(name.view(), nullptr);
    // Playing the old element does nothing in the new page.
    view.click(name);
    view.change(name, S("x"));
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(view.root().selectById("name").text(), "other");
}

TEST(HtmlElementEmpty, EveryOperationIsHarmless)
{
    HtmlElement none;
    none.setText("x");
    none.setHtml("<b>x</b>");
    none.setAttribute("a", "b");
    none.setState(kel::ui::HTML_STATE_CHECKED, 0);
    none.setValue(S("x"));
    none.detach();
    none.scrollToView();
    none.update();
    EXPECT_EQ(none.tag(), "");
    EXPECT_EQ(none.text(), "");
    EXPECT_EQ(none.html(), "");
    EXPECT_EQ(none.attribute("a"), std::nullopt);
    EXPECT_EQ(none.state(), 0u);
    EXPECT_TRUE(none.value().isUndefined());
    EXPECT_EQ(none.childrenCount(), 0);
    EXPECT_FALSE(none.child(0));
    EXPECT_FALSE(none.parent());
    EXPECT_EQ(none.view(), nullptr);
    EXPECT_EQ(none.uid(), 0u);
    HtmlView view;
    view.click(none);
    view.change(none, S("x"));
    view.contextMenu(none);
    EXPECT_FALSE(view.sendEvent(none, kel::ui::HTML_BUTTON_CLICK));
}

// ---- The page's side ------------------------------------------------------------------------------

TEST_F(HtmlViewForm, NativeCallsReachTheHandler)
{
    HtmlValue result;
    EXPECT_TRUE(view.callNative("sendMessage", {S("inputChanged")}, &result, byId("name")));
    EXPECT_EQ(result, S("done"));
    EXPECT_FALSE(view.callNative("editLookupSuggestor", {S("lookup"), S("ab")}, &result));
    ASSERT_EQ(recorder.calls.size(), 2u);
    EXPECT_EQ(recorder.calls[0].elementId, "name");
    EXPECT_EQ(recorder.calls[1].name, "editLookupSuggestor");
    EXPECT_EQ(recorder.calls[1].args, (std::vector<HtmlValue>{S("lookup"), S("ab")}));

    view.detachEventHandler(&recorder);
    EXPECT_FALSE(view.callNative("sendMessage", {S("x")}));
    EXPECT_EQ(recorder.calls.size(), 2u);
}

TEST_F(HtmlViewForm, HandlerDefaultsReportNothingHandled)
{
    HtmlEventHandler plain;
    view.attachEventHandler(&plain);
    EXPECT_FALSE(view.callNative("sendMessage", {S("x")}));
    EXPECT_FALSE(view.sendEvent(byId("name"), kel::ui::HTML_CONTEXT_MENU_REQUEST));
}

TEST_F(HtmlViewForm, EventsReachOnEventThroughHandleEvent)
{
    EXPECT_FALSE(view.sendEvent(byId("main"), kel::ui::HTML_CONTEXT_MENU_REQUEST, 3));
    view.contextMenu(byId("file"));
    ASSERT_EQ(recorder.events.size(), 2u);
    EXPECT_EQ(recorder.events[0].cmd, kel::ui::HTML_CONTEXT_MENU_REQUEST);
    EXPECT_EQ(recorder.events[0].targetId, "main");
    EXPECT_EQ(recorder.events[1].targetId, "file");
}

TEST_F(HtmlViewForm, ClickSendsTheButtonText)
{
    view.click(byId("btnOk"));
    view.click(byId("Save to File"));
    view.doubleClick(byId("file"));
    EXPECT_EQ(recorder.messages(), (std::vector<std::string>{"onBtnOk", "Save to File", "onFileSelect(file)"}));
    EXPECT_EQ(recorder.calls[0].elementId, "btnOk");
    ASSERT_GE(recorder.events.size(), 1u);
    EXPECT_EQ(recorder.events[0].cmd, kel::ui::HTML_BUTTON_CLICK);
    EXPECT_EQ(recorder.events[0].targetId, "btnOk");
}

TEST_F(HtmlViewForm, ClickInsideAButtonReachesTheButton)
{
    byId("browse").setHtml("<img id='icon' src='../res/folder.png'/>");
    view.click(byId("icon"));
    EXPECT_EQ(recorder.messages(), (std::vector<std::string>{"onFileSelect(file)"}));
}

TEST_F(HtmlViewForm, DisabledElementsTakeNoInput)
{
    view.click(byId("btnCancel"));
    view.click(byId("locked"));
    view.change(byId("locked"), HtmlValue::fromBool(false));
    view.setChecked(byId("locked"), false);
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(byId("locked").value(), HtmlValue::fromBool(true));

    byId("btnCancel").setState(0, kel::ui::HTML_STATE_DISABLED);
    view.click(byId("btnCancel"));
    EXPECT_EQ(recorder.messages(), (std::vector<std::string>{"onBtnCancel"}));
}

TEST_F(HtmlViewForm, ChangeSetsTheValueThenSendsOnChange)
{
    HtmlElement count = byId("count");
    view.change(count, S("12"));
    EXPECT_EQ(count.value(), S("12"));
    view.change(byId("method"), S("Fast"));
    EXPECT_EQ(byId("method").value(), S("Fast"));
    EXPECT_EQ(recorder.messages(), (std::vector<std::string>{"inputChanged", "inputChanged"}));
    EXPECT_EQ(recorder.eventCodes(),
              (std::vector<int>{kel::ui::HTML_EDIT_VALUE_CHANGED, kel::ui::HTML_SELECT_SELECTION_CHANGED}));
    EXPECT_EQ(recorder.calls[1].elementId, "method");
}

TEST_F(HtmlViewForm, HandlerSeesTheNewValueWhenCalled)
{
    struct Reader : HtmlEventHandler {
        HtmlView* view = nullptr;
        std::vector<std::string> seen;
        bool on_script_call(HtmlElement, const std::string&, const std::vector<HtmlValue>&, HtmlValue&) override
        {
            seen.push_back(view->root().selectById("count").value().toString() + "/"
                           + view->root().selectById("flag").value().toString());
            return true;
        }
    } reader;
    reader.view = &view;
    view.attachEventHandler(&reader);
    view.change(byId("count"), S("7"));
    view.click(byId("flag"));
    EXPECT_EQ(reader.seen, (std::vector<std::string>{"7/false", "7/true"}));
}

struct CheckCase {
    const char* action;
    bool checkedAfter;
    std::vector<int> events;
    int messages;
};

class HtmlViewCheckBox : public HtmlViewForm, public ::testing::WithParamInterface<CheckCase> {};

// A click toggles the box and reports the click and then the change, as a browser does;
// change() with no value toggles, with a value sets; nothing is sent when nothing changes.
TEST_P(HtmlViewCheckBox, PlaysTheUser)
{
    const auto& c = GetParam();
    HtmlElement flag = byId("flag");
    const std::string action = c.action;
    if (action == "click")
        view.click(flag);
    else if (action == "change-toggle")
        view.change(flag, HtmlValue());
    else if (action == "change-true")
        view.change(flag, HtmlValue::fromBool(true));
    else if (action == "change-false")
        view.change(flag, HtmlValue::fromBool(false));
    else if (action == "setChecked-true")
        view.setChecked(flag, true);
    else if (action == "setChecked-false")
        view.setChecked(flag, false);
    EXPECT_EQ(flag.value(), HtmlValue::fromBool(c.checkedAfter));
    EXPECT_EQ((flag.state() & kel::ui::HTML_STATE_CHECKED) != 0, c.checkedAfter);
    EXPECT_EQ(recorder.eventCodes(), c.events);
    EXPECT_EQ(static_cast<int>(recorder.messages().size()), c.messages);
    for (const auto& text : recorder.messages())
        EXPECT_EQ(text, "inputChanged");
}

INSTANTIATE_TEST_SUITE_P(
    Actions, HtmlViewCheckBox,
    ::testing::Values(
        CheckCase{"click", true, {kel::ui::HTML_BUTTON_CLICK, kel::ui::HTML_BUTTON_STATE_CHANGED}, 1},
        CheckCase{"change-toggle", true, {kel::ui::HTML_BUTTON_STATE_CHANGED}, 1},
        CheckCase{"change-true", true, {kel::ui::HTML_BUTTON_STATE_CHANGED}, 1},
        CheckCase{"change-false", false, {}, 0},
        CheckCase{"setChecked-true", true, {kel::ui::HTML_BUTTON_STATE_CHANGED}, 1},
        CheckCase{"setChecked-false", false, {}, 0}));

TEST_F(HtmlViewForm, ToggleAndRadioClicks)
{
    view.click(byId("active"));
    EXPECT_EQ(byId("active").value(), HtmlValue::fromBool(false));
    EXPECT_EQ(recorder.messages(), (std::vector<std::string>{"inputChanged"}));

    HtmlView radios;
    Recorder r;
    radios.attachEventHandler(&r);
    radios.loadHtml("<input type=radio name=g id=a checked onChange='a'><input type=radio name=g id=b onChange='b'>");
    radios.click(radios.root().selectById("a")); // already checked: no change
    radios.click(radios.root().selectById("b"));
    EXPECT_EQ(radios.root().selectById("a").value(), HtmlValue::fromBool(false));
    EXPECT_EQ(radios.root().selectById("b").value(), HtmlValue::fromBool(true));
    EXPECT_EQ(r.messages(), (std::vector<std::string>{"b"}));
}

TEST(HtmlViewPage, PageFunctionsHeadless)
{
    HtmlView view;
    const HtmlValue missing = view.callFunction("setMaxLabelWidth");
    EXPECT_TRUE(missing.isErrorString());

    std::vector<HtmlValue> got;
    view.setPageFunction("setFocusAndSelect", [&](HtmlView& v, const std::vector<HtmlValue>& args) {
        EXPECT_EQ(&v, &view);
        got = args;
        return HtmlValue::fromInt(1);
    });
    EXPECT_EQ(view.callFunction("setFocusAndSelect", {S("name")}), HtmlValue::fromInt(1));
    EXPECT_EQ(got, (std::vector<HtmlValue>{S("name")}));
    view.setPageFunction("setFocusAndSelect", nullptr);
    EXPECT_TRUE(view.callFunction("setFocusAndSelect").isErrorString());
    EXPECT_EQ(view.calledFunctions(),
              (std::vector<std::string>{"setMaxLabelWidth", "setFocusAndSelect", "setFocusAndSelect"}));
}

// ---- The window's view --------------------------------------------------------------------------

namespace {

class PageDialog : public CDialog, public HtmlEventHandler {
public:
    PageDialog() : CDialog(DialogTemplate{"Page", 200, 100, WS_POPUP | WS_CAPTION, "MS Shell Dlg", 8, {}}) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        LRESULT result = 0;
        if (message == WM_CREATE)
            viewAtCreate = HtmlView::find(this) != nullptr;
        if (HtmlView::procND(*this, message, wParam, lParam, &result))
            return result;
        if (message == WM_CREATE)
            viewAfterCreate = HtmlView::find(this) != nullptr;
        return CDialog::WindowProc(message, wParam, lParam);
    }
    bool OnInitDialog() override
    {
        HtmlView& view = HtmlView::of(*this);
        view.attachEventHandler(this);
        view.loadHtml("<body><input id='v' value='1'><button id='ok' onClick='onBtnOk'>Ok</button></body>");
        return CDialog::OnInitDialog();
    }
    bool on_script_call(HtmlElement, const std::string& name, const std::vector<HtmlValue>& args,
                        HtmlValue&) override
    {
        if (name != "sendMessage" || args.size() != 1 || args[0].stringData() != "onBtnOk")
            return false;
        value = HtmlView::of(*this).root().selectById("v").value().toString();
        EndDialog(IDOK);
        return true;
    }

    bool viewAtCreate = true;
    bool viewAfterCreate = false;
    std::string value;
};

} // namespace

TEST(HtmlViewWindow, ViewLivesFromCreateToDestroy)
{
    kel::ui::test::ScriptedWindows windows;
    PageDialog dialog;
    windows->expectModal([&](CWnd& window) {
        HtmlView* view = HtmlView::find(&window);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view, &HtmlView::of(window));
        EXPECT_EQ(view->window(), &window);
        EXPECT_EQ(view->eventHandler(), &dialog);
        view->change(view->root().selectById("v"), S("42"));
        view->click(view->root().selectById("ok"));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(dialog.viewAtCreate);
    EXPECT_TRUE(dialog.viewAfterCreate);
    EXPECT_EQ(dialog.value, "42");
    EXPECT_EQ(HtmlView::find(&dialog), nullptr);
}

TEST(HtmlViewWindow, HeadlessViewConsumesNothing)
{
    CWnd window;
    LRESULT result = 5;
    EXPECT_FALSE(HtmlView::procND(window, WM_CREATE, 0, 0, &result));
    EXPECT_NE(HtmlView::find(&window), nullptr);
    for (UINT message : {UINT(WM_SIZE), UINT(WM_KEYDOWN), UINT(WM_CHAR), UINT(WM_PAINT)})
        EXPECT_FALSE(HtmlView::procND(window, message, VK_RETURN, 0, &result));
    EXPECT_FALSE(HtmlView::procND(window, WM_DESTROY, 0, 0, &result));
    EXPECT_EQ(HtmlView::find(&window), nullptr);
    // A message for a window without a view makes none.
    EXPECT_FALSE(HtmlView::procND(window, WM_SIZE, 0, 0, &result));
    EXPECT_EQ(HtmlView::find(&window), nullptr);
}

// ---- The screen back end ------------------------------------------------------------------------

namespace {

struct Mirrored {
    uint64_t uid;
    int what;
};

class FakeScreen : public kel::ui::HtmlScreen {
public:
    explicit FakeScreen(std::vector<Mirrored>* log) : m_log(log) {}
    void changed(HtmlView&, const HtmlElement& element, int what) override { m_log->push_back({element.uid(), what}); }
    void scrollToView(HtmlView&, const HtmlElement& element) override { m_log->push_back({element.uid(), -1}); }
    std::optional<HtmlValue> callFunction(HtmlView&, const std::string& name, const std::vector<HtmlValue>&) override
    {
        if (name == "onScreen")
            return HtmlValue::fromString("screen");
        return std::nullopt;
    }
    bool message(HtmlView&, UINT message, WPARAM, LPARAM, LRESULT* result) override
    {
        if (message != WM_KEYDOWN)
            return false;
        *result = 7;
        return true;
    }

private:
    std::vector<Mirrored>* m_log;
};

class HtmlViewScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        kel::ui::setHtmlScreenFactory([this](HtmlView&) { return std::make_unique<FakeScreen>(&log); });
    }
    void TearDown() override { kel::ui::setHtmlScreenFactory(nullptr); }
    bool logged(const HtmlElement& element, int bit) const
    {
        for (const auto& change : log)
            if (change.uid == element.uid() && (change.what == bit || (bit > 0 && (change.what & bit))))
                return true;
        return false;
    }
    std::vector<Mirrored> log;
};

} // namespace

TEST_F(HtmlViewScreen, ChangesAreMirroredUserInputIsNot)
{
    HtmlView view;
    ASSERT_NE(view.screen(), nullptr);
    view.loadHtml("<body><input id=a value=1><div id=d></div><input type=checkbox id=c></body>");
    EXPECT_TRUE(logged(view.root(), kel::ui::HtmlScreen::Document));
    HtmlElement a = view.root().selectById("a");
    HtmlElement d = view.root().selectById("d");
    HtmlElement c = view.root().selectById("c");

    struct Step {
        std::function<void()> act;
        HtmlElement element;
        int bit;
    };
    const Step steps[] = {
        {[&] { a.setValue(S("2")); }, a, kel::ui::HtmlScreen::Value},
        {[&] { a.setAttribute("class", "error"); }, a, kel::ui::HtmlScreen::Attributes},
        {[&] { c.setState(kel::ui::HTML_STATE_CHECKED, 0); }, c, kel::ui::HtmlScreen::State},
        {[&] { d.setHtml("<b>x</b>"); }, d, kel::ui::HtmlScreen::Content},
        {[&] { d.setText("y"); }, d, kel::ui::HtmlScreen::Content},
        {[&] { d.scrollToView(); }, d, -1},
        {[&] { d.update(); }, d, 0},
        {[&] { d.detach(); }, d, kel::ui::HtmlScreen::Removed},
    };
    for (const auto& step : steps) {
        log.clear();
        step.act();
        EXPECT_TRUE(logged(step.element, step.bit)) << step.bit;
    }

    log.clear();
    view.userValue(a, S("typed"));
    view.userChecked(c, false);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(a.value(), S("typed"));
    EXPECT_EQ(c.value(), HtmlValue::fromBool(false));
}

TEST_F(HtmlViewScreen, MarkupCarriesUidsAndFunctionsGoToTheScreenFirst)
{
    HtmlView view;
    view.loadHtml("<body><select|dropdown id=s><option>a</option></select></body>");
    HtmlElement select = view.root().selectById("s");
    const std::string markup = view.screenMarkup();
    EXPECT_NE(markup.find("data-kel-uid=\"" + std::to_string(select.uid()) + "\""), std::string::npos);
    EXPECT_EQ(markup.find("select|"), std::string::npos);
    EXPECT_EQ(view.elementByUid(select.uid()), select);
    EXPECT_FALSE(view.elementByUid(0));
    // The markup read back gives the same document with the same uids.
    HtmlView copy;
    copy.loadHtml(view.screenMarkup(select));
    EXPECT_EQ(copy.root().select("select").attribute("data-kel-uid"), std::to_string(select.uid()));
    EXPECT_EQ(copy.root().select("select").attribute("type"), "dropdown");

    view.setPageFunction("headless", [](HtmlView&, const std::vector<HtmlValue>&) { return S("page"); });
    EXPECT_EQ(view.callFunction("onScreen"), S("screen"));
    EXPECT_EQ(view.callFunction("headless"), S("page"));
    EXPECT_TRUE(view.callFunction("neither").isErrorString());
}

TEST_F(HtmlViewScreen, WindowMessagesGoToTheScreen)
{
    CWnd window;
    LRESULT result = 0;
    HtmlView::procND(window, WM_CREATE, 0, 0, &result);
    EXPECT_TRUE(HtmlView::procND(window, WM_KEYDOWN, VK_RETURN, 0, &result));
    EXPECT_EQ(result, 7);
    EXPECT_FALSE(HtmlView::procND(window, WM_SIZE, 0, 0, &result));
    HtmlView::procND(window, WM_DESTROY, 0, 0, &result);
    EXPECT_EQ(HtmlView::find(&window), nullptr);
}
