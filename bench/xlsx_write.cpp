// 100,000 rows of ten numbers written to an .xlsx file by the kernel's workbook and, in
// the same run, by libxlsxwriter; the file size of each is reported as a counter.
#include "excel/XlsxWorkbook.h"

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr uint32_t kRows = 100'000;
constexpr uint32_t kColumns = 10;

double benchValue(uint32_t row, uint32_t col)
{
    return 550000.0 + row * 0.37 + col * 1013.25 + (row * 7919 % 1000) / 1000.0;
}

std::string benchOutput(const char* name)
{
    return (std::filesystem::temp_directory_path() /
            (std::string("bench_xlsx_") + name + "_" + std::to_string(::getpid()) + ".xlsx"))
        .string();
}

void BM_WorkbookNumbers(benchmark::State& state)
{
    const std::string path = benchOutput("ours");
    for (auto _ : state) {
        SimpleXlsx::CWorkbook book;
        SimpleXlsx::CWorksheet& sheet = book.AddSheet("numbers");
        for (uint32_t r = 0; r < kRows; ++r) {
            sheet.BeginRow();
            for (uint32_t c = 0; c < kColumns; ++c)
                sheet.AddCell(SimpleXlsx::CellDataDbl{benchValue(r, c), 0});
            sheet.EndRow();
        }
        if (!book.Save(path))
            state.SkipWithError("save failed");
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_WorkbookNumbers)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LibxlsxwriterNumbers(benchmark::State& state)
{
    const std::string path = benchOutput("libxlsxwriter");
    for (auto _ : state) {
        lxw_workbook* book = workbook_new(path.c_str());
        lxw_worksheet* sheet = workbook_add_worksheet(book, "numbers");
        for (uint32_t r = 0; r < kRows; ++r)
            for (uint32_t c = 0; c < kColumns; ++c)
                worksheet_write_number(sheet, r, static_cast<lxw_col_t>(c), benchValue(r, c), nullptr);
        if (workbook_close(book) != LXW_NO_ERROR)
            state.SkipWithError("save failed");
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_LibxlsxwriterNumbers)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
