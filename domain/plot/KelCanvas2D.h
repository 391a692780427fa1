#pragma once
#include "objects/KelLightWeightObject.h"
#include "plot/KelCanvasDriver2D.h"

#include <cstdint>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

class KelPolyLine;

// The stream-capable 2D canvas: section geometry, stroke-font texts, recorded drawing and
// the 2D shapes of the canvas family in one persistent class, base of the legacy writers.
// Its drawing calls are virtual so that a writer may take them over; by default they pack
// operation records into the queue, which the concrete writers flush.
class KelCanvas2D : public KelLightWeightObject {
public:
    using Operation = KelCanvasAbstract::Operation;

    static constexpr int16_t LINE_NONE = 0;
    static constexpr int16_t LINE_SOLID = 1;
    static constexpr int16_t LINE_DOT = 2;
    static constexpr int16_t LINE_DASH = 3;
    static constexpr int16_t LINE_DASH_DOT = 4;
    static constexpr int16_t LINE_DASH_2DOT = 5;
    static constexpr int16_t LINE_DASH_3DOT = 6;
    static constexpr int16_t LINE_LONG_DASH = 7;
    static constexpr int16_t LINE_INTERVALS = 8;
    static constexpr int16_t HATCH_NONE = 0;
    static constexpr int16_t HATCH_SOLID = 1;
    static constexpr int16_t HATCH_HORIZONTAL = 2;
    static constexpr int16_t HATCH_VERTICAL = 3;
    static constexpr int16_t HATCH_CROSS = 4;
    static constexpr int16_t HATCH_DIAGONAL_LEFT = 5;
    static constexpr int16_t HATCH_DIAGONAL_RIGHT = 6;
    static constexpr int16_t HATCH_DIAGONAL_CROSS = 7;
    static constexpr int16_t ALIGN_LEFT = 1;
    static constexpr int16_t ALIGN_CENTER = 2;
    static constexpr int16_t ALIGN_RIGHT = 3;
    static constexpr int16_t ALIGN_BOTTOM = 4;
    static constexpr int16_t ALIGN_MIDDLE = 5;
    static constexpr int16_t ALIGN_TOP = 6;

    KelCanvas2D();
    KelCanvas2D(const KelCanvas2D&) = delete;
    KelCanvas2D& operator=(const KelCanvas2D&) = delete;
    KelCanvas2D(KelCanvas2D&& other) noexcept;
    KelCanvas2D& operator=(KelCanvas2D&& other) noexcept;
    ~KelCanvas2D() override;

    // Keeps the name; the concrete writers open the file.
    virtual bool open(std::string name);
    virtual void close();
    virtual void newPage(std::string name);
    virtual void reset();
    virtual void setOrigin(double dx, double dy);
    virtual void setClippingArea(double xMin, double xMax, double yMin, double yMax);
    virtual void clearClippingArea();
    virtual void getClippingArea(double* xMin, double* xMax, double* yMin, double* yMax);
    virtual void setClass(std::string name);
    virtual void setObject(std::string name);
    virtual void setLayersBinding(bool byClass);
    virtual void streamed(bool on);
    virtual void setBrushStyle(int16_t style);
    virtual void setBrushColor(long rgb);
    virtual void setBrushColor(int16_t r, int16_t g, int16_t b);
    virtual void setPenThickness(int16_t thickness);
    virtual void setPenStyle(int16_t style);
    virtual void setPenColor(long rgb);
    virtual void setPenColor(int16_t r, int16_t g, int16_t b);
    virtual void setTextFormat(double size, int16_t alignment, std::string font);
    virtual void setTextSize(double size);
    virtual void setTextAlign(int16_t alignment);
    virtual void setTextFont(std::string font);
    virtual void useLegacyFont(bool on);
    virtual void startPolygon();
    virtual void fillPolygon();
    virtual void lineTo(double x, double y);
    virtual void lineToRel(double dx, double dy);
    virtual void moveTo(double x, double y);
    virtual void moveToRel(double dx, double dy);
    virtual void draw2D(KelPolyLine& line, bool usePointColours);
    virtual void write(double x, double y, double dx, double dy, double offset, bool before,
                       std::string text, int16_t vertical);
    virtual void write(double x, double y, double value, int16_t decimals, double angle,
                       int16_t vertical);
    virtual void write(double x, double y, std::string text, double angle, int16_t vertical);
    virtual void spannedTextGroupBegin();
    virtual void spannedTextGroupEnd();
    // Moves the pen to the first vertex before it tests whether anything is visible.
    virtual bool draw3D(KelPolyLine& line, bool colourByCode, bool draw, KelPolyLine* drawn);

    // Shapes and state (as the canvas family's).
    void moveTurtleTo(double angle, double length) { engine.moveTurtleTo(angle, length); }
    void lineTurtleTo(double angle, double length) { engine.lineTurtleTo(angle, length); }
    void rectangle(double x, double y, double width, double height, bool filled, double angle)
    {
        engine.rectangle(x, y, width, height, filled, angle);
    }
    void circle(double x, double y, double radius) { engine.circle(x, y, radius); }
    void ellipse(double cx, double cy, double ry, double rx, double angle, long count)
    {
        engine.ellipse(cx, cy, ry, rx, angle, count);
    }
    double computeAngle(double* x, double* y) { return engine.computeAngle(x, y); }
    void getPosition(double* x, double* y) { engine.getPosition(x, y); }
    void getBrushColor(int16_t* r, int16_t* g, int16_t* b) { engine.getBrushColor(r, g, b); }
    int16_t getBrushStyle() { return engine.getBrushStyle(); }
    void getOrigin(double* x, double* y) { engine.getOrigin(x, y); }
    void resetOrigin() { engine.resetOrigin(); }
    void getPenColor(int16_t* r, int16_t* g, int16_t* b) { engine.getPenColor(r, g, b); }
    int16_t getPenStyle() { return engine.getPenStyle(); }
    int16_t getPenThickness() { return engine.getPenThickness(); }
    void getPaperView(double* width, double* height) const { engine.getPaperView(width, height); }
    double getTextSize() { return engine.getTextSize(); }
    int16_t getTextAlign() { return engine.getTextAlign(); }
    std::string getTextFont() { return engine.getTextFont(); }
    void writeSpannedText(double x, double y, double dx, double dy, double offset, bool before,
                          std::string text, int16_t vertical, double* ux, double* uy);
    static std::string toString(double value, int16_t decimals, int16_t width)
    {
        return KelCanvasText::toString(value, decimals, width);
    }
    // Lines centred in the cut of the last boxTo, one text size apart.
    long writeInBox(std::vector<std::string> lines);

    // Section geometry (as the canvas family's, always in paper coordinates).
    void setSectionView(double azimuth, double dip, double width, double height, double cx,
                        double cy, double cz, double front, double back)
    {
        engine.setSectionView(azimuth, dip, width, height, cx, cy, cz, front, back);
    }
    void setSectionView(double azimuth, double dip, double x0, double x1, double y0, double y1,
                        double z0, double z1, double cx, double cy, double cz, double front,
                        double back)
    {
        engine.setSectionView(azimuth, dip, x0, x1, y0, y1, z0, z1, cx, cy, cz, front, back);
    }
    void setPlotScale(double scale, double exaggeration, bool metric)
    {
        engine.setPlotScale(scale, exaggeration, metric);
    }
    void setPlotScale(double sx, double sy) { engine.setPlotScale(sx, sy); }
    void getPlotScale(double* sx, double* sy) const { engine.getPlotScale(sx, sy); }
    void worldToPaper(double x, double y, double z, double* px, double* py, double* w)
    {
        engine.worldToPaper(x, y, z, px, py, w);
    }
    double worldToPaper(double length) const { return engine.worldToPaper(length); }
    double paperToWorld(double length) const { return engine.paperToWorld(length); }
    void paperToWorld(double px, double py, double w, double* x, double* y, double* z)
    {
        engine.paperToWorld(px, py, w, x, y, z);
    }
    double pointDistance(double x, double y, double z) { return engine.pointDistance(x, y, z); }
    bool pointIsInside(double x, double y, double z) { return engine.pointIsInside(x, y, z, nullptr); }
    void moveTo(double x, double y, double z) { engine.moveTo(x, y, z); }
    bool lineTo(double x, double y, double z) { return engine.lineTo(x, y, z); }
    bool lineIsInside(double x, double y, double z) { return engine.lineIsInside(x, y, z); }
    bool lineIsInside(double x1, double y1, double z1, double x2, double y2, double z2)
    {
        return engine.lineIsInside(x1, y1, z1, x2, y2, z2);
    }
    bool lineIsClipped(double* x1, double* y1, double* z1, bool* startClipped, double* x2,
                       double* y2, double* z2, bool* endClipped)
    {
        return engine.lineIsClipped(x1, y1, z1, startClipped, x2, y2, z2, endClipped);
    }
    bool linePlaneIntersection(double x1, double y1, double z1, double x2, double y2, double z2,
                               double* x, double* y, double* z)
    {
        return engine.linePlaneIntersection(x1, y1, z1, x2, y2, z2, x, y, z);
    }
    bool triangleTo(double x1, double y1, double z1, double x2, double y2, double z2, double x3,
                    double y3, double z3)
    {
        return engine.triangleTo(x1, y1, z1, x2, y2, z2, x3, y3, z3);
    }
    bool boxTo(std::vector<double> corners, bool draw) { return engine.boxTo(std::move(corners), draw); }

    const std::deque<Operation>& getOperations() const { return engine.getOperations(); }
    const std::string& getFileName() const { return engine.getFileName(); }

protected:
    // The canvas machinery; its drawing hooks call back into this object's virtual
    // operations, and this object's defaults record through it.
    class Engine : public KelCanvasDriver2D {
    public:
        explicit Engine(KelCanvas2D* owner);
        KelCanvas2D* owner;

        using KelCanvas3D::lineTo;
        using KelCanvas3D::moveTo;

        void setClass(std::string name) override { owner->setClass(std::move(name)); }
        void setObject(std::string name) override { owner->setObject(std::move(name)); }
        void setPenThickness(int16_t t) override { owner->setPenThickness(t); }
        void setPenStyle(int16_t s) override { owner->setPenStyle(s); }
        void setPenColor(long rgb) override { owner->setPenColor(rgb); }
        void setPenColor(int16_t r, int16_t g, int16_t b) override { owner->setPenColor(r, g, b); }
        void lineTo(double px, double py) override { owner->lineTo(px, py); }
        void moveTo(double px, double py) override { owner->moveTo(px, py); }
        void setTextFormat(double size, int16_t alignment, std::string font) override
        {
            owner->setTextFormat(size, alignment, std::move(font));
        }
        void setTextSize(double size) override { owner->setTextSize(size); }
        void setTextAlign(int16_t alignment) override { owner->setTextAlign(alignment); }
        void setTextFont(std::string font) override { owner->setTextFont(std::move(font)); }
        void write(double x, double y, std::string text, double angle, int16_t vertical) override
        {
            owner->write(x, y, std::move(text), angle, vertical);
        }
        void setBrushStyle(int16_t style) override { owner->setBrushStyle(style); }
        void setBrushColor(long rgb) override { owner->setBrushColor(rgb); }
        void setBrushColor(int16_t r, int16_t g, int16_t b) override { owner->setBrushColor(r, g, b); }
        void setClippingArea(double a, double b, double c, double d) override
        {
            owner->setClippingArea(a, b, c, d);
        }
        void clearClippingArea() override { owner->clearClippingArea(); }
        void lineToRel(double dx, double dy) override { owner->lineToRel(dx, dy); }
        void moveToRel(double dx, double dy) override { owner->moveToRel(dx, dy); }
        void startPolygon() override { owner->startPolygon(); }
        void fillPolygon() override { owner->fillPolygon(); }

        // The recording behaviour, for the owner's defaults.
        void recordClass(std::string name) { KelCanvasDriver2D::setClass(std::move(name)); }
        void recordObject(std::string name) { KelCanvasDriver2D::setObject(std::move(name)); }
        void recordPenThickness(int16_t t) { KelCanvasDriver2D::setPenThickness(t); }
        void recordPenStyle(int16_t s) { KelCanvasDriver2D::setPenStyle(s); }
        void recordPenColor(int16_t r, int16_t g, int16_t b) { KelCanvasDriver2D::setPenColor(r, g, b); }
        void recordLineTo(double x, double y) { KelCanvasDriver2D::lineTo(x, y); }
        void recordMoveTo(double x, double y) { KelCanvasDriver2D::moveTo(x, y); }
        void recordTextFormat(double s, int16_t a, std::string f)
        {
            KelCanvasDriver2D::setTextFormat(s, a, std::move(f));
        }
        void recordTextSize(double s) { KelCanvasDriver2D::setTextSize(s); }
        void recordTextAlign(int16_t a) { KelCanvasDriver2D::setTextAlign(a); }
        void recordTextFont(std::string f) { KelCanvasDriver2D::setTextFont(std::move(f)); }
        void recordWrite(double x, double y, std::string text, double angle, int16_t vertical)
        {
            KelCanvasDriver2D::write(x, y, std::move(text), angle, vertical);
        }
        void recordBrushStyle(int16_t s) { KelCanvasDriver2D::setBrushStyle(s); }
        void recordBrushColor(int16_t r, int16_t g, int16_t b) { KelCanvasDriver2D::setBrushColor(r, g, b); }
        void recordClippingArea(double a, double b, double c, double d)
        {
            KelCanvasDriver2D::setClippingArea(a, b, c, d);
        }
        void recordClearClippingArea() { KelCanvasDriver2D::clearClippingArea(); }
        void recordLineToRel(double dx, double dy) { KelCanvasDriver2D::lineToRel(dx, dy); }
        void recordMoveToRel(double dx, double dy) { KelCanvasDriver2D::moveToRel(dx, dy); }
        void recordStartPolygon() { KelCanvasDriver2D::startPolygon(); }
        void recordFillPolygon() { KelCanvasDriver2D::fillPolygon(); }
        void recordGroupBegin() { KelCanvasDriver2D::spannedTextGroupBegin(0, 0); }
        void recordGroupEnd() { KelCanvasDriver2D::spannedTextGroupEnd(); }
        void recordSpannedText(double x, double y, double dx, double dy, double offset, bool before,
                               std::string text, int16_t vertical, double* ux, double* uy)
        {
            KelCanvasDriver2D::writeSpannedText(x, y, dx, dy, offset, 0, before, std::move(text),
                                                vertical, ux, uy);
        }
        void writeBeside(double x, double y, double dx, double dy, double offset, bool before,
                         std::string text, int16_t vertical)
        {
            KelCanvasText::write(x, y, dx, dy, offset, before, std::move(text), vertical);
        }
        void writeNumber(double x, double y, double value, int16_t decimals, double angle,
                         int16_t vertical)
        {
            KelCanvasText::write(x, y, value, decimals, angle, vertical);
        }

        // What the writers and the owner read.
        std::ofstream& stream() { return output; }
        std::string& name() { return fileName; }
        std::deque<Operation>& queue() { return operations; }
        double* position() { return paperPosition; }
        double& originXRef() { return originX; }
        double& originYRef() { return originY; }
        bool layersByClass() const { return layersBinding; }
        bool strokeFont() const { return legacyFont; }
        void setStrokeFont(bool on) { legacyFont = on; }
        void setLayersByClass(bool on) { layersBinding = on; }
        double* cutBoxData() { return cutBox; }
        double* worldPositionData() { return worldPosition; }
        bool split(std::string text, std::vector<std::string>* pieces, std::vector<long>* colours)
        {
            return splitText(std::move(text), pieces, colours);
        }
        void turtle(double angle, double length, double* x, double* y)
        {
            computeTurtle(angle, length, x, y);
        }
        void closeStream() { KelCanvas3D::close(); }
        using KelCanvasAbstract::processClipping;
        using KelCanvasAbstract::processMoving;
        using KelCanvasAbstract::processWriting;
    };

    Engine engine{this};
};
