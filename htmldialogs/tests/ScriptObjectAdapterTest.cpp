#include "ScriptDialogTesting.h"

#include "SciterScriptDialog.h"
#include "ScriptObjectAdapter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace scriptdialog_test;

namespace {

// What the last-used set stored under id holds for a long property; -1 when nothing.
long storedLong(const std::string& id, const std::string& name)
{
    ScriptObject sheet;
    sheet.setID(id, false);
    sheet.addProperty(name, name, -1L, "", true, true);
    sheet.retrieve();
    long value = 0;
    sheet.getProperty(name, &value);
    return value;
}

} // namespace

TEST(ScriptObjectAdapterMode, DefaultIsTheFormAndLegacyIsThePlainSheet)
{
    ScriptObjectAdapter html;
    EXPECT_FALSE(html.isLegacy());
    EXPECT_NE(html.dialog(), nullptr);

    ScriptObjectAdapter legacy(true, true);
    EXPECT_TRUE(legacy.isLegacy());
    EXPECT_EQ(legacy.dialog(), nullptr);
    // Operations of the form only refuse or do nothing.
    EXPECT_FALSE(legacy.addOptionLookupProperty("l", "L", "x", true, true));
    EXPECT_FALSE(legacy.addMultiProperty("m", "M", {KelValue(1.0)}));
    std::vector<KelValue> values;
    EXPECT_FALSE(legacy.getProperties("m", &values));
    legacy.addBoxArea();
    legacy.addSubGroup();
    // The rest goes to the sheet part.
    EXPECT_TRUE(legacy.addProperty("n", "N", 3L, "", true, true));
    EXPECT_TRUE(legacy.addDateProperty("d", "D", "2024-01-02", true));
    legacy.addProperty("v", "V", KelValue(2.5));
    legacy.addProperty("b", "B", KelValue(true));
    EXPECT_EQ(legacy.getPropertiesCount(), 3);
    EXPECT_EQ(legacy.getPropertyName(2), "v");
    double v = 0.0;
    EXPECT_TRUE(legacy.getProperty("v", &v));
    EXPECT_DOUBLE_EQ(v, 2.5);
    EXPECT_EQ(legacy.getScriptObject().getPropertiesCount(), 3);

    ScriptObjectAdapter::m_legacyGlobal = true;
    ScriptObjectAdapter byGlobal;
    ScriptObjectAdapter overridden(true, false);
    ScriptObjectAdapter::m_legacyGlobal = false;
    EXPECT_TRUE(byGlobal.isLegacy());
    EXPECT_FALSE(overridden.isLegacy());
}

TEST(ScriptObjectAdapterValues, ReadsTheFormValuesAsTheSheetDoes)
{
    ScriptObjectAdapter sheet;
    EXPECT_TRUE(sheet.addProperty("text", "Text", "abcd", true, false, true));
    EXPECT_FALSE(sheet.addProperty("text", "Again", 5L, "", true, true));
    EXPECT_TRUE(sheet.addProperty("up", "Up", 2.9, "", true, true));
    EXPECT_TRUE(sheet.addProperty("down", "Down", -2.9, "", true, true));
    EXPECT_TRUE(sheet.addProperty("flag", "Flag", true, true, -1, true));
    // A float property goes to the sheet part only.
    EXPECT_TRUE(sheet.addProperty("f", "F", 1.5f, std::string(), true, true));

    EXPECT_EQ(sheet.getPropertiesCount(), 4);
    EXPECT_EQ(sheet.getPropertyName(0), "text");
    EXPECT_EQ(sheet.getPropertyName(3), "flag");
    EXPECT_EQ(sheet.getPropertyName(-1), "");
    EXPECT_EQ(sheet.getPropertyName(4), "");

    double length = 0.0;
    EXPECT_TRUE(sheet.getProperty("text", &length));
    EXPECT_DOUBLE_EQ(length, 4.0);
    int up = 0, down = 0;
    long flag = 0;
    EXPECT_TRUE(sheet.getProperty("up", &up));
    EXPECT_TRUE(sheet.getProperty("down", &down));
    EXPECT_TRUE(sheet.getProperty("flag", &flag));
    EXPECT_EQ(up, 2);
    EXPECT_EQ(down, -2);
    EXPECT_EQ(flag, 1);
    // Unknown names and values of another type leave the output.
    double untouched = 42.0;
    EXPECT_FALSE(sheet.getProperty("none", &untouched));
    EXPECT_DOUBLE_EQ(untouched, 42.0);
    bool notBool = false;
    EXPECT_TRUE(sheet.getProperty("up", &notBool));
    EXPECT_FALSE(notBool);

    sheet.setID("Values", false);
    const ScriptObject copy = sheet.getScriptObject();
    EXPECT_EQ(copy.getID(), "Values");
    EXPECT_EQ(copy.getPropertiesCount(), 4);
    EXPECT_EQ(copy.getPropertyTypeByName("text"), 3);
    EXPECT_EQ(copy.getPropertyTypeByName("flag"), 2);
    EXPECT_EQ(copy.getPropertyTypeByName("f"), -1);
}

TEST_F(ScriptDialogRun, BoolPropertiesBecomeTheirControls)
{
    ScriptObjectAdapter sheet;
    sheet.setSerializable(false);
    sheet.addProperty("radio", "Radio", false, true, 0, true);
    sheet.addProperty("check", "Check", false, true, -1, true);
    sheet.addToggleProperty("toggleA", "Toggle A", true, true, 0, true);
    sheet.addToggleProperty("toggleB", "Toggle B", false, true, -1, true);
    sheet.addRadioProperty("own", "Own", true, true, 4, "Shapes", true);
    sheet.addProperty("value", "Value", KelValue(true));
    sheet.addProperty("hidden", "Hidden", 3L, "", true, false);
    sheet.addProperty("locked", "Locked", 3L, "", false, true);
    windows->expectModal([&](CWnd& window) {
        const auto input = [&](const std::string& id) { return byId(window, id); };
        EXPECT_EQ(input("radio").attribute("type").value_or(""), "radio");
        EXPECT_EQ(input("radio").attribute("name").value_or(""), "DefaultRadioGroup");
        EXPECT_EQ(input("check").attribute("type").value_or(""), "checkbox");
        EXPECT_EQ(input("toggleA").tag(), "toggle");
        EXPECT_EQ(input("toggleB").tag(), "toggle");
        EXPECT_TRUE(isChecked(input("toggleA")));
        EXPECT_EQ(input("own").attribute("name").value_or(""), "Shapes");
        EXPECT_TRUE(isChecked(input("own")));
        EXPECT_EQ(input("value").attribute("type").value_or(""), "checkbox");
        EXPECT_EQ(input("hidden").attribute("type").value_or(""), "hidden");
        EXPECT_FALSE(byId(window, "Label_hidden"));
        EXPECT_TRUE(isDisabled(input("locked")));
        window.SendMessage(WM_CLOSE);
    });
    EXPECT_FALSE(sheet.edit());
    const auto* dialog = sheet.dialog();
    EXPECT_EQ(dialog->m_properties.at("radio").kind, FormPropertyKind::Radio);
    EXPECT_EQ(dialog->m_properties.at("check").kind, FormPropertyKind::CheckBox);
    EXPECT_EQ(dialog->m_properties.at("toggleA").kind, FormPropertyKind::Radio);
    EXPECT_EQ(dialog->m_properties.at("toggleB").kind, FormPropertyKind::CheckBox);
}

TEST_F(ScriptDialogRun, OkRemembersTheValuesOfASerializableSheet)
{
    struct Case {
        bool serializable;
        bool doNotSave;
        bool ok;
        long stored;
    };
    const std::vector<Case> cases = {
        {true, false, true, 8}, {true, true, true, -1}, {false, false, true, -1}, {true, false, false, -1}};
    for (const Case& c : cases) {
        ScriptParameters::clear();
        ScriptObjectAdapter sheet;
        sheet.setTitle("Passes");
        sheet.setID("Passes", c.doNotSave);
        sheet.addProperty("passes", "Passes", 3L, "", true, true);
        sheet.setSerializable(c.serializable);
        windows->expectModal([&](CWnd& window) {
            HtmlView::of(window).change(byId(window, "passes"), HtmlValue::fromString("8"));
            HtmlView::of(window).click(byId(window, c.ok ? "btnOk" : "btnCancel"));
        });
        EXPECT_EQ(sheet.edit(), c.ok);
        EXPECT_EQ(storedLong("Passes", "passes"), c.stored)
            << c.serializable << c.doNotSave << c.ok;
    }
}

TEST_F(ScriptDialogRun, RememberedValuesReachTheFormBeforeItShows)
{
    ScriptObject last;
    last.setID("Grid", false);
    last.addProperty("cells", "cells", 64L, "", true, true);
    last.addProperty("label", "label", "kept", true, false, true);
    last.saveToDb(true);

    ScriptObjectAdapter sheet;
    sheet.setTitle("Grid");
    sheet.setID("Grid", false);
    sheet.addProperty("cells", "Cells", 10L, "", true, true);
    sheet.addProperty("label", "Label", "new", true, false, true);
    sheet.setSerializable(true);
    windows->expectModal([&](CWnd& window) {
        EXPECT_EQ(byId(window, "cells").value().toString(), "64");
        EXPECT_EQ(byId(window, "label").value().toString(), "kept");
        window.SendMessage(WM_CLOSE);
    });
    EXPECT_FALSE(sheet.edit());
}

TEST(ScriptObjectAdapterMove, TheTargetTakesTheDialog)
{
    ScriptObjectAdapter source;
    source.setID("Moved", false);
    source.addProperty("a", "A", 1L, "", true, true);
    SciterScriptDialog* dialog = source.dialog();
    ScriptObjectAdapter target(std::move(source));
    EXPECT_EQ(target.dialog(), dialog);
    EXPECT_EQ(source.dialog(), nullptr);
    EXPECT_EQ(target.getID(), "Moved");
    EXPECT_EQ(target.getPropertiesCount(), 1);

    ScriptObjectAdapter other;
    other = std::move(target);
    EXPECT_EQ(other.dialog(), dialog);
    other = std::move(other);
    EXPECT_EQ(other.dialog(), dialog);
}
