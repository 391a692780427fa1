#include "objects/KelMemento.h"
#include "objects/KelMementoManager.h"

#include "StreamTestObjects.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// Files one edit of the named object through the undo protocol.
bool edit(KelMementoManager& manager, Named& object, const std::string& newName, const std::string& description)
{
    auto* memento = new KelMemento(&object, &manager, description);
    object.name = newName;
    return memento->setModified(&object, "");
}

TEST(KelMemento, UnchangedEditFilesNothing)
{
    KelMementoManager manager;
    Named object;
    object.name = "same";
    EXPECT_FALSE(edit(manager, object, "same", "no change"));
    EXPECT_EQ(manager.undoSize(), 0);
    EXPECT_EQ(manager.getUndoFirstDescription(), nullptr);
}

TEST(KelMemento, UndoAndRedoSwapStates)
{
    KelMementoManager manager;
    Named object;
    object.name = "start";
    object.setSerialMode(1);
    ASSERT_TRUE(edit(manager, object, "after A", "A"));
    ASSERT_TRUE(edit(manager, object, "after B", "B"));
    EXPECT_EQ(manager.getUndoDescriptions(), (Texts{"A", "B"}));
    EXPECT_STREQ(manager.getUndoFirstDescription(), "B");

    manager.undo();
    EXPECT_EQ(object.name, "after A");
    EXPECT_EQ(object.getSerialMode(), 1);
    EXPECT_EQ(manager.getRedoDescriptions(), (Texts{"B"}));
    EXPECT_STREQ(manager.getRedoFirstDescription(), "B");
    manager.undo();
    EXPECT_EQ(object.name, "start");
    EXPECT_EQ(manager.getRedoDescriptions(), (Texts{"B", "A"}));
    EXPECT_STREQ(manager.getRedoFirstDescription(), "A");
    manager.undo();  // nothing left
    EXPECT_EQ(object.name, "start");

    manager.redo();
    EXPECT_EQ(object.name, "after A");
    manager.redo();
    EXPECT_EQ(object.name, "after B");
    EXPECT_EQ(manager.redoSize(), 0);
    manager.redo();
    EXPECT_EQ(object.name, "after B");
}

TEST(KelMemento, NewEditAfterUndoEmptiesTheRedoList)
{
    KelMementoManager manager;
    Named object;
    ASSERT_TRUE(edit(manager, object, "one", "1"));
    ASSERT_TRUE(edit(manager, object, "two", "2"));
    manager.undo();
    EXPECT_EQ(manager.redoSize(), 1);
    ASSERT_TRUE(edit(manager, object, "three", "3"));
    EXPECT_EQ(manager.redoSize(), 0);
    EXPECT_EQ(manager.getUndoDescriptions(), (Texts{"1", "3"}));
}

TEST(KelMemento, DescriptionGivenAtFilingReplacesTheFirstOne)
{
    KelMementoManager manager;
    Named object;
    auto* kept = new KelMemento(&object, &manager, "first");
    object.name = "x";
    ASSERT_TRUE(kept->setModified(&object, ""));
    auto* replaced = new KelMemento(&object, &manager, "first");
    object.name = "y";
    ASSERT_TRUE(replaced->setModified(&object, "second"));
    EXPECT_EQ(manager.getUndoDescriptions(), (Texts{"first", "second"}));
}

TEST(KelMemento, SizeCountsWholeKilobytesOfStateAndDescription)
{
    Named object;
    object.name = std::string(1000 - 16, 'n');  // the stream: 11 + 984 + 1 bytes
    KelMemento memento(&object, nullptr, "abc");
    EXPECT_EQ(memento.getKBsize(), 0);  // 996 + 3 = 999 bytes
    KelMemento larger(&object, nullptr, "abcd");
    EXPECT_EQ(larger.getKBsize(), 1);
}

TEST(KelMemento, OldestRecordsGoBeyondTheLimit)
{
    KelMementoManager manager;
    EXPECT_EQ(manager.getMaxSize(), 300);
    Named object;
    object.name = std::string(200000, 'a');
    ASSERT_TRUE(edit(manager, object, std::string(200000, 'b'), "first"));
    EXPECT_EQ(manager.getKBsize(), 200);
    ASSERT_TRUE(edit(manager, object, std::string(200000, 'c'), "second"));
    EXPECT_EQ(manager.undoSize(), 1);
    EXPECT_EQ(manager.getKBsize(), 200);
    EXPECT_EQ(manager.getUndoDescriptions(), (Texts{"second"}));
    manager.undo();
    EXPECT_EQ(object.name, std::string(200000, 'b'));
}

TEST(KelMemento, ClearResetsADriftedTotal)
{
    KelMementoManager manager;
    manager.setMaxSize(999999);
    Named object;
    object.name = "small";
    ASSERT_TRUE(edit(manager, object, std::string(5000, 'x'), "grow"));
    EXPECT_EQ(manager.getKBsize(), 0);
    ASSERT_TRUE(edit(manager, object, "again small", "shrink"));
    EXPECT_EQ(manager.getKBsize(), 5);  // the second record holds the 5 kB state
    manager.undo();                     // ... and now the small state it replaced
    manager.clearRedo();
    // One record of 0 kB is left, but the total still counts the 5 kB.
    EXPECT_EQ(manager.undoSize(), 1);
    EXPECT_EQ(manager.getKBsize(), 5);
    manager.clear();
    EXPECT_EQ(manager.getKBsize(), 0);
    EXPECT_EQ(manager.undoSize() + manager.redoSize(), 0);
}

TEST(KelMemento, RemoveTakesARecordOffWithoutDeletingIt)
{
    KelMementoManager manager;
    Named object;
    auto* memento = new KelMemento(&object, &manager, "kept by the caller");
    object.name = std::string(3000, 'z');
    ASSERT_TRUE(memento->setModified(&object, ""));
    std::unique_ptr<KelMemento> owned(memento);
    manager.removeMemento(memento);
    EXPECT_EQ(manager.undoSize(), 0);
    EXPECT_EQ(manager.getKBsize(), 0);
    owned->restore();
    EXPECT_EQ(object.name, "");
}

TEST(KelMemento, WithoutManagerTheMementoStaysWithTheCaller)
{
    Named object;
    object.name = "before";
    auto memento = std::make_unique<KelMemento>(&object, nullptr, "solo");
    object.name = "after";
    ASSERT_TRUE(memento->setModified(&object, ""));
    memento->restore();
    EXPECT_EQ(object.name, "before");
    memento->restore();
    EXPECT_EQ(object.name, "after");

    std::unique_ptr<KelStream> snapshot(memento->createInstance());
    object.name = "later";
    static_cast<KelMemento*>(snapshot.get())->restore();
    EXPECT_EQ(object.name, "after");
}

} // namespace
