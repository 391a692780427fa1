#include "ScriptDialogTesting.h"

#include "SciterScriptDialog.h"
#include "ScriptObjectAdapter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace scriptdialog_test;

namespace {

std::vector<double> numbers(const std::vector<KelValue>& values)
{
    std::vector<double> out;
    for (const KelValue& value : values)
        out.push_back(value.getNumber());
    return out;
}

std::vector<std::string> itemLabels(CWnd& window, const std::string& name)
{
    std::vector<std::string> labels;
    for (const HtmlElement& label : byId(window, name).selectAll("label"))
        labels.push_back(label.text());
    return labels;
}

std::vector<std::string> itemIds(CWnd& window, const std::string& name)
{
    std::vector<std::string> ids;
    for (const HtmlElement& input : byId(window, name).selectAll("input"))
        ids.push_back(input.attribute("id").value_or(""));
    return ids;
}

} // namespace

TEST_F(ScriptDialogRun, RemovingAnItemMovesTheLaterOnesDownWithTheirValues)
{
    ScriptObjectAdapter sheet;
    sheet.setSerializable(false);
    ASSERT_TRUE(sheet.addMultiProperty("cut", "Cut", {KelValue(4.0), KelValue(7.0), KelValue(9.0)}));

    windows->expectModal([&](CWnd& window) {
        HtmlView& view = HtmlView::of(window);
        EXPECT_EQ(itemLabels(window, "cut"), (std::vector<std::string>{"Cut 0", "Cut 1", "Cut 2"}));
        // An edit that no change handler reported survives the redraw.
        byId(window, "cut_2").setValue(HtmlValue::fromString("11"));
        view.click(byId(window, "cut_0_RemoveBtn"));
        EXPECT_EQ(itemIds(window, "cut"), (std::vector<std::string>{"cut_0", "cut_1"}));
        EXPECT_EQ(itemLabels(window, "cut"), (std::vector<std::string>{"Cut 0", "Cut 1"}));
        EXPECT_EQ(byId(window, "cut_0").value().toString(), "7");
        EXPECT_EQ(byId(window, "cut_1").value().toString(), "11");
        EXPECT_FALSE(byId(window, "cut_2_group"));
        // The new last item removes itself; the single one left cannot go.
        view.click(byId(window, "cut_1_RemoveBtn"));
        view.click(byId(window, "cut_0_RemoveBtn"));
        EXPECT_EQ(itemIds(window, "cut"), std::vector<std::string>{"cut_0"});
        EXPECT_EQ(byId(window, "cut_0").value().toString(), "7");
        view.click(byId(window, "btnOk"));
    });
    ASSERT_TRUE(sheet.edit());
    std::vector<KelValue> values;
    ASSERT_TRUE(sheet.getProperties("cut", &values));
    EXPECT_EQ(numbers(values), std::vector<double>{7.0});
    EXPECT_EQ(sheet.getPropertiesCount(), 1);
    EXPECT_EQ(sheet.getPropertyName(0), "cut_0");
}

TEST_F(ScriptDialogRun, AddedItemsStartAtZeroAndTheCountIsRememberedAtOk)
{
    {
        ScriptObjectAdapter sheet;
        sheet.setSerializable(false);
        sheet.addMultiProperty("cut", "Cut", {KelValue(4.0), KelValue(7.0)});
        windows->expectModal([&](CWnd& window) {
            HtmlView::of(window).click(byId(window, "cut_AddBtn"));
            EXPECT_EQ(itemLabels(window, "cut"), (std::vector<std::string>{"Cut 0", "Cut 1", "cut 2"}));
            EXPECT_EQ(byId(window, "cut_2").value().toString(), "0");
            HtmlView::of(window).click(byId(window, "btnOk"));
        });
        ASSERT_TRUE(sheet.edit());
        std::vector<KelValue> values;
        ASSERT_TRUE(sheet.getProperties("cut", &values));
        EXPECT_EQ(numbers(values), (std::vector<double>{4.0, 7.0, 0.0}));
    }
    // The next sheet with a list of that name gets three items of its first value;
    // a cancelled run leaves the count.
    for (int run = 0; run < 2; ++run) {
        ScriptObjectAdapter sheet;
        sheet.setSerializable(false);
        sheet.addMultiProperty("cut", "Cut", {KelValue(5.0)});
        windows->expectModal([&](CWnd& window) {
            HtmlView::of(window).click(byId(window, "cut_2_RemoveBtn"));
            HtmlView::of(window).click(byId(window, "btnCancel"));
        });
        EXPECT_FALSE(sheet.edit());
        std::vector<KelValue> values;
        ASSERT_TRUE(sheet.getProperties("cut", &values));
        EXPECT_EQ(numbers(values), (std::vector<double>{5.0, 5.0})) << run;
    }
}

TEST_F(ScriptDialogRun, RemoveMessagesThatDoNotNameAnItemChangeNothing)
{
    ScriptObjectAdapter sheet;
    sheet.setSerializable(false);
    sheet.addMultiProperty("my cut", "My cut", {KelValue(1.0), KelValue(2.0)});
    sheet.addMultiProperty("cut", "Cut", {KelValue(1.0), KelValue(2.0)});
    windows->expectModal([&](CWnd& window) {
        HtmlView& view = HtmlView::of(window);
        const auto send = [&](const std::string& text) {
            view.callNative("sendMessage", {HtmlValue::fromString("OnMultiButtonClick(" + text + ")")});
        };
        send("my cut_0_RemoveBtn");    // a blank is no word character
        send("cut_5_RemoveBtn");       // past the last item
        send("cut_x_RemoveBtn");
        send("cut_99999999999_RemoveBtn");
        EXPECT_EQ(itemIds(window, "cut"), (std::vector<std::string>{"cut_0", "cut_1"}));
        EXPECT_EQ(itemIds(window, "my cut"), (std::vector<std::string>{"my cut_0", "my cut_1"}));
        send("my cut_AddBtn");
        EXPECT_EQ(itemIds(window, "my cut"), (std::vector<std::string>{"my cut_0", "my cut_1", "my cut_2"}));
        window.SendMessage(WM_CLOSE);
    });
    EXPECT_FALSE(sheet.edit());
    std::vector<KelValue> values;
    EXPECT_FALSE(sheet.getProperties("none", &values));
    EXPECT_TRUE(values.empty());
}
