#include "kelui/EditComponent.h"

#include "kelui/CWnd.h"
#include "kelui/HeadlessEditEngine.h"

#include <map>
#include <set>
#include <unordered_map>

namespace kel::ui {

namespace {

std::unordered_map<const CWnd*, std::unique_ptr<EditEngine>>& editEngines()
{
    static std::unordered_map<const CWnd*, std::unique_ptr<EditEngine>> engines;
    return engines;
}

// A loaded component library; its handle is its address.
struct ComponentLibrary {
    std::string name;
};

struct LexerHandle {
    std::string name;
};

std::set<std::string>& missingLibraries()
{
    static std::set<std::string> missing;
    return missing;
}

std::map<std::string, ComponentLibrary>& loadedLibraries()
{
    static std::map<std::string, ComponentLibrary> loaded;
    return loaded;
}

// The lexers that the lexer library knows; "cpp" is the C-like languages' one.
ILexer5* createEditLexer(const char* name)
{
    static LexerHandle cpp{"cpp"};
    if (name && std::string(name) == cpp.name)
        return reinterpret_cast<ILexer5*>(&cpp);
    return nullptr;
}

} // namespace

EditEngine& editEngineOf(CWnd& pane)
{
    auto& engines = editEngines();
    auto& engine = engines[&pane];
    if (!engine)
        engine = std::make_unique<HeadlessEditEngine>(pane);
    return *engine;
}

void setEditEngine(CWnd& pane, std::unique_ptr<EditEngine> engine)
{
    editEngines()[&pane] = std::move(engine);
}

bool editComponentTakes(UINT message)
{
    return (message >= 2000 && message < 5000) || message == WM_CREATE || message == WM_DESTROY || message == WM_KEYDOWN
           || message == WM_CHAR || message == WM_GETDLGCODE;
}

LRESULT editComponentProc(CWnd& pane, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= 2000 && message < 5000)
        return editEngineOf(pane).send(message, wParam, lParam);
    switch (message) {
    case WM_CREATE:
        return editClassRegistered() ? 0 : -1;
    case WM_DESTROY:
        editEngines().erase(&pane);
        return 0;
    case WM_KEYDOWN:
    case WM_CHAR:
        editEngineOf(pane).input(message, wParam, lParam);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS;
    default:
        return 0;
    }
}

void* loadComponentLibrary(const std::string& name)
{
    if (missingLibraries().count(name) || (name != "Scintilla.dll" && name != "Lexilla.dll"))
        return nullptr;
    ComponentLibrary& library = loadedLibraries()[name];
    library.name = name;
    return &library;
}

void* componentEntry(void* library, const std::string& entry)
{
    const auto* loaded = static_cast<const ComponentLibrary*>(library);
    if (!loaded || loaded->name != "Lexilla.dll" || missingLibraries().count(loaded->name) || entry != "CreateLexer")
        return nullptr;
    return reinterpret_cast<void*>(&createEditLexer);
}

std::string lexerName(const ILexer5* lexer)
{
    return lexer ? reinterpret_cast<const LexerHandle*>(lexer)->name : std::string();
}

bool editClassRegistered()
{
    return loadedLibraries().count("Scintilla.dll") != 0 && missingLibraries().count("Scintilla.dll") == 0;
}

void setComponentLibraryMissing(const std::string& name, bool missing)
{
    if (missing)
        missingLibraries().insert(name);
    else
        missingLibraries().erase(name);
}

} // namespace kel::ui
