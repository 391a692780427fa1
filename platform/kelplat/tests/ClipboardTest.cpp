#include "kelplat/Clipboard.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// A clipboard that another program holds open.
class BusyClipboard : public kel::Clipboard {
public:
    bool setText(const std::string&) override { return false; }
    std::optional<std::string> getText() const override { return std::nullopt; }
};

} // namespace

TEST(MemoryClipboard, StartsEmptyAndKeepsTheLastText)
{
    kel::MemoryClipboard board;
    EXPECT_FALSE(board.getText().has_value());
    EXPECT_TRUE(board.setText("first"));
    EXPECT_TRUE(board.setText("caf\xc3\xa9\nsecond"));
    EXPECT_EQ(board.getText(), "caf\xc3\xa9\nsecond");
    EXPECT_TRUE(board.setText(""));
    EXPECT_EQ(board.getText(), "");
}

TEST(MemoryClipboard, SetsFromManyThreadsWithoutLosingTheText)
{
    kel::MemoryClipboard board;
    std::vector<std::thread> writers;
    for (int i = 0; i < 4; ++i)
        writers.emplace_back([&board, i] {
            for (int k = 0; k < 200; ++k)
                board.setText(std::string(50, static_cast<char>('a' + i)));
        });
    for (auto& w : writers)
        w.join();
    const std::string text = board.getText().value_or("");
    ASSERT_EQ(text.size(), 50u);
    EXPECT_EQ(text, std::string(50, text[0]));
}

TEST(ClipboardService, InstalledClipboardReplacesTheDefaultUntilReset)
{
    const auto original = kel::clipboard();
    ASSERT_TRUE(original);
    original->setText("kept");

    auto busy = std::make_shared<BusyClipboard>();
    kel::setClipboard(busy);
    EXPECT_EQ(kel::clipboard(), busy);
    EXPECT_FALSE(kel::clipboard()->setText("lost"));

    kel::setClipboard(nullptr);
    EXPECT_EQ(kel::clipboard(), original);
    EXPECT_EQ(kel::clipboard()->getText(), "kept");
}
