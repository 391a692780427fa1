#include "GridTesting.h"

#include "controls/CCheckBoxItem.h"
#include "controls/CPropertyGridCombo.h"
#include "controls/CRadioButtonItem.h"
#include "controls/FolderPicker.h"

#include "kelui/CPPToolTip.h"
#include "kelui/KeyDelivery.h"

#include "kelcanvas/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using kel::ui::test::ScriptedWindows;
using Msg = GridHost::Message;

namespace {
constexpr UINT Changed = CPropertyGrid::WM_PG_ITEMCHANGED;
constexpr UINT Pressed = CPropertyGrid::WM_PG_BUTTONPRESSED;
} // namespace

struct NumberCase {
    double value;
    const char* text;
};

class DoubleText : public ::testing::TestWithParam<NumberCase> {};

TEST_P(DoubleText, GroupsDigitsAndCutsTheFraction)
{
    EXPECT_EQ(CPropertyGrid::doubleText(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, DoubleText,
                         ::testing::Values(NumberCase{0, "0"}, NumberCase{0.3, "0.3"}, NumberCase{0.25, "0.25"},
                                           NumberCase{-1234.5, "-1 234.5"}, NumberCase{2.0, "2"},
                                           NumberCase{1234567.125, "1 234 567.125"}, NumberCase{0.99999999, "1"}));

TEST(IntegerText, GroupsDigitsByThree)
{
    EXPECT_EQ(CPropertyGrid::integerText(0), "0");
    EXPECT_EQ(CPropertyGrid::integerText(7), "7");
    EXPECT_EQ(CPropertyGrid::integerText(-1234567), "-1 234 567");
    EXPECT_EQ(CPropertyGrid::integerText(12345), "12 345");
    EXPECT_EQ(CPropertyGrid::integerText(-2147483647 - 1), "-2 147 483 648");
}

TEST(DoubleText, TinyAndHugeValuesReadBackAsTheSameNumber)
{
    for (const double value : {1e-7, 3.25e12, -4.5e-9}) {
        std::string text = CPropertyGrid::doubleText(value);
        text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
        EXPECT_EQ(std::atof(text.c_str()), value) << text;
    }
}

// A unit is text: "%" or "%d" in it are shown as they are, never read as a format.
TEST(FormatNumber, PutsTheNumberInPlaceOfTheFirstPlaceholderOnly)
{
    EXPECT_EQ(CPropertyGrid::formatNumber("%s m", "1 500"), "1 500 m");
    EXPECT_EQ(CPropertyGrid::formatNumber("%s %", "12.5"), "12.5 %");
    EXPECT_EQ(CPropertyGrid::formatNumber("%s %d%n%s", "3"), "3 %d%n%s");
    EXPECT_EQ(CPropertyGrid::formatNumber("", "3"), "3");
}

TEST(CPropertyGrid, RefusedAdditionsUseNoId)
{
    ScriptedWindows windows;
    GridHost host;
    CPropertyGrid& grid = host.grid;
    const int general = grid.addSection("General");
    EXPECT_EQ(grid.addStringItem(general, "a", "A", "x"), 0);
    EXPECT_EQ(grid.addStringItem(general, "a", "A again", "y"), -1);
    EXPECT_EQ(grid.addStringItem(99, "b", "B", "y"), -1);
    EXPECT_EQ(grid.addIntegerItem(general, "b", "B", 5), 1);
    const int last = grid.addSection("Last", false, 42);
    const int first = grid.addSection("First", false, general);
    ASSERT_EQ(grid.sections().size(), 3u);
    EXPECT_EQ(grid.sections()[0].id, first);
    EXPECT_EQ(grid.sections()[2].id, last);
}

TEST(CPropertyGrid, ValuesFollowTheKindsAndTheUndefinedFlag)
{
    ScriptedWindows windows;
    GridHost host;
    CPropertyGrid& grid = host.grid;
    const int s = grid.addSection("General");
    const int combo = grid.addComboItem(s, "c", "C", {"a", "b", "c"}, 2);
    const int file = grid.addFileItem(s, "f", "F", "/tmp/x.csv", "CSV|*.csv||");
    const int number = grid.addIntegerItem(s, "n", "N", 3, "", true, true);
    int value = 0;
    EXPECT_TRUE(grid.getItemInt(file, value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(grid.setItemString(file, "/tmp/y.csv"));
    EXPECT_TRUE(grid.getItemInt(file, value));
    EXPECT_EQ(value, -1);
    EXPECT_FALSE(grid.getItemInt(number, value));
    EXPECT_FALSE(grid.setItemDouble(number, 1.0));
    EXPECT_TRUE(grid.setItemInt(number, 8));
    EXPECT_TRUE(grid.getItemInt(number, value));
    EXPECT_EQ(value, 8);
    std::string text;
    EXPECT_TRUE(grid.getItemString(combo, text));
    EXPECT_EQ(text, "c");
    EXPECT_TRUE(grid.setItemOptions(combo, {"only", "two"}));
    EXPECT_FALSE(grid.getItemInt(combo, value));
    EXPECT_EQ(grid.valueText(*grid.item(combo), nullptr, 100), "");
    grid.setItemInt(combo, -1);
    EXPECT_FALSE(grid.getItemString(combo, text));
}

TEST(CPropertyGrid, TypedNumberIsCommittedWithoutItsSpacesAndNotified)
{
    ScriptedWindows windows;
    GridHost host;
    CPropertyGrid& grid = host.grid;
    const int s = grid.addSection("General");
    const int depth = grid.addIntegerItem(s, "depth", "Depth", 1500, "%s m");
    EXPECT_EQ(grid.valueText(*grid.item(depth), nullptr, 100), "1 500 m");
    windows->click(grid, host.valuePoint(depth));
    ASSERT_NE(grid.editor(), nullptr);
    EXPECT_EQ(grid.editor()->GetWindowText(), "1 500");
    grid.editor()->SetWindowText("");
    windows->type("1 234");
    windows->keyPress(VK_RETURN);
    int value = 0;
    ASSERT_TRUE(grid.getItemInt(depth, value));
    EXPECT_EQ(value, 1234);
    EXPECT_EQ(host.received, (std::vector<Msg>{{Changed, depth}}));
    EXPECT_EQ(grid.editor(), nullptr);
}

TEST(CPropertyGrid, EscapeCommitsTheStartingText)
{
    ScriptedWindows windows;
    GridHost host;
    CPropertyGrid& grid = host.grid;
    const int s = grid.addSection("General");
    const int ratio = grid.addDoubleItem(s, "ratio", "Ratio", 0.25);
    windows->click(grid, host.valuePoint(ratio));
    windows->type("99");
    windows->keyPress(VK_ESCAPE);
    double value = 0;
    ASSERT_TRUE(grid.getItemDouble(ratio, value));
    EXPECT_DOUBLE_EQ(value, 0.25);
    EXPECT_EQ(host.received, (std::vector<Msg>{{Changed, ratio}}));
}

TEST(CPropertyGrid, CancelledFileWindowChangesNothing)
{
    ScriptedWindows windows;
    GridHost host;
    CPropertyGrid& grid = host.grid;
    const int s = grid.addSection("General");
    const int file = grid.addFileItem(s, "f", "File", "/data/holes.csv", "CSV files (*.csv)|*.csv|All|*.*||");
    windows->click(grid, host.valuePoint(file));   // focus: the "..." button appears
    windows->expectFile(std::nullopt);
    windows->click(grid, grid.buttonRect().CenterPoint());
    std::string path;
    ASSERT_TRUE(grid.getItemString(file, path));
    EXPECT_EQ(path, "/data/holes.csv");
    EXPECT_TRUE(host.received.empty());
    ASSERT_EQ(windows->fileRequests().size(), 1u);
    EXPECT_EQ(windows->fileRequests()[0].fileName, "/data/holes.csv");
    EXPECT_EQ(windows->fileRequests()[0].filter, "CSV files (*.csv)|*.csv|All|*.*||");
    windows->expectFile(kel::ui::FileChoice{"/data/other.txt", 2});
    windows->click(grid, grid.buttonRect().CenterPoint());
    ASSERT_TRUE(grid.getItemString(file, path));
    EXPECT_EQ(path, "/data/other.txt");
    int filter = 0;
    EXPECT_TRUE(grid.getItemInt(file, filter));
    EXPECT_EQ(filter, 2);
    EXPECT_EQ(host.received, (std::vector<Msg>{{Changed, file}}));
}

TEST(CPropertyGrid, LongComboListShowsHowManyMoreItems)
{
    ScriptedWindows windows;
    GridHost host;
    CPropertyGrid& grid = host.grid;
    const int s = grid.addSection("General");
    std::vector<std::string> many;
    for (int i = 0; i < 25; ++i)
        many.push_back("option " + std::to_string(i));
    const int combo = grid.addComboItem(s, "c", "Choice", many, 0);
    const int twenty = grid.addComboItem(s, "d", "Twenty", std::vector<std::string>(many.begin(), many.begin() + 20), 0);
    windows->click(grid, host.valuePoint(combo));
    auto* list = dynamic_cast<CPropertyGridCombo*>(grid.editor());
    ASSERT_NE(list, nullptr);
    auto lines = list->shownLines();
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[18], "option 18");
    EXPECT_EQ(lines[19], "6 more items (up/down/wheel)");
    windows->keyPress(VK_DOWN);
    windows->keyPress(VK_RETURN);
    int value = -1;
    EXPECT_TRUE(grid.getItemInt(combo, value));
    EXPECT_EQ(value, 1);
    EXPECT_EQ(host.received, (std::vector<Msg>{{Changed, combo}}));
    windows->click(grid, host.valuePoint(twenty));
    list = dynamic_cast<CPropertyGridCombo*>(grid.editor());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->shownLines().size(), 20u);
    EXPECT_EQ(list->shownLines().back(), "option 19");
    windows->keyPress(VK_ESCAPE);
    EXPECT_TRUE(grid.getItemInt(twenty, value));
    EXPECT_EQ(value, 0);
}

TEST(CPropertyGrid, DoubleClickCyclesAComboAndNotifiesEachTime)
{
    ScriptedWindows windows;
    GridHost host;
    CPropertyGrid& grid = host.grid;
    const int s = grid.addSection("General");
    const int combo = grid.addComboItem(s, "c", "Choice", {"a", "b", "c"}, 0);
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        const CPoint caption = host.captionPoint(combo);
        windows->press(grid, caption);
        windows->release(grid, caption);
        kel::ui::deliverMessage(grid, WM_LBUTTONDBLCLK, 1, MAKELPARAM(caption.x, caption.y));
        int value = -1;
        grid.getItemInt(combo, value);
        seen.push_back(value);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(host.received.size(), 3u);
}

TEST(CPropertyGrid, CheckBoxTogglesOnItsBoxOnly)
{
    ScriptedWindows windows;
    GridHost host;
    CPropertyGrid& grid = host.grid;
    const int s = grid.addSection("General");
    CCheckBoxItem box;
    CCheckBoxItem locked;
    const int id = grid.addCustomItem(s, "use", "Use", &box);
    const int lockedId = grid.addCustomItem(s, "locked", "Locked", &locked, false);
    EXPECT_TRUE(box.isChecked());
    host.valuePoint(id);
    const CRect cell = grid.item(id)->valueRect;
    windows->click(grid, CPoint(cell.left + 3, cell.top + 3));
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(host.received, (std::vector<Msg>{{Changed, id}}));
    windows->click(grid, host.captionPoint(id));
    EXPECT_FALSE(box.isChecked());
    windows->keyPress(VK_SPACE);
    EXPECT_TRUE(box.isChecked());
    host.valuePoint(lockedId);
    const CRect lockedCell = grid.item(lockedId)->valueRect;
    windows->click(grid, CPoint(lockedCell.left + 3, lockedCell.top + 3));
    EXPECT_TRUE(locked.isChecked());
}

TEST(CRadioButtonItem, GroupKeepsOneEnabledChoice)
{
    ScriptedWindows windows;
    GridHost host;
    CPropertyGrid& grid = host.grid;
    const int s = grid.addSection("General");
    CRadioButtonItem rows[4];
    rows[0].setGroup(0, &rows[0]);
    rows[1].setGroup(1, &rows[0]);
    rows[2].setGroup(1, &rows[0]);
    rows[3].setGroup(2, &rows[0]);
    int ids[4];
    for (int i = 0; i < 4; ++i)
        ids[i] = grid.addCustomItem(s, "r" + std::to_string(i), "Row", &rows[i]);
    kel::ui::headlessWindows().paintAll();
    EXPECT_TRUE(rows[0].isChecked());   // a group without a choice shows its first row chosen
    rows[1].select();
    EXPECT_TRUE(rows[1].isChecked());
    EXPECT_FALSE(rows[0].isChecked());
    // As a level bar, the rows down to the chosen one are filled.
    rows[0].setGroupStyle(1);
    grid.Invalidate();
    kel::ui::headlessWindows().paintAll();
    const kel::canvas::Image* picture = kel::ui::headlessWindows().picture(grid);
    ASSERT_NE(picture, nullptr);
    for (int i = 0; i < 4; ++i) {
        const CRect cell = grid.item(ids[i])->valueRect;
        const COLORREF middle = picture->pixel(cell.left + cell.Height() / 2, (cell.top + cell.bottom) / 2);
        EXPECT_EQ(middle == GetSysColor(COLOR_HIGHLIGHT), i <= 1) << "row " << i;
    }
    grid.enableItem(ids[1], false);
    EXPECT_TRUE(rows[0].isChecked());
    EXPECT_FALSE(rows[1].isChecked());
    for (int i = 0; i < 4; ++i)
        grid.enableItem(ids[i], false);
    rows[2].select();
    EXPECT_TRUE(rows[2].isChecked());
    host.received.clear();
    const CRect last = grid.item(ids[3])->valueRect;
    windows->click(grid, CPoint(last.left + 3, last.top + 3));
    EXPECT_FALSE(rows[3].isChecked());
}

TEST(CPropertyGrid, FocusWrapsInFocusOrder)
{
    ScriptedWindows windows;
    GridHost host;
    CPropertyGrid& grid = host.grid;
    const int s = grid.addSection("General");
    const int a = grid.addStringItem(s, "b", "B", "");
    grid.addStringItem(s, "x", "X", "", false);
    const int c = grid.addStringItem(s, "a", "A", "");
    grid.focusPrevious();
    EXPECT_EQ(grid.focusedItem(), -1);
    EXPECT_EQ(grid.focusedSection(), -1);
    grid.focusNext();
    EXPECT_EQ(grid.focusedSection(), s);
    grid.focusNext();
    EXPECT_EQ(grid.focusedItem(), a);
    grid.focusNext();
    EXPECT_EQ(grid.focusedItem(), c);
    grid.focusNext();
    EXPECT_EQ(grid.focusedSection(), s);
    EXPECT_EQ(grid.focusedItem(), -1);
    grid.focusPrevious();
    EXPECT_EQ(grid.focusedItem(), c);
    // Sorted by name, the order stays the order of addition.
    grid.setDisplayMode(1);
    grid.focusNext();
    EXPECT_EQ(grid.focusedItem(), a);
}

TEST(CPropertyGrid, ScrollStopsAtTheLastPage)
{
    ScriptedWindows windows;
    GridHost host;
    CPropertyGrid& grid = host.grid;
    const int s = grid.addSection("General");
    for (int i = 0; i < 39; ++i)
        grid.addStringItem(s, "item" + std::to_string(i), "Item", "");
    ASSERT_TRUE(grid.scrollBarShown());
    CScrollBar* bar = grid.scrollBar();
    SCROLLINFO info;
    bar->GetScrollInfo(&info);
    EXPECT_EQ(info.nMax, 40);
    const int last = info.nMax - static_cast<int>(info.nPage);
    bar->SetScrollPos(last - 1);
    grid.SendMessage(WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(bar));
    EXPECT_EQ(bar->GetScrollPos(), last);
    grid.SendMessage(WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(bar));
    EXPECT_EQ(bar->GetScrollPos(), last);
    bar->SetScrollPos(4);
    windows->wheel(grid, 120);
    EXPECT_EQ(bar->GetScrollPos(), 1);
    windows->wheel(grid, 100);
    EXPECT_EQ(bar->GetScrollPos(), 1);
}

TEST(CPropertyGrid, ValueTextsOfColoursFontsAndTexts)
{
    ScriptedWindows windows;
    GridHost host;
    CPropertyGrid& grid = host.grid;
    const int s = grid.addSection("General");
    const int colour = grid.addColorItem(s, "c", "Colour", RGB(255, 128, 0));
    LOGFONTW font;
    font.lfFaceName = "Tahoma";
    font.lfHeight = -12;
    const int face = grid.addFontItem(s, "f", "Font", font);
    const int text = grid.addTextItem(s, "t", "Text", "a\r\nb");
    const int plain = grid.addStringItem(s, "s", "String", "a\r\nb");
    EXPECT_EQ(grid.valueText(*grid.item(colour), nullptr, 100), "255; 128; 0");
    EXPECT_EQ(grid.valueText(*grid.item(face), nullptr, 100), "Tahoma; 9pt");
    EXPECT_EQ(grid.valueText(*grid.item(text), nullptr, 100), "a\xC2\xB6" "b");
    EXPECT_EQ(grid.valueText(*grid.item(plain), nullptr, 100), "a\r\nb");
}

TEST(CPropertyGrid, TabOntoAButtonPressesItAndCaptionClickShowsTheTip)
{
    ScriptedWindows windows;
    GridHost host;
    CPropertyGrid& grid = host.grid;
    const int s = grid.addSection("General");
    const int name = grid.addStringItem(s, "name", "Name", "x");
    const int run = grid.addButtonItem(s, "run", "Run", "Go");
    const int fixed = grid.addStringItem(s, "fixed", "Fixed", "y", false);
    grid.setItemToolTip(fixed, "<b>Read only</b>");
    windows->click(grid, host.captionPoint(name));
    windows->keyPress(VK_TAB);
    EXPECT_EQ(grid.focusedItem(), run);
    EXPECT_EQ(host.received, (std::vector<Msg>{{Pressed, run}}));
    windows->click(grid, host.captionPoint(fixed));
    ASSERT_NE(grid.toolTip(), nullptr);
    EXPECT_TRUE(grid.toolTip()->isShown());
    EXPECT_EQ(grid.toolTip()->plainText(), "Read only");
    windows->click(grid, host.valuePoint(fixed));
    EXPECT_FALSE(grid.toolTip()->isShown());
}

TEST(CPropertyGrid, FolderButtonUsesTheItemsTitle)
{
    ScriptedWindows windows;
    GridHost host;
    CPropertyGrid& grid = host.grid;
    const int s = grid.addSection("General");
    const int folder = grid.addFolderItem(s, "out", "Output", "/data/é", "Pick the output");
    windows->click(grid, host.valuePoint(folder));
    windows->expectFolder(std::nullopt);
    windows->click(grid, grid.buttonRect().CenterPoint());
    EXPECT_TRUE(host.received.empty());
    windows->expectFolder(std::string("/data/new"));
    windows->click(grid, grid.buttonRect().CenterPoint());
    std::string value;
    grid.getItemString(folder, value);
    EXPECT_EQ(value, "/data/new");
    EXPECT_EQ(windows->folderTitles(), (std::vector<std::string>{"Pick the output", "Pick the output"}));
    EXPECT_EQ(windows->folderStarts()[0], "/data/é");
    EXPECT_EQ(folderPickerTitle, "Pick the output");
}

TEST(CPropertyGrid, MaskedStringShowsOneMarkPerCharacterAndEditsInAPasswordEdit)
{
    ScriptedWindows windows;
    GridHost host;
    CPropertyGrid& grid = host.grid;
    const int s = grid.addSection("General");
    const int secret = grid.addStringItem(s, "p", "Password", "p\xC3\xA4\xE2\x9C\x93!");
    const int plain = grid.addStringItem(s, "u", "User", "me");
    EXPECT_FALSE(grid.item(secret)->masked);
    EXPECT_TRUE(grid.setItemMasked(secret, true));
    const std::string mark = CPropertyGrid::MaskCharacter;
    EXPECT_EQ(grid.valueText(*grid.item(secret), nullptr, 100), mark + mark + mark + mark);
    EXPECT_EQ(grid.valueText(*grid.item(plain), nullptr, 100), "me");

    // The editor holds the real text behind the password style; what is typed is kept.
    windows->click(grid, host.valuePoint(secret));
    ASSERT_NE(grid.editor(), nullptr);
    EXPECT_NE(grid.editor()->GetStyle() & ES_PASSWORD, 0u);
    EXPECT_EQ(grid.editor()->GetWindowText(), "p\xC3\xA4\xE2\x9C\x93!");
    grid.editor()->SetWindowText("");
    windows->type("abc");
    windows->keyPress(VK_RETURN);
    std::string value;
    ASSERT_TRUE(grid.getItemString(secret, value));
    EXPECT_EQ(value, "abc");
    EXPECT_EQ(grid.valueText(*grid.item(secret), nullptr, 100), mark + mark + mark);

    windows->click(grid, host.valuePoint(plain));
    ASSERT_NE(grid.editor(), nullptr);
    EXPECT_EQ(grid.editor()->GetStyle() & ES_PASSWORD, 0u);
    windows->keyPress(VK_ESCAPE);

    EXPECT_TRUE(grid.setItemMasked(secret, false));
    EXPECT_EQ(grid.valueText(*grid.item(secret), nullptr, 100), "abc");
}

TEST(CPropertyGrid, OnlyStringItemsCanBeMasked)
{
    ScriptedWindows windows;
    GridHost host;
    CPropertyGrid& grid = host.grid;
    const int s = grid.addSection("General");
    const std::vector<int> others = {
        grid.addTextItem(s, "t", "Text", "a"), grid.addIntegerItem(s, "i", "Integer", 1),
        grid.addFileItem(s, "f", "File", "a.txt", "*.txt|*.txt|"), grid.addButtonItem(s, "b", "Button", "go"),
    };
    for (const int id : others) {
        EXPECT_FALSE(grid.setItemMasked(id, true)) << id;
        EXPECT_FALSE(grid.item(id)->masked) << id;
    }
    EXPECT_FALSE(grid.setItemMasked(9999, true));
}
