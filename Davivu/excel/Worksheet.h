#pragma once
#include "excel/BOF.h"
#include "excel/Record.h"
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
class Worksheet {
public:
    class Index : public Record {
    public:
        static constexpr uint16_t kId = 0x020B;
        Index();
        uint32_t Read(const char* p, uint32_t available) override;
        uint32_t Write(char* p) override;
        uint32_t DataSize() override;
        uint32_t RecordSize() override;

        uint32_t unused1 = 0;
        uint64_t firstUsedRowIndex = 0;
        uint64_t firstUnusedRowIndex = 0;   // last used row + 1
        uint32_t unused2 = 0;
        std::vector<uint32_t> DBCellPos{0};  // stream positions of the DBCELL records
    };

    class ColInfos : public Record {
    public:
        class ColInfo : public Record {
        public:
            static constexpr uint16_t kId = 0x007D;
            ColInfo();
            uint32_t Read(const char* p, uint32_t available) override;
            uint32_t Write(char* p) override;

            uint16_t firstColumnIndex = 0;
            uint16_t lastColumnIndex = 0x00FF;
            uint16_t columnWidth = 0x0A00;   // 1/256 of a character width
            uint16_t XFRecordIndex = 0;
            uint16_t options = 0;
            uint16_t unused = 0;
        };

        ColInfos();
        uint32_t Write(char* p) override;
        uint32_t DataSize() override;
        uint32_t RecordSize() override;

        std::vector<ColInfo> colinfo;
    };
    using ColInfo = ColInfos::ColInfo;

    class Dimensions : public Record {
    public:
        static constexpr uint16_t kId = 0x0200;
        Dimensions();
        uint32_t Read(const char* p, uint32_t available) override;
        uint32_t Write(char* p) override;

        uint32_t firstUsedRowIndex = 0;
        uint32_t lastUsedRowIndexPlusOne = 0;
        uint16_t firstUsedColIndex = 0;
        uint16_t lastUsedColIndexPlusOne = 0;
        uint16_t unused = 0;
    };

    class CellTable {
    public:
        class RowBlock {
        public:
            class Row : public Record {
            public:
                static constexpr uint16_t kId = 0x0208;
                Row();
                uint32_t Read(const char* p, uint32_t available) override;
                uint32_t Write(char* p) override;

                uint16_t rowIndex = 0;
                uint16_t firstCellColIndex = 0;
                uint16_t lastCellColIndexPlusOne = 0;
                uint16_t height = 0x00FF;    // twips
                uint16_t unused1 = 0;
                uint16_t unused2 = 0;
                uint32_t options = 0x0100;
            };

            class CellBlock {
            public:
                class Blank : public Record {
                public:
                    static constexpr uint16_t kId = 0x0201;
                    Blank();
                    uint32_t Read(const char* p, uint32_t available) override;
                    uint32_t Write(char* p) override;
                    uint16_t rowIndex = 0;
                    uint16_t colIndex = 0;
                    uint16_t XFRecordIndex = 0;
                };

                class BoolErr : public Record {
                public:
                    static constexpr uint16_t kId = 0x0205;
                    BoolErr();
                    uint32_t Read(const char* p, uint32_t available) override;
                    uint32_t Write(char* p) override;
                    uint16_t rowIndex = 0;
                    uint16_t colIndex = 0;
                    uint16_t XFRecordIndex = 0;
                    uint8_t value = 0;
                    uint8_t error = 0;       // 0: value is a boolean, else an error code
                };

                class LabelSST : public Record {
                public:
                    static constexpr uint16_t kId = 0x00FD;
                    LabelSST();
                    uint32_t Read(const char* p, uint32_t available) override;
                    uint32_t Write(char* p) override;
                    uint16_t rowIndex = 0;
                    uint16_t colIndex = 0;
                    uint16_t XFRecordIndex = 0;
                    uint32_t SSTRecordIndex = 0;
                };

                class MulBlank : public Record {
                public:
                    static constexpr uint16_t kId = 0x00BE;
                    MulBlank();
                    uint32_t Read(const char* p, uint32_t available) override;
                    uint32_t Write(char* p) override;
                    uint32_t DataSize() override;
                    uint32_t RecordSize() override;
                    uint16_t rowIndex = 0;
                    uint16_t firstColIndex = 0;
                    std::vector<uint16_t> XFRecordIndices;
                    uint16_t lastColIndex = 0;
                };

                class MulRK : public Record {
                public:
                    static constexpr uint16_t kId = 0x00BD;
                    struct XFRK {
                        uint16_t XFRecordIndex = 0;
                        uint32_t RKValue = 0;
                    };
                    MulRK();
                    uint32_t Read(const char* p, uint32_t available) override;
                    uint32_t Write(char* p) override;
                    uint32_t DataSize() override;
                    uint32_t RecordSize() override;
                    uint16_t rowIndex = 0;
                    uint16_t firstColIndex = 0;
                    std::vector<XFRK> XFRKs;
                    uint16_t lastColIndex = 0;
                };

                class Number : public Record {
                public:
                    static constexpr uint16_t kId = 0x0203;
                    Number();
                    uint32_t Read(const char* p, uint32_t available) override;
                    uint32_t Write(char* p) override;
                    uint16_t rowIndex = 0;
                    uint16_t colIndex = 0;
                    uint16_t XFRecordIndex = 0;
                    double value = 0.0;
                };

                class RK : public Record {
                public:
                    static constexpr uint16_t kId = 0x027E;
                    RK();
                    uint32_t Read(const char* p, uint32_t available) override;
                    uint32_t Write(char* p) override;
                    uint16_t rowIndex = 0;
                    uint16_t colIndex = 0;
                    uint16_t XFRecordIndex = 0;
                    uint32_t value = 0;
                };

                class Formula : public Record {
                public:
                    static constexpr uint16_t kId = 0x0006;

                    class Array : public Record {
                    public:
                        static constexpr uint16_t kId = 0x0221;
                        Array();
                        uint32_t Read(const char* p, uint32_t available) override;
                        uint32_t Write(char* p) override;
                        uint32_t DataSize() override;
                        uint32_t RecordSize() override;
                        uint16_t firstRowIndex = 0;
                        uint16_t lastRowIndex = 0;
                        uint8_t firstColIndex = 0;
                        uint8_t lastColIndex = 0;
                        uint16_t options = 0;
                        uint32_t unused = 0;
                        std::vector<char> formula;
                    };

                    class ShrFmla : public Record {
                    public:
                        static constexpr uint16_t kId = 0x00BC;
                        ShrFmla();
                        uint32_t Read(const char* p, uint32_t available) override;
                        uint32_t Write(char* p) override;
                        uint32_t DataSize() override;
                        uint32_t RecordSize() override;
                        uint16_t firstRowIndex = 0;
                        uint16_t lastRowIndex = 0;
                        uint8_t firstColIndex = 0;
                        uint8_t lastColIndex = 0;
                        uint16_t unused = 0;
                        std::vector<char> formula;
                    };

                    class ShrFmla1 : public ShrFmla {
                    public:
                        static constexpr uint16_t kId = 0x04BC;
                        ShrFmla1();
                    };

                    class Table : public Record {
                    public:
                        static constexpr uint16_t kId = 0x0036;
                        Table();
                        uint32_t Read(const char* p, uint32_t available) override;
                        uint32_t Write(char* p) override;
                        uint16_t firstRowIndex = 0;
                        uint16_t lastRowIndex = 0;
                        uint8_t firstColIndex = 0;
                        uint8_t lastColIndex = 0;
                        uint16_t options = 0;
                        uint16_t inputCellRowIndex = 0;
                        uint16_t inputCellColIndex = 0;
                        uint16_t inputCellRowIndex2 = 0;
                        uint16_t inputCellColIndex2 = 0;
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

                    Formula();
                    // Reads the FORMULA record with the TABLE, SHRFMLA, ARRAY and STRING
                    // records that follow it.
                    uint32_t Read(const char* p, uint32_t available) override;
                    uint32_t Write(char* p) override;
                    uint32_t DataSize() override;      // the FORMULA record's own data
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
                int type = -1;                       // record id of the held record
                std::unique_ptr<Record> record;
            };

            class DBCell : public Record {
            public:
                static constexpr uint16_t kId = 0x00D7;
                DBCell();
                uint32_t Read(const char* p, uint32_t available) override;
                uint32_t Write(char* p) override;
                uint32_t DataSize() override;
                uint32_t RecordSize() override;
                uint32_t firstRowOffset = 0;
                std::vector<uint16_t> offsets;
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

    class Window2 : public Record {
    public:
        static constexpr uint16_t kId = 0x023E;
        static constexpr uint16_t kSelected = 0x0200;
        Window2();
        uint32_t Read(const char* p, uint32_t available) override;
        uint32_t Write(char* p) override;

        uint16_t options = 0x06B6;
        uint16_t firstVisibleRowIndex = 0;
        uint16_t firstVisibleColIndex = 0;
        uint16_t gridLineColourIndex = 0x0040;
        uint16_t unused1 = 0;
        uint16_t magnificationFactorPageBreakPreview = 0;
        uint16_t magnificationFactorNormalView = 0;
        uint32_t unused2 = 0;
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
    // is cut short or a record runs past `available`.
    uint32_t Read(const char* p, uint32_t available);
    uint32_t Write(char* p);
    uint32_t DataSize();
    uint32_t RecordSize();

    BOF bof;
    Index index;
    ColInfos colinfos;
    Dimensions dimensions;
    CellTable cellTable;
    Window2 window2;
    MergedCells mergedCells;
    YEOF eof;
};

} // namespace YExcel
