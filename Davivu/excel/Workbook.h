#pragma once
#include "excel/BOF.h"
#include "excel/LargeString.h"
#include "excel/Record.h"
#include "excel/RecordLayout.h"
#include "excel/SmallString.h"
#include "excel/YEOF.h"

#include <cstdint>
#include <vector>

namespace YExcel {

// The workbook globals substream: BOF, WINDOW1, FONT, FORMAT, XF, STYLE, BOUNDSHEET,
// SST, EOF. Records the reader does not know are skipped and not written back.
class Workbook : public Substream<Workbook> {
public:
    class Window1 : public FixedRecord<Window1, 0x003D> {
    public:
        uint16_t horizontalPos = 0x0078;
        uint16_t verticalPos = 0x0078;
        uint16_t width = 0x3B1F;
        uint16_t height = 0x2454;        // twips
        uint16_t options = 0x0038;
        uint16_t activeSheet = 0;
        uint16_t firstVisibleTab = 0;
        uint16_t selectedSheets = 1;
        uint16_t tabBarWidthRatio = 600; // 1/1000 of the window width

        using Layout = layout::Fields<&Window1::horizontalPos, &Window1::verticalPos, &Window1::width,
                                      &Window1::height, &Window1::options, &Window1::activeSheet,
                                      &Window1::firstVisibleTab, &Window1::selectedSheets,
                                      &Window1::tabBarWidthRatio>;
    };

    class Font : public GrowableRecord<Font, 0x0031> {
    public:
        Font();

        uint16_t height = 200;           // twips
        uint16_t options = 0;            // bit 1 italic
        uint16_t colourIndex = 0x7FFF;
        uint16_t weight = 400;
        uint16_t escapementType = 0;
        uint8_t underlineType = 0;
        uint8_t family = 0;
        uint8_t characterSet = 0;
        uint8_t unused = 0;
        SmallString name;

        using Layout = layout::Fields<&Font::height, &Font::options, &Font::colourIndex, &Font::weight,
                                      &Font::escapementType, &Font::underlineType, &Font::family,
                                      &Font::characterSet, &Font::unused>;
        static constexpr auto kBody = &Font::name;
    };

    class Format : public GrowableRecord<Format, 0x041E> {
    public:
        Format();

        uint16_t index = 0;
        LargeString formatString;

        using Layout = layout::Fields<&Format::index>;
        static constexpr auto kBody = &Format::formatString;
    };

    class XF : public FixedRecord<XF, 0x00E0> {
    public:
        uint16_t fontIndex = 0;
        uint16_t formatIndex = 0;
        uint16_t protectionType = 0xFFF5;
        uint8_t alignment = 0x20;
        uint8_t rotation = 0;
        uint8_t textProperties = 0;
        uint8_t usedAttributes = 0;
        uint32_t borderLines = 0;
        uint32_t colour1 = 0;            // border colours and fill pattern
        uint16_t colour2 = 0x20C0;       // fill colours

        using Layout = layout::Fields<&XF::fontIndex, &XF::formatIndex, &XF::protectionType, &XF::alignment,
                                      &XF::rotation, &XF::textProperties, &XF::usedAttributes, &XF::borderLines,
                                      &XF::colour1, &XF::colour2>;
    };

    class Style : public Record {
    public:
        static constexpr uint16_t kId = 0x0293;
        Style();
        uint32_t Read(const char* p, uint32_t available) override;
        uint32_t Write(char* p) override;
        uint32_t DataSize() override;
        uint32_t RecordSize() override;

        bool IsBuiltIn() const { return (xfIndex & 0x8000) != 0; }

        uint16_t xfIndex = 0x8000;       // bit 15: built-in style
        uint8_t builtInId = 0;
        uint8_t outlineLevel = 0xFF;
        LargeString name;
    };

    class BoundSheet : public GrowableRecord<BoundSheet, 0x0085> {
    public:
        BoundSheet();

        uint32_t bofPosition = 0;
        uint8_t visibility = 0;
        uint8_t type = 0;
        SmallString name;

        using Layout = layout::Fields<&BoundSheet::bofPosition, &BoundSheet::visibility, &BoundSheet::type>;
        static constexpr auto kBody = &BoundSheet::name;
    };

    // Unique strings, split over CONTINUE records only inside characters; each
    // continuation of a string starts with that string's option byte.
    class SharedStringTable : public Record {
    public:
        static constexpr uint16_t kId = 0x00FC;
        SharedStringTable();
        uint32_t Read(const char* p, uint32_t available) override;
        uint32_t Write(char* p) override;
        uint32_t DataSize() override;    // also lays out continueOffsets
        uint32_t RecordSize() override;

        uint32_t totalCount = 0;
        uint32_t uniqueCount = 0;
        std::vector<LargeString> strings;
    };

    class ExtSST : public Record {
    public:
        static constexpr uint16_t kId = 0x00FF;
        ExtSST();
        uint32_t Read(const char* p, uint32_t available) override;
        uint32_t Write(char* p) override;
        uint32_t DataSize() override;
        uint32_t RecordSize() override;

        uint16_t stringsTotal = 0;       // strings per bucket
        std::vector<uint32_t> streamPos;
        std::vector<uint16_t> firstStringPos;
        std::vector<uint16_t> unused;
    };

    Workbook();

    // Reads the globals from their BOF; bytes consumed through the EOF record, 0 when
    // the substream is cut short or a record runs past `available`. Write, DataSize and
    // RecordSize come with the substream.
    uint32_t Read(const char* p, uint32_t available);

    BOF bof;
    Window1 window1;
    std::vector<Font> fonts;
    std::vector<XF> XFs;
    std::vector<Style> styles;
    std::vector<Format> formats;
    std::vector<BoundSheet> boundSheets;
    SharedStringTable sst;
    ExtSST extSST;
    YEOF eof;

private:
    friend class Substream<Workbook>;

    // The records written, in file order: no EXTSST, and no built-in format (0 to 163).
    template <class F>
    void ForEachPart(F&& f)
    {
        f(bof);
        f(window1);
        for (Font& font : fonts)
            f(font);
        for (Format& format : formats)
            if (format.index >= 164)
                f(format);
        for (XF& xf : XFs)
            f(xf);
        for (Style& style : styles)
            f(style);
        for (BoundSheet& sheet : boundSheets)
            f(sheet);
        f(sst);
        f(eof);
    }
};

} // namespace YExcel
