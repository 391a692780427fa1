#include "plot/PostScriptPageWriter.h"

#include <cmath>
#include <sstream>

namespace {

void writePsColour(std::ostream& out, int16_t r, int16_t g, int16_t b)
{
    out << r / 255.0 << ' ' << g / 255.0 << ' ' << b / 255.0 << " setrgbcolor\n";
}

void writePsPoint(std::ostream& out, double x, double y, const char* op)
{
    out << x << " inch " << y << " inch " << op << '\n';
}

}  // namespace

std::string PostScriptPageWriter::normalizeString(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        if (c == '\\' || c == '(' || c == ')')
            result += '\\';
        result += c;
    }
    return result;
}

std::string PostScriptPageWriter::print(const std::string& text, int16_t alignment)
{
    std::ostringstream out;
    out.setf(std::ios::fixed, std::ios::floatfield);
    const std::string normal = normalizeString(text);
    std::vector<std::string> pieces;
    std::vector<long> colours;
    const bool markup = normal.empty() || split(normal, &pieces, &colours);
    auto alignLine = [&](const std::string& shown) {
        if (alignment == 2)
            out << '(' << shown << ") stringwidth pop 2 div neg 0 rmoveto\n";
        else if (alignment == 3)
            out << '(' << shown << ") stringwidth pop 1 div neg 0 rmoveto\n";
    };
    if (markup) {
        std::string whole;
        for (const std::string& p : pieces)
            whole += p;
        alignLine(whole);
        for (size_t i = 0; i < pieces.size(); ++i) {
            const long c = colours[i];
            writePsColour(out, int16_t(c & 0xFF), int16_t((c >> 8) & 0xFF),
                          int16_t((c >> 16) & 0xFF));
            out << '(' << pieces[i] << ") show\n";
        }
    } else {
        alignLine(normal);
        out << '(' << normal << ") show\n";
    }
    return out.str();
}

void PostScriptPageWriter::write(std::ostream& out, std::deque<Operation>& queue, double width,
                                 double height)
{
    bool pathOpen = false;
    bool visible = true;
    double remX = 0, remY = 0;
    int16_t pen[3] = {0, 0, 0};
    int16_t brush[3] = {0, 0, 0};
    int16_t alignment = 1;

    out << "/inch {72 mul} def\n";
    out << "<< /PageSize [" << width << " inch " << height << " inch] >> setpagedevice\n";
    out << "0 setlinecap\n1 setlinejoin\n[ ] 0 setdash\n1 setlinewidth\n0 0 0 setrgbcolor\n";

    auto strokePending = [&] {
        if (pathOpen && visible) {
            out << "stroke\n";
            pathOpen = false;
        }
    };

    while (!queue.empty()) {
        const Operation op = std::move(queue.front());
        queue.pop_front();
        switch (op.code) {
        case 1:
            strokePending();
            out << "initclip\n";
            out << op.d0 << " inch " << op.d1 << " inch " << op.d2 - op.d0 << " inch "
                << op.d3 - op.d1 << " inch rectclip\n";
            break;
        case 2:
            out << "initclip\n";
            break;
        case 20:
            strokePending();
            brush[0] = op.red;
            brush[1] = op.green;
            brush[2] = op.blue;
            break;
        case 30:
            strokePending();
            out << op.value << " setlinewidth\n";
            break;
        case 40:
            strokePending();
            visible = true;
            switch (op.value) {
            case 0:
                visible = false;
                break;
            case 1:
            case 8:
                out << "[] 0 setdash\n";
                break;
            case 2:
                out << "[1 1] 0 setdash\n";
                break;
            case 3:
                out << "[3 3] 0 setdash\n";
                break;
            case 4:
                out << "[3 3 1 3] 0 setdash\n";
                break;
            case 5:
                out << "[3 3 1 3 1 3] 0 setdash\n";
                break;
            case 6:
                out << "[3 3 1 3 1 3 1 3] 0 setdash\n";
                break;
            case 7:
                out << "[6 6] 0 setdash\n";
                break;
            default:
                break;
            }
            break;
        case 50:
            strokePending();
            pen[0] = op.red;
            pen[1] = op.green;
            pen[2] = op.blue;
            writePsColour(out, pen[0], pen[1], pen[2]);
            break;
        case 60:
            strokePending();
            out << '/' << op.text << " findfont\n" << op.d6 * 1.3618 << " inch scalefont\nsetfont\n";
            alignment = op.value;
            break;
        case 100:
            strokePending();
            writePsColour(out, brush[0], brush[1], brush[2]);
            break;
        case 110:
            if (visible) {
                out << " fill\n";
                // fill consumes the path: the next line starts a new one.
                pathOpen = false;
            }
            writePsColour(out, pen[0], pen[1], pen[2]);
            break;
        case 200:
            if (!pathOpen && visible) {
                out << "newpath\n";
                pathOpen = true;
            }
            writePsPoint(out, op.d0, op.d1, "moveto");
            remX = op.d0;
            remY = op.d1;
            break;
        case 210:
            if (visible) {
                if (!pathOpen) {
                    out << "newpath\n";
                    writePsPoint(out, remX, remY, "moveto");
                    pathOpen = true;
                }
                writePsPoint(out, op.d0, op.d1, "lineto");
            }
            remX = op.d0;
            remY = op.d1;
            break;
        case 300: {
            if (!visible)
                break;
            if (pathOpen) {
                out << "stroke\n";
                pathOpen = false;
            }
            const bool rotated = !(op.d2 == 0);
            if (rotated) {
                writePsPoint(out, op.d0, op.d1, "translate");
                out << op.d2 << " rotate\nnewpath\n0 inch 0 inch moveto\n";
                remX = remY = 0;
            } else {
                out << "newpath\n";
                writePsPoint(out, op.d0, op.d1, "moveto");
                remX = op.d0;
                remY = op.d1;
            }
            out << print(op.text, alignment);
            if (rotated) {
                out << -op.d2 << " rotate\n";
                writePsPoint(out, -op.d0, -op.d1, "translate");
            }
            break;
        }
        default:
            break;
        }
    }
    if (pathOpen)
        out << "stroke\n";
    out << "showpage\n";
}
