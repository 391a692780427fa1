#include "sets/SectionSet.h"

#include "SetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using kel::sets::test::StatementRecorder;
using kel::sets::test::TempProject;

// Exposes the recording of undo entries and view history to the tests.
class OpenSectionSet : public SectionSet {
public:
    using SectionSet::setPrevious;
    using SectionSet::setUndo;
    SectionSetInfo* row(int32_t index) { return getSectionInfo(index); }
    void makeCurrent(const KelSection& section) { m_currentSection = section; }
    const std::deque<KelSection>& undoEntries() const { return m_undoList; }
    const std::deque<KelSection>& viewEntries() const { return m_viewUndoList; }
    int32_t currentIndex() const { return m_currentIndex; }
    bool rotationResetPending() const { return m_rotationResetPending; }
    void clearRotationReset() { m_rotationResetPending = false; }
};

KelSection sectionNamed(const std::string& name, double azimuth = 0.0)
{
    KelSection s;
    s.setName(name);
    s.setAngles(azimuth, 0.0);
    return s;
}

TEST(SectionSet, SaveCreatesTheSectionsTableWithTheNineColumns)
{
    TempProject project;
    OpenSectionSet set;
    ASSERT_TRUE(set.addSection(sectionNamed("S1"), true, "", ""));
    set.saveToDB(project.db());
    EXPECT_EQ(project.schemaText("ZRM_SET_SECTIONS"),
              "CREATE TABLE ZRM_SET_SECTIONS (Comment TEXT , Key TEXT PRIMARY KEY , Timestamp INTEGER , "
              "Show INTEGER , Path TEXT , ImageKey INTEGER , Layers TEXT , imageVisible INTEGER , "
              "sectionBorderVisible INTEGER , Value BLOB)");
}

TEST(SectionSet, OlderTableGainsColumnsWithDefaultsAndStreamsAreReadOnFirstUse)
{
    TempProject project;
    {
        OpenSectionSet writer;
        ASSERT_TRUE(writer.addSection(sectionNamed("North", 30.0), true, "first", ""));
        ASSERT_TRUE(writer.addSection(sectionNamed("South", 60.0), false, "second", ""));
        writer.saveToDB(project.db());
    }
    // Rebuild the table as an older program had it.
    project.run("CREATE TABLE OLD AS SELECT Comment, Key, Timestamp, Show, Value FROM ZRM_SET_SECTIONS");
    project.run("DROP TABLE ZRM_SET_SECTIONS");
    project.run("ALTER TABLE OLD RENAME TO ZRM_SET_SECTIONS");

    OpenSectionSet set;
    StatementRecorder recorder(project.handle());
    set.loadFromDB(project.db());
    set.loadFromDB(project.db());
    EXPECT_EQ(recorder.blobReads(), 0);
    ASSERT_EQ(set.sizeInfo(), 2);
    EXPECT_EQ(project.cells("SELECT Path, ImageKey, Layers, imageVisible, sectionBorderVisible FROM "
                            "ZRM_SET_SECTIONS"),
              (std::vector<std::string>{"", "-1", "", "1", "0", "", "-1", "", "1", "0"}));
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(set.row(i)->m_imageKey, -1);
        EXPECT_TRUE(set.row(i)->m_imageVisible);
        EXPECT_FALSE(set.row(i)->m_sectionBorderVisible);
        EXPECT_FALSE(set.row(i)->m_loaded);
    }
    // Names are unknown until a stream is read: find the row by its comment.
    EXPECT_EQ(set.findName("South"), -1);
    const int32_t south = set.row(0)->m_comment == "second" ? 0 : 1;
    KelSection loaded = set.getSection(south);
    EXPECT_EQ(recorder.blobReads(), 1);
    EXPECT_EQ(loaded.getName(), "South");
    EXPECT_EQ(set.findName("South"), south);
    double azimuth = 0, dip = 0;
    loaded.getAngles(&azimuth, &dip);
    EXPECT_DOUBLE_EQ(azimuth, 60.0);
    EXPECT_EQ(set.row(south)->m_comment, "second");
    EXPECT_EQ(set.row(south)->m_show, KelSet::SHOW_INVISIBLE);
    set.getSection(south);
    EXPECT_EQ(recorder.blobReads(), 1);
}

TEST(SectionSet, LoadWithoutTableKeepsSectionsAndTakesConnection)
{
    TempProject project;
    OpenSectionSet set;
    ASSERT_TRUE(set.addSection(sectionNamed("Kept"), true, "", ""));
    set.loadFromDB(project.db());
    EXPECT_EQ(set.getDb(), project.db());
    EXPECT_EQ(set.findName("Kept"), 0);
}

TEST(SectionSet, EmptyStreamDropsTheRowAndUnnamedSectionsAreNumbered)
{
    TempProject project;
    {
        OpenSectionSet writer;
        writer.addSection(sectionNamed("A"), true, "", "");
        writer.addSection(sectionNamed("B"), true, "", "");
        writer.addSection(sectionNamed("C"), true, "", "");
        writer.saveToDB(project.db());
    }
    project.run("UPDATE ZRM_SET_SECTIONS SET Value = NULL WHERE Key = (SELECT Key FROM ZRM_SET_SECTIONS "
                "LIMIT 1)");
    OpenSectionSet set;
    set.loadFromDB(project.db());
    ASSERT_EQ(set.sizeInfo(), 3);
    EXPECT_EQ(set.getElement(0), nullptr);
    EXPECT_EQ(set.sizeInfo(), 2);
    std::vector<std::string> names;
    set.getSortedNames(false, &names);
    EXPECT_EQ(names.size(), 2u);

    // Sections stored without names get Unnamed_1, Unnamed_2; a clear restarts the count.
    TempProject second;
    {
        OpenSectionSet writer;
        writer.addSection(sectionNamed("X"), true, "", "");
        writer.addSection(sectionNamed("Y"), true, "", "");
        writer.addSection(sectionNamed("Z"), true, "", "");
        writer.getSectionPtr(0)->setName("");
        writer.getSectionPtr(1)->setName("Folder/N1");
        writer.getSectionPtr(2)->setName("");
        writer.saveToDB(second.db());
    }
    set.clearSections();
    set.loadFromDB(second.db());
    std::vector<std::string> given;
    for (int32_t i = 0; i < 3; ++i)
        given.push_back(set.getSection(i).getName());
    EXPECT_EQ(given, (std::vector<std::string>{"Unnamed_1", "N1", "Unnamed_2"}));
    EXPECT_EQ(set.row(1)->m_name, "N1");
    set.clearSections();
    set.loadFromDB(second.db());
    EXPECT_EQ(set.getSection(0).getName(), "Unnamed_1");
}

struct AddCase {
    const char* name;
    const char* pathArgument;
    const char* storedName;
    const char* rowName;
    const char* path;
};

class SectionAddCases : public ::testing::TestWithParam<AddCase> {};

TEST_P(SectionAddCases, NameAndPathFollowTheirRules)
{
    const AddCase& c = GetParam();
    OpenSectionSet set;
    ASSERT_TRUE(set.addSection(sectionNamed(c.name), true, "note", c.pathArgument));
    ASSERT_EQ(set.sizeInfo(), 1);
    EXPECT_EQ(set.getSection(0).getName(), c.storedName);
    EXPECT_EQ(set.row(0)->m_name, c.rowName);
    EXPECT_EQ(set.getInfoPath(0), c.path);
    EXPECT_EQ(set.row(0)->m_comment, "note");
    EXPECT_TRUE(set.row(0)->m_loaded);
    EXPECT_FALSE(set.row(0)->m_key.empty());
}

INSTANTIATE_TEST_SUITE_P(Names, SectionAddCases,
                         ::testing::Values(AddCase{"A/B/C", "", "C", "C", "A/B"},
                                           AddCase{"L1:N1", "", "L1:N1", "L1:N1", "L1"},
                                           AddCase{" L1 : N1", "", " L1 : N1", " L1 : N1", "L1"},
                                           AddCase{"A/B/C", "P", "C", "C", "P"},
                                           AddCase{"L1:N1", "P", "L1:N1", "L1:N1", "P"},
                                           AddCase{"/C", "", "C", "C", ""}));

TEST(SectionSet, AddRefusesEmptyAndTakenNamesInAnyCase)
{
    OpenSectionSet set;
    EXPECT_FALSE(set.addSection(sectionNamed(""), true, "", ""));
    EXPECT_FALSE(set.addSection(sectionNamed("Folder/"), true, "", ""));
    EXPECT_TRUE(set.addSection(sectionNamed("Plan"), true, "", ""));
    EXPECT_FALSE(set.addSection(sectionNamed("PLAN"), true, "", ""));
    EXPECT_FALSE(set.addSection(sectionNamed("Other/plan"), true, "", ""));
    EXPECT_EQ(set.sizeInfo(), 1);
}

TEST(SectionSet, AddThroughPointerFindsAFreeName)
{
    OpenSectionSet set;
    KelSection n = sectionNamed("N");
    set.addSection(&n, true, "", "");
    KelSection again = sectionNamed("N");
    set.addSection(&again, true, "", "");
    EXPECT_EQ(again.getName(), "N_1");
    KelSection third = sectionNamed("N");
    set.addSection(&third, true, "", "");
    EXPECT_EQ(third.getName(), "N_2");
    KelSection empty = sectionNamed("");
    set.addSection(&empty, true, "", "");
    EXPECT_EQ(empty.getName(), "_1");
    EXPECT_GE(set.findName("N_1"), 0);
    EXPECT_GE(set.findName("N_2"), 0);
    EXPECT_GE(set.findName("_1"), 0);
    EXPECT_EQ(set.sizeInfo(), 4);
}

TEST(SectionSet, CreateUnderTakenNameAddsNumberedAndRecordsUndo)
{
    OpenSectionSet set;
    set.createSection(sectionNamed("Plan"));
    set.createSection(sectionNamed("Plan"));
    ASSERT_EQ(set.sizeInfo(), 2);
    EXPECT_GE(set.findName("Plan 1"), 0);
    ASSERT_EQ(set.undoEntries().size(), 2u);
    EXPECT_EQ(set.undoEntries()[0].getUndoMessage(), "Create Plan");
    EXPECT_EQ(set.undoEntries()[1].getUndoMessage(), "Create Plan 1");
    EXPECT_EQ(set.undoEntries()[1].getUndoType(), 2);
    EXPECT_EQ(set.undoEntries()[1].getName(), "Plan 1");
}

TEST(SectionSet, RenameRules)
{
    OpenSectionSet set;
    set.addSection(sectionNamed("S1"), true, "", "");
    set.addSection(sectionNamed("S2"), true, "", "");
    set.makeCurrent(sectionNamed("S1"));
    std::string message;

    std::string taken = "S2";
    EXPECT_FALSE(set.rename("S1", &taken, &message));
    EXPECT_EQ(message, "Section name already exist");
    message.clear();
    std::string caseOnly = "s1";
    EXPECT_FALSE(set.rename("S1", &caseOnly, &message));
    EXPECT_EQ(message, "Section name already exist");
    std::string unknownTarget = "Q";
    EXPECT_FALSE(set.rename("Nothing", &unknownTarget, &message));

    std::string moved = "Folder/S3";
    ASSERT_TRUE(set.rename("S1", &moved, &message));
    const int32_t index = set.findName("S3");
    ASSERT_GE(index, 0);
    EXPECT_EQ(set.getInfoPath(index), "Folder");
    EXPECT_EQ(set.getNameByIndex(index), "Folder/S3");
    EXPECT_EQ(set.getCurrentSection().getName(), "S3");
    EXPECT_EQ(set.undoEntries().back().getUndoMessage(), "Rename S1 -> S3");
    EXPECT_EQ(set.undoEntries().back().getUndoType(), 4);
    EXPECT_EQ(set.undoEntries().back().getOldName(), "S1");

    std::string colon = "L2:S4";
    ASSERT_TRUE(set.rename("S3", &colon, nullptr));
    EXPECT_EQ(set.getInfoPath(set.findName("L2:S4")), "L2");
    std::string plain = "S5";
    ASSERT_TRUE(set.rename("L2:S4", &plain, nullptr));
    EXPECT_EQ(set.getInfoPath(set.findName("S5")), "");
}

TEST(SectionSet, SortedNamesAreNatural)
{
    OpenSectionSet set;
    for (const char* name : {"S10", "S2", "Folder/S1"})
        set.addSection(sectionNamed(name), true, "", "");
    std::vector<std::string> names;
    set.getSortedNames(false, &names);
    EXPECT_EQ(names, (std::vector<std::string>{"S1", "S2", "S10"}));
    set.getSortedNames(true, &names);
    EXPECT_EQ(names, (std::vector<std::string>{"Folder/S1", "S2", "S10"}));
}

TEST(SectionSet, DivideAndTemporaryRows)
{
    OpenSectionSet set;
    struct Case {
        const char* text;
        const char* first;
        const char* second;
    };
    for (const Case& c : {Case{"a:b", "a", "b"}, Case{"b", "", "b"}, Case{"a:b:c", "a", "b"}, Case{"", "", ""}}) {
        std::string first = "x", second = "y";
        set.divide(c.text, &first, &second);
        EXPECT_EQ(first, c.first) << c.text;
        EXPECT_EQ(second, c.second) << c.text;
    }
    set.addSection(sectionNamed("T1"), true, "", "Temp");
    set.addSection(sectionNamed("T2"), true, "", "temp");
    set.addSection(sectionNamed("T3"), true, "", "Temp2");
    set.addSection(sectionNamed("BMX : 1200"), true, "", "");
    set.addSection(sectionNamed("BMZ : 3"), true, "", "Temp");
    EXPECT_TRUE(set.isTempElement(0));
    EXPECT_FALSE(set.isTempElement(1));
    EXPECT_FALSE(set.isTempElement(2));
    EXPECT_TRUE(set.isTempElement(-1));
    EXPECT_TRUE(set.isTempElement(5));
    EXPECT_EQ(set.getNbSectionsNotTemp(false), 2);
    EXPECT_EQ(set.getNbSectionsNotTemp(true), 3);
    EXPECT_EQ(set.getSectionWithoutBm().size(), 3u);
    EXPECT_EQ(set.getSectionBm().size(), 2u);
}

TEST(SectionSet, DeletingTheCurrentSectionMovesCurrent)
{
    OpenSectionSet set;
    for (const char* name : {"A", "B", "C"})
        set.addSection(sectionNamed(name), true, "", "");
    set.makeCurrent(sectionNamed("A"));
    set.deleteSection(0);
    EXPECT_EQ(set.getCurrentSection().getName(), "B");
    EXPECT_EQ(set.currentIndex(), 0);
    EXPECT_EQ(set.undoEntries().back().getUndoMessage(), "Delete A");
    EXPECT_EQ(set.undoEntries().back().getUndoType(), 3);
    set.makeCurrent(sectionNamed("C"));
    set.deleteSection(1);
    EXPECT_EQ(set.getCurrentSection().getName(), "B");
    EXPECT_EQ(set.sizeInfo(), 1);
    set.deleteSection(7);
    EXPECT_EQ(set.sizeInfo(), 1);

    OpenSectionSet single;
    single.addSection(sectionNamed("Only"), true, "", "");
    single.makeCurrent(sectionNamed("Only"));
    single.deleteSection(0);
    EXPECT_EQ(single.getCurrentSection().getName(), "Only");
    EXPECT_EQ(single.currentIndex(), -1);
}

TEST(SectionSet, UndoListDropsTheOldestBeyondItsDepth)
{
    OpenSectionSet set;
    for (int i = 0; i < 1001; ++i)
        set.setUndo(sectionNamed("S" + std::to_string(i)), 1, "Format");
    ASSERT_EQ(set.undoEntries().size(), 1000u);
    EXPECT_EQ(set.undoEntries().front().getName(), "S1");
    EXPECT_EQ(set.undoEntries().back().getName(), "S1000");
    EXPECT_EQ(set.undoEntries().back().getUndoType(), 1);
}

TEST(SectionSet, ViewHistorySkipsEmptyAndRepeatedNames)
{
    OpenSectionSet set;
    set.setPrevious(sectionNamed(""));
    set.setPrevious(sectionNamed("A"));
    set.setPrevious(sectionNamed("A"));
    set.setPrevious(sectionNamed("B"));
    set.setPrevious(sectionNamed("A"));
    std::vector<std::string> names;
    for (const KelSection& s : set.viewEntries())
        names.push_back(s.getName());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "A"}));
}

TEST(SectionSet, SetSectionAndUpdateReplaceTheElement)
{
    OpenSectionSet set;
    set.addSection(sectionNamed("A", 10.0), true, "", "F");
    set.setSection(0, sectionNamed("Other/A2", 20.0));
    EXPECT_EQ(set.getSection(0).getName(), "A2");
    EXPECT_EQ(set.row(0)->m_name, "A");
    EXPECT_EQ(set.getInfoPath(0), "F");

    OpenSectionSet second;
    KelSection stored = sectionNamed("U", 10.0);
    KelSection::Rect rect;
    rect.setRect(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12);
    stored.setImageRect(rect);
    second.addSection(stored, true, "", "");
    KelSection changed = sectionNamed("U", 45.0);
    second.update(&changed);
    KelSection after = second.getSection(0);
    double azimuth = 0, dip = 0;
    after.getAngles(&azimuth, &dip);
    EXPECT_DOUBLE_EQ(azimuth, 45.0);
    double c[12];
    after.getImageRect(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7], &c[8], &c[9], &c[10], &c[11]);
    EXPECT_EQ(c[0], 1);
    EXPECT_EQ(c[11], 12);
}

TEST(SectionSet, FirstInstanceIsTheMaster)
{
    SectionSet* before = SectionSet::getMaster(nullptr);
    OpenSectionSet other;
    if (before)
        EXPECT_EQ(SectionSet::getMaster(nullptr), before);
    else
        EXPECT_EQ(SectionSet::getMaster(nullptr), &other);
    EXPECT_EQ(SectionSet::getMaster(&other), &other);
    EXPECT_EQ(SectionSet::getMaster(nullptr), &other);
}

} // namespace

namespace {

double azimuthOf(const KelSection& section)
{
    double azimuth = 0.0, dip = 0.0;
    section.getAngles(&azimuth, &dip);
    return azimuth;
}

TEST(SectionSetCurrent, EmptySetGivesDefaultsAndFirstQuerySeatsOnFirstSection)
{
    OpenSectionSet set;
    EXPECT_EQ(set.getCurrentSection().getName(), "");
    EXPECT_EQ(set.getUnmodifiedCurrentSection().getName(), "");
    KelSection selected;
    selected.setName("stale");
    EXPECT_FALSE(set.getSelection(&selected));
    EXPECT_EQ(selected.getName(), "");

    set.addSection(sectionNamed("First", 15.0), true, "", "");
    set.addSection(sectionNamed("Second", 25.0), true, "", "");
    EXPECT_EQ(set.getCurrentSectionName(), "First");
    set.setSelection(sectionNamed("Second"));
    EXPECT_TRUE(set.getSelection(&selected));
    EXPECT_TRUE(set.isSelected());
    EXPECT_EQ(selected.getName(), "Second");
}

TEST(SectionSetCurrent, SetByNameRecordsHistoryAndUnmodifiedStaysStored)
{
    OpenSectionSet set;
    set.addSection(sectionNamed("A", 10.0), true, "", "");
    set.addSection(sectionNamed("B", 20.0), true, "", "");
    set.clearRotationReset();
    set.setCurrentSection(std::string());
    EXPECT_FALSE(set.rotationResetPending());
    set.setCurrentSection(std::string("Missing"));
    EXPECT_TRUE(set.rotationResetPending());
    EXPECT_EQ(set.viewEntries().size(), 0u);

    set.setCurrentSection(std::string("b"));
    EXPECT_EQ(set.currentIndex(), 1);
    set.getCurrentSectionPtr()->setAngles(99.0, 0.0);
    EXPECT_DOUBLE_EQ(azimuthOf(set.getCurrentSection()), 99.0);
    EXPECT_DOUBLE_EQ(azimuthOf(set.getUnmodifiedCurrentSection()), 20.0);
    EXPECT_DOUBLE_EQ(azimuthOf(set.getSection(1)), 20.0);

    set.pushCurrentSection();
    set.getCurrentSectionPtr()->setAngles(5.0, 0.0);
    set.popCurrentSection();
    EXPECT_DOUBLE_EQ(azimuthOf(set.getCurrentSection()), 99.0);
    set.popCurrentSection();
    EXPECT_DOUBLE_EQ(azimuthOf(set.getCurrentSection()), 99.0);
}

TEST(SectionSetUndo, CreateDeleteAndRenameUndoAndRedo)
{
    OpenSectionSet set;
    set.createSection(sectionNamed("A"));
    set.undo();
    EXPECT_EQ(set.findSectionIndexByName("A"), -1);
    EXPECT_EQ(set.getRedoList(), (std::vector<std::string>{"Create A"}));
    EXPECT_TRUE(set.isEmptyUndo());
    set.redo();
    ASSERT_GE(set.findSectionIndexByName("A"), 0);
    EXPECT_EQ(set.getInfoPath(set.findSectionIndexByName("A")), "");
    EXPECT_TRUE(set.isEmptyRedo());
    EXPECT_EQ(set.getUndoList(), (std::vector<std::string>{"Create A"}));

    set.addSection(sectionNamed("B", 33.0), true, "remark", "Folder");
    const std::string oldKey = set.row(set.findSectionIndexByName("B"))->m_key;
    set.deleteSection(set.findSectionIndexByName("B"));
    EXPECT_EQ(set.findSectionIndexByName("B"), -1);
    set.undo();
    const int32_t b = set.findSectionIndexByName("B");
    ASSERT_GE(b, 0);
    EXPECT_DOUBLE_EQ(azimuthOf(set.getSection(b)), 33.0);
    EXPECT_EQ(set.getInfoPath(b), "");
    EXPECT_EQ(set.row(b)->m_comment, "");
    EXPECT_NE(set.row(b)->m_key, oldKey);
    EXPECT_EQ(set.getRedoList(), (std::vector<std::string>{"Delete B"}));
    set.redo();
    EXPECT_EQ(set.findSectionIndexByName("B"), -1);

    set.addSection(sectionNamed("S1", 44.0), true, "", "");
    std::string newName = "S3";
    ASSERT_TRUE(set.rename("S1", &newName, nullptr));
    set.undo();
    EXPECT_GE(set.findSectionIndexByName("S1"), 0);
    EXPECT_EQ(set.findSectionIndexByName("S3"), -1);
    EXPECT_EQ(set.getSection(set.findSectionIndexByName("S1")).getName(), "S1");
    EXPECT_DOUBLE_EQ(azimuthOf(set.getSection(set.findSectionIndexByName("S1"))), 44.0);
    set.redo();
    EXPECT_GE(set.findSectionIndexByName("S3"), 0);
    EXPECT_EQ(set.findSectionIndexByName("S1"), -1);
    EXPECT_EQ(set.getSection(set.findSectionIndexByName("S3")).getName(), "S3");
}

TEST(SectionSetUndo, FormatEntryRestoresEarlierSettings)
{
    OpenSectionSet set;
    set.addSection(sectionNamed("C", 12.0), true, "", "");
    set.setUndo(set.getSection(0), 1, "Copy Format C");
    set.getSectionPtr(0)->setAngles(80.0, 0.0);
    set.undo();
    EXPECT_DOUBLE_EQ(azimuthOf(set.getSection(0)), 12.0);
    EXPECT_EQ(set.getRedoList(), (std::vector<std::string>{"Copy Format C"}));
    set.redo();
    EXPECT_DOUBLE_EQ(azimuthOf(set.getSection(0)), 80.0);
}

TEST(SectionSetUndo, ThousandAndFirstCreationDropsTheOldest)
{
    OpenSectionSet set;
    for (int i = 0; i < 1001; ++i)
        set.createSection(sectionNamed("P" + std::to_string(i)));
    const auto messages = set.getUndoList();
    ASSERT_EQ(messages.size(), 1000u);
    EXPECT_EQ(messages.front(), "Create P1");
    EXPECT_EQ(messages.back(), "Create P1000");
}

TEST(SectionSetUndo, ViewHistoryBackAndForth)
{
    OpenSectionSet set;
    for (const char* name : {"A", "B", "C"})
        set.addSection(sectionNamed(name), true, "", "");
    set.setCurrentSection(std::string("A"));
    set.undoView();
    EXPECT_EQ(set.getCurrentSectionName(), "A");
    set.setCurrentSection(std::string("B"));
    set.setCurrentSection(std::string("B"));
    set.setCurrentSection(std::string("C"));
    EXPECT_EQ(set.viewEntries().size(), 2u);
    EXPECT_FALSE(set.isEmptyUndoView());
    set.undoView();
    EXPECT_EQ(set.getCurrentSectionName(), "A");
    EXPECT_FALSE(set.isEmptyRedoView());
    set.redoView();
    EXPECT_EQ(set.getCurrentSectionName(), "C");
    ASSERT_EQ(set.viewEntries().size(), 1u);
    EXPECT_EQ(set.viewEntries().front().getName(), "A");
    EXPECT_TRUE(set.isEmptyUndoView());
    EXPECT_TRUE(set.isEmptyRedoView());
}

} // namespace

namespace {

void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file << bytes;
}

TEST(SectionSetImages, OutOfRangeReadersAndWritersAreHarmless)
{
    OpenSectionSet set;
    set.addSection(sectionNamed("A"), true, "", "");
    for (int32_t index : {-1, 1}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(set.getImageKey(index), -1);
        EXPECT_TRUE(set.isImageVisible(index));
        EXPECT_FALSE(set.isSectionBorderVisible(index));
        set.setImageVisible(index, false);
        set.setSectionBorderVisible(index, true);
        set.removeImage(index);
        std::string bytes = "kept";
        set.getImage(index, &bytes);
        EXPECT_EQ(bytes, "kept");
    }
    EXPECT_TRUE(set.isImageVisible(0));
    EXPECT_FALSE(set.isSectionBorderVisible(0));
    set.setImageVisible(0, false);
    set.setSectionBorderVisible(0, true);
    EXPECT_FALSE(set.isImageVisible(0));
    EXPECT_TRUE(set.isSectionBorderVisible(0));
}

TEST(SectionSetImages, SecondImageReplacesFirstUnderOneKeyAndBadFilesKeepIt)
{
    TempProject project;
    OpenSectionSet set;
    set.addSection(sectionNamed("A"), true, "", "");
    set.saveToDB(project.db());
    const std::string first = kel::sets::test::uniqueTestPath("kel_section_image", ".png");
    const std::string second = kel::sets::test::uniqueTestPath("kel_section_image", ".jpg");
    const std::string empty = kel::sets::test::uniqueTestPath("kel_section_image", ".png");
    writeBytes(first, std::string("PNG\0one", 7));
    writeBytes(second, "JPG two");
    writeBytes(empty, "");

    set.setImage(0, first);
    const int32_t key = set.getImageKey(0);
    ASSERT_GE(key, 0);
    std::string bytes;
    set.getImage(0, &bytes);
    EXPECT_EQ(bytes, std::string("PNG\0one", 7));
    set.setImage(0, second);
    EXPECT_EQ(set.getImageKey(0), key);
    set.getImage(0, &bytes);
    EXPECT_EQ(bytes, "JPG two");

    for (const std::string& bad : {empty, first + ".missing"}) {
        set.setImage(0, bad);
        EXPECT_EQ(set.getImageKey(0), key) << bad;
        set.getImage(0, &bytes);
        EXPECT_EQ(bytes, "JPG two") << bad;
    }
    set.removeImage(0);
    EXPECT_EQ(set.getImageKey(0), -1);
    for (const std::string& path : {first, second, empty})
        std::filesystem::remove(path);
}

TEST(SectionSetFlags, RotationResetIsSeenOnceAndResetRestoresFlags)
{
    OpenSectionSet set;
    EXPECT_TRUE(set.resetRotation());
    EXPECT_FALSE(set.resetRotation());
    EXPECT_TRUE(set.isVisible3DBox());
    EXPECT_FALSE(set.isInJumpMode());
    set.setVisibility3DBox(false);
    set.setJumpMode(true);
    set.setSelection(sectionNamed("Sel"));
    set.reset();
    EXPECT_TRUE(set.isVisible3DBox());
    EXPECT_FALSE(set.isInJumpMode());
    EXPECT_FALSE(set.isSelected());
    EXPECT_TRUE(set.resetRotation());
}

} // namespace

namespace {

KelBlocksGrid benchGrid()
{
    KelBlocksGrid grid;
    // Blocks of 10 x 20 x 5 from the origin (100, 200, 0): 4 columns, 3 rows, 10 levels.
    grid.setGridA(10.0, 20.0, 5.0, 100.0, 200.0, 0.0, 0, 0, 0, 3, 2, 9);
    return grid;
}

std::vector<std::string> namesInOrder(SectionSet& set)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < set.size(); ++i)
        names.push_back(set.getSection(i).getName());
    return names;
}

TEST(SectionSetBenches, GridMakesLevelsThenColumnsThenRowsHidden)
{
    OpenSectionSet set;
    set.addSection(sectionNamed("Mine"), true, "", "");
    set.addBenchs(benchGrid(), KelTransformation());
    std::vector<std::string> expected = {"Mine"};
    for (int k = 1; k <= 10; ++k)
        expected.push_back("BMZ : " + std::to_string(k));
    for (int i = 1; i <= 4; ++i)
        expected.push_back("BMX : " + std::to_string(i));
    for (int j = 1; j <= 3; ++j)
        expected.push_back("BMY : " + std::to_string(j));
    EXPECT_EQ(namesInOrder(set), expected);
    const int32_t level = set.findName("BMZ : 3");
    ASSERT_GE(level, 0);
    EXPECT_EQ(set.row(level)->m_show, KelSet::SHOW_INVISIBLE);
    EXPECT_EQ(set.getInfoPath(level), "BMZ");
    KelSection bench = set.getSection(level);
    double azimuth = 0, dip = 0;
    bench.getAngles(&azimuth, &dip);
    EXPECT_DOUBLE_EQ(dip, -90.0);
    double front = 0, back = 0;
    bench.getCorridor(&front, &back);
    EXPECT_DOUBLE_EQ(front, 2.5);
    EXPECT_DOUBLE_EQ(back, 2.5);
    double width = 0, height = 0;
    bench.getCameraWindow(&width, &height);
    const KelBlocksGrid extents = benchGrid();
    EXPECT_DOUBLE_EQ(width, extents.getXMaxGridExtent() - extents.getXMinGridExtent());
    EXPECT_DOUBLE_EQ(height, extents.getYMaxGridExtent() - extents.getYMinGridExtent());
    EXPECT_GT(width, 0.0);
    // The anchor is the centre of the grid's block at the bench's level index.
    double x = 0, y = 0, z = 0, cx = 0, cy = 0, cz = 0;
    bench.getAnchorPoint(&x, &y, &z);
    KelBlocksGrid grid = benchGrid();
    grid.getBlockCenter(1, 1, 3, &cx, &cy, &cz);
    EXPECT_DOUBLE_EQ(z, cz);
    EXPECT_DOUBLE_EQ(x, cx);
}

TEST(SectionSetBenches, ClearKeepsLookAlikesAndRebuildLeavesNewBenchesLast)
{
    OpenSectionSet set;
    for (const char* name : {"BMZ :", "Plan BMZ : 4", "BMY : 7", "BMX : 2", "Keep"})
        ASSERT_TRUE(set.addSection(sectionNamed(name), true, "", "")) << name;
    set.clearBenchs();
    EXPECT_EQ(namesInOrder(set), (std::vector<std::string>{"BMZ :", "Plan BMZ : 4", "Keep"}));
    set.addBenchs(benchGrid(), KelTransformation());
    set.clearBenchs();
    KelBlocksGrid small;
    small.setGridA(1.0, 1.0, 1.0, 0.0, 0.0, 0.0, 0, 0, 0, 0, 0, 1);
    set.addBenchs(small, KelTransformation());
    EXPECT_EQ(namesInOrder(set), (std::vector<std::string>{"BMZ :", "Plan BMZ : 4", "Keep", "BMZ : 1", "BMZ : 2",
                                                           "BMX : 1", "BMY : 1"}));
}

TEST(SectionSetBenches, StopFlagStopsGeneration)
{
    OpenSectionSet set;
    set.setProgressStop(true);
    set.addBenchs(benchGrid(), KelTransformation());
    EXPECT_EQ(set.size(), 0);
    set.setProgressStop(false);
}

} // namespace

#include "../../../Davivu/tests/DistributionPython.h"
#include "kelui/CWnd.h"
#include "kelui/HtmlView.h"
#include "kelui/MessageBoxCodes.h"
#include "kelui/WindowTesting.h"

namespace {

using kel::ui::FileChoice;
using kel::ui::HtmlView;
using kel::ui::test::ScriptedWindows;

std::string readAll(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void answerSectionsImport(ScriptedWindows& windows, const std::string& path)
{
    windows->expectFile(FileChoice{path, 2});
    windows->expectModal([](CWnd& window) {
        EXPECT_EQ(window.GetWindowText(), "Select columns to import");
        HtmlView& view = HtmlView::of(window);
        view.click(view.root().selectById("Ok"));
    });
}

TEST(SectionSetFiles, ExportWritesChosenOrderAndImportGivesSectionsBack)
{
    ScriptedWindows windows;
    const std::string path = kel::sets::test::uniqueTestPath("kel_sections", ".csv");
    OpenSectionSet source;
    KelSection first = sectionNamed("First", 30.0);
    first.setCorridor(4.0, 6.0);
    first.setAnchorPoint(10.0, 20.0, 30.0);
    first.setCameraWindow(50.0, 40.0);
    first.setCameraPosition(12.0, 25.0, 7.0);
    source.addSection(first, true, "one", "Folder");
    KelSection second = sectionNamed("Second", 120.0);
    second.setAnchorPoint(1.5, 2.5, 3.5);
    source.addSection(second, true, "two, with comma", "");

    windows->expectFile(FileChoice{path, 2});
    windows->expectModal([&windows](CWnd& window) {
        EXPECT_EQ(window.GetWindowText(), "Select columns to export");
        windows->clickButton(window, IDOK);
    });
    source.exportSelectedSections({1, 0});
    const std::string text = readAll(path);
    ASSERT_FALSE(text.empty());
    EXPECT_LT(text.find("Second"), text.find("First"));
    // An outside reader sees the header and one record per section, in the chosen order.
    std::string output, errors;
    const std::string script = "import csv,sys\n"
                               "rows=list(csv.reader(open(sys.argv[1],newline='')))\n"
                               "print(len(rows[0]));print(rows[1][0]);print(rows[2][0]);"
                               "print(float(rows[2][1]));print(rows[1][13]);print(rows[2][14])\n";
    ASSERT_TRUE(kel::test::runPythonScript("-c", {script, path}, output, errors)) << errors;
    EXPECT_EQ(output, "15\nSecond\nFirst\n30.0\ntwo, with comma\nFolder\n");

    OpenSectionSet target;
    answerSectionsImport(windows, path);
    ASSERT_TRUE(target.importSections("Tree"));
    ASSERT_EQ(target.size(), 2);
    const int32_t a = target.findName("First");
    const int32_t b = target.findName("Second");
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_EQ(target.row(a)->m_comment, "one");
    EXPECT_EQ(target.getInfoPath(a), "Folder");
    EXPECT_EQ(target.row(b)->m_comment, "two, with comma");
    EXPECT_EQ(target.getInfoPath(b), "Tree");
    KelSection back = target.getSection(a);
    double azimuth = 0, dip = 0, front = 0, rear = 0, x = 0, y = 0, z = 0, width = 0, height = 0;
    back.getAngles(&azimuth, &dip);
    back.getCorridor(&front, &rear);
    back.getAnchorPoint(&x, &y, &z);
    back.getCameraWindow(&width, &height);
    EXPECT_DOUBLE_EQ(azimuth, 30.0);
    EXPECT_DOUBLE_EQ(front, 4.0);
    EXPECT_DOUBLE_EQ(rear, 6.0);
    EXPECT_DOUBLE_EQ(x, 10.0);
    EXPECT_DOUBLE_EQ(z, 30.0);
    EXPECT_DOUBLE_EQ(width, 50.0);
    EXPECT_DOUBLE_EQ(height, 40.0);
    EXPECT_DOUBLE_EQ(y, 20.0);
    EXPECT_DOUBLE_EQ(dip, 0.0);
    // The camera comes back where the source section had it, to the file's precision.
    double sx = 0, sy = 0, sz = 0, cx = 0, cy = 0, cz = 0;
    first.getCameraPosition(&sx, &sy, &sz);
    back.getCameraPosition(&cx, &cy, &cz);
    EXPECT_NEAR(cx, sx, 1e-3);
    EXPECT_NEAR(cy, sy, 1e-3);
    EXPECT_NEAR(cz, sz, 1e-3);
    KelSection secondBack = target.getSection(b);
    secondBack.getAnchorPoint(&x, &y, &z);
    EXPECT_DOUBLE_EQ(x, 1.5);
    EXPECT_DOUBLE_EQ(y, 2.5);
    EXPECT_DOUBLE_EQ(z, 3.5);
    EXPECT_DOUBLE_EQ(azimuthOf(secondBack), 120.0);

    // A second import makes the taken names unique.
    answerSectionsImport(windows, path);
    ASSERT_TRUE(target.importSections(""));
    EXPECT_EQ(target.size(), 4);
    EXPECT_GE(target.findName("First_1"), 0);
    EXPECT_GE(target.findName("Second_1"), 0);
    std::filesystem::remove(path);
}

TEST(SectionSetFiles, EmptyAndNegativeFieldsTakeTheirDefaults)
{
    ScriptedWindows windows;
    const std::string path = kel::sets::test::uniqueTestPath("kel_sections_in", ".csv");
    {
        std::ofstream file(path, std::ios::binary);
        file << "Name,Azimuth,Dip,CorridorBack,CorridorFront,X,Y,Z,Width,Height,CameraX,CameraY,CameraZ,"
                "Description,Path\r\n"
             << "Bare,45,0,2,-5,,,,,,0,0,0,note,\r\n";
    }
    OpenSectionSet set;
    answerSectionsImport(windows, path);
    ASSERT_TRUE(set.importSections("Here"));
    ASSERT_EQ(set.size(), 1);
    KelSection s = set.getSection(0);
    double front = 0, back = 0, x = 0, y = 0, z = 0, width = 0, height = 0;
    s.getCorridor(&front, &back);
    s.getAnchorPoint(&x, &y, &z);
    s.getCameraWindow(&width, &height);
    EXPECT_DOUBLE_EQ(front, 5.0);
    EXPECT_DOUBLE_EQ(back, 2.0);
    EXPECT_DOUBLE_EQ(x, -1.0);
    EXPECT_DOUBLE_EQ(y, -1.0);
    EXPECT_DOUBLE_EQ(z, -1.0);
    EXPECT_DOUBLE_EQ(width, 100.0);
    EXPECT_DOUBLE_EQ(height, 100.0);
    EXPECT_EQ(set.getInfoPath(0), "Here");
    EXPECT_EQ(set.row(0)->m_comment, "note");

    windows->expectFile(std::nullopt);
    EXPECT_TRUE(set.importSections(""));
    EXPECT_EQ(set.size(), 1);
    std::filesystem::remove(path);
}

} // namespace

namespace {

TEST(SectionSetRows, StoredSwitchValuesIteratorAndLookups)
{
    TempProject project;
    {
        OpenSectionSet writer;
        writer.addSection(sectionNamed("R1"), true, "c1", "P1");
        writer.addSection(sectionNamed("R2"), true, "c2", "");
        writer.saveToDB(project.db());
    }
    project.run("UPDATE ZRM_SET_SECTIONS SET sectionBorderVisible = 5 WHERE Comment = 'c1'");
    project.run("UPDATE ZRM_SET_SECTIONS SET sectionBorderVisible = 0, imageVisible = '' WHERE Comment = 'c2'");
    OpenSectionSet set;
    set.loadFromDB(project.db());
    const int32_t r1 = set.row(0)->m_comment == "c1" ? 0 : 1;
    EXPECT_TRUE(set.isSectionBorderVisible(r1));
    EXPECT_FALSE(set.isSectionBorderVisible(1 - r1));
    EXPECT_FALSE(set.isImageVisible(1 - r1));
    EXPECT_FALSE(set.isUsingLayer());

    set.resetInfoIterator();
    std::vector<std::string> seen;
    std::string name, comment, date, path;
    while (set.getNextInfo(&name, &comment, &date, &path))
        seen.push_back(name + "|" + comment + "|" + path + "|" + (date.empty() ? "no date" : "dated"));
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"R1|c1|P1|dated", "R2|c2||dated"}));
    EXPECT_FALSE(set.getNextInfo(&name, &comment, &date, &path));
    name = "untouched";
    set.getInfoFromIndex(2, &name, &comment, &date, &path);
    EXPECT_EQ(name, "untouched");

    set.getSectionPtr(1)->setDisplayKey(77);
    EXPECT_EQ(set.findSectionIndexByDisplayKey(77), 1);
    EXPECT_EQ(set.findSectionIndexByDisplayKey(78), -1);
    set.setTransparency(1, 40);
    EXPECT_EQ(set.getSection(1).getTransparency(), 40);
    EXPECT_TRUE(set.getSection(1).isTransparencyModified());
    set.setTransparency(9, 40);
    EXPECT_EQ(set.getNbSections(), 2);
}

TEST(SectionSetRows, UnmodifiedCurrentWithTemporaryCorridor)
{
    OpenSectionSet set;
    KelSection stored = sectionNamed("W");
    stored.setCorridor(3.0, 4.0);
    set.addSection(stored, true, "", "");
    set.setCurrentSection(std::string("W"));
    set.getCurrentSectionPtr()->setTempCorridor(8.0, 9.0);
    double front = 0, back = 0;
    set.getUnmodifiedCurrentSection().getCorridor(&front, &back);
    EXPECT_DOUBLE_EQ(front, 3.0);
    EXPECT_DOUBLE_EQ(back, 4.0);
    double tempFront = 0, tempBack = 0;
    set.getCurrentSectionPtr()->getTempCorridor(&tempFront, &tempBack);
    set.getUnmodifiedCurrentSectionWithTempCorridor().getCorridor(&front, &back);
    EXPECT_DOUBLE_EQ(front, tempFront);
    EXPECT_DOUBLE_EQ(back, tempBack);
    EXPECT_NE(front, 3.0);
}

} // namespace
