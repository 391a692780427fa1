#include "objects/KelSchema.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using ::testing::HasSubstr;

namespace {

void addSchemaField(KelSchema& s, const std::string& name, const std::string& formula = "", double missing = -1.0)
{
    ASSERT_TRUE(s.addField(name, KelValue(0.0), true, true, !formula.empty(), formula, missing, 2, 6, false,
                           1.0, 30, false));
}

// a (data), b = a*2, c = b+1
KelSchema chain()
{
    KelSchema s;
    addSchemaField(s, "a");
    addSchemaField(s, "b", "a*2");
    addSchemaField(s, "c", "b+1");
    return s;
}

// ---- Row evaluation -------------------------------------------------------------------

TEST(RowEvaluation, EvaluatesByLevel)
{
    KelSchema s = chain();
    std::vector<double> row{2.0, 99.0, 99.0};
    std::string errors = "old";
    EXPECT_EQ(s.compute(row, nullptr, nullptr, &errors), (std::vector<double>{2, 4, 5}));
    EXPECT_EQ(errors, "\n\n");

    KelSchema three = chain();
    addSchemaField(three, "d", "sqrt(c - 1)");
    EXPECT_EQ(three.compute(row, nullptr, nullptr, &errors), (std::vector<double>{2, 4, 5, 2}));
    EXPECT_EQ(errors, "\n\n\n");
    EXPECT_EQ(s.compute(row, nullptr, nullptr, nullptr), (std::vector<double>{2, 4, 5}));
}

TEST(RowEvaluation, CycleStaysAtZeroAndTheRestEvaluates)
{
    KelSchema s;
    addSchemaField(s, "a");
    addSchemaField(s, "x", "y+1");
    addSchemaField(s, "y", "x+1");
    addSchemaField(s, "z", "a*10");
    std::vector<double> row{3.0};
    std::string errors;
    EXPECT_EQ(s.compute(row, nullptr, nullptr, &errors), (std::vector<double>{3, 0, 0, 30}));
    EXPECT_EQ(errors, "\n");
}

TEST(RowEvaluation, StoredMissingValueMakesDependentsMissing)
{
    KelSchema s = chain();
    std::vector<double> row{-1.0};
    const std::vector<double> result = s.compute(row, nullptr, nullptr, nullptr);
    EXPECT_EQ(result[1], -1.0);  // b's own missing value
    EXPECT_EQ(result[2], 0.0);   // computed results never count as missing
    EXPECT_EQ(result[0], -1.0);

    KelSchema own;
    addSchemaField(own, "a", "", -5.0);
    addSchemaField(own, "b", "a*2", -7.0);
    std::vector<double> empty;
    EXPECT_EQ(own.compute(empty, nullptr, nullptr, nullptr), (std::vector<double>{-5.0, -7.0}));
}

TEST(RowEvaluation, ExtraNamesAreNeverMissing)
{
    KelSchema s;
    addSchemaField(s, "a");
    addSchemaField(s, "b", "a*factor + offset");
    std::vector<double> row{2.0};
    std::vector<std::string> names{"Factor", "offset"};
    std::vector<double> values{3.0, -1.0};
    std::string errors;
    const std::vector<double> result = s.compute(row, &names, &values, &errors);
    EXPECT_DOUBLE_EQ(result[1], 5.0);  // -1 is an ordinary value here
    EXPECT_EQ(errors, "\n");
}

TEST(RowEvaluation, InvalidFormulaIsReportedNotEvaluated)
{
    KelSchema s;
    addSchemaField(s, "a");
    addSchemaField(s, "b", "a +* 2", -9.0);
    addSchemaField(s, "c", "a + 1");
    std::vector<double> row{1.0};
    std::string errors;
    const std::vector<double> result = s.compute(row, nullptr, nullptr, &errors);
    EXPECT_EQ(result[1], -9.0);
    EXPECT_EQ(result[2], 2.0);
    std::vector<std::string> lines;
    for (size_t at = 0, next; at != std::string::npos; at = next == std::string::npos ? next : next + 1) {
        next = errors.find('\n', at);
        lines.push_back(errors.substr(at, next == std::string::npos ? std::string::npos : next - at));
    }
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_FALSE(lines[1].empty());
    EXPECT_TRUE(lines[2].empty());
}

TEST(RowEvaluation, FieldOfAnotherSchemaIsReportedNotTakenFromAnEarlierCall)
{
    KelSchema assays;
    addSchemaField(assays, "cu");
    std::vector<double> assayRow{5.0};
    assays.compute(assayRow, nullptr, nullptr, nullptr);

    // The formula names cu, which this schema does not have.
    KelSchema blocks;
    addSchemaField(blocks, "au");
    addSchemaField(blocks, "value", "cu * 2", -3.0);
    std::vector<double> blockRow{1.0};
    std::string errors;
    const std::vector<double> result = blocks.compute(blockRow, nullptr, nullptr, &errors);
    EXPECT_EQ(result[1], -3.0);
    EXPECT_THAT(errors, HasSubstr("Unknown identifier"));
    EXPECT_THAT(errors, HasSubstr("cu"));

    // Both schemas keep evaluating correctly when calls alternate.
    addSchemaField(blocks, "cu");
    std::vector<double> full{1.0, 0.0, 4.0};
    EXPECT_EQ(blocks.compute(full, nullptr, nullptr, &errors)[1], 8.0);
    EXPECT_EQ(errors, "\n");
    EXPECT_EQ(assays.compute(assayRow, nullptr, nullptr, nullptr), (std::vector<double>{5.0}));
}

TEST(RowEvaluation, FieldMadeCalculatedAfterwardsGetsItsLevel)
{
    KelSchema s;
    addSchemaField(s, "a");
    addSchemaField(s, "b");
    s.setFormula(1, "a*3");
    s.setIsCalculated(1, true);
    std::vector<double> row{2.0, 0.0};
    EXPECT_EQ(s.compute(row, nullptr, nullptr, nullptr), (std::vector<double>{2.0, 6.0}));
}

// ---- Formula evaluation ---------------------------------------------------------------

TEST(FormulaEvaluation, UsesStoredComputedAndExtraValues)
{
    KelSchema s = chain();
    std::vector<double> row{2.0};
    std::vector<std::string> names{"k"};
    std::vector<double> values{10.0};
    std::string errors = "old";
    EXPECT_EQ(s.compute("a + c + k", -1.0, row, names, values, &errors), 17.0);
    EXPECT_EQ(errors, "");
    EXPECT_EQ(s.compute("", -1.0, row, names, values, &errors), 0.0);
    EXPECT_EQ(errors, "Empty expression.");
    EXPECT_EQ(s.compute("a +", -4.0, row, names, values, &errors), -4.0);
    EXPECT_FALSE(errors.empty());
}

TEST(FormulaEvaluation, MissingStoredValueGivesTheFormulasMissingValue)
{
    KelSchema s = chain();
    std::vector<double> row{-1.0};
    std::vector<std::string> names;
    std::vector<double> values;
    std::string errors;
    EXPECT_EQ(s.compute("a + 100", -8.0, row, names, values, &errors), -8.0);
    EXPECT_EQ(s.compute("c + 100", -8.0, row, names, values, &errors), 100.0);  // c = b + 1 = 0
}

TEST(FormulaEvaluation, FieldOfAnotherSchemaIsReported)
{
    KelSchema first;
    addSchemaField(first, "grade");
    KelSchema second;
    addSchemaField(second, "tonnes");
    std::vector<double> firstRow{3.0}, secondRow{7.0};
    std::vector<std::string> names;
    std::vector<double> values;
    std::string errors;
    EXPECT_EQ(first.compute("grade * 2", -1.0, firstRow, names, values, &errors), 6.0);
    EXPECT_EQ(second.compute("grade * tonnes", -2.0, secondRow, names, values, &errors), -2.0);
    EXPECT_THAT(errors, HasSubstr("Unknown identifier"));
    EXPECT_EQ(first.compute("grade * 2", -1.0, firstRow, names, values, &errors), 6.0);
}

TEST(FormulaEvaluation, FieldsInACycleAreNotDeclared)
{
    KelSchema s;
    addSchemaField(s, "a");
    addSchemaField(s, "x", "y+1");
    addSchemaField(s, "y", "x+1");
    std::vector<double> row{1.0};
    std::vector<std::string> names;
    std::vector<double> values;
    std::string errors;
    EXPECT_EQ(s.compute("x + 1", -6.0, row, names, values, &errors), -6.0);
    EXPECT_THAT(errors, HasSubstr("Unknown identifier"));
}

// ---- Formula check --------------------------------------------------------------------

TEST(ValidateFormula, AcceptsNumericFieldsAndExtraNames)
{
    KelSchema s;
    ASSERT_TRUE(s.addField("cu", 0.0, true, true, false, "", -1.0, 2, 6, false, 1.0));
    ASSERT_TRUE(s.addField("n", int32_t{0}, true, true, false, "", -1.0, 2, 6));
    ASSERT_TRUE(s.addField("ok", true, true, true, false, "", -1.0, 2, 6));
    ASSERT_TRUE(s.addField("hole", "DH", true, true, false, "", -1.0, 2, 6, 30, false));
    ASSERT_TRUE(s.addField("big", 1LL, true, true, false, "", -1.0, 2, 6));
    std::string message = "untouched";
    EXPECT_TRUE(s.validateFormula("cu * n + ok + price", &message, {"price"}));
    EXPECT_EQ(message, "untouched");

    EXPECT_FALSE(s.validateFormula("cu + hole", &message, {}));
    EXPECT_THAT(message, HasSubstr("Unknown identifier"));
    EXPECT_FALSE(s.validateFormula("big * 2", &message, {}));
    EXPECT_FALSE(s.validateFormula("cu * (2", &message, {}));
    EXPECT_FALSE(message.empty());
    EXPECT_FALSE(s.validateFormula("price", &message, {}));
}

// ---- Row conversions ------------------------------------------------------------------

TEST(ConvertValues, MapsByNameWithoutRegardToCase)
{
    KelSchema source;
    addSchemaField(source, "Cu");
    addSchemaField(source, "Au");
    KelSchema target;
    addSchemaField(target, "au");
    addSchemaField(target, "ag", "", -9.0);
    addSchemaField(target, "cu");

    const std::vector<double> numbers{1.5, 0.25};
    EXPECT_EQ(target.convertValues(source, numbers, false), (std::vector<double>{0.25, -9.0, 1.5}));
    EXPECT_EQ(target.convertValues(source, numbers, true), (std::vector<double>{0.25, 1.5}));

    const std::vector<KelValue> values{KelValue("red"), KelValue(int32_t{4})};
    const std::vector<KelValue> mapped = target.convertValues(source, values, false);
    ASSERT_EQ(mapped.size(), 3u);
    EXPECT_TRUE(mapped[0].isLong());
    EXPECT_EQ(mapped[0].getLong(), 4);
    EXPECT_TRUE(mapped[1].isDouble());
    EXPECT_EQ(mapped[1].getNumber(), -9.0);
    EXPECT_EQ(mapped[2].getStringValue(), "red");
}

TEST(DataToComputed, InterleavesStoredAndComputedValues)
{
    KelSchema s;
    ASSERT_TRUE(s.addField("id", KelValue(0.0), false, false, false, "", -1.0, 2, 6, false, 1.0, 30, false));
    ASSERT_TRUE(s.addField("x", KelValue(0.0), true, true, false, "", -1.0, 2, 6, false, 1.0, 30, false));
    ASSERT_TRUE(s.addField("y", KelValue(0.0), true, true, true, "x*2", -1.0, 2, 6, false, 1.0, 30, false));
    ASSERT_TRUE(s.addField("z", KelValue(0.0), true, true, false, "", -1.0, 2, 6, false, 1.0, 30, false));
    std::vector<double> computed{9.0};
    std::vector<double> row{1.0, 2.0};
    s.dataToComputed(computed, &row);
    EXPECT_EQ(row, (std::vector<double>{1.0, 9.0, 2.0}));

    std::vector<KelValue> values{KelValue("a"), KelValue("b")};
    s.dataToComputed(computed, &values);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0].getStringValue(), "a");
    EXPECT_EQ(values[1].getNumber(), 9.0);
    EXPECT_EQ(values[2].getStringValue(), "b");

    std::vector<double> shortRow{1.0};
    s.dataToComputed(computed, &shortRow);
    EXPECT_EQ(shortRow, (std::vector<double>{1.0, 9.0}));
}

} // namespace
