// The generator's page read by an HTML parser: texts with markup characters come back
// as the same texts and never become elements or attributes of their own.
#include "SciterHtmlGenerator.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;

Doc parse(const std::string& html)
{
    const std::string page = "<html><body>" + html + "</body></html>";
    return Doc(htmlReadMemory(page.data(), static_cast<int>(page.size()), nullptr, "UTF-8",
                              HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET));
}

void collect(xmlNode* node, std::vector<xmlNode*>& out)
{
    for (xmlNode* n = node; n; n = n->next) {
        if (n->type == XML_ELEMENT_NODE) {
            out.push_back(n);
            collect(n->children, out);
        }
    }
}

std::vector<xmlNode*> elements(xmlDoc* doc)
{
    std::vector<xmlNode*> out;
    collect(xmlDocGetRootElement(doc), out);
    return out;
}

std::string attribute(xmlNode* node, const char* name)
{
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value)
        return "<missing>";
    std::string text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

std::string content(xmlNode* node)
{
    xmlChar* value = xmlNodeGetContent(node);
    std::string text(value ? reinterpret_cast<const char*>(value) : "");
    xmlFree(value);
    return text;
}

std::string tag(xmlNode* node)
{
    return reinterpret_cast<const char*>(node->name);
}

xmlNode* byId(xmlDoc* doc, const std::string& id)
{
    for (xmlNode* node : elements(doc))
        if (attribute(node, "id") == id)
            return node;
    return nullptr;
}

const std::string kHostile[] = {
    "x\"><script>alert(1)</script>",
    "a' onmouseover='steal()",
    "</label><img src=x onerror=alert(2)>",
    "R&D <b>bold</b> & \"quoted\"",
};

class HostileText : public ::testing::TestWithParam<std::string> {};

TEST_P(HostileText, ComesBackUnchangedFromEveryPlainTextArgument)
{
    const std::string& text = GetParam();
    SciterHtmlGenerator g;
    g.addDiv("box " + text, "div" + text, "dbl" + text);
    g.closeDiv();
    g.addLabel("label" + text, "for" + text, "cls" + text, "lbl" + text);
    g.addButton("btn" + text, "caption" + text, "click" + text, false, "bcls" + text);
    KelSchema::field field;
    field.name = "in" + text;
    field.defaultValue = KelValue(std::string("value" + text));
    g.addInput(field, false, "blur" + text, false, "change" + text, "icls" + text);
    g.addInput("txt" + text, "tlabel" + text, "tvalue" + text, "tchange" + text, false);
    g.addOption("opt" + text);
    g.addOptionProperty("sel" + text, "schange" + text, 0, false, false);
    g.addTextArea("area" + text, 2, 3, false);
    g.addH2Title("title" + text, "");
    g.createTooltip("tip" + text, "tt" + text, "t1" + text, "t2" + text);

    Doc doc = parse(g.getHtml());
    ASSERT_TRUE(doc);
    int boldCount = 0;  // the tooltip title only
    for (xmlNode* node : elements(doc.get())) {
        EXPECT_NE(tag(node), "script");
        EXPECT_NE(tag(node), "img");
        boldCount += tag(node) == "b";
        for (xmlAttr* a = node->properties; a; a = a->next) {
            const std::string name = reinterpret_cast<const char*>(a->name);
            EXPECT_NE(name, "onmouseover");
            EXPECT_NE(name, "onerror");
        }
    }
    EXPECT_EQ(boldCount, 1);

    xmlNode* div = byId(doc.get(), "div" + text);
    ASSERT_NE(div, nullptr);
    EXPECT_EQ(attribute(div, "class"), "box " + text);
    EXPECT_EQ(attribute(div, "ondblclick"), "dbl" + text);

    xmlNode* label = byId(doc.get(), "lbl" + text);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(attribute(label, "for"), "for" + text);
    EXPECT_EQ(attribute(label, "class"), "cls" + text);
    EXPECT_EQ(content(label), "label" + text);

    xmlNode* button = byId(doc.get(), "btn" + text);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(attribute(button, "onclick"), "click" + text);
    EXPECT_EQ(attribute(button, "class"), "bcls" + text);
    EXPECT_EQ(content(button), "caption" + text);

    xmlNode* input = byId(doc.get(), "in" + text);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(attribute(input, "value"), "value" + text);
    EXPECT_EQ(attribute(input, "onblur"), "blur" + text);
    EXPECT_EQ(attribute(input, "onchange"), "change" + text);

    xmlNode* textInput = byId(doc.get(), "txt" + text);
    ASSERT_NE(textInput, nullptr);
    EXPECT_EQ(attribute(textInput, "value"), "tvalue" + text);

    xmlNode* select = byId(doc.get(), "sel" + text);
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(attribute(select, "onchange"), "schange" + text);
    std::vector<xmlNode*> options;
    collect(select->children, options);
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(tag(options[0]), "option");
    EXPECT_EQ(content(options[0]), "opt" + text);

    EXPECT_NE(byId(doc.get(), "area" + text), nullptr);
    xmlNode* popup = byId(doc.get(), "info_tip" + text);
    ASSERT_NE(popup, nullptr);
    std::vector<std::string> paragraphs;
    for (xmlNode* node = popup->children; node; node = node->next)
        if (node->type == XML_ELEMENT_NODE)
            paragraphs.push_back(content(node));
    EXPECT_EQ(paragraphs, (std::vector<std::string>{"tt" + text, "t1" + text, "t2" + text}));
}

INSTANTIATE_TEST_SUITE_P(Texts, HostileText, ::testing::ValuesIn(kHostile));

TEST(MarkupArguments, DivAreaContentAndCellsStayMarkup)
{
    SciterHtmlGenerator g;
    g.addDivArea("<b id=\"inner\">x</b>", "", "area", "");
    std::vector<KelSchema::field> fields(1);
    fields[0].name = "c";
    fields[0].defaultValue = KelValue(std::string());
    std::vector<std::vector<std::string>> rows{{"<i id=\"cell\">y</i>"}};
    g.addTable("t", fields, std::vector<std::string>{"r"}, rows);
    Doc doc = parse(g.getHtml());
    ASSERT_TRUE(doc);
    xmlNode* inner = byId(doc.get(), "inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(tag(inner), "b");
    xmlNode* cell = byId(doc.get(), "cell");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(tag(cell), "i");
    EXPECT_EQ(tag(cell->parent), "td");
}

}  // namespace
