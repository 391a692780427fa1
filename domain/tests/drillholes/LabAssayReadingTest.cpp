#include "drillholes/LabAssayImport.h"

#include "../sets/SetTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Opens the reading half of the import to the tests.
class ReadingLabImport : public LabAssayImport {
public:
    ReadingLabImport() : LabAssayImport(nullptr) {}
    using LabAssayImport::convertValue;
    using LabAssayImport::getLabAssayData;
    using LabAssayImport::getSchemaFromFile;
    using LabAssayImport::isDuplicateField;
    using LabAssayImport::manageDuplicateField;
    using LabAssayImport::splitQuotedLine;
    using LabAssayImport::writeDataToFile;
    void setDate(int32_t row, int32_t column)
    {
        dateRow = row;
        dateColumn = column;
    }
    void setHeaderFromSchemas() { headerFromSchemas = true; }
    const std::vector<Rows>& certificates() const { return certificateRows; }
};

// A certificate file in its own folder of the temporary directory, named as given.
class CertificateFiles {
public:
    CertificateFiles() : folder(kel::sets::test::uniqueTestPath("kel_i34_certificates", ""))
    {
        std::filesystem::create_directories(folder);
    }
    ~CertificateFiles() { std::filesystem::remove_all(folder); }
    std::string write(const std::string& name, const std::string& text)
    {
        const std::string path = (std::filesystem::path(folder) / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string path(const std::string& name) const { return (std::filesystem::path(folder) / name).string(); }

private:
    std::string folder;
};

std::vector<std::string> captionsOf(const KelSchema& schema)
{
    std::vector<std::string> captions;
    for (int32_t i = 0; i < schema.size(); ++i)
        captions.push_back(schema.getCaption(i));
    return captions;
}

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct ConvertCase {
    const char* cell;
    double expected;
};

class LabCellConversion : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(LabCellConversion, ReadsLaboratoryNotation)
{
    const double missing = -99.0;
    EXPECT_DOUBLE_EQ(ReadingLabImport::convertValue(GetParam().cell, missing), GetParam().expected)
        << GetParam().cell;
}

INSTANTIATE_TEST_SUITE_P(Cells, LabCellConversion,
                         ::testing::Values(ConvertCase{"<0.01", 0.005}, ConvertCase{"< 0.01", 0.005},
                                           ConvertCase{"<0.01ppm", 0.005}, ConvertCase{"<0.005", 0.0025},
                                           ConvertCase{">10000", 10000.0}, ConvertCase{"  1.25 \r\n", 1.25},
                                           ConvertCase{"-3.5", -3.5}, ConvertCase{"<", -99.0},
                                           ConvertCase{"<abc", -99.0}, ConvertCase{"N.A.", -99.0},
                                           ConvertCase{"IS", -99.0}, ConvertCase{"-", -99.0},
                                           ConvertCase{"", -99.0}, ConvertCase{"1e999", -99.0},
                                           ConvertCase{"<1e999", -99.0}));

TEST(LabCertificateLines, QuotedCellsKeepTheirCommas)
{
    using Cells = std::vector<std::string>;
    EXPECT_EQ(ReadingLabImport::splitQuotedLine("S1,\"1,5\",x", ','), (Cells{"S1", "1,5", "x"}));
    EXPECT_EQ(ReadingLabImport::splitQuotedLine("a,b,", ','), (Cells{"a", "b", ""}));
    EXPECT_EQ(ReadingLabImport::splitQuotedLine("", ','), (Cells{""}));
    EXPECT_EQ(ReadingLabImport::splitQuotedLine("a,,b", ','), (Cells{"a", "", "b"}));
    EXPECT_EQ(ReadingLabImport::splitQuotedLine("\"q\"", ','), (Cells{"q"}));
    EXPECT_EQ(ReadingLabImport::splitQuotedLine("\"q\",", ','), (Cells{"q", ""}));
}

TEST(LabCertificateFiles, CaptionsUnitsDuplicatesAndCertificateRow)
{
    CertificateFiles files;
    const std::string path = files.write("AB123.csv", "Lab report\r\nDate,2024-05-01\r\nSample,Au,Au,Cu\r\n"
                                                      ",ppm,ppm,%\r\nS1,0.1,,1.5\r\nS2,\"1,25\",0.3\r\n\r\n");
    ReadingLabImport import;
    import.setDate(2, 1);
    std::vector<KelSchema> schemas;
    std::vector<LabAssayImport::Rows> rows;
    ASSERT_TRUE(import.getLabAssayData(path, &schemas, &rows, 3, 4, 5, -1));
    ASSERT_EQ(schemas.size(), 1u);
    EXPECT_EQ(captionsOf(schemas[0]), (std::vector<std::string>{"Certificate", "DateReported", "Sample", "Au_ppm",
                                                                 "Au_ppm_1", "Cu_pct"}));
    EXPECT_EQ(schemas[0].getName(2), "a0");
    EXPECT_EQ(import.getErrorReport(), "Duplicate field Au_ppm found in AB123.csv\n");
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].size(), 3u);
    EXPECT_EQ(rows[0][0], (std::vector<std::string>{"AB123", "2024-05-01", "S1", "0.1", "", "1.5"}));
    EXPECT_EQ(rows[0][1], (std::vector<std::string>{"AB123", "2024-05-01", "S2", "1,25", "0.3"}));
    EXPECT_EQ(rows[0][2], (std::vector<std::string>{"AB123", "2024-05-01", ""}));
    ASSERT_EQ(import.certificates().size(), 1u);
    EXPECT_EQ(import.certificates()[0][0],
              (std::vector<std::string>{"AB123", "2024-05-01", "", "ppm", "ppm", "pct"}));
}

TEST(LabCertificateFiles, NamesOfFourLettersOrFewerAndShortFiles)
{
    CertificateFiles files;
    ReadingLabImport import;
    std::vector<KelSchema> schemas;
    std::vector<LabAssayImport::Rows> rows;
    ASSERT_TRUE(import.getLabAssayData(files.write("abcd", "a\nb\nAu\nppm\n1\n"), &schemas, &rows, 3, 4, 5, -1));
    EXPECT_EQ(rows.back()[0][0], "");
    ASSERT_TRUE(import.getLabAssayData(files.write("abc", "a\nb\nAu\nppm\n1\n"), &schemas, &rows, 3, 4, 5, -1));
    EXPECT_EQ(rows.back()[0][0], "abc");
    // Fewer lines than the first data row: no schema and no row, but a certificate row.
    const size_t before = schemas.size();
    ASSERT_TRUE(import.getLabAssayData(files.write("short.csv", "a\nb\nAu\nppm\n"), &schemas, &rows, 3, 4, 5, -1));
    EXPECT_EQ(schemas.size(), before);
    EXPECT_TRUE(rows.back().empty());
    EXPECT_EQ(import.certificates().size(), 3u);
    EXPECT_EQ(import.getErrorReport(), "");
}

TEST(LabCertificateFiles, TypeRowNamesColumnsWithoutNames)
{
    CertificateFiles files;
    ReadingLabImport import;
    std::vector<KelSchema> schemas;
    std::vector<LabAssayImport::Rows> rows;
    ASSERT_TRUE(import.getLabAssayData(files.write("T1.csv", "Au,Au\n,\n,\n,\n1,2\n"), &schemas, &rows, 2, 3, 5, 1));
    ASSERT_EQ(schemas.size(), 1u);
    EXPECT_EQ(captionsOf(schemas[0]),
              (std::vector<std::string>{"Certificate", "DateReported", "Au_Au", "Au_Au_1"}));
    EXPECT_EQ(import.getErrorReport(), "Duplicate field Au_Au found in T1.csv\n");
}

TEST(LabCertificateFiles, DuplicateColumnsFoldIntoTheirBase)
{
    KelSchema schema;
    for (const char* caption : {"Certificate", "DateReported", "Au", "Au_1", "Au_2", "Zn_1", "Certificate_1"}) {
        schema.addField("a" + std::to_string(schema.size()), "", false, false, false, "", -1.0, 2, 6, 30, false);
        schema.setCaption(schema.size() - 1, caption);
    }
    EXPECT_TRUE(ReadingLabImport::isDuplicateField(schema, "Au_1"));
    EXPECT_TRUE(ReadingLabImport::isDuplicateField(schema, "Au_2"));
    EXPECT_FALSE(ReadingLabImport::isDuplicateField(schema, "Au_3"));
    EXPECT_FALSE(ReadingLabImport::isDuplicateField(schema, "Zn_1"));
    EXPECT_FALSE(ReadingLabImport::isDuplicateField(schema, "Certificate_1"));

    ReadingLabImport import;
    LabAssayImport::Rows rows{{"C", "D", "0.1", "", "0.3"}, {"C", "D", "0.1", "", ""}, {"C", "D", "0.1", "0.2"}};
    import.manageDuplicateField(schema, &rows);
    EXPECT_EQ(rows[0][2], "0.3");
    EXPECT_EQ(rows[1][2], "0.1");
    EXPECT_EQ(rows[2][2], "0.2");
}

TEST(LabMergedFiles, TwoCertificatesMergeByCaptionWithFills)
{
    CertificateFiles files;
    ReadingLabImport import;
    import.setHeaderFromSchemas();
    std::vector<KelSchema> schemas;
    std::vector<LabAssayImport::Rows> rows;
    ASSERT_TRUE(import.getLabAssayData(files.write("C1.csv", "x\ny\nAu,Cu\nppm,%\n0.5,\"1,25\"\n"), &schemas, &rows,
                                       3, 4, 5, -1));
    ASSERT_TRUE(import.getLabAssayData(files.write("C2.csv", "x\ny\nAu,Ag\nppm,ppm\n0.7,3\n0.8,4\n"), &schemas,
                                       &rows, 3, 4, 5, -1));
    const std::string merged = files.path("LabAssaysMerge.csv");
    ASSERT_TRUE(import.writeDataToFile(merged, schemas, rows));
    EXPECT_EQ(readAll(merged), "Certificate,DateReported,Au_ppm,Cu_pct,Ag_ppm\n"
                               "C1,,0.5,1.25,-1\n"
                               "C2,,0.7,-1,3\n"
                               "C2,,0.8,-1,4\n");
    const KelSchema header = ReadingLabImport::getSchemaFromFile(merged);
    EXPECT_EQ(captionsOf(header),
              (std::vector<std::string>{"Certificate", "DateReported", "Au_ppm", "Cu_pct", "Ag_ppm"}));

    // The certificate file carries one line per file with its units.
    for (KelSchema& schema : schemas) {
        schema.setName(0, "Name");
        schema.setCaption(0, "Name");
    }
    const std::string certificates = files.path("certificate.csv");
    ASSERT_TRUE(import.writeDataToFile(certificates, schemas, import.certificates()));
    EXPECT_EQ(readAll(certificates), "Name,DateReported,Au_ppm,Cu_pct,Ag_ppm\n"
                                     "C1,,ppm,pct,-1\n"
                                     "C2,,ppm,-1,ppm\n");
}

TEST(LabMergedFiles, CaptionCommaBecomesBlankAndEmptyRunWritesOneEmptyLine)
{
    CertificateFiles files;
    ReadingLabImport import;
    import.setHeaderFromSchemas();
    const std::string empty = files.path("empty.csv");
    ASSERT_TRUE(import.writeDataToFile(empty, {}, {}));
    EXPECT_EQ(readAll(empty), "\n");

    std::vector<KelSchema> schemas;
    std::vector<LabAssayImport::Rows> rows;
    ASSERT_TRUE(import.getLabAssayData(files.write("K.csv", "x\ny\n\"Au,Fire\"\nppm\n1\n"), &schemas, &rows, 3, 4,
                                       5, -1));
    const std::string merged = files.path("merged.csv");
    ASSERT_TRUE(import.writeDataToFile(merged, schemas, rows));
    EXPECT_EQ(readAll(merged), "Certificate,DateReported,Au Fire_ppm\nK,,1\n");
}

} // namespace
