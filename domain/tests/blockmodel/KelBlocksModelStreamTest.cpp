#include "BlockModelTestSupport.h"

#include "blockmodel/KelBookmark.h"

#include "sql/ProjectDatabase.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

using flatfiles::test::ProjectDatabase;

namespace {

KelBlocksGrid streamGrid()
{
    KelBlocksGrid grid;
    grid.setGridA(5.0, 5.0, 2.5, 1000.0, 2000.0, 300.0, 1, 1, 1, 10, 11, 6);
    return grid;
}

class BlockStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        using kel::blockmodel::test::userBlockField;
        model = std::make_unique<KelBlocksModel>(
            project.db.get(), grid,
            kel::blockmodel::test::basicSchemaWith({userBlockField("Au", KelValue(0.5), -99.0)}), nullptr, true);
        for (int32_t i = 1; i <= 3; ++i) {
            std::vector<KelValue> r = {KelValue(0LL), KelValue(2.5), KelValue(int32_t{i}), KelValue(int32_t{-1}),
                                       KelValue(i * 1.25)};
            ASSERT_FALSE(model->putBlockFast(i, 2, 3, &r, false));
        }
    }
    // A model bound to no table, waiting for a stream.
    std::unique_ptr<KelBlocksModel> blank()
    {
        std::string none = "none";
        KelBlocksGrid other;
        other.setGridA(1, 1, 1, 0, 0, 0, 1, 1, 1, 2, 2, 2);
        return std::make_unique<KelBlocksModel>(project.db.get(), other, KelSchema(), &none, false);
    }

    ProjectDatabase project;
    KelBlocksGrid grid = streamGrid();
    std::unique_ptr<KelBlocksModel> model;
};

TEST_F(BlockStreamTest, RoundTripInEveryModeGivesVersionSixAndTheSameBlocks)
{
    KelTransformationProducerBm producer;
    producer.setActive(true);
    producer.setRotation(30.0);
    producer.setRotationReferencePoint(1000, 2000, 300);
    model->setTransformation(producer);
    model->setIsView("ZRM_BLOCKMODEL_9");
    model->setFold({{"Au_E1", "E1"}, {"Au_E2", "E2"}});
    model->setIsPanel();
    BmPanelsManager panels;
    panels.addPanels("view_panels_1");
    panels.setRegularParameter(20, 20, 10);
    model->setPanelsManager(panels);
    KelBlockHistogram histogram;
    histogram.addPair(1.0, 0.5);
    histogram.addPair(2.0, 0.5);
    model->setHistogram("Au", histogram);
    model->setLog("made for the stream test");
    for (int32_t mode : {0, 1, 2}) {
        model->setSerialMode(mode);
        std::stringstream stream;
        model->serialize(&stream, false, true);
        EXPECT_EQ(model->getVersion(), 6);
        auto back = blank();
        back->setSerialMode(mode);
        back->serialize(&stream, true, true);
        EXPECT_EQ(back->getVersion(), 6) << "mode " << mode;
        EXPECT_EQ(back->getTableName(), model->getTableName());
        EXPECT_TRUE(back->getGrid().equals(grid));
        EXPECT_EQ(back->getColumnNames(), model->getColumnNames());
        EXPECT_EQ(back->getHashCode(), model->getHashCode());
        EXPECT_NE(back->getHashCode(), 0);
        EXPECT_TRUE(back->isView());
        EXPECT_EQ(back->getTableView(), std::vector<std::string>{"ZRM_BLOCKMODEL_9"});
        EXPECT_EQ(back->getFold(), model->getFold());
        EXPECT_TRUE(back->isPanel());
        EXPECT_EQ(back->getPanelsManager().getPanels(), std::vector<std::string>{"view_panels_1"});
        KelBlockHistogram read;
        ASSERT_TRUE(back->getHistogram("Au", &read));
        EXPECT_DOUBLE_EQ(read.getOriginalMu(), 1.5);
        EXPECT_TRUE(back->isTransformed());
        EXPECT_NE(back->getLog().find("made for the stream test"), std::string::npos);
        double cx = 0, cy = 0, cz = 0, bx = 0, by = 0, bz = 0;
        model->indexToCenter(4, 5, 2, &cx, &cy, &cz);
        back->indexToCenter(4, 5, 2, &bx, &by, &bz);
        EXPECT_NEAR(bx, cx, 1e-9);
        EXPECT_NEAR(by, cy, 1e-9);
    }
}

// The model's stream cut right after its transformation producer, with the block's
// length line rewritten: what a writer that knew nothing later wrote.
std::string endingAfterProducer(const std::string& full, KelTransformationProducerBm producer, int32_t mode)
{
    producer.setSerialMode(mode);
    std::stringstream alone;
    producer.serialize(&alone, false, true);
    const std::string own = alone.str();
    const size_t at = full.find(own);
    if (at == std::string::npos || full.find(own, at + 1) != std::string::npos)
        return {};
    const size_t cut = at + own.size();
    std::string length = std::to_string(cut);
    length.resize(10, ' ');
    return length + full.substr(10, cut - 10);
}

TEST_F(BlockStreamTest, OlderStreamEndingAfterTheProducerKeepsTheLaterFieldsAsConstructed)
{
    KelTransformationProducerBm producer;
    producer.setActive(true);
    producer.setRotation(30.0);
    producer.setRotationReferencePoint(1000, 2000, 300);
    model->setTransformation(producer);
    model->setIsView("ZRM_BLOCKMODEL_9");
    model->setFold({{"Au_E1", "E1"}});
    model->setIsPanel();
    KelBlockHistogram histogram;
    histogram.addPair(1.0, 0.5);
    model->setHistogram("Au", histogram);
    model->setLog("written after the producer");
    // Binary and text streams are sized; the tagged one has no length to end early.
    for (int32_t mode : {0, 1}) {
        model->setSerialMode(mode);
        std::stringstream written;
        model->serialize(&written, false, true);
        const std::string older = endingAfterProducer(written.str(), producer, mode);
        ASSERT_FALSE(older.empty()) << "mode " << mode;
        ASSERT_LT(older.size(), written.str().size());

        // A value that follows the model's block must still be read in its place.
        KelTransformationProducerBm next;
        next.setRotation(-12.5);
        next.setSerialMode(mode);
        std::stringstream stream(older, std::ios::in | std::ios::out | std::ios::app);
        next.serialize(&stream, false, true);

        auto back = blank();
        back->setSerialMode(mode);
        back->serialize(&stream, true, true);
        KelTransformationProducerBm nextBack;
        nextBack.setSerialMode(mode);
        nextBack.serialize(&stream, true, true);
        EXPECT_FALSE(stream.fail()) << "mode " << mode;
        EXPECT_DOUBLE_EQ(nextBack.getRotation(), -12.5) << "mode " << mode;

        EXPECT_EQ(back->getVersion(), 6);
        EXPECT_EQ(back->getTableName(), model->getTableName());
        EXPECT_TRUE(back->getGrid().equals(grid));
        EXPECT_EQ(back->getColumnNames(), model->getColumnNames());
        EXPECT_EQ(back->getHashCode(), model->getHashCode());
        EXPECT_TRUE(back->isTransformed()) << "the producer is the last item present";
        EXPECT_DOUBLE_EQ(back->getTransformationProducer().getRotation(), 30.0);
        EXPECT_FALSE(back->isView());
        EXPECT_TRUE(back->getTableView().empty());
        EXPECT_TRUE(back->getFold().empty());
        EXPECT_FALSE(back->isPanel());
        EXPECT_FALSE(back->getHistogram("Au"));
        EXPECT_EQ(back->getLog().find("written after the producer"), std::string::npos);
    }
}

TEST_F(BlockStreamTest, VersionZeroStreamGainsTheTypeField)
{
    using kel::blockmodel::test::userBlockField;
    KelSchema old;
    const KelSchema basic = KelBlocksModel::basicSchema();
    for (int32_t i = 0; i < 3; ++i)
        old.addField(basic.getField(i));
    old.addField(userBlockField("X", KelValue(0.0), -1.0));
    KelBlocksModel legacy(project.db.get(), grid, old, nullptr, true);
    // Keys of the old rule kz * nx * ny + ky * nx + kx for (3, 2, 1) and (9, 10, 5).
    for (long long key : {133LL, 659LL}) {
        std::vector<KelValue> r = {KelValue(0LL), KelValue(1.0), KelValue(int32_t{0}), KelValue(7.5)};
        ASSERT_FALSE(legacy.putBlockFast(key, &r, false));
    }
    legacy.setSerialMode(2);
    std::stringstream stream;
    legacy.serialize(&stream, false, true);
    std::string text = stream.str();
    // The model's own object layer: the version that follows its type 106.
    size_t tag = text.find("kelType");
    while (tag != std::string::npos && text.compare(text.find('\n', tag) + 1, 4, "106\n") != 0)
        tag = text.find("kelType", tag + 1);
    ASSERT_NE(tag, std::string::npos);
    tag = text.find("kelVersion", tag);
    ASSERT_NE(tag, std::string::npos);
    const size_t line = text.find('\n', tag) + 1;
    text.replace(line, text.find('\n', line) - line, "0");
    std::stringstream versionZero(text);
    auto back = blank();
    back->setSerialMode(2);
    back->serialize(&versionZero, true, true);
    EXPECT_EQ(back->getVersion(), 0);
    EXPECT_EQ(back->getSchema().getName(3), "Type");
    EXPECT_EQ(back->getSchema().getName(4), "X");
    EXPECT_EQ(back->getSchema().getDefaultValue(0).getNumber(), 0.0);
    EXPECT_EQ(project.value("SELECT count(*) FROM " + back->getTableName() + " WHERE Type = -1"), "2");
    EXPECT_EQ(project.value("SELECT group_concat(SuperIndex) FROM (SELECT SuperIndex FROM " + back->getTableName() +
                            " ORDER BY SuperIndex)"),
              std::to_string(grid.getKeyIndex(3, 2, 1)) + "," + std::to_string(grid.getKeyIndex(9, 10, 5)));
    EXPECT_EQ(project.value("SELECT group_concat(X) FROM " + back->getTableName()), "7.5,7.5");
    EXPECT_TRUE(back->isModified());
}

TEST_F(BlockStreamTest, NewInstanceAndCopies)
{
    std::unique_ptr<KelStream> made(model->createInstance());
    auto* other = dynamic_cast<KelBlocksModel*>(made.get());
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other->getTableName(), model->getTableName());
    EXPECT_EQ(other->getColumnNames(), model->getColumnNames());
    EXPECT_TRUE(other->isEmpty());
    EXPECT_TRUE(other->getGrid().equals(grid));

    auto view = blank();
    view->setIsView("ZRM_BLOCKMODEL");
    model->copyTo(static_cast<KelElement*>(view.get()));
    EXPECT_FALSE(view->isView());
    EXPECT_TRUE(view->getTableView().empty());
    EXPECT_EQ(view->getTableName(), model->getTableName());
    EXPECT_EQ(view->size(), 3);
}

TEST_F(BlockStreamTest, ModificationAsksNoRepaint)
{
    model->setModification(true);
    EXPECT_TRUE(model->isModified());
    EXPECT_FALSE(model->needRepaint());
    EXPECT_EQ(model->getType(), 106);
}

TEST(Bookmark, StreamIsEmptyInEveryMode)
{
    for (int32_t mode : {0, 1, 2}) {
        KelBookmark bookmark;
        bookmark.setName("View A");
        bookmark.setSerialMode(mode);
        std::stringstream stream;
        bookmark.serialize(&stream, false, true);
        EXPECT_TRUE(stream.str().empty());
        stream.str("anything");
        bookmark.serialize(&stream, true, true);
        EXPECT_STREQ(bookmark.getName(), "View A");
        std::unique_ptr<KelStream> made(bookmark.createInstance());
        EXPECT_NE(dynamic_cast<KelBookmark*>(made.get()), nullptr);
    }
}

} // namespace
