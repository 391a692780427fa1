#include "objects/KelProgress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace {

TEST(KelProgress, NewRecordIsEmpty)
{
    const KelProgress progress;
    EXPECT_EQ(progress.getProgressValue(), 0);
    EXPECT_EQ(progress.getProgressTitle(), "");
    EXPECT_EQ(progress.getProgressText(), "");
    EXPECT_FALSE(progress.getProgressStop());
}

TEST(KelProgress, ValuesOnlyRiseThroughTheSetUpForms)
{
    const KelProgress progress;
    progress.setProgressValue(700);
    EXPECT_EQ(progress.setUpProgressValue(500), 700);
    EXPECT_EQ(progress.getProgressValue(), 700);
    EXPECT_EQ(progress.setUpProgressValue(900), 900);

    progress.setProgressFraction(0.9999);
    EXPECT_EQ(progress.getProgressValue(), 999);
    progress.setProgressValue(100);
    EXPECT_EQ(progress.setUpProgressFraction(0.25), 0.25);
    EXPECT_EQ(progress.getProgressValue(), 250);
    EXPECT_EQ(progress.setUpProgressFraction(0.1), 0.25);
}

TEST(KelProgress, TextsKeepAtMost99Bytes)
{
    const KelProgress progress;
    const std::string longTitle(150, 't');
    progress.setProgressTitle(longTitle);
    EXPECT_EQ(progress.getProgressTitle(), longTitle.substr(0, 99));
    progress.setProgressText("short");
    EXPECT_EQ(progress.getProgressText(), "short");
    progress.setProgressText("");
    EXPECT_EQ(progress.getProgressText(), "");
    progress.setProgressTitle("ab");
    EXPECT_EQ(progress.getProgressTitle(), "ab");
}

TEST(KelProgress, RedirectsOnlyThePointersGiven)
{
    int32_t value = 0;
    char title[100] = "window title";
    char text[100] = {};
    bool stop = false;

    const KelProgress progress;
    progress.setProgressValue(5);
    progress.setProgressPtr(nullptr, nullptr, text, nullptr);
    progress.setProgressText("into the window");
    EXPECT_STREQ(text, "into the window");
    EXPECT_EQ(progress.getProgressValue(), 5);  // still the own value

    progress.setProgressPtr(&value, title, nullptr, &stop);
    progress.setProgressValue(300);
    EXPECT_EQ(value, 300);
    EXPECT_EQ(progress.getProgressTitle(), "window title");
    EXPECT_FALSE(progress.getProgressStop());
    stop = true;
    EXPECT_TRUE(progress.getProgressStop());

    progress.resetProgressPtr();
    EXPECT_EQ(progress.getProgressValue(), 5);
    progress.clearProgress();
    EXPECT_EQ(progress.getProgressValue(), 0);
}

TEST(KelProgress, TakesOverTheTargetsOfAnotherRecord)
{
    int32_t value = 0;
    KelProgress window;
    window.setProgressPtr(&value, nullptr, nullptr, nullptr);
    KelProgress worker;
    worker.setProgressPtr(window);
    worker.setProgressValue(42);
    EXPECT_EQ(value, 42);
    worker.setProgressTitle("shared");
    EXPECT_EQ(window.getProgressTitle(), "shared");  // the window's own title buffer
}

TEST(KelProgress, CopyConstructionStartsAFreshRecord)
{
    int32_t value = 0;
    KelProgress redirected;
    redirected.setProgressPtr(&value, nullptr, nullptr, nullptr);
    redirected.setProgressValue(10);

    KelProgress copied(redirected);
    copied.setProgressValue(20);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(copied.getProgressValue(), 20);

    KelProgress assigned;
    assigned = redirected;
    assigned.setProgressValue(30);
    EXPECT_EQ(value, 30);  // an assigned record writes into the redirected targets
}

TEST(KelProgress, AssignedRecordNeverPointsIntoTheSourcesStorage)
{
    KelProgress assigned;
    {
        auto source = std::make_unique<KelProgress>();
        source->setProgressValue(640);
        source->setProgressTitle("from source");
        source->setProgressStop(true);
        assigned = *source;
        source->setProgressValue(1);  // the source's own value is no longer shared
        EXPECT_EQ(assigned.getProgressValue(), 640);
    }
    // The source is gone: the assigned record still works on its own storage.
    assigned.setProgressValue(700);
    EXPECT_EQ(assigned.getProgressValue(), 700);
    EXPECT_EQ(assigned.getProgressTitle(), "from source");
    EXPECT_TRUE(assigned.getProgressStop());
}

TEST(KelProgress, WorkerSeesTheStopFlagSetByAnotherThread)
{
    int32_t value = 0;
    bool stop = false;
    KelProgress window;
    window.setProgressPtr(&value, nullptr, nullptr, &stop);

    std::atomic<int> rounds{0};
    std::thread worker([&] {
        KelProgress progress;
        progress.setProgressPtr(window);
        while (!progress.getProgressStop()) {
            progress.setUpProgressValue(progress.getProgressValue() % 1000 + 1);
            progress.setProgressText("round " + std::to_string(++rounds));
        }
    });
    while (window.getProgressValue() < 10 || window.getProgressText().empty())
        std::this_thread::yield();
    window.setProgressStop(true);
    worker.join();
    EXPECT_GE(rounds.load(), 10);
    EXPECT_TRUE(stop);
}

} // namespace
