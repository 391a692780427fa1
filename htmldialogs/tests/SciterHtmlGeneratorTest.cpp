#include "SciterHtmlGenerator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Opens the protected parts for the tests.
class Generator : public SciterHtmlGenerator {
public:
    using SciterHtmlGenerator::getCurrentClass;
    using SciterHtmlGenerator::manageCategories;
    using SciterHtmlGenerator::manageClasses;

    const std::string& html() const { return m_html; }
    int32_t height() const { return m_height; }
    const std::map<std::string, std::vector<std::string>>& lookupOptions() const { return m_lookupOptions; }
    const std::vector<std::string>& pendingOptions() const { return m_options; }
};

KelSchema::field makeField(const std::string& name, const KelValue& value)
{
    KelSchema::field field;
    field.name = name;
    field.defaultValue = value;
    return field;
}

KelSchema::field textField(const std::string& name, const std::string& value)
{
    return makeField(name, KelValue(value));
}

// The option groups are one list for the process: every test starts with none open.
class GeneratorTest : public ::testing::Test {
protected:
    void SetUp() override { Generator().getOptionGroup(""); }
    void TearDown() override { Generator().getOptionGroup(""); }
};

// One writing call on a fresh generator, the text it must write and the height it adds.
struct WriteCase {
    const char* name;
    std::function<void(Generator&)> write;
    std::string html;
    int32_t height;
};

void PrintTo(const WriteCase& c, std::ostream* out)
{
    *out << c.name;
}

class Writes : public ::testing::TestWithParam<WriteCase> {
protected:
    void SetUp() override { Generator().getOptionGroup(""); }
};

TEST_P(Writes, TemplateTextAndHeight)
{
    const WriteCase& c = GetParam();
    Generator g;
    c.write(g);
    EXPECT_EQ(g.html(), c.html);
    EXPECT_EQ(g.height(), c.height);
    EXPECT_EQ(g.getCalculatedHeight(), c.height);
}

const char* const kColors =
    "black,dimgray,gray,silver,white,maroon,red,crimson,firebrick,hotpink,orange,darkorange,coral,peachpuff,gold,"
    "yellow,khaki,olive,darkolivegreen,lime,limegreen,green,forestgreen,mediumspringgreen,darkturquoise,cyan,"
    "lightcyan,mediumturquoise,teal,navy,blue,mediumblue,royalblue,deepskyblue,purple,indigo,mediumpurple,plum,"
    "orchid,mediumorchid,fuchsia,goldenrod,saddlebrown,darkgoldenrod,tomato";

void addOptions(Generator& g, const std::vector<std::string>& options)
{
    for (const auto& option : options)
        g.addOption(option);
}

// ---- Selects ---------------------------------------------------------------------------

INSTANTIATE_TEST_SUITE_P(
    Selects, Writes,
    ::testing::Values(
        WriteCase{"FirstSelectedWhenSelectedEmpty",
                  [](Generator& g) {
                      addOptions(g, {"a", "b"});
                      g.addOptionProperty("sel", "inputChanged", std::string(), false, false);
                  },
                  "<select id=\"sel\" onChange = \"inputChanged\" onFocus = \"autoPopup()\">\n"
                  "<option selected>a</option>\n<option>b</option>\n</select>",
                  28},
        WriteCase{"EditableDisabledNamedSelection",
                  [](Generator& g) {
                      addOptions(g, {"a", "b"});
                      g.addOptionProperty("sel", "", std::string("b"), true, true);
                  },
                  "<select editable id=\"sel\" onFocus = \"autoPopup()\" disabled>\n"
                  "<option>a</option>\n<option selected>b</option>\n</select>",
                  28},
        WriteCase{"EveryEqualOptionSelected",
                  [](Generator& g) {
                      addOptions(g, {"a", "b", "b"});
                      g.addOptionProperty("sel", "", std::string("b"), false, false);
                  },
                  "<select id=\"sel\" onFocus = \"autoPopup()\">\n"
                  "<option>a</option>\n<option selected>b</option>\n<option selected>b</option>\n</select>",
                  28},
        WriteCase{"UnknownSelectionSelectsNothing",
                  [](Generator& g) {
                      addOptions(g, {"a", "b"});
                      g.addOptionProperty("sel", "", std::string("z"), false, false);
                  },
                  "<select id=\"sel\" onFocus = \"autoPopup()\">\n<option>a</option>\n<option>b</option>\n"
                  "</select>",
                  28},
        WriteCase{"NoPendingOptions",
                  [](Generator& g) { g.addOptionProperty("sel", "", std::string(), false, false); },
                  "<select id=\"sel\" onFocus = \"autoPopup()\">\n</select>", 28},
        WriteCase{"IndexInRange",
                  [](Generator& g) {
                      addOptions(g, {"a", "b", "c"});
                      g.addOptionProperty("sel", "", 1, false, false);
                  },
                  "<select id=\"sel\" onFocus = \"autoPopup()\">\n"
                  "<option>a</option>\n<option selected>b</option>\n<option>c</option>\n</select>",
                  28},
        WriteCase{"IndexEqualToCountSelectsFirst",
                  [](Generator& g) {
                      addOptions(g, {"a", "b"});
                      g.addOptionProperty("sel", "", 2, false, false);
                  },
                  "<select id=\"sel\" onFocus = \"autoPopup()\">\n"
                  "<option selected>a</option>\n<option>b</option>\n</select>",
                  28},
        WriteCase{"NegativeIndexSelectsFirst",
                  [](Generator& g) {
                      addOptions(g, {"a", "b"});
                      g.addOptionProperty("sel", "", -1, false, false);
                  },
                  "<select id=\"sel\" onFocus = \"autoPopup()\">\n"
                  "<option selected>a</option>\n<option>b</option>\n</select>",
                  28},
        WriteCase{"IndexWithoutOptions",
                  [](Generator& g) { g.addOptionProperty("sel", "ch", 0, false, false); },
                  "<select id=\"sel\" onChange = \"ch\" onFocus = \"autoPopup()\">\n</select>", 28},
        WriteCase{"EditLookupTakesNoValueNorHeight",
                  [](Generator& g) { g.addEditLookup("look", "ch", "shown?", true); },
                  "<reactor|EditLookup src=\"../edit-lookup.js\" suggestor=\"EditLookupSuggestor\"  id=\"look\""
                  " onChange = \"ch\" disabled/>\n",
                  0},
        WriteCase{"EditLookupPlain", [](Generator& g) { g.addEditLookup("look", "", "", false); },
                  "<reactor|EditLookup src=\"../edit-lookup.js\" suggestor=\"EditLookupSuggestor\"  id=\"look\"/>\n",
                  0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Buttons, tooltips, labels and blocks ----------------------------------------------

INSTANTIATE_TEST_SUITE_P(
    Buttons, Writes,
    ::testing::Values(
        WriteCase{"ButtonWithHandler", [](Generator& g) { g.addButton("btnOk", "Ok", "onBtnOk", false, ""); },
                  "<button id=\"btnOk\" onClick=\"onBtnOk\" >Ok</button>\n", 28},
        WriteCase{"ButtonWithClassDisabled",
                  [](Generator& g) { g.addButton("b", "Go", "h", true, "primary"); },
                  "<button id=\"b\"  class=\"primary\" onClick=\"h\"  disabled>Go</button>\n", 28},
        WriteCase{"ButtonBare", [](Generator& g) { g.addButton("b", "Go", "", false, ""); },
                  "<button id=\"b\" >Go</button>\n", 28},
        WriteCase{"SmallImageButton",
                  [](Generator& g) { g.addImageButton("x_AddBtn", "add.png", "OnMultiButtonClick(x_AddBtn)", false, true); },
                  "<button id=\"x_AddBtn\" onClick=\"OnMultiButtonClick(x_AddBtn)\" class=\"icon-btn-sm\">"
                  "<img src=\"../res/add.png\"/></button>\n",
                  28},
        WriteCase{"LargeDisabledImageButton",
                  [](Generator& g) { g.addImageButton("f_btn", "folder.png", "", true, false); },
                  "<button id=\"f_btn\" disabled class=\"icon-btn\"><img src=\"../res/folder.png\"/></button>\n",
                  28},
        WriteCase{"ButtonMenu",
                  [](Generator& g) { g.addButtonMenu("Save/Load", {"Save to File", "Load from File"}); },
                  "<button|menu>Save/Load\n<menu.popup>\n"
                  "<li id=\"Save to File\" onClick=\"Save to File\">Save to File</li>\n"
                  "<li id=\"Load from File\" onClick=\"Load from File\">Load from File</li>\n"
                  "</menu>\n</button>\n",
                  0},
        WriteCase{"ButtonMenuWithoutItems", [](Generator& g) { g.addButtonMenu("M", {}); },
                  "<button|menu>M\n<menu.popup>\n</menu>\n</button>\n", 0}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Tooltips, Writes,
    ::testing::Values(
        WriteCase{"PopupWithEveryParagraph", [](Generator& g) { g.createTooltip("x", "T", "one", "two"); },
                  "\n<popup id=\"info_x\" class=\"info\">\n<p><b>T</b></p>\n<p>one</p>\n<p>two</p>\n</popup>\n", 0},
        WriteCase{"PopupWithoutTitleAndFirstText", [](Generator& g) { g.createTooltip("x", "", "", "two"); },
                  "\n<popup id=\"info_x\" class=\"info\">\n<p>two</p>\n</popup>\n", 0},
        WriteCase{"EmptyPopup", [](Generator& g) { g.createTooltip("x", "", "", ""); },
                  "\n<popup id=\"info_x\" class=\"info\">\n</popup>\n", 0},
        WriteCase{"TooltipLinksEarlierElement",
                  [](Generator& g) {
                      g.addLabel("Size", "size", "labelProperties", "Label_size");
                      g.addTooltip("Label_size", "Size", "Block size", "");
                  },
                  "<label id=\"Label_size\" titleid=\"info_Label_size\"  for=\"size\" class = \"labelProperties\">"
                  "Size</label>\n"
                  "\n<popup id=\"info_Label_size\" class=\"info\">\n<p><b>Size</b></p>\n<p>Block size</p>\n</popup>\n",
                  0},
        WriteCase{"TooltipBeforeElementLinksNothing",
                  [](Generator& g) {
                      g.addTooltip("Label_size", "", "hint", "");
                      g.addLabel("Size", "", "", "Label_size");
                  },
                  "\n<popup id=\"info_Label_size\" class=\"info\">\n<p>hint</p>\n</popup>\n"
                  "<label id=\"Label_size\">Size</label>\n",
                  0},
        WriteCase{"TooltipLinksFirstOfTwo",
                  [](Generator& g) {
                      g.addDiv("", "a", "");
                      g.addDiv("", "a", "");
                      g.addTooltip("a", "", "", "t");
                  },
                  "<div id=\"a\" titleid=\"info_a\" >\n<div id=\"a\">\n\n<popup id=\"info_a\" class=\"info\">\n"
                  "<p>t</p>\n</popup>\n",
                  0},
        WriteCase{"TooltipOnInputOfField",
                  [](Generator& g) {
                      g.addInput(textField("name", "v"));
                      g.addTooltip("name", "", "t", "");
                  },
                  "<input type = \"text\" value = \"v\" size=\"30\" id=\"name\" titleid=\"info_name\" >\n"
                  "\n<popup id=\"info_name\" class=\"info\">\n<p>t</p>\n</popup>\n",
                  28}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Blocks, Writes,
    ::testing::Values(
        WriteCase{"LabelFull", [](Generator& g) { g.addLabel("Size", "size", "labelProperties", "Label_size"); },
                  "<label id=\"Label_size\" for=\"size\" class = \"labelProperties\">Size</label>\n", 0},
        WriteCase{"LabelBare", [](Generator& g) { g.addLabel("Size", "", "", ""); }, "<label>Size</label>\n", 0},
        WriteCase{"LabelEmpty", [](Generator& g) { g.addLabel("", "btn_label", "labelProperties", ""); },
                  "<label for=\"btn_label\" class = \"labelProperties\"></label>\n", 0},
        WriteCase{"TitleWithClass", [](Generator& g) { g.addH2Title("Grid", "toggle-section"); },
                  "<h2 class = \"toggle-section\">\nGrid</h2>", 0},
        WriteCase{"TitleBare", [](Generator& g) { g.addH2Title("Grid", ""); }, "<h2>\nGrid</h2>", 0},
        WriteCase{"DivFull", [](Generator& g) { g.addDiv("singlePath", "path", "onPath"); },
                  "<div id=\"path\" class = \"singlePath\" ondblclick=\"onPath\">\n", 0},
        WriteCase{"DivBare", [](Generator& g) { g.addDiv("", "", ""); }, "<div>\n", 0},
        WriteCase{"CloseDiv", [](Generator& g) { g.closeDiv(); }, "</div>\n", 0},
        WriteCase{"Row", [](Generator& g) { g.addRow(); },
                  "</div>\n</div>\n<div class = \"horizontalFlow\">\n<div>\n", 0},
        WriteCase{"DivAreaKeepsContentMarkup",
                  [](Generator& g) { g.addDivArea("<b>C:/data</b>", "singlePath", "path", "onPath"); },
                  "<div id=\"path\" class = \"singlePath\" ondblclick=\"onPath\">\n<b>C:/data</b></div>\n", 0},
        WriteCase{"DivAreaSelectable", [](Generator& g) { g.addDivArea("text", "selectable", "", ""); },
                  "<div class = \"selectable\">\ntext</div>\n", 0},
        WriteCase{"TextAreaDisabled", [](Generator& g) { g.addTextArea("log", 5, 40, true); },
                  "<textarea id=\"log\" rows=\"5\" cols=\"40\" disabled> </textarea>", 0},
        WriteCase{"TextAreaNegativeRows", [](Generator& g) { g.addTextArea("log", -1, 0, false); },
                  "<textarea id=\"log\" rows=\"-1\" cols=\"0\"> </textarea>", 0},
        WriteCase{"Image", [](Generator& g) { g.addImage(textField("pic", "ignored")); },
                  "<div class=\"imageDisplay\"><img class=\"max300\" id=\"pic\" src=\"\"/></div>", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Inputs ----------------------------------------------------------------------------

KelSchema::field withFlags(KelSchema::field field, std::function<void(KelSchema::field&)> change)
{
    change(field);
    return field;
}

INSTANTIATE_TEST_SUITE_P(
    FieldInputs, Writes,
    ::testing::Values(
        WriteCase{"StringText", [](Generator& g) { g.addInput(textField("name", "abc")); },
                  "<input type = \"text\" value = \"abc\" size=\"30\" id=\"name\">\n", 28},
        WriteCase{"StringNegativeSize",
                  [](Generator& g) {
                      g.addInput(withFlags(textField("name", "abc"), [](auto& f) { f.textSize = -5; }));
                  },
                  "<input type = \"text\" value = \"abc\" size=\"-5\" id=\"name\">\n", 28},
        WriteCase{"Date",
                  [](Generator& g) {
                      g.addInput(withFlags(textField("when", "2021-02-20"), [](auto& f) { f.isDate = true; }));
                  },
                  "<input type = \"date\" value = \"2021-02-20\" id=\"when\">\n", 28},
        WriteCase{"DateFlagOnNumberIsText",
                  [](Generator& g) {
                      g.addInput(withFlags(makeField("n", KelValue(3.0)), [](auto& f) { f.isDate = true; }));
                  },
                  "<input type = \"text\" value = \"3\" size=\"10\" id=\"n\">\n", 28},
        WriteCase{"CheckedCheckbox", [](Generator& g) { g.addInput(makeField("flag", KelValue(true))); },
                  "<input type = \"checkbox\" checked class=\"checkbox\" id=\"flag\">\n", 28},
        WriteCase{"UncheckedCheckboxCarriesValue",
                  [](Generator& g) { g.addInput(makeField("flag", KelValue(false))); },
                  "<input type = \"checkbox\" value = \"0\" class=\"checkbox\" id=\"flag\">\n", 28},
        WriteCase{"CheckboxWithClassHasTwoClasses",
                  [](Generator& g) { g.addInput(makeField("flag", KelValue(false)), false, "", false, "", "big"); },
                  "<input type = \"checkbox\" value = \"0\" class = \"big\" class=\"checkbox\" id=\"flag\">\n", 28},
        WriteCase{"Radio",
                  [](Generator& g) {
                      g.addInput(makeField("opt1", KelValue(true)), false, "", false, "inputChanged", "", "grp");
                  },
                  "<input type = \"radio\" value = \"1\" onChange=\"inputChanged\" name=\"grp\" id=\"opt1\">\n", 28},
        WriteCase{"DoubleAlwaysSizeTen",
                  [](Generator& g) {
                      g.addInput(withFlags(makeField("x", KelValue(2.5)), [](auto& f) { f.textSize = 80; }));
                  },
                  "<input type = \"text\" value = \"2.5\" size=\"10\" id=\"x\">\n", 28},
        WriteCase{"LongSizeTen", [](Generator& g) { g.addInput(makeField("n", KelValue(int32_t(-7)))); },
                  "<input type = \"text\" value = \"-7\" size=\"10\" id=\"n\">\n", 28},
        WriteCase{"Int64SizeTen", [](Generator& g) { g.addInput(makeField("n", KelValue(12345678901LL))); },
                  "<input type = \"text\" value = \"12345678901\" size=\"10\" id=\"n\">\n", 28},
        WriteCase{"NoneTypeIsText",
                  [](Generator& g) {
                      g.addInput(withFlags(makeField("n", KelValue()), [](auto& f) { f.textSize = 12; }));
                  },
                  "<input type = \"text\" value = \"0\" size=\"12\" id=\"n\">\n", 28},
        WriteCase{"ColorOnNumber",
                  [](Generator& g) {
                      g.addInput(withFlags(makeField("col", KelValue(int32_t(255))),
                                           [](auto& f) { f.groupName = "color"; }),
                                 false, "", false, "inputChanged");
                  },
                  std::string("<input type = \"color\" colors =\"") + kColors +
                      "\" value = \"#ffffff\" onChange=\"inputChanged\" id=\"col\">\n",
                  28},
        WriteCase{"ColorGroupOnTextKeepsTextType",
                  [](Generator& g) {
                      g.addInput(withFlags(textField("col", "red"), [](auto& f) { f.groupName = "color"; }));
                  },
                  "<input type = \"text\" value = \"#ffffff\" size=\"30\" id=\"col\">\n", 28},
        WriteCase{"ColorNeedsExactGroupName",
                  [](Generator& g) {
                      g.addInput(withFlags(makeField("col", KelValue(1.0)), [](auto& f) { f.groupName = "Color"; }));
                  },
                  "<input type = \"text\" value = \"1\" size=\"10\" id=\"col\">\n", 28},
        WriteCase{"HiddenArgument", [](Generator& g) { g.addInput(makeField("x", KelValue(2.5)), true); },
                  "<input type = \"hidden\" value = \"2.5\" id=\"x\">\n", 28},
        WriteCase{"NotShownIsHidden",
                  [](Generator& g) {
                      g.addInput(withFlags(makeField("flag", KelValue(true)), [](auto& f) { f.show = false; }));
                  },
                  "<input type = \"hidden\" value = \"1\" id=\"flag\">\n", 28},
        WriteCase{"HiddenColor",
                  [](Generator& g) {
                      g.addInput(withFlags(makeField("col", KelValue(3.0)), [](auto& f) { f.groupName = "color"; }),
                                 true);
                  },
                  "<input type = \"hidden\" value = \"#ffffff\" id=\"col\">\n", 28},
        WriteCase{"EveryHandler",
                  [](Generator& g) { g.addInput(textField("s", "v"), false, "onB", true, "onC", "wide"); },
                  "<input type = \"text\" value = \"v\" class = \"wide\" size=\"30\" onBlur=\"onB\" disabled"
                  " onChange=\"onC\" id=\"s\">\n",
                  28}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Toggles, Writes,
    ::testing::Values(
        WriteCase{"CheckedWithEverything",
                  [](Generator& g) { g.addToggleInput(makeField("t", KelValue(true)), false, "b", true, "ch", "c"); },
                  "<toggle  checked  class = \"c\" onBlur=\"b\" disabled onChange=\"ch\" id=\"t\">\n", 28},
        WriteCase{"UncheckedBare", [](Generator& g) { g.addToggleInput(makeField("t", KelValue(false))); },
                  "<toggle  id=\"t\">\n", 28},
        WriteCase{"HiddenArgumentUnused", [](Generator& g) { g.addToggleInput(makeField("t", KelValue(false)), true); },
                  "<toggle  id=\"t\">\n", 28},
        WriteCase{"NotBoolWritesNothing", [](Generator& g) { g.addToggleInput(textField("t", "1")); }, "", 28},
        WriteCase{"RadioGroupWritesNothing",
                  [](Generator& g) { g.addToggleInput(makeField("t", KelValue(true)), false, "", false, "", "", "g"); },
                  "", 28}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Sliders, Writes,
    ::testing::Values(
        WriteCase{"LongSlider",
                  [](Generator& g) { g.addSliderInput(makeField("s", KelValue(int32_t(5))), 0, 10, 1, "inputChanged"); },
                  "<div class =\"slider-pair\">\n"
                  "<input|hslider min=\"0.000000\" max=\"10.000000\" step=\"1.000000\" id=\"s_slider\" value=\"5\""
                  " onChange=\"inputChanged\"/>\n"
                  "<input|integer id=\"s\" onChange=\"inputChanged\"/>\n"
                  "</div>\n",
                  28},
        WriteCase{"DoubleSliderWithoutHandler",
                  [](Generator& g) { g.addSliderInput(makeField("d", KelValue(0.25)), -1.5, 2.0, 0.125, ""); },
                  "<div class =\"slider-pair\">\n"
                  "<input|hslider min=\"-1.500000\" max=\"2.000000\" step=\"0.125000\" id=\"d_slider\" value=\"0.25\"/>\n"
                  "<input|number id=\"d\"/>\n"
                  "</div>\n",
                  28}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    TextInputs, Writes,
    ::testing::Values(
        WriteCase{"LabelledText",
                  [](Generator& g) { g.addInput("FieldDelimiter", "Delimiter:", ",", "OnDelimiterChanged", false); },
                  "<label for = \"FieldDelimiter\">Delimiter:</label>\n"
                  "<input id=\"FieldDelimiter\" type = \"text\" value=\",\" onChange=\"OnDelimiterChanged\"></input>\n",
                  28},
        WriteCase{"HiddenText", [](Generator& g) { g.addInput("i", "L", "", "", true); },
                  "<label hidden for = \"i\">L</label>\n<input id=\"i\" type = \"hidden\" value=\"\"></input>\n", 28},
        WriteCase{"CheckedCheckBox",
                  [](Generator& g) {
                      g.addCheckBox("UseLineTitle", "First Line contain title:", true, "OnFirstLineChanged", false);
                  },
                  "<label for = \"UseLineTitle\">First Line contain title:</label>\n"
                  "<input id=\"UseLineTitle\" type = \"checkbox\" checked onChange=\"OnFirstLineChanged\">\n",
                  28},
        WriteCase{"HiddenUncheckedCheckBox", [](Generator& g) { g.addCheckBox("c", "L", false, "", true); },
                  "<label hidden for = \"c\">L</label>\n<input id=\"c\" type = \"hidden\">\n", 28}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Tables ----------------------------------------------------------------------------

std::vector<KelSchema::field> twoFields()
{
    return {textField("a", ""), textField("b", "")};
}

INSTANTIATE_TEST_SUITE_P(
    Tables, Writes,
    ::testing::Values(
        WriteCase{"FieldOrder",
                  [](Generator& g) {
                      std::vector<std::vector<std::string>> rows{{"1", "2"}, {"3", "4"}};
                      g.addTable("T", twoFields(), std::vector<std::string>{"r0", "r1"}, rows);
                  },
                  "<table id=\"T\" class= \"styled-table\">\n"
                  "<thead id=\"T_head\">\n<th id=\"T_a\">a</th>\n<th id=\"T_b\">b</th>\n</thead>\n"
                  "<tbody id=\"T_body\">\n"
                  "<tr id=\"r0\">\n<td id=\"T_0_0\">1</td>\n<td id=\"T_1_0\">2</td>\n</tr>\n"
                  "<tr id=\"r1\">\n<td id=\"T_0_1\">3</td>\n<td id=\"T_1_1\">4</td>\n</tr>\n"
                  "</tbody>\n</table>\n",
                  0},
        WriteCase{"ReversedOrder",
                  [](Generator& g) {
                      std::vector<std::vector<std::string>> rows{{"1", "2"}, {"3", "4"}};
                      g.addTable("T", twoFields(), std::vector<std::string>{"r0", "r1"}, rows, {1, 0});
                  },
                  "<table id=\"T\" class= \"styled-table\">\n"
                  "<thead id=\"T_head\">\n<th id=\"T_b\">b</th>\n<th id=\"T_a\">a</th>\n</thead>\n"
                  "<tbody id=\"T_body\">\n"
                  "<tr id=\"r0\">\n<td id=\"T_0_0\">2</td>\n<td id=\"T_1_0\">1</td>\n</tr>\n"
                  "<tr id=\"r1\">\n<td id=\"T_0_1\">4</td>\n<td id=\"T_1_1\">3</td>\n</tr>\n"
                  "</tbody>\n</table>\n",
                  0},
        WriteCase{"HiddenFieldAndCellAttributes",
                  [](Generator& g) {
                      auto fields = twoFields();
                      fields[1].show = false;
                      std::vector<std::vector<std::string>> rows{{"x", "y"}};
                      g.addTable("M", fields, std::vector<std::string>{"row"}, rows, {},
                                 {{" class=\"selectedElement\"", ".drop-target"}});
                  },
                  "<table id=\"M\" class= \"styled-table\">\n"
                  "<thead id=\"M_head\">\n<th id=\"M_a\">a</th>\n<th id=\"M_b\" hidden>b</th>\n</thead>\n"
                  "<tbody id=\"M_body\">\n"
                  "<tr id=\"row\">\n<td class=\"selectedElement\" id=\"M_0_0\">x</td>\n"
                  "<td.drop-target hidden id=\"M_1_0\">y</td>\n</tr>\n"
                  "</tbody>\n</table>\n",
                  0},
        WriteCase{"NumericRowIds",
                  [](Generator& g) {
                      std::vector<KelSchema::field> fields{textField("a", "")};
                      std::vector<std::vector<std::string>> rows{{"p"}, {"q"}};
                      g.addTable("N", fields, std::vector<int32_t>{7, -3}, rows);
                  },
                  "<table id=\"N\" class= \"styled-table\">\n"
                  "<thead id=\"N_head\">\n<th id=\"N_a\">a</th>\n</thead>\n"
                  "<tbody id=\"N_body\">\n"
                  "<tr id=\"7\">\n<td id=\"N_0_0\">p</td>\n</tr>\n"
                  "<tr id=\"-3\">\n<td id=\"N_0_1\">q</td>\n</tr>\n"
                  "</tbody>\n</table>\n",
                  0},
        WriteCase{"NoRows",
                  [](Generator& g) {
                      std::vector<std::vector<std::string>> rows;
                      g.addTable("E", twoFields(), std::vector<std::string>{}, rows);
                  },
                  "<table id=\"E\" class= \"styled-table\">\n"
                  "<thead id=\"E_head\">\n<th id=\"E_a\">a</th>\n<th id=\"E_b\">b</th>\n</thead>\n"
                  "<tbody id=\"E_body\">\n</tbody>\n</table>\n",
                  0},
        WriteCase{"TableRow",
                  [](Generator& g) {
                      g.addTableRow("r5", twoFields(), {KelValue("x"), KelValue(int32_t(3))});
                  },
                  "<tr id=\"r5\">\n<td> x</td>\n<td> 3</td>\n</tr>\n", 0},
        WriteCase{"UpdateRowReversedWithHiddenField",
                  [](Generator& g) {
                      auto fields = twoFields();
                      fields[0].show = false;
                      g.updateTableRow(fields, {KelValue("x"), KelValue(2.5)}, {1, 0});
                  },
                  "<td> 2.5</td>\n<td hidden> x</td>\n", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GeneratorTest, BlobCellBecomesThumbnailInPageAndRows)
{
    std::vector<KelSchema::field> fields{textField("pic", ""), textField("name", "")};
    fields[0].isBlob = true;
    std::vector<std::vector<std::string>> rows{{"a.png", "A"}, {"", "B"}};
    Generator g;
    g.addTable("P", fields, std::vector<std::string>{"0", "1"}, rows);
    EXPECT_EQ(g.html(), "<table id=\"P\" class= \"styled-table\">\n"
                        "<thead id=\"P_head\">\n<th id=\"P_pic\">pic</th>\n<th id=\"P_name\">name</th>\n</thead>\n"
                        "<tbody id=\"P_body\">\n"
                        "<tr id=\"0\">\n<td id=\"P_0_0\"><img class=\"thumbnail\" src=\"a.png\"/>\n</td>\n"
                        "<td id=\"P_1_0\">A</td>\n</tr>\n"
                        "<tr id=\"1\">\n<td id=\"P_0_1\"></td>\n<td id=\"P_1_1\">B</td>\n</tr>\n"
                        "</tbody>\n</table>\n");
    EXPECT_EQ(rows[0][0], "<img class=\"thumbnail\" src=\"a.png\"/>\n");
    EXPECT_EQ(rows[1][0], "");
    EXPECT_EQ(rows[0][1], "A");
}

struct BlobRowCase {
    const char* name;
    bool withPath;
    const char* blobValue;
    std::string cell;
};

class BlobRow : public ::testing::TestWithParam<BlobRowCase> {};

TEST_P(BlobRow, UpdateRowWritesThumbnailOrEmptyCell)
{
    const BlobRowCase& c = GetParam();
    std::vector<KelSchema::field> fields{textField("pic", "")};
    fields[0].isBlob = true;
    std::vector<KelValue> values{KelValue(std::string(c.blobValue))};
    if (c.withPath) {
        fields.push_back(textField("Path", ""));
        values.emplace_back(std::string("C:/img/p.jpg"));
    }
    Generator g;
    // Only the blob cell is compared: a Path column writes its own cell after it.
    g.updateTableRow(fields, values, {0});
    EXPECT_EQ(g.html(), c.cell);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlobRow,
    ::testing::Values(BlobRowCase{"OwnValue", true, "x.png", "<td> <img class=\"thumbnail\" src=\"x.png\"/></td>\n"},
                      BlobRowCase{"EmptyTakesPath", true, "", "<td> <img class=\"thumbnail\" src=\"C:/img/p.jpg\"/></td>\n"},
                      BlobRowCase{"EmptyWithoutPath", false, "", "<td> </td>\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GeneratorTest, PathFieldNameMustMatchExactly)
{
    std::vector<KelSchema::field> fields{textField("pic", ""), textField("path", "")};
    fields[0].isBlob = true;
    Generator g;
    g.updateTableRow(fields, {KelValue(std::string()), KelValue(std::string("p.jpg"))}, {0});
    EXPECT_EQ(g.html(), "<td> </td>\n");
}

TEST_F(GeneratorTest, ShortOrderAndRowIdsLeaveCellsOut)
{
    std::vector<std::vector<std::string>> rows{{"1", "2"}, {"3", "4"}};
    Generator g;
    g.addTable("T", twoFields(), std::vector<std::string>{"r0"}, rows, {1});
    EXPECT_EQ(g.html(), "<table id=\"T\" class= \"styled-table\">\n"
                        "<thead id=\"T_head\">\n<th id=\"T_b\">b</th>\n</thead>\n"
                        "<tbody id=\"T_body\">\n"
                        "<tr id=\"r0\">\n<td id=\"T_0_0\">2</td>\n</tr>\n"
                        "<tr id=\"\">\n<td id=\"T_0_1\">4</td>\n</tr>\n"
                        "</tbody>\n</table>\n");
    Generator h;
    h.updateTableRow(twoFields(), {KelValue("x"), KelValue("y")}, {5, 1});
    EXPECT_EQ(h.html(), "<td> y</td>\n");
}

// ---- Option lists ----------------------------------------------------------------------

TEST_F(GeneratorTest, OptionListsAreRecordedPerSelect)
{
    Generator g;
    addOptions(g, {"Kriging", "Inverse distance", "Nearest"});
    g.addOptionProperty("method", "inputChanged", 0, false, false);
    EXPECT_TRUE(g.pendingOptions().empty());

    struct IndexCase {
        const char* id;
        const char* text;
        int32_t index;
    };
    for (const IndexCase& c : {IndexCase{"method", "Kriging", 0}, IndexCase{"method", "Nearest", 2},
                               IndexCase{"method", "nearest", -1}, IndexCase{"other", "Kriging", -1}})
        EXPECT_EQ(g.getOptionIndex(c.id, c.text), c.index) << c.id << " " << c.text;

    struct NameCase {
        const char* id;
        int32_t index;
        const char* text;
    };
    for (const NameCase& c : {NameCase{"method", 1, "Inverse distance"}, NameCase{"method", 3, ""},
                              NameCase{"method", -1, ""}, NameCase{"other", 0, ""}})
        EXPECT_EQ(g.getOptionName(c.id, c.index), c.text) << c.id << " " << c.index;
}

TEST_F(GeneratorTest, SelectWithoutOptionsRecordsEmptyList)
{
    Generator g;
    addOptions(g, {"a"});
    g.addOptionProperty("s", "", 0, false, false);
    g.addOptionProperty("s", "", 0, false, false);  // the pending list was emptied by the first
    EXPECT_EQ(g.getOptionIndex("s", "a"), -1);
    EXPECT_EQ(g.getOptionName("s", 0), "");
    EXPECT_EQ(g.html(), "<select id=\"s\" onFocus = \"autoPopup()\">\n<option selected>a</option>\n</select>"
                        "<select id=\"s\" onFocus = \"autoPopup()\">\n</select>");
}

TEST_F(GeneratorTest, SecondSelectWithSameIdReplacesList)
{
    Generator g;
    addOptions(g, {"a", "b"});
    g.addOptionProperty("s", "", std::string(), false, false);
    addOptions(g, {"c"});
    g.addOptionProperty("s", "", std::string(), false, false);
    EXPECT_EQ(g.getOptionIndex("s", "a"), -1);
    EXPECT_EQ(g.getOptionIndex("s", "c"), 0);
    EXPECT_EQ(g.getOptionName("s", 1), "");
}

TEST_F(GeneratorTest, EditLookupTakesPendingOptions)
{
    Generator g;
    addOptions(g, {"Au", "Ag"});
    g.addEditLookup("metal", "", "Au", false);
    EXPECT_TRUE(g.pendingOptions().empty());
    ASSERT_EQ(g.lookupOptions().count("metal"), 1u);
    EXPECT_EQ(g.lookupOptions().at("metal"), (std::vector<std::string>{"Au", "Ag"}));
    // Not a select's list.
    EXPECT_EQ(g.getOptionIndex("metal", "Au"), -1);

    // Without pending options the recorded list stays.
    g.addEditLookup("metal", "", "", false);
    EXPECT_EQ(g.lookupOptions().at("metal"), (std::vector<std::string>{"Au", "Ag"}));
    g.addEditLookup("empty", "", "", false);
    EXPECT_EQ(g.lookupOptions().count("empty"), 0u);
}

// ---- Option groups ---------------------------------------------------------------------

TEST_F(GeneratorTest, OptionGroupsFollowThePath)
{
    struct GroupCase {
        const char* path;
        const char* html;
    };
    const GroupCase cases[] = {
        {"Metals/Precious/Gold", "<optgroup><caption>\nMetals</caption>\n<optgroup><caption>\nPrecious</caption>\n"},
        {"Metals/Precious/Silver", ""},
        {" Metals / Precious / Platinum \r\n", ""},  // trimmed whole and per part
        {"Metals/Base", "</optGroup>\n</optGroup>\n<optgroup><caption>\nMetals</caption>\n"},
        {"Plain", "</optGroup>\n"},  // no "/": no groups
        {"Plain", ""},
        {"", ""},
    };
    Generator g;
    for (const GroupCase& c : cases) {
        const size_t before = g.html().size();
        g.getOptionGroup(c.path);
        EXPECT_EQ(g.html().substr(before), c.html) << "path " << c.path;
    }
}

TEST_F(GeneratorTest, OpenGroupsAreSharedAndClosedBySelect)
{
    Generator first;
    first.getOptionGroup("G/x");
    EXPECT_EQ(first.html(), "<optgroup><caption>\nG</caption>\n");

    Generator second;
    addOptions(second, {"a"});
    second.addOptionProperty("s", "", std::string(), false, false);
    EXPECT_EQ(second.html(), "<select id=\"s\" onFocus = \"autoPopup()\">\n<option selected>a</option>\n"
                             "</optGroup>\n</select>");

    Generator third;
    third.getOptionGroup("");
    EXPECT_EQ(third.html(), "");
}

// ---- Classes, categories and the page --------------------------------------------------

TEST_F(GeneratorTest, FreshClassClosesDefaultCategory)
{
    Generator g;
    g.addClass("A");
    EXPECT_EQ(g.html(), "</div>\n<section(A)>\n");
    EXPECT_EQ(g.getClasses(), std::vector<std::string>{"A"});
    EXPECT_EQ(g.getCurrentClass(), "A");
}

TEST_F(GeneratorTest, EmptyPageIsOneClosingDiv)
{
    Generator g;
    EXPECT_EQ(g.getCurrentClass(), "");
    EXPECT_EQ(g.getHtml(), "</div>\n");
    // Each call closes once more.
    EXPECT_EQ(g.getHtml(), "</div>\n</div>\n");
}

TEST_F(GeneratorTest, PageWithoutClassesIsNotWrapped)
{
    Generator g;
    g.manageCategories();
    g.addLabel("p");
    g.manageCategories();  // same category: no new block
    g.addLabel("q");
    EXPECT_EQ(g.getHtml(), "<h2 class = \"toggle-section\">\nGeneral</h2><div class = \"container\">\n"
                           "<label>p</label>\n<label>q</label>\n</div>\n");
}

TEST_F(GeneratorTest, TwoTabPageAssembly)
{
    Generator g;
    g.addClass("Input");
    g.addCategory("Files");
    g.manageCategories();
    g.addLabel("p1");
    g.manageCategories();
    g.addLabel("p2");
    g.addClass("Output");
    g.manageCategories();  // same category, new tab: the heading is written again
    g.addLabel("p3");
    g.addCategory("Report");
    g.manageCategories();
    g.addLabel("p4");
    const std::string body = "</div>\n<section(Input)>\n"
                             "<h2 class = \"toggle-section\">\nFiles</h2><div class = \"container\">\n"
                             "<label>p1</label>\n<label>p2</label>\n"
                             "</div>\n</section>\n<section(Output)>\n"
                             "<h2 class = \"toggle-section\">\nFiles</h2><div class = \"container\">\n"
                             "<label>p3</label>\n"
                             "</div>\n<h2 class = \"toggle-section\">\nReport</h2><div class = \"container\">\n"
                             "<label>p4</label>\n"
                             "</div>\n</section>\n";
    EXPECT_EQ(g.getHtml(), "<tabs>\n<strip>\n<label for=\"Input\">Input</label>\n<label for=\"Output\">Output</label>\n"
                           "</strip>\n<panels>\n" +
                               body + "</panels>\n</tabs>\n");
    EXPECT_EQ(g.getClasses(), (std::vector<std::string>{"Input", "Output"}));
}

TEST_F(GeneratorTest, EmptyCategoryBlockFollowsTheTab)
{
    Generator g;
    g.addCategory("");
    g.manageCategories();  // nothing is due: same empty category, same empty tab
    EXPECT_EQ(g.html(), "");
    g.addClass("A");  // no category block to close, no tab before
    g.manageCategories();  // the tab changed
    g.addLabel("p");
    EXPECT_EQ(g.getHtml(), "<tabs>\n<strip>\n<label for=\"A\">A</label>\n</strip>\n<panels>\n"
                           "<section(A)>\n<h2 class = \"toggle-section\">\n</h2><div class = \"container\">\n"
                           "<label>p</label>\n</section>\n</panels>\n</tabs>\n");
}

TEST_F(GeneratorTest, SubGroupWaitsForNextProperty)
{
    Generator g;
    g.addCategory("C");
    g.addSubGroup();
    EXPECT_EQ(g.html(), "");
    EXPECT_EQ(g.height(), 28);
    g.manageCategories();
    g.addLabel("p");
    g.closeSubGroup();
    EXPECT_EQ(g.html(), "<h2 class = \"toggle-section\">\nC</h2><div class = \"container\">\n"
                        "<div class=\"group-box\">\n<label>p</label>\n");
    // The closing of the box waits too, and the page assembly places it last.
    EXPECT_EQ(g.getHtml(), "<h2 class = \"toggle-section\">\nC</h2><div class = \"container\">\n"
                           "<div class=\"group-box\">\n<label>p</label>\n</div>\n</div>\n");
}

TEST_F(GeneratorTest, ClassPlacesWaitingSubGroupFirst)
{
    Generator g;
    g.manageCategories();
    g.addSubGroup();
    g.addClass("A");
    EXPECT_EQ(g.html(), "<h2 class = \"toggle-section\">\nGeneral</h2><div class = \"container\">\n"
                        "<div class=\"group-box\">\n</div>\n<section(A)>\n");
}

TEST_F(GeneratorTest, ManageClassesPlacesSubGroupBeforeWrapping)
{
    Generator g;
    g.addSubGroup();
    g.manageClasses();
    EXPECT_EQ(g.html(), "<div class=\"group-box\">\n");
    g.addClass("A");
    g.closeSubGroup();
    g.manageClasses();
    EXPECT_EQ(g.html(), "<tabs>\n<strip>\n<label for=\"A\">A</label>\n</strip>\n<panels>\n"
                        "<div class=\"group-box\">\n</div>\n<section(A)>\n</div>\n</section>\n"
                        "</panels>\n</tabs>\n");
}

// ---- Heights ---------------------------------------------------------------------------

TEST_F(GeneratorTest, TallestTabDecidesTheHeight)
{
    Generator g;
    EXPECT_EQ(SciterHtmlGenerator::PROPERTY_HEIGHT, 28);
    g.addClass("A");  // folds 0 + 28
    EXPECT_EQ(g.getCalculatedHeight(), 28);
    for (int i = 0; i < 3; ++i)
        g.addButton("b" + std::to_string(i), "B");
    EXPECT_EQ(g.getCalculatedHeight(), 84);
    g.addClass("B");  // folds 84 + 28
    EXPECT_EQ(g.height(), 0);
    g.addButton("c", "C");
    EXPECT_EQ(g.getCalculatedHeight(), 112);
    for (int i = 0; i < 4; ++i)
        g.addCheckBox("k" + std::to_string(i), "K", false, "", false);
    EXPECT_EQ(g.getCalculatedHeight(), 140);
    g.clear();  // the current tab's count only
    EXPECT_EQ(g.height(), 0);
    EXPECT_EQ(g.getCalculatedHeight(), 112);
}

TEST_F(GeneratorTest, OperationsWithoutHeight)
{
    Generator g;
    std::vector<std::vector<std::string>> rows{{"1", "2"}};
    g.addOption("o");
    g.addEditLookup("l", "", "", false);
    g.addLabel("L", "f", "c", "i");
    g.addH2Title("T", "c");
    g.addDiv("c", "i", "d");
    g.closeDiv();
    g.addRow();
    g.addDivArea("x", "c", "i", "d");
    g.addButtonMenu("M", {"a"});
    g.createTooltip("i", "t", "a", "b");
    g.addTooltip("i", "t", "a", "b");
    g.addTextArea("ta", 1, 2, false);
    g.addImage(textField("img", ""));
    g.addTable("t", twoFields(), std::vector<std::string>{"r"}, rows);
    g.addTableRow("r", twoFields(), {KelValue("a"), KelValue("b")});
    g.updateTableRow(twoFields(), {KelValue("a"), KelValue("b")});
    g.addCategory("C");
    g.manageCategories();
    g.closeSubGroup();
    g.manageClasses();
    EXPECT_EQ(g.height(), 0);
    EXPECT_EQ(g.getCalculatedHeight(), 0);
}

// ---- State -----------------------------------------------------------------------------

TEST_F(GeneratorTest, ClearKeepsEverythingButTextAndHeight)
{
    Generator g;
    g.addClass("A");
    g.addCategory("C");
    g.manageCategories();
    addOptions(g, {"x", "y"});
    g.addOptionProperty("s", "", 1, false, false);
    addOptions(g, {"pending"});
    g.addSubGroup();
    g.clear();
    EXPECT_EQ(g.html(), "");
    EXPECT_EQ(g.height(), 0);
    EXPECT_EQ(g.getCalculatedHeight(), 28);
    EXPECT_EQ(g.getClasses(), std::vector<std::string>{"A"});
    EXPECT_EQ(g.getOptionIndex("s", "y"), 1);
    EXPECT_EQ(g.pendingOptions(), std::vector<std::string>{"pending"});
    // The open category survives: no heading again; the waiting box is placed.
    g.manageCategories();
    EXPECT_EQ(g.html(), "<div class=\"group-box\">\n");
    g.clear();
    g.manageCategories();
    EXPECT_EQ(g.html(), "");
}

TEST_F(GeneratorTest, CopiesAreIndependent)
{
    Generator g;
    g.addClass("A");
    addOptions(g, {"x"});
    g.addOptionProperty("s", "", 0, false, false);
    Generator copy = g;
    g.addClass("B");
    g.addButton("b", "B");
    EXPECT_EQ(copy.getClasses(), std::vector<std::string>{"A"});
    EXPECT_EQ(copy.html(), "</div>\n<section(A)>\n<select id=\"s\" onFocus = \"autoPopup()\">\n"
                           "<option selected>x</option>\n</select>");
    EXPECT_EQ(copy.getOptionIndex("s", "x"), 0);
    EXPECT_EQ(copy.getCalculatedHeight(), 28);
    Generator assigned;
    assigned = g;
    EXPECT_EQ(assigned.html(), g.html());
    EXPECT_EQ(assigned.getClasses(), g.getClasses());
}

// ---- Escaping --------------------------------------------------------------------------

INSTANTIATE_TEST_SUITE_P(
    Escaping, Writes,
    ::testing::Values(
        WriteCase{"LabelEveryArgument", [](Generator& g) { g.addLabel("a<b", "f\"x", "c&d", "i'd"); },
                  "<label id=\"i&#39;d\" for=\"f&quot;x\" class = \"c&amp;d\">a&lt;b</label>\n", 0},
        WriteCase{"ButtonTextAndHandler",
                  [](Generator& g) { g.addButton("b\"", "<i>Go</i>", "x\" onmouseover=\"evil()", false, "k'"); },
                  "<button id=\"b&quot;\"  class=\"k&#39;\" onClick=\"x&quot; onmouseover=&quot;evil()\" >"
                  "&lt;i&gt;Go&lt;/i&gt;</button>\n",
                  28},
        WriteCase{"OptionTexts",
                  [](Generator& g) {
                      addOptions(g, {"A&B", "<C>"});
                      g.addOptionProperty("s'", "h&", std::string("<C>"), false, false);
                  },
                  "<select id=\"s&#39;\" onChange = \"h&amp;\" onFocus = \"autoPopup()\">\n"
                  "<option>A&amp;B</option>\n<option selected>&lt;C&gt;</option>\n</select>",
                  28},
        WriteCase{"FieldInputValueAndName",
                  [](Generator& g) {
                      g.addInput(textField("n\"m", "x\" onfocus=\"evil()"), false, "b<", false, "c>", "k&");
                  },
                  "<input type = \"text\" value = \"x&quot; onfocus=&quot;evil()\" class = \"k&amp;\" size=\"30\""
                  " onBlur=\"b&lt;\" onChange=\"c&gt;\" id=\"n&quot;m\">\n",
                  28},
        WriteCase{"RadioGroupName",
                  [](Generator& g) { g.addInput(makeField("r", KelValue(true)), false, "", false, "", "", "g\"1"); },
                  "<input type = \"radio\" value = \"1\" name=\"g&quot;1\" id=\"r\">\n", 28},
        WriteCase{"TextInputAndCheckBox",
                  [](Generator& g) {
                      g.addInput("d'", "<b>", "\"", "h'", false);
                      g.addCheckBox("c&", "L>", false, "h\"", false);
                  },
                  "<label for = \"d&#39;\">&lt;b&gt;</label>\n"
                  "<input id=\"d&#39;\" type = \"text\" value=\"&quot;\" onChange=\"h&#39;\"></input>\n"
                  "<label for = \"c&amp;\">L&gt;</label>\n<input id=\"c&amp;\" type = \"checkbox\" onChange=\"h&quot;\">\n",
                  56},
        WriteCase{"TooltipTextsAndLink",
                  [](Generator& g) {
                      g.addDiv("", "a\"b", "");
                      g.addTooltip("a\"b", "<T>", "1 & 2", "'x'");
                  },
                  "<div id=\"a&quot;b\" titleid=\"info_a&quot;b\" >\n"
                  "\n<popup id=\"info_a&quot;b\" class=\"info\">\n<p><b>&lt;T&gt;</b></p>\n<p>1 &amp; 2</p>\n"
                  "<p>&#39;x&#39;</p>\n</popup>\n",
                  0},
        WriteCase{"DivAttributesButNotAreaContent",
                  [](Generator& g) { g.addDivArea("<span>a&b</span>", "c\"", "i<", "d&"); },
                  "<div id=\"i&lt;\" class = \"c&quot;\" ondblclick=\"d&amp;\">\n<span>a&b</span></div>\n", 0},
        WriteCase{"ButtonMenuItems", [](Generator& g) { g.addButtonMenu("S&L", {"a\"b"}); },
                  "<button|menu>S&amp;L\n<menu.popup>\n<li id=\"a&quot;b\" onClick=\"a&quot;b\">a&quot;b</li>\n"
                  "</menu>\n</button>\n",
                  0},
        WriteCase{"ImageButton", [](Generator& g) { g.addImageButton("i'", "a\".png", "h<", false, false); },
                  "<button id=\"i&#39;\" onClick=\"h&lt;\" class=\"icon-btn\"><img src=\"../res/a&quot;.png\"/></button>\n",
                  28},
        WriteCase{"SliderAndToggle",
                  [](Generator& g) {
                      g.addSliderInput(makeField("s'", KelValue(1.0)), 0, 1, 1, "h\"");
                      g.addToggleInput(makeField("t<", KelValue(false)), false, "", false, "", "c&");
                  },
                  "<div class =\"slider-pair\">\n"
                  "<input|hslider min=\"0.000000\" max=\"1.000000\" step=\"1.000000\" id=\"s&#39;_slider\" value=\"1\""
                  " onChange=\"h&quot;\"/>\n<input|number id=\"s&#39;\" onChange=\"h&quot;\"/>\n</div>\n"
                  "<toggle  class = \"c&amp;\" id=\"t&lt;\">\n",
                  56},
        WriteCase{"EditLookupTextAreaImage",
                  [](Generator& g) {
                      g.addEditLookup("l&", "h'", "", false);
                      g.addTextArea("t\"", 1, 1, false);
                      g.addImage(textField("p>", ""));
                  },
                  "<reactor|EditLookup src=\"../edit-lookup.js\" suggestor=\"EditLookupSuggestor\"  id=\"l&amp;\""
                  " onChange = \"h&#39;\"/>\n<textarea id=\"t&quot;\" rows=\"1\" cols=\"1\"> </textarea>"
                  "<div class=\"imageDisplay\"><img class=\"max300\" id=\"p&gt;\" src=\"\"/></div>",
                  0},
        WriteCase{"TableIdsHeadersAndRowIdsButNotCells",
                  [](Generator& g) {
                      std::vector<KelSchema::field> fields{textField("a&b", "")};
                      std::vector<std::vector<std::string>> rows{{"<b>x</b>"}};
                      g.addTable("t'", fields, std::vector<std::string>{"r\""}, rows, {}, {{" class=\"k\""}});
                  },
                  "<table id=\"t&#39;\" class= \"styled-table\">\n"
                  "<thead id=\"t&#39;_head\">\n<th id=\"t&#39;_a&amp;b\">a&amp;b</th>\n</thead>\n"
                  "<tbody id=\"t&#39;_body\">\n"
                  "<tr id=\"r&quot;\">\n<td class=\"k\" id=\"t&#39;_0_0\"><b>x</b></td>\n</tr>\n"
                  "</tbody>\n</table>\n",
                  0},
        WriteCase{"RowValuesAndThumbnailSource",
                  [](Generator& g) {
                      std::vector<KelSchema::field> fields{textField("v", ""), textField("img", "")};
                      fields[1].isBlob = true;
                      g.addTableRow("r<", fields, {KelValue("<script>"), KelValue("a\".png")});
                  },
                  "<tr id=\"r&lt;\">\n<td> &lt;script&gt;</td>\n<td> <img class=\"thumbnail\" src=\"a&quot;.png\"/></td>\n"
                  "</tr>\n",
                  0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GeneratorTest, EscapedTabAndCategoryNames)
{
    Generator g;
    g.addClass("R&D");
    g.addCategory("<Grades>");
    g.manageCategories();
    EXPECT_EQ(g.getHtml(), "<tabs>\n<strip>\n<label for=\"R&amp;D\">R&amp;D</label>\n</strip>\n<panels>\n"
                           "</div>\n<section(R&amp;D)>\n"
                           "<h2 class = \"toggle-section\">\n&lt;Grades&gt;</h2><div class = \"container\">\n"
                           "</div>\n</section>\n</panels>\n</tabs>\n");
    EXPECT_EQ(g.getClasses(), std::vector<std::string>{"R&D"});
}

TEST_F(GeneratorTest, OptionListsKeepTheTextsAsGiven)
{
    Generator g;
    addOptions(g, {"A&B", "x\"y"});
    g.addOptionProperty("s", "", 0, false, false);
    EXPECT_EQ(g.getOptionIndex("s", "x\"y"), 1);
    EXPECT_EQ(g.getOptionIndex("s", "x&quot;y"), -1);
    EXPECT_EQ(g.getOptionName("s", 0), "A&B");
    addOptions(g, {"<a>"});
    g.addEditLookup("l", "", "", false);
    EXPECT_EQ(g.lookupOptions().at("l"), std::vector<std::string>{"<a>"});
}

TEST_F(GeneratorTest, OptionGroupCaptionsEscaped)
{
    Generator g;
    g.getOptionGroup("R&D/<x>/opt");
    EXPECT_EQ(g.html(), "<optgroup><caption>\nR&amp;D</caption>\n<optgroup><caption>\n&lt;x&gt;</caption>\n");
}

}  // namespace
