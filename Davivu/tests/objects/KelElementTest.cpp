#include "objects/KelElement.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

class TestElement : public KelElement {
public:
    KelStream* createInstance() const override { return new TestElement(); }
    using KelStream::createInstance;
    void setModification(bool changed) override
    {
        ++modificationCalls;
        KelElement::setModification(changed);
    }
    using KelElement::hashBool;
    using KelElement::hashDouble;
    using KelElement::hashLong;
    using KelElement::hashString;
    int modificationCalls = 0;
};

// Length of a log header for the user at the start of text: "\n \n", the user, a
// blank, year-month-day, three blanks, hour:minute (two digits), six blanks; 0 when
// the text does not start with one.
size_t headerLength(const std::string& text, const std::string& user)
{
    const std::string start = "\n \n" + user + " ";
    if (text.compare(0, start.size(), start) != 0)
        return 0;
    size_t at = start.size();
    const auto digits = [&](size_t least, size_t most) {
        size_t n = 0;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && n < most) {
            ++at;
            ++n;
        }
        return n >= least;
    };
    const auto literal = [&](const std::string& piece) {
        if (text.compare(at, piece.size(), piece) != 0)
            return false;
        at += piece.size();
        return true;
    };
    const bool ok = digits(4, 4) && literal("-") && digits(1, 2) && literal("-") && digits(1, 2) && literal("   ") &&
                    digits(1, 2) && literal(":") && digits(2, 2) && literal("      ");
    return ok ? at : 0;
}

size_t countHeaders(const std::string& log, const std::string& user)
{
    size_t count = 0;
    for (size_t at = log.find("\n \n"); at != std::string::npos; at = log.find("\n \n", at + 1))
        count += headerLength(log.substr(at), user) > 0 ? 1 : 0;
    return count;
}

class KelElementTest : public ::testing::Test {
protected:
    void TearDown() override { KelElement::setUserName(""); }
};

TEST_F(KelElementTest, NewElementIsCleanAndNeedsEveryDependentRepainted)
{
    TestElement element;
    EXPECT_FALSE(element.isModified());
    EXPECT_FALSE(element.needRepaint());
    EXPECT_TRUE(element.needRepaintDependency(7));
    EXPECT_EQ(element.getLog(), "");
    EXPECT_EQ(element.getKey(), "");
}

TEST_F(KelElementTest, ChangesEmptyTheRecordOfRepaintedDependents)
{
    TestElement element;
    element.setDependencyRepainted(7);
    EXPECT_FALSE(element.needRepaintDependency(7));
    EXPECT_TRUE(element.needRepaintDependency(8));

    element.setModification(false);
    EXPECT_FALSE(element.isModified());
    EXPECT_FALSE(element.needRepaint());
    EXPECT_FALSE(element.needRepaintDependency(7));  // kept

    element.setModification(true);
    EXPECT_TRUE(element.isModified());
    EXPECT_TRUE(element.needRepaint());
    EXPECT_TRUE(element.needRepaintDependency(7));

    element.setModification(false);
    element.setDependencyRepainted(7);
    element.setRepaintState(true);
    EXPECT_TRUE(element.needRepaint());
    EXPECT_FALSE(element.isModified());
    EXPECT_TRUE(element.needRepaintDependency(7));
    element.setRepaintState(false);
    EXPECT_FALSE(element.needRepaint());
}

TEST_F(KelElementTest, LogEntriesCarryAHeaderAndMarkTheElement)
{
    KelElement::setUserName("ann");
    TestElement element;
    element.addToLog("x", true);
    EXPECT_TRUE(element.isModified());
    EXPECT_TRUE(element.needRepaint());
    EXPECT_EQ(element.modificationCalls, 1);
    const std::string first = element.getLog();
    const size_t header = headerLength(first, "ann");
    ASSERT_GT(header, 0u) << first;
    EXPECT_EQ(first.substr(header), "x");
    element.addToLog("y", false);
    EXPECT_EQ(countHeaders(element.getLog(), "ann"), 2u);
    EXPECT_EQ(element.getLog().back(), 'y');
    element.addToLog("z", true);
    EXPECT_EQ(countHeaders(element.getLog(), "ann"), 1u);

    element.setModification(false);
    element.setLog("replaced");
    EXPECT_EQ(element.getLog(), "replaced");
    EXPECT_TRUE(element.isModified());
}

TEST_F(KelElementTest, HeaderWithoutUserNameStartsWithABlank)
{
    const std::string header = KelElement::getLogHeader();
    EXPECT_EQ(header.substr(0, 4), "\n \n ");
    EXPECT_EQ(headerLength(header, ""), header.size()) << header;
}

TEST_F(KelElementTest, CopiesKeepFlagsKeyAndLog)
{
    TestElement element;
    element.setKey("E1");
    element.setLog("history");
    element.setDependencyRepainted(3);
    TestElement copy(element);
    EXPECT_EQ(copy.getKey(), "E1");
    EXPECT_EQ(copy.getLog(), "history");
    EXPECT_TRUE(copy.isModified());
    EXPECT_FALSE(copy.needRepaintDependency(3));
}

TEST_F(KelElementTest, HashesGiveTheReferenceValues)
{
    EXPECT_EQ(TestElement::hashLong(0, 0), -1647438859);
    EXPECT_EQ(TestElement::hashLong(0, 1), 1201166180);
    EXPECT_EQ(TestElement::hashLong(5, -5), TestElement::hashLong(0, 0));
    EXPECT_EQ(TestElement::hashDouble(0, 0.0), 1953238273);
    EXPECT_EQ(TestElement::hashDouble(0, -0.0), 1953238273);
    EXPECT_EQ(TestElement::hashBool(0, true), TestElement::hashDouble(0, 1.0));
    EXPECT_EQ(TestElement::hashDouble(0, 1.0), 1700568751);
    EXPECT_EQ(TestElement::hashString(0, ""), -748014881);
    EXPECT_EQ(TestElement::hashString(0, "abc"), 1460602069);
}

} // namespace
