#pragma once
#include "excel/BOF.h"
#include "excel/Record.h"
#include "excel/RecordLayout.h"
#include "excel/YEOF.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace YExcel {

// One worksheet substream: BOF, INDEX, COLINFO, DIMENSIONS, the cell table in row
// blocks (ROW records, cell records, DBCELL), WINDOW2, MERGEDCELLS, EOF.
class Worksheet : public Substream<Worksheet> {
public:
    class Index : public GrowableRecord<Index, 0x020B> {
    public:
        Index();
        uint32_t Read(const char* p, uint32_t available) override;

        uint32_t unused1 = 0;
        uint64_t firstUsedRowIndex = 0;
        uint64_t firstUnusedRowIndex = 0;   // last used row + 1
        uint32_t unused2 = 0;
        std::vector<uint32_t> DBCellPos{0};  // stream positions of the DBCELL records

        using Layout = layout::Fields<&Index::unused1, &Index::firstUsedRowIndex, &Index::firstUnusedRowIndex,
                                      &Index::unused2>;
        static constexpr auto kBody = &Index::DBCellPos;
    };

    class ColInfos : public Record {
    public:
        class ColInfo : public FixedRecord<ColInfo, 0x007D> {
        public:
            uint16_t firstColumnIndex = 0;
            uint16_t lastColumnIndex = 0x00FF;
            uint16_t columnWidth = 0x0A00;   // 1/256 of a character width
            uint16_t XFRecordIndex = 0;
            uint16_t options = 0;
            uint16_t unused = 0;

            using Layout = layout::Fields<&ColInfo::firstColumnIndex, &ColInfo::lastColumnIndex, &ColInfo::columnWidth,
                                          &ColInfo::XFRecordIndex, &ColInfo::options, &ColInfo::unused>;
        };

        ColInfos();
        uint32_t Write(char* p) override;
        uint32_t DataSize() override;
        uint32_t RecordSize() override;

        std::vector<ColInfo> colinfo;
    };
    using ColInfo = ColInfos::ColInfo;

    class Dimensions : public FixedRecord<Dimensions, 0x0200> {
    public:
        uint32_t firstUsedRowIndex = 0;
        uint32_t lastUsedRowIndexPlusOne = 0;
        uint16_t firstUsedColIndex = 0;
        uint16_t lastUsedColIndexPlusOne = 0;
        uint16_t unused = 0;

        using Layout = layout::Fields<&Dimensions::firstUsedRowIndex, &Dimensions::lastUsedRowIndexPlusOne,
                                      &Dimensions::firstUsedColIndex, &Dimensions::lastUsedColIndexPlusOne,
                                      &Dimensions::unused>;
    };

    class CellTable {
    public:
        class RowBlock {
        public:
            class Row : public FixedRecord<Row, 0x0208> {
            public:
                uint16_t rowIndex = 0;
                uint16_t firstCellColIndex = 0;
                uint16_t lastCellColIndexPlusOne = 0;
                uint16_t height = 0x00FF;    // twips
                uint16_t unused1 = 0;
                uint16_t unused2 = 0;
                uint32_t options = 0x0100;

                using Layout = layout::Fields<&Row::rowIndex, &Row::firstCellColIndex, &Row::lastCellColIndexPlusOne,
                                              &Row::height, &Row::unused1, &Row::unused2, &Row::options>;
            };

            class CellBlock {
            public:
                // Row, column and XF: the start of every single-cell record.
                struct CellPosition {
                    uint16_t rowIndex = 0;
                    uint16_t colIndex = 0;
                    uint16_t XFRecordIndex = 0;

                    using Layout = layout::Fields<&CellPosition::rowIndex, &CellPosition::colIndex,
                                                  &CellPosition::XFRecordIndex>;
                };

                class Blank : public FixedRecord<Blank, 0x0201>, public CellPosition {};

                class BoolErr : public FixedRecord<BoolErr, 0x0205>, public CellPosition {
                public:
                    uint8_t value = 0;
                    uint8_t error = 0;       // 0: value is a boolean, else an error code
                    using Layout = layout::Fields<CellPosition::Layout{}, &BoolErr::value, &BoolErr::error>;
                };

                class LabelSST : public FixedRecord<LabelSST, 0x00FD>, public CellPosition {
                public:
                    uint32_t SSTRecordIndex = 0;
                    using Layout = layout::Fields<CellPosition::Layout{}, &LabelSST::SSTRecordIndex>;
                };

                class Number : public FixedRecord<Number, 0x0203>, public CellPosition {
                public:
                    double value = 0.0;
                    using Layout = layout::Fields<CellPosition::Layout{}, &Number::value>;
                };

                class RK : public FixedRecord<RK, 0x027E>, public CellPosition {
                public:
                    uint32_t value = 0;
                    using Layout = layout::Fields<CellPosition::Layout{}, &RK::value>;
                };

                // MULBLANK and MULRK: row, first column, one entry per column, last
                // column. Read refuses a record whose columns do not match its entries.
                struct ColumnRun {
                    uint16_t rowIndex = 0;
                    uint16_t firstColIndex = 0;
                    uint16_t lastColIndex = 0;

                    using Layout = layout::Fields<&ColumnRun::rowIndex, &ColumnRun::firstColIndex>;
                    using Tail = layout::Fields<&ColumnRun::lastColIndex>;
                };

                class MulBlank : public GrowableRecord<MulBlank, 0x00BE>, public ColumnRun {
                public:
                    uint32_t Read(const char* p, uint32_t available) override;
                    std::vector<uint16_t> XFRecordIndices;
                    static constexpr auto kBody = &MulBlank::XFRecordIndices;
                };

                class MulRK : public GrowableRecord<MulRK, 0x00BD>, public ColumnRun {
                public:
                    struct XFRK {
                        uint16_t XFRecordIndex = 0;
                        uint32_t RKValue = 0;
                        using Layout = layout::Fields<&XFRK::XFRecordIndex, &XFRK::RKValue>;
                    };
                    uint32_t Read(const char* p, uint32_t available) override;
                    std::vector<XFRK> XFRKs;
                    static constexpr auto kBody = &MulRK::XFRKs;
                };

                class Formula : public GrowableRecord<Formula, 0x0006> {
                public:
                    // The cells a formula's ARRAY, SHRFMLA or TABLE record covers.
                    struct CellRange {
                        uint16_t firstRowIndex = 0;
                        uint16_t lastRowIndex = 0;
                        uint8_t firstColIndex = 0;
                        uint8_t lastColIndex = 0;

                        using Layout = layout::Fields<&CellRange::firstRowIndex, &CellRange::lastRowIndex,
                                                      &CellRange::firstColIndex, &CellRange::lastColIndex>;
                    };

                    class Array : public GrowableRecord<Array, 0x0221>, public CellRange {
                    public:
                        uint16_t options = 0;
                        uint32_t unused = 0;
                        std::vector<char> formula;

                        using Layout = layout::Fields<CellRange::Layout{}, &Array::options, &Array::unused>;
                        static constexpr auto kBody = &Array::formula;
                    };

                    class ShrFmla : public GrowableRecord<ShrFmla, 0x00BC>, public CellRange {
                    public:
                        uint16_t unused = 0;
                        std::vector<char> formula;

                        using Layout = layout::Fields<CellRange::Layout{}, &ShrFmla::unused>;
                        static constexpr auto kBody = &ShrFmla::formula;
                    };

                    class ShrFmla1 : public ShrFmla {
                    public:
                        static constexpr uint16_t kId = 0x04BC;
                        ShrFmla1();
                    };

                    class Table : public FixedRecord<Table, 0x0036>, public CellRange {
                    public:
                        uint16_t options = 0;
                        uint16_t inputCellRowIndex = 0;
                        uint16_t inputCellColIndex = 0;
                        uint16_t inputCellRowIndex2 = 0;
                        uint16_t inputCellColIndex2 = 0;

                        using Layout = layout::Fields<CellRange::Layout{}, &Table::options, &Table::inputCellRowIndex,
                                                      &Table::inputCellColIndex, &Table::inputCellRowIndex2,
                                                      &Table::inputCellColIndex2>;
                    };

                    class String : public Record {
                    public:
                        static constexpr uint16_t kId = 0x0207;
                        String();
                        uint32_t Read(const char* p, uint32_t available) override;
                        uint32_t Write(char* p) override;
                        uint32_t DataSize() override;
                        uint32_t RecordSize() override;
                        uint8_t flag = 0;                    // bit 0: 16-bit characters
                        std::optional<std::u16string> text;  // the formula's text result
                    };

                    // Reads the FORMULA record with the TABLE, SHRFMLA, ARRAY and STRING
                    // records that follow it.
                    uint32_t Read(const char* p, uint32_t available) override;
                    uint32_t Write(char* p) override;
                    // DataSize: the FORMULA record's own data.
                    uint32_t RecordSize() override;    // with its following records

                    uint16_t rowIndex = 0;
                    uint16_t colIndex = 0;
                    uint16_t XFRecordIndex = 0;
                    std::array<uint8_t, 8> result{};
                    uint16_t options = 0;
                    uint32_t unused = 0;
                    std::vector<char> RPNtoken;
                    int nextRecordId = -1;             // id of the following record, -1 none
                    Array array;
                    ShrFmla shrfmla;
                    ShrFmla1 shrfmla1;
                    Table table;
                    String string;

                    using Layout = layout::Fields<&Formula::rowIndex, &Formula::colIndex, &Formula::XFRecordIndex,
                                                  &Formula::result, &Formula::options,
                                                  layout::Zeroed<&Formula::unused>{}>;
                    static constexpr auto kBody = &Formula::RPNtoken;

                private:
                    // The TABLE, SHRFMLA or ARRAY record a following id names; null for none.
                    Record* Following(int id);
                };

                CellBlock();
                ~CellBlock();
                CellBlock(const CellBlock&) = delete;
                CellBlock& operator=(const CellBlock&) = delete;

                static bool IsCellType(int type);
                void SetType(int type);
                void Reset();
                int Type() const { return type; }
                uint32_t Read(const char* p, uint32_t available);
                uint32_t Write(char* p);
                uint32_t DataSize();
                uint32_t RecordSize();
                uint16_t RowIndex() const;
                uint16_t ColIndex() const;

                Blank* GetBlank();
                BoolErr* GetBoolErr();
                LabelSST* GetLabelSST();
                MulBlank* GetMulBlank();
                MulRK* GetMulRK();
                Number* GetNumber();
                RK* GetRK();
                Formula* GetFormula();

            private:
                template <class T>
                T* Held();

                int type = -1;                       // record id of the held record
                std::unique_ptr<Record> record;
            };

            class DBCell : public GrowableRecord<DBCell, 0x00D7> {
            public:
                uint32_t firstRowOffset = 0;
                std::vector<uint16_t> offsets;

                using Layout = layout::Fields<&DBCell::firstRowOffset>;
                static constexpr auto kBody = &DBCell::offsets;
            };

            // Raises EXCEPTION_YEOF when the substream ends before the DBCELL.
            uint32_t Read(const char* p, uint32_t available);
            uint32_t Write(char* p);
            uint32_t DataSize();
            uint32_t RecordSize();

            std::vector<Row> rows;
            std::vector<std::shared_ptr<CellBlock>> cellBlocks;
            DBCell dbcell;
        };

        uint32_t Read(const char* p, uint32_t available);
        uint32_t Write(char* p);
        uint32_t DataSize();
        uint32_t RecordSize();

        std::vector<RowBlock> rowBlocks;
    };

    class Window2 : public FixedRecord<Window2, 0x023E> {
    public:
        static constexpr uint16_t kSelected = 0x0200;

        uint16_t options = 0x06B6;
        uint16_t firstVisibleRowIndex = 0;
        uint16_t firstVisibleColIndex = 0;
        uint16_t gridLineColourIndex = 0x0040;
        uint16_t unused1 = 0;
        uint16_t magnificationFactorPageBreakPreview = 0;
        uint16_t magnificationFactorNormalView = 0;
        uint32_t unused2 = 0;

        using Layout = layout::Fields<&Window2::options, &Window2::firstVisibleRowIndex, &Window2::firstVisibleColIndex,
                                      &Window2::gridLineColourIndex, &Window2::unused1,
                                      &Window2::magnificationFactorPageBreakPreview,
                                      &Window2::magnificationFactorNormalView, &Window2::unused2>;
    };

    class MergedCells : public Record {
    public:
        static constexpr uint16_t kId = 0x00E5;
        static constexpr size_t kMaxRangesPerRecord = 1027;

        class MergedCell {
        public:
            virtual ~MergedCell() = default;
            virtual uint32_t Read(const char* p);    // 8 bytes
            virtual uint32_t Write(char* p);         // 8 bytes
            uint16_t firstRow = 0;
            uint16_t lastRow = 0;
            uint16_t firstColumn = 0;
            uint16_t lastColumn = 0;

            using Layout = layout::Fields<&MergedCell::firstRow, &MergedCell::lastRow, &MergedCell::firstColumn,
                                          &MergedCell::lastColumn>;
        };

        MergedCells();
        // Reads this and every directly following MERGEDCELLS record.
        uint32_t Read(const char* p, uint32_t available) override;
        uint32_t Write(char* p) override;
        uint32_t DataSize() override;
        uint32_t RecordSize() override;

        std::vector<MergedCell> mergedCellsVector;
    };

    Worksheet();

    // Reads a substream from its BOF; bytes consumed through its EOF record, 0 when it
    // is cut short or a record runs past `available`. Write, DataSize and RecordSize
    // come with the substream.
    uint32_t Read(const char* p, uint32_t available);

    BOF bof;
    Index index;
    ColInfos colinfos;
    Dimensions dimensions;
    CellTable cellTable;
    Window2 window2;
    MergedCells mergedCells;
    YEOF eof;

private:
    friend class Substream<Worksheet>;

    template <class F>
    void ForEachPart(F&& f)
    {
        f(bof);
        f(index);
        f(colinfos);
        f(dimensions);
        f(cellTable);
        f(window2);
        f(mergedCells);
        f(eof);
    }
};

} // namespace YExcel
