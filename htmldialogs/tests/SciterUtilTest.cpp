#include "SciterUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using kel::ui::HtmlElement;
using kel::ui::HtmlValue;
using kel::ui::HtmlView;

// 100-nanosecond intervals from 1601-01-01 to 1970-01-01, and the time of day that
// dates carry (12:10:10.010).
constexpr int64_t kEpochTicks = 11644473600LL * 10'000'000;
constexpr int64_t kNoonTicks = (12 * 3600 + 10 * 60 + 10) * 10'000'000LL + 100'000;

struct DateCase {
    const wchar_t* text;
    std::optional<int64_t> ticks;  // none: not a valid date
};

class GetValidDate : public ::testing::TestWithParam<DateCase> {};

TEST_P(GetValidDate, GivesTheDateAtTenPastNoonOrLeavesTheValue)
{
    const HtmlValue untouched = HtmlValue::fromString("untouched");
    HtmlValue out = untouched;
    const bool valid = SciterUtil::getValidDate(GetParam().text, &out);
    if (GetParam().ticks) {
        ASSERT_TRUE(valid);
        EXPECT_EQ(out.type(), HtmlValue::Date);
        EXPECT_EQ(out.units(), 1);
        EXPECT_EQ(out.int64Value(), *GetParam().ticks);
    } else {
        EXPECT_FALSE(valid);
        EXPECT_EQ(out, untouched);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Dates, GetValidDate,
    ::testing::Values(
        // Seconds of the Unix epoch from an independent calendar (date -u +%s).
        DateCase{L"2024-03-15", kEpochTicks + 1710460800LL * 10'000'000 + kNoonTicks},
        DateCase{L"2024/03/15", kEpochTicks + 1710460800LL * 10'000'000 + kNoonTicks},
        DateCase{L"2024-02-29", kEpochTicks + 1709164800LL * 10'000'000 + kNoonTicks},
        DateCase{L"1970-01-01", kEpochTicks + kNoonTicks}, DateCase{L"1601-01-01", kNoonTicks},
        DateCase{L"2024-3-15", std::nullopt}, DateCase{L"2024-03-15T10:00", std::nullopt},
        DateCase{L"2024-13-01", std::nullopt}, DateCase{L"2024-00-10", std::nullopt},
        DateCase{L"2024-01-32", std::nullopt}, DateCase{L"0000-01-01", std::nullopt},
        DateCase{L"", std::nullopt}, DateCase{L"abcd-ef-gh", std::nullopt},
        // A day its month does not have is no date.
        DateCase{L"2024-02-30", std::nullopt}, DateCase{L"2023-02-29", std::nullopt},
        // Parts that read as numbers but are no plain integers.
        DateCase{L"2024-03-1e1", std::nullopt}, DateCase{L"2024-03-.5", std::nullopt},
        DateCase{L"2024-03-15 ", std::nullopt}));

// Records what the screen is asked to scroll into view.
class RecordingScreen : public kel::ui::HtmlScreen {
public:
    explicit RecordingScreen(std::vector<uint64_t>* scrolled) : m_scrolled(scrolled) {}
    void changed(HtmlView&, const HtmlElement&, int) override {}
    void scrollToView(HtmlView&, const HtmlElement& element) override { m_scrolled->push_back(element.uid()); }
    std::optional<HtmlValue> callFunction(HtmlView&, const std::string&, const std::vector<HtmlValue>&) override
    {
        return std::nullopt;
    }
    bool message(HtmlView&, UINT, WPARAM, LPARAM, LRESULT*) override { return false; }

private:
    std::vector<uint64_t>* m_scrolled;
};

class SciterUtilPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        kel::ui::setHtmlScreenFactory(
            [this](HtmlView&) { return std::make_unique<RecordingScreen>(&scrolled); });
        view = std::make_unique<HtmlView>();
        ASSERT_TRUE(view->loadHtml("<html><body>"
                                   "<input type='text' id='a' class='one two' titleid='info_old'>"
                                   "<input type='text' id='b' disabled>"
                                   "<div id=\"x'y\">quoted</div>"
                                   "</body></html>"));
    }
    void TearDown() override
    {
        view.reset();
        kel::ui::setHtmlScreenFactory(nullptr);
    }
    HtmlElement byId(const std::string& id) const { return view->root().selectById(id); }

    std::vector<uint64_t> scrolled;
    std::unique_ptr<HtmlView> view;
};

TEST_F(SciterUtilPage, SetsAndRemovesClassesAndTooltips)
{
    SciterUtil util(view->root());
    util.setElementClass("a", "invalid", false);
    EXPECT_EQ(byId("a").attribute("class"), "invalid");
    EXPECT_TRUE(scrolled.empty());
    util.setElementClass(std::wstring(L"a"), "warning", true);
    EXPECT_EQ(byId("a").attribute("class"), "warning");
    EXPECT_EQ(scrolled, std::vector<uint64_t>{byId("a").uid()});
    util.removeClass("a");
    EXPECT_EQ(byId("a").attribute("class"), std::nullopt);

    util.setElementTooltip("a", "info_a");
    EXPECT_EQ(byId("a").attribute("titleid"), "info_a");
    util.removeTooltip("a");
    EXPECT_EQ(byId("a").attribute("titleid"), std::nullopt);

    // Ids with quotes select their own element.
    util.setElementClass("x'y", "marked", false);
    EXPECT_EQ(byId("x'y").attribute("class"), "marked");
}

TEST_F(SciterUtilPage, AnIdThatMatchesNothingChangesNothingAndDoesNotScroll)
{
    SciterUtil util(view->root());
    const std::string before = view->root().html();
    util.setElementClass("missing", "invalid", true);
    util.setElementClass(std::wstring(L"missing"), "invalid", true);
    util.removeClass("missing");
    util.setElementTooltip("missing", "info_missing");
    util.removeTooltip("missing");
    util.setElementEnabled("missing", false);
    // An id that would break out of the selector's quotes selects nothing either.
    util.setElementClass("a'] , [id='b", "invalid", true);
    EXPECT_EQ(view->root().html(), before);
    EXPECT_TRUE(scrolled.empty());

    SciterUtil empty{HtmlElement()};
    empty.setElementClass("a", "invalid", true);
    empty.setElementEnabled("b", true);
    EXPECT_EQ(view->root().html(), before);
    EXPECT_FALSE(empty.getRoot());
}

TEST_F(SciterUtilPage, EnablesAndDisables)
{
    SciterUtil util(view->root());
    const auto disabled = [&](const std::string& id) { return (byId(id).state() & kel::ui::HTML_STATE_DISABLED) != 0; };
    ASSERT_FALSE(disabled("a"));
    ASSERT_TRUE(disabled("b"));
    util.setElementEnabled("a", true);
    EXPECT_FALSE(disabled("a"));
    util.setElementEnabled("a", false);
    EXPECT_TRUE(disabled("a"));
    util.setElementEnabled("b", true);
    EXPECT_FALSE(disabled("b"));
}

TEST_F(SciterUtilPage, CopiesHoldTheSameElement)
{
    SciterUtil util(view->root());
    SciterUtil copy(util);
    EXPECT_EQ(copy.getRoot(), view->root());

    SciterUtil other(byId("a"));
    other = util;
    EXPECT_EQ(other.getRoot(), view->root());
    other.setElementEnabled("a", false);
    EXPECT_TRUE(byId("a").state() & kel::ui::HTML_STATE_DISABLED);

    // Held on a sub-element, only its descendants are found.
    SciterUtil below(byId("a"));
    below.setElementEnabled("b", true);
    EXPECT_TRUE(byId("b").state() & kel::ui::HTML_STATE_DISABLED);
}

} // namespace
