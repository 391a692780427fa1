#include "kelui/CCmdUI.h"
#include "kelui/CFrameWndEx.h"
#include "kelui/CMFCRibbonBar.h"
#include "kelui/WindowTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

enum : UINT { ID_GRID = 32792, ID_SURFACE = 32784, ID_FRONT = 32922, ID_COLOURS = 33051, ID_ZOOM = 33070, ID_EXPORT = 33100,
              ID_EXPORT_CSV = 33101, ID_EXPORT_DXF = 33102, ID_NO_HANDLER = 33200 };

const char* const kDefinition = R"(<?xml version="1.0" encoding="utf-8"?>
<AFX_RIBBON>
  <HEADER><VERSION>1</VERSION></HEADER>
  <RIBBON_BAR>
    <CATEGORIES>
      <CATEGORY>
        <NAME>Home</NAME><KEYS>H</KEYS>
        <PANELS>
          <PANEL>
            <NAME>Display</NAME>
            <ELEMENTS>
              <ELEMENT><ELEMENT_NAME>Button</ELEMENT_NAME><ID><NAME>ID_SHOW_GRID</NAME><VALUE>32792</VALUE></ID><TEXT>Grid</TEXT><KEYS>G</KEYS><ALWAYS_LARGE>TRUE</ALWAYS_LARGE></ELEMENT>
              <ELEMENT><ELEMENT_NAME>CheckBox</ELEMENT_NAME><ID><NAME>ID_SHOW_SURFACE</NAME><VALUE>32784</VALUE></ID><TEXT>Surface</TEXT><KEYS>S</KEYS></ELEMENT>
              <ELEMENT><ELEMENT_NAME>Separator</ELEMENT_NAME></ELEMENT>
              <ELEMENT><ELEMENT_NAME>Button</ELEMENT_NAME><ID><NAME>ID_NOTHING</NAME><VALUE>33200</VALUE></ID><TEXT>Nothing</TEXT></ELEMENT>
            </ELEMENTS>
          </PANEL>
          <PANEL>
            <NAME>Section</NAME>
            <ELEMENTS>
              <ELEMENT><ELEMENT_NAME>Edit</ELEMENT_NAME><ID><NAME>ID_FRONT</NAME><VALUE>32922</VALUE></ID><TEXT>Front:</TEXT><WIDTH>60</WIDTH><EDIT_TEXT>25</EDIT_TEXT></ELEMENT>
              <ELEMENT><ELEMENT_NAME>ComboBox</ELEMENT_NAME><ID><NAME>ID_COLOURS</NAME><VALUE>33051</VALUE></ID><TEXT>Colour</TEXT><WIDTH>100</WIDTH>
                <ITEMS><ITEM>Grade</ITEM><ITEM>Lithology</ITEM></ITEMS><SELECTION>1</SELECTION></ELEMENT>
              <ELEMENT><ELEMENT_NAME>Slider</ELEMENT_NAME><ID><NAME>ID_ZOOM</NAME><VALUE>33070</VALUE></ID><WIDTH>120</WIDTH><MIN>1</MIN><MAX>50</MAX><POS>10</POS></ELEMENT>
            </ELEMENTS>
          </PANEL>
        </PANELS>
      </CATEGORY>
      <CATEGORY>
        <NAME>Stats</NAME>
        <PANELS>
          <PANEL>
            <NAME>Export</NAME>
            <ELEMENTS>
              <ELEMENT><ELEMENT_NAME>Button</ELEMENT_NAME><ID><NAME>ID_EXPORT</NAME><VALUE>33100</VALUE></ID><TEXT>Export</TEXT>
                <ELEMENTS>
                  <ELEMENT><ELEMENT_NAME>Button</ELEMENT_NAME><ID><NAME>ID_EXPORT_CSV</NAME><VALUE>33101</VALUE></ID><TEXT>CSV</TEXT></ELEMENT>
                  <ELEMENT><ELEMENT_NAME>Button</ELEMENT_NAME><TEXT>Drawing</TEXT>
                    <ELEMENTS><ELEMENT><ELEMENT_NAME>Button</ELEMENT_NAME><ID><NAME>ID_EXPORT_DXF</NAME><VALUE>33102</VALUE></ID><TEXT>DXF</TEXT></ELEMENT></ELEMENTS>
                  </ELEMENT>
                </ELEMENTS>
              </ELEMENT>
            </ELEMENTS>
          </PANEL>
        </PANELS>
      </CATEGORY>
      <CATEGORY><NAME>View</NAME><KEYS>V</KEYS><PANELS/></CATEGORY>
    </CATEGORIES>
  </RIBBON_BAR>
</AFX_RIBBON>
)";

// A frame whose handlers record what ran and decide what is enabled and checked.
class RibbonFrame : public CFrameWndEx {
public:
    std::vector<UINT> ran;
    bool gridAllowed = true;
    bool surfaceShown = false;
    RibbonFrame()
    {
        for (UINT id : {ID_GRID, ID_SURFACE, ID_EXPORT, ID_EXPORT_CSV, ID_EXPORT_DXF, ID_FRONT, ID_COLOURS, ID_ZOOM})
            onCommand(id, [this, id] { ran.push_back(id); });
        onUpdateCommandUI(ID_GRID, [this](CCmdUI* ui) { ui->Enable(gridAllowed); });
        onUpdateCommandUI(ID_SURFACE, [this](CCmdUI* ui) { ui->SetCheck(surfaceShown ? 1 : 0); });
    }
};

struct RibbonSetup {
    RibbonFrame frame;
    CMFCRibbonBar bar;
    RibbonSetup()
    {
        EXPECT_TRUE(frame.LoadFrame("Moravel", CRect(0, 0, 900, 600)));
        frame.ShowWindow(SW_SHOW);
        EXPECT_TRUE(bar.Create(&frame));
        std::string error;
        EXPECT_TRUE(bar.LoadFromXML(kDefinition, &error)) << error;
        frame.SetRibbonBar(&bar);
        frame.RecalcLayout();
    }
};

TEST(RibbonBar, ReadsCategoriesPanelsAndElementsOfEveryKind)
{
    kel::ui::test::ScriptedWindows windows;
    RibbonSetup s;
    ASSERT_EQ(s.bar.GetCategoryCount(), 3);
    EXPECT_EQ(s.bar.GetCategory(0)->name, "Home");
    EXPECT_EQ(s.bar.GetCategory(0)->keys, "H");
    EXPECT_EQ(s.bar.GetCategory(2)->panels.size(), 0u);
    ASSERT_EQ(s.bar.GetCategory(0)->panels.size(), 2u);
    EXPECT_EQ(s.bar.GetCategory(0)->panels[0].elements.size(), 4u);
    using Kind = CMFCRibbonBaseElement::Kind;
    EXPECT_EQ(s.bar.GetCategory(0)->panels[0].elements[2]->kind(), Kind::Separator);
    auto* grid = s.bar.FindByID(ID_GRID);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetText(), "Grid");
    EXPECT_TRUE(grid->large());
    EXPECT_EQ(s.bar.FindByID(ID_SURFACE)->kind(), Kind::CheckBox);
    auto* front = s.bar.FindByID(ID_FRONT);
    EXPECT_EQ(front->kind(), Kind::Edit);
    EXPECT_EQ(front->GetEditText(), "25");
    EXPECT_EQ(front->width(), 60);
    auto* colours = s.bar.FindByID(ID_COLOURS);
    EXPECT_EQ(colours->items(), (std::vector<std::string>{"Grade", "Lithology"}));
    EXPECT_EQ(colours->GetCurSel(), 1);
    EXPECT_EQ(colours->GetEditText(), "Lithology");
    EXPECT_FALSE(colours->SelectItem(2));
    auto* zoom = s.bar.FindByID(ID_ZOOM);
    EXPECT_EQ(zoom->GetPos(), 10);
    zoom->SetPos(99);
    EXPECT_EQ(zoom->GetPos(), 50) << "a slider keeps to its range";
    auto* exporter = s.bar.FindByID(ID_EXPORT);
    EXPECT_EQ(exporter->kind(), Kind::MenuButton) << "a button with a drop-down";
    ASSERT_NE(s.bar.FindByID(ID_EXPORT_DXF), nullptr) << "found two levels down";
    EXPECT_EQ(s.bar.FindByID(ID_EXPORT_DXF)->GetText(), "DXF");
    EXPECT_EQ(s.bar.FindByID(4242), nullptr);
    EXPECT_EQ(s.frame.GetActiveView(), nullptr);
    EXPECT_EQ(s.bar.placement().top, 0);
    EXPECT_EQ(s.bar.placement().Width(), 900 - s.frame.frame().left - s.frame.frame().right);
}

TEST(RibbonBar, IdleUpdatesDisableAndCheckElementsAndADisabledButtonSendsNothing)
{
    kel::ui::test::ScriptedWindows windows;
    RibbonSetup s;
    EXPECT_TRUE(s.bar.clickElement(ID_GRID));
    s.frame.gridAllowed = false;
    s.frame.surfaceShown = true;
    kel::ui::sendIdleUpdates();
    EXPECT_TRUE(s.bar.FindByID(ID_GRID)->IsDisabled());
    EXPECT_TRUE(s.bar.FindByID(ID_SURFACE)->IsChecked());
    EXPECT_TRUE(s.bar.FindByID(ID_NO_HANDLER)->IsDisabled()) << "a command nobody handles is disabled";
    EXPECT_FALSE(s.bar.FindByID(ID_EXPORT_DXF)->IsDisabled());
    EXPECT_FALSE(s.bar.clickElement(ID_GRID));
    EXPECT_TRUE(s.bar.clickElement(ID_EXPORT_DXF));
    EXPECT_EQ(s.frame.ran, (std::vector<UINT>{ID_GRID, ID_EXPORT_DXF}));
    s.frame.gridAllowed = true;
    s.frame.surfaceShown = false;
    kel::ui::sendIdleUpdates();
    EXPECT_FALSE(s.bar.FindByID(ID_GRID)->IsDisabled());
    EXPECT_FALSE(s.bar.FindByID(ID_SURFACE)->IsChecked());
}

TEST(RibbonBar, KeyTipsSelectTheCategoryThenPressTheElement)
{
    kel::ui::test::ScriptedWindows windows;
    RibbonSetup s;
    s.bar.SetActiveCategory(1);
    EXPECT_EQ(s.bar.keyTip("H"), 0u) << "incomplete";
    EXPECT_EQ(s.bar.activeCategory(), 0);
    EXPECT_EQ(s.bar.keyTip("HS"), ID_SURFACE);
    EXPECT_EQ(s.bar.keyTip("VG"), 0u) << "the View category has no grid";
    EXPECT_EQ(s.bar.activeCategory(), 2);
    EXPECT_EQ(s.bar.keyTip("X"), 0u);
    EXPECT_EQ(s.frame.ran, (std::vector<UINT>{ID_SURFACE}));
}

TEST(RibbonBar, FaultyDefinitionsAreRefusedAndTheBarKeepsItsContent)
{
    kel::ui::test::ScriptedWindows windows;
    const std::string good = kDefinition;
    auto changed = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    struct Case { const char* why; std::string text; const char* error; };
    const std::vector<Case> cases = {
        {"not XML", "<AFX_RIBBON><HEADER>", "well-formed"},
        {"another root", "<RIBBON><HEADER><VERSION>1</VERSION></HEADER></RIBBON>", "root"},
        {"version 2", changed("<VERSION>1", "<VERSION>2"), "VERSION"},
        {"unknown kind", changed("<ELEMENT_NAME>CheckBox", "<ELEMENT_NAME>Gallery"), "Gallery"},
        {"id not a number", changed("<VALUE>32792", "<VALUE>0x8018"), "ID"},
        {"id too large", changed("<VALUE>32792", "<VALUE>70000"), "ID"},
        {"selection past the items", changed("<SELECTION>1", "<SELECTION>2"), "SELECTION"},
        {"position outside the range", changed("<POS>10", "<POS>51"), "POS"},
        {"drop-down three levels deep",
         changed("<TEXT>DXF</TEXT>", "<TEXT>DXF</TEXT><ELEMENTS><ELEMENT><ELEMENT_NAME>Button</ELEMENT_NAME><TEXT>R12</TEXT></ELEMENT></ELEMENTS>"),
         "deeper"},
    };
    RibbonSetup s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::string error;
        EXPECT_FALSE(s.bar.LoadFromXML(c.text, &error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(s.bar.GetCategoryCount(), 3);
        EXPECT_NE(s.bar.FindByID(ID_GRID), nullptr);
    }
}

} // namespace
