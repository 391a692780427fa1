// Ostrel: reads a command word on standard input and runs that one GDAL operation.

#include <gdal_priv.h>
#include <gdal_utils.h>
#include <cpl_conv.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <csignal>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct ConsoleState {
    std::string fileName;
    // GDAL's geotransform order. Until an image opens it holds GDAL's default, so
    // pixel positions stay as typed.
    std::array<double, 6> affineTransform{0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
};

// Input that cannot be carried on with: the run ends with "Failed", the reason, and a
// failure status.
struct ConsoleError {
    std::string message;
};

constexpr int kErrorStatus = 1;

void print(const std::string& text)
{
    std::cout << text << std::flush;
}

void printFormatted(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    if (size > 0)
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    print(text);
}

// A whole line of input, its line end dropped (LF or CR LF); empty at the end of input.
std::string readLineAnswer()
{
    std::string line;
    if (!std::getline(std::cin, line))
        return {};
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// The leading base-10 integer of a line: blanks skipped, an optional sign and the
// digits after it; the rest of the line is ignored.
int32_t toInt32(const std::string& line)
{
    size_t i = 0;
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
        ++i;
    bool negative = false;
    if (i < line.size() && (line[i] == '+' || line[i] == '-'))
        negative = line[i++] == '-';
    const size_t firstDigit = i;
    // Past this the value is out of range whatever follows; stop growing there.
    constexpr int64_t beyond = int64_t(std::numeric_limits<int32_t>::max()) + 2;
    int64_t value = 0;
    for (; i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])); ++i)
        value = std::min(value * 10 + (line[i] - '0'), beyond);
    if (i == firstDigit)
        throw ConsoleError{"\"" + line + "\" is not a whole number."};
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min())
        throw ConsoleError{"\"" + line + "\" is outside the range of 32-bit whole numbers."};
    return static_cast<int32_t>(value);
}

int32_t readNumberAnswer(const char* prompt)
{
    print(prompt);
    return toInt32(readLineAnswer());
}

// The path typed after the prompt. The command word's line is still waiting, so the
// first line read is its rest, which is dropped.
std::string readPathAnswer(const char* prompt)
{
    print(prompt);
    readLineAnswer();
    return readLineAnswer();
}

bool printDatasetInfo(ConsoleState& state, const std::string& path)
{
    GDALAllRegister();
    auto* dataset = static_cast<GDALDataset*>(GDALOpen(path.c_str(), GA_ReadOnly));
    if (!dataset)
        return false;
    state.fileName = path;

    GDALDriver* driver = dataset->GetDriver();
    const char* longName = driver->GetMetadataItem(GDAL_DMD_LONGNAME);
    printFormatted("Driver: %s/%s\n", driver->GetDescription(), longName ? longName : "");
    printFormatted("Size is %dx%dx%d\n", dataset->GetRasterXSize(), dataset->GetRasterYSize(),
                   dataset->GetRasterCount());
    if (const char* projection = dataset->GetProjectionRef())
        printFormatted("Projection is `%s'\n", projection);
    if (dataset->GetGeoTransform(state.affineTransform.data()) == CE_None) {
        printFormatted("Origin = (%.6f,%.6f)\n", state.affineTransform[0], state.affineTransform[3]);
        printFormatted("Pixel Size = (%.6f,%.6f)\n", state.affineTransform[1], state.affineTransform[5]);
    }
    GDALClose(dataset);
    return true;
}

void rasterizeVector(const std::string& source, const std::string& output, int32_t red, int32_t green,
                     int32_t blue, int32_t width, int32_t height)
{
    GDALAllRegister();
    GDALDatasetH sourceDataset = GDALOpenEx(source.c_str(), 0, nullptr, nullptr, nullptr);
    if (!sourceDataset)
        throw ConsoleError{"Cannot open the source dataset \"" + source + "\"."};

    const std::string r = std::to_string(red), g = std::to_string(green), b = std::to_string(blue);
    const std::string w = std::to_string(width), h = std::to_string(height);
    const char* const arguments[] = {
        "-at",
        "-co", "alpha=yes",
        "-a_nodata", "255",
        "-a_nodata", "0",
        "-a_nodata", "0",
        "-a_nodata", "0",
        "-burn", r.c_str(),
        "-burn", g.c_str(),
        "-burn", b.c_str(),
        "-burn", "255",
        "-ts", w.c_str(), h.c_str(),
        "-ot", "Byte",
        nullptr};
    GDALRasterizeOptions* options =
        GDALRasterizeOptionsNew(const_cast<char**>(arguments), nullptr);
    GDALDatasetH result = GDALRasterize(output.c_str(), nullptr, sourceDataset, options, nullptr);
    GDALRasterizeOptionsFree(options);
    if (result)
        GDALClose(result);
    GDALClose(sourceDataset);
}

void translateToPng(ConsoleState& state, const std::string& destination)
{
    GDALDatasetH source = GDALOpen(state.fileName.c_str(), GA_ReadOnly);
    if (!source)
        throw ConsoleError{"Cannot open the source dataset \"" + state.fileName + "\"."};

    const char* const arguments[] = {"-of", "PNG", nullptr};
    GDALTranslateOptions* options = GDALTranslateOptionsNew(const_cast<char**>(arguments), nullptr);
    GDALDatasetH result = GDALTranslate(destination.c_str(), source, options, nullptr);
    GDALTranslateOptionsFree(options);
    if (result)
        GDALClose(result);
    GDALClose(source);
}

void transformVectorToRaster(ConsoleState& state)
{
    const std::string source = readPathAnswer("source");
    print("destination:");
    const std::string destination = readLineAnswer();
    const int32_t red = readNumberAnswer("Red:");
    const int32_t green = readNumberAnswer("Green:");
    const int32_t blue = readNumberAnswer("Blue:");
    const int32_t width = readNumberAnswer("Width:");
    const int32_t height = readNumberAnswer("Height:");

    printDatasetInfo(state, source);   // a vector-only source opens no raster: no report
    rasterizeVector(source, destination + ".tif", red, green, blue, width, height);
}

void transformToBitmap(ConsoleState& state)
{
    const std::string source = readPathAnswer("source");
    print("destination:");
    const std::string destination = readLineAnswer();

    if (!printDatasetInfo(state, source))
        throw ConsoleError{"Cannot open the source dataset \"" + source + "\"."};
    translateToPng(state, destination);
}

void kelReferenceImage(ConsoleState& state)
{
    const std::string image = readPathAnswer("Image:");
    printDatasetInfo(state, image);
    print("Points");

    std::vector<double> converted;
    double x = 0.0, y = 0.0;
    while (std::cin >> x >> y) {
        if (x == -999.0 || y == -999.0)
            break;
        double geoX = 0.0, geoY = 0.0;
        GDALApplyGeoTransform(state.affineTransform.data(), x, y, &geoX, &geoY);
        converted.push_back(geoX);
        converted.push_back(geoY);
    }
    // Something that is no number ends the points too; it is then the pause word.
    if (!std::cin.eof())
        std::cin.clear();

    std::ostringstream list;
    list.precision(10);
    for (size_t i = 0; i < converted.size(); ++i)
        list << (i ? "," : "") << converted[i];
    print(list.str() + "\n");

    std::string pause;
    std::cin >> pause;
}

// Last resort for a fault nothing handles: say "Failed" and end quietly.
extern "C" void onFault(int)
{
    static const char text[] = "Failed\n";
    [[maybe_unused]] const ssize_t n = ::write(STDOUT_FILENO, text, sizeof text - 1);
    std::_Exit(0);
}

void installLastResortHandler()
{
    std::set_terminate([] {
        std::cout << "Failed\n" << std::flush;
        std::_Exit(0);
    });
    struct sigaction action {};
    action.sa_handler = onFault;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        sigaction(signal, &action, nullptr);
}

int run()
{
    ConsoleState state;
    std::string command;
    print("Enter the Function Name\n");
    while (command != "exit") {
        command.clear();
        if (!(std::cin >> command))
            break;   // end of input: nothing more can come
        if (command == "KelReferenceImage") {
            kelReferenceImage(state);
            command = "exit";
        } else if (command == "transformToBitmap") {
            transformToBitmap(state);
            command = "exit";
        } else if (command == "transformVectorToRaster") {
            transformVectorToRaster(state);
            command = "exit";
        }
    }
    print("press a key to exit");
    std::string key;
    std::cin >> key;
    return 0;
}

} // namespace

int main()
{
    installLastResortHandler();
    // GDAL keeps no side files (.aux.xml) beside what it reads and writes.
    CPLSetConfigOption("GDAL_PAM_ENABLED", "NO");
    try {
        return run();
    } catch (const ConsoleError& error) {
        print("Failed\n" + error.message + "\n");
        return kErrorStatus;
    }
}
