#include "readers/FlatFileReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Serves a fixed list of field texts; numbers are read with strtod.
class ListReader : public FlatFileReader {
public:
    explicit ListReader(std::vector<std::string> fields) : fields(std::move(fields)) {}

    bool readLine() override { return false; }
    bool isDouble() override { return false; }
    double getDouble(double missing) override
    {
        if (next >= fields.size())
            return missing;
        return std::strtod(fields[next++].c_str(), nullptr);
    }
    bool isLong() override { return false; }
    int32_t getLong(int32_t missing) override { return missing; }
    const char* getString() override
    {
        text = next < fields.size() ? fields[next++] : "";
        return text.c_str();
    }
    std::string getStringValue() override { return getString(); }
    int32_t countColumns() override { return static_cast<int32_t>(fields.size() - next); }

    using FlatFileReader::strIsDouble;
    using FlatFileReader::strIsLong;

    std::vector<std::string> fields;
    size_t next = 0;
    std::string text;
};

struct NumberTextCase {
    const char* text;
    bool isDouble;
    bool isLong;
};

class NumberText : public ::testing::TestWithParam<NumberTextCase> {};

TEST_P(NumberText, ClassifiesByCharacters)
{
    EXPECT_EQ(ListReader::strIsDouble(GetParam().text), GetParam().isDouble) << GetParam().text;
    EXPECT_EQ(ListReader::strIsLong(GetParam().text), GetParam().isLong) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Texts, NumberText, ::testing::Values(
    NumberTextCase{"", true, false},
    NumberTextCase{"1.5", true, false},
    NumberTextCase{"-2e3", true, true},
    NumberTextCase{"12", true, true},
    NumberTextCase{"42", true, true},
    NumberTextCase{"-7", true, true},
    NumberTextCase{"-", true, true},
    NumberTextCase{"1e5", true, true},
    NumberTextCase{"1.", true, false},
    NumberTextCase{"4.0", true, false},
    NumberTextCase{"1e5e", false, false},
    NumberTextCase{"1e5E", true, true},
    NumberTextCase{"1,5", false, false},
    NumberTextCase{"1.2.3", false, false},
    NumberTextCase{"abc", false, false},
    NumberTextCase{" 1", false, false},
    NumberTextCase{"--3", true, true}));

struct BoolCase {
    const char* text;
    bool value;
};

class BoolField : public ::testing::TestWithParam<BoolCase> {};

TEST_P(BoolField, ReadsYesAndNo)
{
    ListReader reader({GetParam().text, "next"});
    EXPECT_EQ(reader.getBoolValue(), GetParam().value) << GetParam().text;
    EXPECT_STREQ(reader.getString(), "next");  // exactly one field consumed
}

INSTANTIATE_TEST_SUITE_P(Texts, BoolField, ::testing::Values(
    BoolCase{"1", true}, BoolCase{"-3", true}, BoolCase{"Y", true}, BoolCase{"o", true},
    BoolCase{"TRUE", true}, BoolCase{"tRuE", true}, BoolCase{"VRAI", true}, BoolCase{"Vrai", true},
    BoolCase{"0", false}, BoolCase{"no", false}, BoolCase{"n", false}, BoolCase{"", false},
    BoolCase{"2.5", false}, BoolCase{" y", false}, BoolCase{"-", false}, BoolCase{"e5", false},
    BoolCase{"99999999999", false}));

TEST(FlatFileReader, BaseKelValueIsTheDoubleOfOneField)
{
    ListReader reader({"2.5", "7"});
    const KelValue value = reader.getKelValue(-1.0);
    EXPECT_TRUE(value.isDouble());
    EXPECT_DOUBLE_EQ(value.getNumber(), 2.5);
    EXPECT_EQ(reader.next, 1u);
    EXPECT_DOUBLE_EQ(reader.getKelValue(-1.0).getNumber(), 7.0);
    EXPECT_DOUBLE_EQ(reader.getKelValue(-99.0).getNumber(), -99.0);  // the reader's missing rule
}

TEST(FlatFileReader, BaseDefaults)
{
    ListReader reader({});
    EXPECT_FALSE(reader.openForReading());
    EXPECT_FALSE(reader.close());
    EXPECT_EQ(reader.getRecordCount(), 0u);
    EXPECT_FALSE(reader.inError());
    EXPECT_STREQ(reader.getError(), "");
}

} // namespace
