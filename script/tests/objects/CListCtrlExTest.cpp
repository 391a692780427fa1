#include "objects/CListCtrlEx.h"

#include "SheetTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Restores the shared locale after each test.
class Rules : public ::testing::Test {
protected:
    void TearDown() override { ScriptObject::setLocale(0); }

    // The pit sheet of the examples: a block model chosen by a flag.
    static ScriptObject pitSheet()
    {
        ScriptObject sheet;
        sheet.addProperty("UsePitBm", "Use a block model", true, true, -1, true);
        sheet.addProperty("PitBm", "Block model", "", true, false, true);
        sheet.addProperty("PitSurface", "Pit surface", "", true, false, true);
        return sheet;
    }

    // Shows the whole sheet and evaluates it as the update cycle does.
    static void evaluate(const ScriptObject& sheet, CListCtrlEx& list)
    {
        ShownSheet(sheet).show(list);
        list.m_ready = true;
        list.defineVariables();
        list.checkErrors();
        list.checkWarnings();
        list.applyEnableConstraints();
        list.updateRowTips();
    }
};

TEST_F(Rules, OneFailedRuleGivesTheSingularReport)
{
    ScriptObject sheet = pitSheet();
    sheet.addErrorConstraint("PitBm", "!UsePitBm || (UsePitBm && PitBm)", "You must select a block model");
    CListCtrlEx list;
    evaluate(sheet, list);
    EXPECT_FALSE(list.checkErrors());
    EXPECT_EQ(list.m_errorTexts[1], "<b>There is an error</b><br>You must select a block model");
    EXPECT_EQ(list.m_errorTexts[0], "");
    EXPECT_EQ(list.m_rowErrors, (std::vector<bool>{false, true, false}));
}

TEST_F(Rules, ThreeFailedRulesAreNumbered)
{
    ScriptObject sheet = pitSheet();
    sheet.addErrorConstraint("PitBm", "PitBm", "You must select a block model");
    sheet.addErrorConstraint("PitBm", "PitSurface", "You must select a Pit Surface");
    sheet.addErrorConstraint("PitBm", "", "Third");
    CListCtrlEx list;
    evaluate(sheet, list);
    EXPECT_EQ(list.m_errorTexts[1],
              "<b>There are errors</b><br>1) You must select a block model<br>2) You must select a Pit "
              "Surface<br>3) Third<br>");
}

TEST_F(Rules, SatisfiedRulesPass)
{
    ScriptObject sheet = pitSheet();
    sheet.setProperty("PitBm", std::string("bm1"));
    sheet.addErrorConstraint("PitBm", "!UsePitBm || (UsePitBm && PitBm)", "You must select a block model");
    CListCtrlEx list;
    evaluate(sheet, list);
    EXPECT_TRUE(list.checkErrors());
    EXPECT_EQ(list.m_errorTexts[1], "");
}

// A rule that cannot be evaluated is a problem, reported with the parser's reason.
TEST_F(Rules, FormulaThatCannotBeEvaluatedFails)
{
    ScriptObject sheet = pitSheet();
    sheet.setProperty("PitBm", std::string("bm1"));
    sheet.addErrorConstraint("PitBm", "PitBmm > 0", "You must select a block model");
    sheet.addWarningConstraint("PitSurface", "(PitSurface", "Check the surface");
    CListCtrlEx list;
    evaluate(sheet, list);
    EXPECT_FALSE(list.checkErrors());
    EXPECT_NE(list.m_errorTexts[1].find("You must select a block model ("), std::string::npos);
    EXPECT_NE(list.m_errorTexts[1].find("pitbmm"), std::string::npos);
    EXPECT_FALSE(list.checkWarnings());
    EXPECT_EQ(list.m_warningTexts[2].rfind("<b>There is a warning</b><br>Check the surface (", 0), 0u);
}

TEST_F(Rules, MissingValueStillHolds)
{
    ScriptObject sheet;
    sheet.addProperty("x", "x", -1e-100, std::string(""), true, true);
    sheet.addErrorConstraint("x", "x > 5", "x is small");
    CListCtrlEx list;
    evaluate(sheet, list);
    EXPECT_TRUE(list.checkErrors());
}

TEST_F(Rules, HeadingsFollowTheLocaleOfThePage)
{
    struct Case {
        long locale;
        const char* one;
        const char* several;
    };
    for (const Case& c : {Case{1, "Il y a une erreur", "Il y a des erreurs"},
                          Case{2, "Hay un error", "Hay errores"},
                          Case{5, "There is an error", "There are errors"}}) {
        ScriptObject::setLocale(c.locale);
        CListCtrlEx list;
        ShownSheet(pitSheet()).show(list);
        EXPECT_EQ(list.errorHeader(false), c.one);
        EXPECT_EQ(list.errorHeader(true), c.several);
    }
}

TEST_F(Rules, TextAndEmptyOptionListAsVariables)
{
    ScriptObject sheet;
    sheet.addProperty("Name", "Name", "abc", true, false, true);
    sheet.addOptionProperty("Pick", "Pick", 3L, true, true);   // no options pending
    sheet.addErrorConstraint("Name", "Name = 3", "length");
    sheet.addErrorConstraint("Pick", "Pick = -1", "empty list");
    CListCtrlEx list;
    evaluate(sheet, list);
    EXPECT_TRUE(list.checkErrors());
}

TEST_F(Rules, EnableRulesSetRowStates)
{
    ScriptObject sheet = pitSheet();
    sheet.setProperty("UsePitBm", false);
    sheet.addEnableConstraint("PitBm", "UsePitBm");
    sheet.addEnableConstraint("PitBm", "UsePitBm");   // same text: kept once
    CListCtrlEx list;
    evaluate(sheet, list);
    EXPECT_EQ(list.m_enableConstraints[1].size(), 1u);
    EXPECT_EQ(list.m_enableStates, (std::map<long, bool>{{1, false}}));
    EXPECT_EQ(list.m_rowEnabled, (std::vector<bool>{true, false, true}));
}

TEST_F(Rules, ComputationsSkipTheEditedRow)
{
    ScriptObject sheet;
    sheet.addProperty("a", "a", 2, std::string(""), true, true);
    sheet.addProperty("b", "b", 0.0, std::string(""), true, true);
    sheet.addProperty("c", "c", 0, std::string(""), true, true);
    sheet.addComputation("b", "a * 1.5");
    sheet.addComputation("c", "b * 2");
    CListCtrlEx list;
    ShownSheet(sheet).show(list);
    list.m_ready = true;
    list.applyComputations(0);
    EXPECT_EQ(CListCtrlEx::workingCopy().m_dblValues[1], 3.0);
    EXPECT_EQ(CListCtrlEx::workingCopy().m_longValues[2], 6);   // sees the b computed before it
    CListCtrlEx::workingCopy().m_dblValues[1] = 10.0;
    list.applyComputations(1);   // b was edited: it keeps the typed value
    EXPECT_EQ(CListCtrlEx::workingCopy().m_dblValues[1], 10.0);
    EXPECT_EQ(CListCtrlEx::workingCopy().m_longValues[2], 20);
}

TEST_F(Rules, TipShowsHintAndErrorButNoWarningBesideIt)
{
    ScriptObject sheet = pitSheet();
    sheet.addHint("PitBm", "The block model of the pit");
    sheet.addErrorConstraint("PitBm", "PitBm", "You must select a block model");
    sheet.addWarningConstraint("PitBm", "0", "A warning");
    CListCtrlEx list;
    evaluate(sheet, list);
    EXPECT_EQ(list.m_rowTips[1],
              "<center><h2>Block model</h2></center><br><hr color=blue><br>The block model of the pit<br>"
              "<hr color=blue><br><b>There is an error</b><br>You must select a block model<br>");
    EXPECT_EQ(list.m_rowTips[0], "");
}

TEST_F(Rules, DeclarationsIgnoreUnknownNamesAndKeepFirstMessages)
{
    ScriptObject sheet = pitSheet();
    sheet.addHint("Later", "hint");
    sheet.addComputation("Later", "1");
    sheet.addErrorConstraint("Later", "0", "never");
    sheet.addErrorConstraint("PitBm", "PitBm", "first");
    sheet.addErrorConstraint("PitBm", "PitBm", "second");
    sheet.addProperty("Later", "Later", 1, std::string(""), true, true);
    CListCtrlEx list;
    ShownSheet(sheet).show(list);
    EXPECT_TRUE(list.m_hints.empty());
    EXPECT_TRUE(list.m_computations.empty());
    EXPECT_EQ(list.m_errorMessages, (std::map<long, std::vector<std::string>>{{1, {"first"}}}));
}

TEST_F(Rules, TranslationsReachCaptionsAndMessages)
{
    ScriptObject sheet = pitSheet();
    sheet.addErrorConstraint("PitBm", "PitBm", "You must select a block model");
    sheet.addTranslation(3, "Block model", "Modèle");
    sheet.addTranslation(0, "Block model", "ignored");
    sheet.addTranslation(1, "You must select a block model", "Choisissez un modèle");
    sheet.addTranslation(1, "You must select a block model", "second ignored");
    CListCtrlEx list;
    ScriptObject::setLocale(1);
    evaluate(sheet, list);
    EXPECT_EQ(list.m_errorTexts[1], "<b>Il y a une erreur</b><br>Choisissez un modèle");
    EXPECT_EQ(list.m_labels[1], "Block model");   // table 1 has no caption
    ScriptObject::setLocale(3);
    ShownSheet(sheet).show(list);
    EXPECT_EQ(list.m_labels[1], "Modèle");
    ScriptObject::setLocale(4);
    ShownSheet(sheet).show(list);
    EXPECT_EQ(list.m_labels[1], "Block model");
}

} // namespace
