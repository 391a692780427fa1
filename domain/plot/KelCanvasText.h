#pragma once
#include "plot/KelCanvas3D.h"

#include <cstdint>
#include <string>
#include <vector>

// Texts on a plot canvas: the text format, stroke-font drawing, number formatting, placement
// beside a point, colour markup (alternating colour and text lines) and lines in a box.
class KelCanvasText : public KelCanvas3D {
public:
    KelCanvasText() = default;
    KelCanvasText(KelCanvasText&&) noexcept = default;
    KelCanvasText& operator=(KelCanvasText&&) noexcept = default;

    virtual void useLegacyFont(bool on) { legacyFont = on; }
    virtual void setTextFormat(double size, int16_t alignment, std::string font) = 0;
    virtual void setTextSize(double size) = 0;
    virtual double getTextSize() { return textSize; }
    virtual void setTextAlign(int16_t alignment) = 0;
    virtual int16_t getTextAlign() { return textAlign; }
    virtual void setTextFont(std::string font) = 0;
    virtual std::string getTextFont() { return fontName; }
    // Beside (x, y), at right angles to (dx, dy): ending distance before it or beginning
    // distance after it.
    virtual void write(double x, double y, double dx, double dy, double distance, bool before,
                       std::string text, int16_t vertical);
    virtual void write(double x, double y, double value, int16_t decimals, double angle,
                       int16_t vertical);
    virtual void write(double x, double y, std::string text, double angle, int16_t vertical) = 0;
    // Lines centred in the cut of the last boxTo; spacing is a fraction of the text size.
    virtual long writeInBox(std::vector<std::string> lines, double spacing);

    // Fixed notation; negative decimals mean 15; a width pads on the left or fills with '#'.
    static std::string toString(double value, int16_t decimals, int16_t width);
    // Characters of the text lines of a colour-marked text; 0 without a line feed.
    long stringSize(std::string text);

protected:
    void computeAlign(double* x, double* y, double angle, double size, int16_t vertical);
    void computeMargin(double* x, double* y, double angle, double margin, int16_t alignment);
    void writetext(double x, double y, std::string text, double size, double angle,
                   int16_t alignment);
    bool splitText(std::string text, std::vector<std::string>* pieces, std::vector<long>* colours);
    bool writecar(double* x, double* y, int16_t code, double size, double angle, bool draw);
    void writetextX(double* x, double* y, std::string text, double size, double angle, bool draw);

    double rotationMatrix[6] = {0, 0, 0, 0, 0, 0};
    double textSize = 0.16;
    int16_t textAlign = ALIGN_LEFT;
    std::string fontName = "Arial";
    bool legacyFont = false;
};
