#pragma once
#include "kelui/CDialog.h"
#include "kelui/CMenu.h"
#include "sql/LineParser.h"

#include <angelscript.h>

#include <map>
#include <string>
#include <vector>

class CFindDlg;
class CReplaceDlg;
namespace AngelScript {
class CScriptArray;
}

// The script editor: a resizable dialog with an editing pane (syntax colouring, line
// numbers, breakpoint and fold margins) over a 144-pixel output pane, both windows of
// the editing component, and a menu that carries every command. It keeps one script
// in ".as" files, builds and runs it through the script host and debugs it with
// breakpoints, conditions, steps and a value display.
class CEditorDlg : public CDialog {
public:
    // Command ids of the menu.
    enum Command : UINT {
        ID_FILE_NEW = 57600, ID_FILE_OPEN = 57601, ID_FILE_SAVE = 57603, ID_FILE_SAVE_AS = 32773,
        ID_FILE_EXIT = 32774, ID_EDIT_FIND = 32784, ID_EDIT_REPLACE = 57641, ID_EDIT_GOTO_LINE = 32785,
        ID_EDIT_CRYPT = 32801, ID_VIEW_LINE_NUMBERS = 32776, ID_VIEW_BOOKMARK = 32777, ID_VIEW_FOLDING = 32778,
        ID_VIEW_AUTO_SCROLL = 32803, ID_VIEW_BLACK = 32787, ID_DEBUG_TOGGLE = 32779, ID_DEBUG_CONDITION = 32800,
        ID_DEBUG_REMOVE = 32780, ID_DEBUG_NEXT = 32781, ID_DEBUG_PREVIOUS = 32782, ID_DEBUG_DELETE_ALL = 32783,
        ID_PROGRAM_VALUE = 32798, ID_PROGRAM_EXECUTE = 32775, ID_PROGRAM_BUILD = 32786,
        ID_PROGRAM_STEP_OVER = 32793, ID_PROGRAM_STEP_INTO = 32794, ID_PROGRAM_STOP = 32796,
        ID_HELP_TOPICS = 32789, ID_HELP_ABOUT = 32790,
    };
    static constexpr int kOutputHeight = 144;

    explicit CEditorDlg(CWnd* parent = nullptr);
    ~CEditorDlg() override;

    // Stores the search flags of the editing component.
    virtual void SetSearchFlags(int flags);

    static DialogTemplate resource();
    // The menu resource 129.
    static std::string menuResource();

    bool OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool PreTranslateKey(UINT message, int key) override;

    // ---- Operations on the panes --------------------------------------------------------
    void printOutput(const std::string& text);
    std::string getOutputText();
    std::string getEditorText();
    void setEditorText(const std::string& text);
    std::string getSelectedText();
    intptr_t getSelectionStart();
    intptr_t getSelectionEnd();
    void gotoPosition(intptr_t position);
    void updateTitle(const std::string& path);

    // ---- Searching ----------------------------------------------------------------------
    bool findNext(const std::string& text);
    bool findPrevious(const std::string& text);
    void replaceSelection(const std::string& text);
    int replaceAllMatches(const std::string& search, const std::string& replacement, bool inSelection);
    void addSearchText(const std::string& text);
    void addReplaceText(const std::string& text);

    // ---- Commands -----------------------------------------------------------------------
    void onNew();
    void onOpen();
    void onSave();
    void onSaveAs();
    void onExit();
    void onFind();
    void onReplace();
    void onGotoLine();
    void onCrypt();
    void onHelp();
    void onAbout();
    void onToggleBreakpoint();
    void onRemoveBreakpoint();
    void onAddCondition();
    void onNextBreakpoint();
    void onPreviousBreakpoint();
    void onDeleteAllBreakpoints();
    void onBuild();
    void onExecute();
    void onStepOver();
    void onStepInto();
    void onStopDebugging();
    void onDisplayVariableValue();

    CMenu& menu() { return m_menu; }
    // The window of the editing pane and of the output pane; null when missing.
    CWnd* editorPane() { return editorWindow; }
    CWnd* outputPane() { return outputWindow; }

    // The text of the second line of the about box.
    static const char* const kAboutSecondLine;
    // Compiler messages of the last build, shared by every editor.
    static std::string messageText;
    // The key last given to the scramble command.
    static int lastKey;
    // The scramble of text bytes with a key: each byte 32 to 127 is XOR-ed with the next
    // value of the run-time's generator modulo 31; other bytes stay and draw nothing.
    static void scramble(std::string& bytes, int key);
    // The line-number margin width for a line count.
    static int lineNumberWidth(intptr_t lines);

    // ---- State (named as the editor's members) ------------------------------------------
    std::string programFolder;
    void* scintillaModule = nullptr;
    void* lexillaModule = nullptr;
    LineParser parser{10000};
    std::map<int, std::string> conditions;
    int searchFlags = 0;
    bool modified = false;
    bool lineNumbersShown = false;
    bool breakpointMarginShown = true;
    bool foldMarginShown = true;
    bool autoScroll = true;
    bool markersReplaced = false;
    bool debugging = false;
    bool darkBackground = false;
    std::vector<int> savedBreakpoints;
    std::string filePath;
    // filePath is the "Untitled" of New, which names no file.
    bool untitled = false;
    AngelScript::asIScriptEngine* engine = nullptr;
    AngelScript::asIScriptContext* context = nullptr;
    std::string scriptText;
    std::string extraNames;
    CFindDlg* findDialog = nullptr;
    CReplaceDlg* replaceDialog = nullptr;
    std::vector<std::string> searchHistory;
    std::vector<std::string> replaceHistory;
    CWnd* editorWindow = nullptr;
    CWnd* outputWindow = nullptr;

private:
    LRESULT editor(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Selects the first match in [from, to) (backwards when from > to).
    bool findInRange(const std::string& text, intptr_t from, intptr_t to);
    // Empties the messages and the output pane and prepares the markers for a build or
    // run of the pane's text; empty when there is nothing to build.
    std::string scriptToRun();
    // The run is over: markers back, host state cleared, step commands greyed.
    void endDebugging();
    LRESULT output(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    std::string readPane(CWnd* pane, intptr_t extra);
    void setupEditor();
    void applyLightColours();
    void applyDarkColours();
    void applyColours(bool dark);
    void showLineNumbers(bool show);
    void layoutPanes();
    bool writeFile(const std::string& path);
    void toggleView(UINT id, bool& flag);
    void updateCommandStates();
    void closeWindow();

    // Breakpoints and runs.
    std::vector<int> collectBreakpoints();
    void restoreBreakpointMarkers();
    void prepareMarkers();
    void finishRun();
    void showSuspendedLine(int line);
    void enableStepCommands(bool on);
    void defineCurrentLineMarker();
    void defineErrorMarker();
    void continueRun(int mode);
    void stopDebugging();
    bool checkBreakpoint(int line);
    void loadVariables();
    intptr_t caretLine();
    void activate();

    CMenu m_menu;
    std::unique_ptr<CWnd> m_editorPane;
    std::unique_ptr<CWnd> m_outputPane;
};

// Reading the variables of a suspended script for the value display and for
// conditions. Declarations and addresses are those the script context reports.
namespace kel::script::editor {
// A number for the condition evaluator: ints, uints, floats, doubles and bools;
// false for anything else. Each integer type is read at its own width.
bool declarationToNumber(const std::string& declaration, const void* address, double& value);
std::string formatValue(const std::string& declaration, const void* address);
std::string formatArray(const std::string& declaration, const AngelScript::CScriptArray* array);
} // namespace kel::script::editor

// The about box.
class CAboutDlg : public CDialog {
public:
    CAboutDlg();
    static DialogTemplate resource();
};
