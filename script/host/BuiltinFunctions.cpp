#include "host/BuiltinFunctions.h"

#include "host/CThreadedProgressText.h"
#include "host/ConsoleWrapper.h"
#include "host/ScriptConsole.h"
#include "host/ScriptHost.h"
#include "objects/PromptDouble.h"
#include "objects/PromptFloat.h"
#include "objects/PromptInt.h"
#include "objects/PromptString.h"
#include "objects/ScriptObject.h"

#include "kelplat/Shell.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <math.h>
#include <stdexcept>

using namespace AngelScript;

namespace kel::script {

namespace {

ScriptHost& host()
{
    return ScriptHost::instance();
}

// Waits for the user inside the interactive bracket.
template <class F>
auto interactive(F&& wait)
{
    host().beginInteractive();
    struct End {
        ~End() { host().endInteractive(); }
    } end;
    return wait();
}

// ---- Files ----------------------------------------------------------------------------

bool OpenInputFile(const std::string& name)
{
    host().closeInputFile();
    host().inputFile = std::fopen(host().inScriptFolder(name).c_str(), "r");
    return host().inputFile != nullptr;
}

void CloseInputFile()
{
    host().closeInputFile();
}

bool openOutput(const std::string& name, const char* mode)
{
    host().closeOutputFile();
    host().outputFile = std::fopen(host().inScriptFolder(name).c_str(), mode);
    return host().outputFile != nullptr;
}

bool ApendOutputFile(const std::string& name)
{
    return openOutput(name, "a");
}

bool OpenOutputFile(const std::string& name)
{
    return openOutput(name, "w");
}

void CloseOutputFile()
{
    host().closeOutputFile();
}

// ---- Output -----------------------------------------------------------------------------

std::string Format(const std::string& format, const double& value)
{
    return formatNumber(format, value).value_or(std::string());
}

void Print(const std::string& text)
{
    if (std::FILE* out = host().outputFile) {
        std::fwrite(text.data(), 1, text.size(), out);
        return;
    }
    host().consoleUse();
    ScriptConsole::instance().write(text);
}

// ---- Input ------------------------------------------------------------------------------

// One line of the input file or the console, without its line end; false at the end.
bool readInputLine(std::string& line)
{
    line.clear();
    if (std::FILE* in = host().inputFile) {
        int c = std::fgetc(in);
        if (c == EOF)
            return false;
        for (; c != EOF && c != '\n'; c = std::fgetc(in))
            line += static_cast<char>(c);
        return true;
    }
    host().consoleUse();
    return ScriptConsole::instance().readLine(line);
}

void InputString(std::string& out)
{
    interactive([&] {
        std::string line;
        out = readInputLine(line) ? line : std::string();
        return 0;
    });
}

// Reads one number with the fixed format. The engine hands an output parameter as an
// uninitialised temporary that it copies to the script's variable afterwards, so a
// number that cannot be read gives 0 rather than whatever the temporary held.
template <class T>
void inputNumber(T& out, const char* format)
{
    interactive([&] {
        T value{};
        out = T{};
        bool read = false;
        if (std::FILE* in = host().inputFile) {
            read = std::fscanf(in, format, &value) == 1;
        } else {
            std::string line;
            host().consoleUse();
            read = ScriptConsole::instance().readLine(line) && std::sscanf(line.c_str(), format, &value) == 1;
        }
        if (read)
            out = value;
        return 0;
    });
}

void InputDouble(double& out)
{
    inputNumber(out, "%lf");
}

void InputFloat(float& out)
{
    inputNumber(out, "%f");
}

void InputInt(int& out)
{
    inputNumber(out, "%i");
}

int Inkey()
{
    return interactive([] {
        host().consoleUse();
        return ScriptConsole::instance().readKey();
    });
}

int InkeyText(std::string& out)
{
    const int key = Inkey();
    out = key >= 0 ? std::string(1, static_cast<char>(key)) : std::string();
    return key;
}

// ---- Console ----------------------------------------------------------------------------

void Clear()
{
    if (host().consoleReady)
        ScriptConsole::instance().clear();
}

void SetTextColor(const int& foreground, const int& background)
{
    host().consoleUse();
    ScriptConsole::instance().setForegroundColour(foreground);
    ScriptConsole::instance().setBackgroundColour(background);
}

void SetTextBold(const bool& foreground, const bool& background)
{
    host().consoleUse();
    ScriptConsole::instance().setForegroundIntensity(foreground);
    ScriptConsole::instance().setBackgroundIntensity(background);
}

void ResetText()
{
    host().consoleUse();
    ScriptConsole& console = ScriptConsole::instance();
    console.setForegroundIntensity(false);
    console.setBackgroundIntensity(false);
    console.setForegroundColour(7);
    console.setBackgroundColour(0);
}

void GoToXY(const int& x, const int& y)
{
    host().consoleUse();
    ScriptConsole::instance().setCursor(x, y);
}

// ---- Prompts and message boxes -------------------------------------------------------------

template <class Dialog, class T>
T promptNumber(const std::string& label, const T& value)
{
    return interactive([&] {
        Dialog dialog;
        dialog.m_label = label;
        dialog.m_value = value;
        dialog.DoModal();
        return static_cast<T>(dialog.m_value);
    });
}

int PromptIntValue(const std::string& label, const int& value)
{
    return promptNumber<PromptInt>(label, value);
}

float PromptFloatValue(const std::string& label, const float& value)
{
    return promptNumber<PromptFloat>(label, value);
}

double PromptDoubleValue(const std::string& label, const double& value)
{
    return promptNumber<PromptDouble>(label, value);
}

std::string PromptText(const std::string& label, const std::string& value)
{
    return interactive([&] {
        PromptString dialog;
        dialog.m_label = label;
        dialog.m_value = value;
        // The dialog holds the edited text after OK and the initial one otherwise.
        if (dialog.DoModal() != PromptDialog::IDOK)
            dialog.m_value = value;
        host().resultText = dialog.m_value;
        return host().resultText;
    });
}

bool Question(const std::string& text)
{
    return interactive([&] { return ScriptObject::messageQuestion(text, "", true, false) == 1; });
}

void Information(const std::string& text)
{
    interactive([&] { return ScriptObject::messageInfo(text, ""); });
}

void Warning(const std::string& text)
{
    interactive([&] { return ScriptObject::messageWarning(text, ""); });
}

void Error(const std::string& text)
{
    interactive([&] { return ScriptObject::messageError(text, ""); });
}

// ---- Progress ---------------------------------------------------------------------------

void Progress(const std::string& title, const std::string& text)
{
    ScriptHost& h = host();
    if (!h.progressReporter) {
        h.progressReporter = std::make_unique<CThreadedProgressText>(h.progressTitle, h.progressText);
        h.progressReporter->Start();
        h.progressReporter->showWindow(false);
    }
    if (!text.empty()) {
        h.progressReporter->showWindow(true);
    } else {
        h.progressReporter->showWindow(false);
        h.finishProgress();
    }
    if (!text.empty())
        CThreadedProgressText::copyText(h.progressText, text);
    if (!title.empty())
        CThreadedProgressText::copyText(h.progressTitle, title);
}

void ProgressText(const std::string& text)
{
    Progress(text, text);
}

// ---- Run time and clock ---------------------------------------------------------------------

void SetMaxRunTime(const double& milliseconds)
{
    double value = std::trunc(milliseconds);
    if (!(value >= 0))
        value = 0;
    if (value > std::numeric_limits<uint32_t>::max())
        value = std::numeric_limits<uint32_t>::max();
    host().maxRunTime = static_cast<uint32_t>(value);
    host().restartDeadline();
}

uint32_t GetSystemTime()
{
    return ScriptHost::now();
}

// ---- Outside programs and viewers ------------------------------------------------------------

// The folder "graphic" of the script folder, where plots and programs run.
std::string graphicFolder()
{
    return (std::filesystem::path(host().scriptFolder) / "graphic").string();
}

// Starts the first program that starts and reads its output to the end.
bool runToEnd(const std::vector<std::pair<std::string, std::string>>& candidates)
{
    ConsoleWrapper wrapper;
    std::error_code error;
    if (std::filesystem::is_directory(graphicFolder(), error))
        wrapper.setWorkingDirectory(graphicFolder());
    for (const auto& [program, arguments] : candidates) {
        if (!wrapper.start(program, arguments))
            continue;
        std::string output;
        for (std::string line = wrapper.getNextOutput(); !line.empty(); line = wrapper.getNextOutput())
            output += line;
        return true;
    }
    return false;
}

std::string externalProgram(const std::string& name)
{
    return (std::filesystem::path(host().scriptFolder) / "Moravel_External" / name).string();
}

bool Plot(const std::string& arguments)
{
    return runToEnd({{externalProgram("gnuplot"), arguments}, {"gnuplot", arguments}});
}

void startConsoleProgram(const std::string& program, const std::string& arguments)
{
    runToEnd({{externalProgram(program), graphicFolder() + "/" + arguments}, {program, arguments}});
}

bool View(const std::string& name)
{
    std::string file = name;
    for (char& c : file)
        if (c == '\\')
            c = '/';
    const int result = kel::shellOpen(host().inScriptFolder(file));
    if (result > 32)
        return true;
    ScriptObject::messageError(result == 31 ? "No viewer found!" : "File could not be opened!", "");
    return false;
}

// ---- Numbers ----------------------------------------------------------------------------------

double absValue(const double& value)
{
    return std::copysign(value, 1.0);
}

double minValue(const double& a, const double& b)
{
    return a < b ? a : b;
}

double maxValue(const double& a, const double& b)
{
    return a > b ? a : b;
}

// ---- Texts ------------------------------------------------------------------------------------

int StrSize(const std::string& text)
{
    return static_cast<int>(text.size());
}

int StrFindFrom(const std::string& text, const std::string& part, int start)
{
    if (start < 0)
        return -1;
    const long long length = static_cast<long long>(text.size());
    if (part.empty())
        return start <= length ? start : -1;
    if (start > length - static_cast<long long>(part.size()))
        return -1;
    const size_t at = text.find(part, static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int StrFind(const std::string& text, const std::string& part)
{
    return StrFindFrom(text, part, 0);
}

int StrRevFindFrom(const std::string& text, const std::string& part, int start)
{
    const size_t at = text.rfind(part, start < 0 ? std::string::npos : static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int StrRevFind(const std::string& text, const std::string& part)
{
    return StrRevFindFrom(text, part, 0);
}

// A position outside the text ends the run with a script exception. It is raised on
// the running context, not thrown: a C++ exception must not unwind through the
// engine's native call.
std::string invalidPosition()
{
    if (asIScriptContext* context = asGetActiveContext())
        context->SetException("Caught an exception from the application");
    else
        throw std::out_of_range("invalid string position");
    return {};
}

std::string StrInsert(const std::string& text, const std::string& part, int position)
{
    if (position < 0 || static_cast<size_t>(position) > text.size())
        return invalidPosition();
    host().resultText = text;
    host().resultText.insert(static_cast<size_t>(position), part);
    return host().resultText;
}

std::string StrSubstring(const std::string& text, int start, int count)
{
    if (start < 0 || static_cast<size_t>(start) > text.size())
        return invalidPosition();
    host().resultText = text.substr(static_cast<size_t>(start),
                                    count < 0 ? std::string::npos : static_cast<size_t>(count));
    return host().resultText;
}

int StrAsc(const std::string& text)
{
    return text.empty() ? 0 : static_cast<int>(static_cast<signed char>(text[0]));
}

std::string StrToUpper(const std::string& text)
{
    host().resultText = text;
    for (char& c : host().resultText)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return host().resultText;
}

std::string StrToLower(const std::string& text)
{
    host().resultText = text;
    for (char& c : host().resultText)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return host().resultText;
}

void global(asIScriptEngine* engine, const char* declaration, const asSFuncPtr& function)
{
    engine->RegisterGlobalFunction(declaration, function, asCALL_CDECL);
}

} // namespace

std::optional<std::string> formatNumber(const std::string& format, double value)
{
    std::string before;
    std::string after;
    std::string conversion;   // rebuilt from the characters accepted below
    bool converted = false;
    for (size_t i = 0; i < format.size(); ++i) {
        std::string& literal = converted ? after : before;
        if (format[i] != '%') {
            literal += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            literal += '%';
            ++i;
            continue;
        }
        if (converted)
            return std::nullopt;
        std::string spec = "%";
        size_t j = i + 1;
        while (j < format.size() && std::string_view("-+ #0").find(format[j]) != std::string_view::npos)
            spec += format[j++];
        int digits = 0;
        while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])) && digits < 3) {
            spec += format[j++];
            ++digits;
        }
        if (digits > 2)
            return std::nullopt;
        if (j < format.size() && format[j] == '.') {
            spec += format[j++];
            digits = 0;
            while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])) && digits < 3) {
                spec += format[j++];
                ++digits;
            }
            if (digits > 2)
                return std::nullopt;
        }
        if (j < format.size() && format[j] == 'l')
            ++j;
        if (j >= format.size() || std::string_view("fFeEgGaA").find(format[j]) == std::string_view::npos)
            return std::nullopt;
        spec += format[j];
        conversion = spec;
        converted = true;
        i = j;
    }
    if (!converted)
        return before;
    const int size = std::snprintf(nullptr, 0, conversion.c_str(), value);
    if (size < 0)
        return std::nullopt;
    std::string number(static_cast<size_t>(size), '\0');
    std::snprintf(number.data(), number.size() + 1, conversion.c_str(), value);
    return before + number + after;
}

void registerInteractiveFunctions(asIScriptEngine* engine)
{
    global(engine, "bool OpenInputFile( string &in )", asFUNCTION(OpenInputFile));
    global(engine, "void CloseInputFile()", asFUNCTION(CloseInputFile));
    global(engine, "bool ApendOutputFile( string &in )", asFUNCTION(ApendOutputFile));
    global(engine, "bool OpenOutputFile( string &in )", asFUNCTION(OpenOutputFile));
    global(engine, "void CloseOutputFile()", asFUNCTION(CloseOutputFile));

    global(engine, "string Format( string &in, double &in )", asFUNCTION(Format));
    global(engine, "void Print( string &in )", asFUNCTION(Print));

    global(engine, "void Input( string &out )", asFUNCTION(InputString));
    global(engine, "void Input( double &out )", asFUNCTION(InputDouble));
    global(engine, "void Input( float &out )", asFUNCTION(InputFloat));
    global(engine, "void Input( int &out )", asFUNCTION(InputInt));
    global(engine, "int Inkey()", asFUNCTION(Inkey));
    global(engine, "int Inkey(string &out)", asFUNCTION(InkeyText));

    global(engine, "void Clear()", asFUNCTION(Clear));
    global(engine, "void SetTextColor( int &in, int &in )", asFUNCTION(SetTextColor));
    global(engine, "void SetTextBold( bool &in, bool &in )", asFUNCTION(SetTextBold));
    global(engine, "void ResetText()", asFUNCTION(ResetText));
    global(engine, "void GoToXY( int &in, int &in )", asFUNCTION(GoToXY));

    global(engine, "int Prompt( string &in, int &in )", asFUNCTION(PromptIntValue));
    global(engine, "float Prompt( string &in, float &in )", asFUNCTION(PromptFloatValue));
    global(engine, "double Prompt( string &in, double &in )", asFUNCTION(PromptDoubleValue));
    global(engine, "string Prompt( string &in, string &in )", asFUNCTION(PromptText));
    global(engine, "bool Question( string &in )", asFUNCTION(Question));
    global(engine, "void Information( string &in )", asFUNCTION(Information));
    global(engine, "void Warning( string &in )", asFUNCTION(Warning));
    global(engine, "void Error( string &in )", asFUNCTION(Error));

    global(engine, "void Progress( string &in, string &in )", asFUNCTION(Progress));
    global(engine, "void Progress( string &in )", asFUNCTION(ProgressText));
}

void registerRemainingFunctions(asIScriptEngine* engine)
{
    global(engine, "void SetMaxRunTime( double &in )", asFUNCTION(SetMaxRunTime));
    global(engine, "uint GetSystemTime()", asFUNCTION(GetSystemTime));

    global(engine, "bool Plot( string &in )", asFUNCTION(Plot));
    global(engine, "bool View( string &in )", asFUNCTION(View));
    global(engine, "void startConsoleProgram(string &in, string &in)", asFUNCTION(startConsoleProgram));

    global(engine, "double abs( double &in )", asFUNCTION(absValue));
    global(engine, "double min( double &in, double &in )", asFUNCTION(minValue));
    global(engine, "double max( double &in, double &in )", asFUNCTION(maxValue));

    global(engine, "double acos(double)", asFUNCTIONPR(::acos, (double), double));
    global(engine, "double asin(double)", asFUNCTIONPR(::asin, (double), double));
    global(engine, "double atan(double)", asFUNCTIONPR(::atan, (double), double));
    global(engine, "double atan2(double, double)", asFUNCTIONPR(::atan2, (double, double), double));
    global(engine, "double ceil(double)", asFUNCTIONPR(::ceil, (double), double));
    global(engine, "double cos(double)", asFUNCTIONPR(::cos, (double), double));
    global(engine, "double cosh(double)", asFUNCTIONPR(::cosh, (double), double));
    global(engine, "double exp(double)", asFUNCTIONPR(::exp, (double), double));
    global(engine, "double fabs(double)", asFUNCTIONPR(::fabs, (double), double));
    global(engine, "double floor(double)", asFUNCTIONPR(::floor, (double), double));
    global(engine, "double fmod(double, double)", asFUNCTIONPR(::fmod, (double, double), double));
    global(engine, "double log(double)", asFUNCTIONPR(::log, (double), double));
    global(engine, "double log10(double)", asFUNCTIONPR(::log10, (double), double));
    global(engine, "double pow(double, double)", asFUNCTIONPR(::pow, (double, double), double));
    global(engine, "double sin(double)", asFUNCTIONPR(::sin, (double), double));
    global(engine, "double sinh(double)", asFUNCTIONPR(::sinh, (double), double));
    global(engine, "double sqrt(double)", asFUNCTIONPR(::sqrt, (double), double));
    global(engine, "double tan(double)", asFUNCTIONPR(::tan, (double), double));
    global(engine, "double tanh(double)", asFUNCTIONPR(::tanh, (double), double));
    global(engine, "double hypot(double, double)", asFUNCTIONPR(::hypot, (double, double), double));
    global(engine, "double j0(double)", asFUNCTIONPR(::j0, (double), double));
    global(engine, "double j1(double)", asFUNCTIONPR(::j1, (double), double));
    global(engine, "double jn(int, double)", asFUNCTIONPR(::jn, (int, double), double));
    global(engine, "double y0(double)", asFUNCTIONPR(::y0, (double), double));
    global(engine, "double y1(double)", asFUNCTIONPR(::y1, (double), double));
    global(engine, "double yn(int, double)", asFUNCTIONPR(::yn, (int, double), double));

    global(engine, "int StrSize( string &in )", asFUNCTION(StrSize));
    global(engine, "int StrFind( string &in, string &in, int start )", asFUNCTION(StrFindFrom));
    global(engine, "int StrFind( string &in, string &in )", asFUNCTION(StrFind));
    global(engine, "int StrRevFind( string &in, string &in, int start )", asFUNCTION(StrRevFindFrom));
    global(engine, "int StrRevFind( string &in, string &in )", asFUNCTION(StrRevFind));
    global(engine, "string StrInsert( string &in, string &in, int pos )", asFUNCTION(StrInsert));
    global(engine, "string StrSubstring( string &in, int start, int end )", asFUNCTION(StrSubstring));
    global(engine, "int StrAsc( string &in )", asFUNCTION(StrAsc));
    global(engine, "string StrToUpper( string &in )", asFUNCTION(StrToUpper));
    global(engine, "string StrToLower( string &in )", asFUNCTION(StrToLower));
}

} // namespace kel::script
