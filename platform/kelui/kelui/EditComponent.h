#pragma once
// The source-code editing component: windows of class "Scintilla" that take the
// component's messages (kelui/SciMessages.h). Each pane has an engine that does the
// work: the headless model by default, the toolkit's editing control when a back end
// that shows windows installs its own.
#include "kelui/SciMessages.h"

#include <memory>
#include <string>

class CWnd;

namespace kel::ui {

class EditEngine {
public:
    virtual ~EditEngine() = default;
    virtual LRESULT send(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // Input that the window model receives (keys, characters, clicks) and the engine
    // may take; true when it did.
    virtual bool input(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/) { return false; }
};

// The window procedure of the class "Scintilla", for the messages it takes.
bool editComponentTakes(UINT message);
LRESULT editComponentProc(CWnd& pane, UINT message, WPARAM wParam, LPARAM lParam);
// The engine of a pane; a pane that has none yet gets the headless model.
EditEngine& editEngineOf(CWnd& pane);
void setEditEngine(CWnd& pane, std::unique_ptr<EditEngine> engine);

// The component's libraries, loaded at run time by name: "Scintilla.dll" registers the
// window class, "Lexilla.dll" offers the entry "CreateLexer". A library stays loaded
// for the rest of the process. Null when the library is not there.
void* loadComponentLibrary(const std::string& name);
// An entry of a loaded library; null when it has none.
void* componentEntry(void* library, const std::string& entry);
// The lexer name behind a handle that "CreateLexer" gave; empty for an unknown one.
std::string lexerName(const ILexer5* lexer);
// Whether windows of the class "Scintilla" can be created.
bool editClassRegistered();
// Test support: a library that is missing does not load, and while "Scintilla.dll"
// is missing its window class is gone.
void setComponentLibraryMissing(const std::string& name, bool missing);

} // namespace kel::ui
