#include "editor/CEditorDlg.h"

#include "editor/CFindDlg.h"
#include "editor/CGotoLineDlg.h"
#include "editor/CReplaceDlg.h"
#include "host/ScriptHost.h"
#include "objects/PromptInt.h"

#include "kelplat/CrtRand.h"
#include "kelplat/Shell.h"
#include "kelui/CFileDialog.h"
#include "kelui/EditComponent.h"
#include "kelui/KeyDelivery.h"
#include "kelui/MessageBoxService.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// The fixed keyword lists of the C-like lexer: set 0 the language's words, set 1 the
// built-in functions.
const char* const kKeywordsA =
    "bits bits8 bits16 bits32 bool array string double float dictionary int int8 int16 int32 int64 "
    "uint uint8 uint16 uint32 true false null this and break case class const continue default do or "
    "out else for if import not return struct switch void while xor";
const char* const kKeywordsB =
    "OpenInputFile CloseInputFile OpenOutputFile CloseOutputFile Format Print Input Inkey Clear "
    "SetTextColor SetTextBold ResetText GoToXY SetMaxRunTime GetSystemTime Prompt Question "
    "Information Warning Error Progress StrSize StrFind StrRevFind StrInsert StrSubstring StrChr "
    "StrAsc StrTrim StrToUpper StrToLower acos asin atan atan2 ceil cos cosh exp fabs abs floor fmod "
    "log log10 pow sin sinh sqrt tan tanh hypot j0 j1 jn y0 y1 yn GetCookie SetCookie ClearCookies "
    "DeleteCookie addCategory addProperty addOption addOptionProperty getProperty edit addHint "
    "addEnableConstraint messageBox clear View Plot Object ResetDefinition GetNextDefinition "
    "GetCurrentDefinitionIndex SetCurrentDefinitionIndex GetMissingValue GetDefaultValue "
    "GetHoleNames GetNbHoles ResetHole GetNextHole GetHoleName GetCurrentHoleIndex "
    "SetCurrentHoleIndex SetCurrentHole GetHolePosition GetHoleDeviation GetHolePositionByBench "
    "GetAssaySize ResetAssay GetNextAssay ResetAssayValue GetNextAssayValue GetAssayValue "
    "ResetLithology GetNextLithology ResetAlteration GetNextAlteration ResetMineralization "
    "GetNextMineralization ResetRQD GetNextRQD ResetGeochemistry GetNextGeochemistry ResetStructure "
    "GetNextStructure GetIntervalSize ResetInterval GetNextInterval GetCurrentInterval "
    "DeleteAllIntervals CreateInterval DeleteCurrentInterval CreateNamedInterval GetUseDilution "
    "SetCurrentInterval SetIntervalTag SetIntervalLimits ResetIntervalTemp DeleteIntervalSet "
    "CreateIntervalInterAssays ResetIntervalValue GetNextIntervalValue GetIntervalValue "
    "GetIntervalBySelectionIsUsingDilution GetCapping DeleteAllComposites CreateComposite "
    "CreateCompositeByInterval ClearCompositeValues SetCompositeValue GetCompositeSize "
    "ResetComposite GetNextComposite ResetCompositeValue GetNextCompositeValue GetCompositeValue "
    "Autorun ClearSelection AddToSelection GetBmHashCode GetEnvHashCode GetEnvVolume GetBm GetBmSize "
    "GetBmNextValue CreateBoolEnv GetComposHashCode SendEnvCommand SendEnvCommandEx SendBmCommand "
    "SendBmCommandEx SendComposCommand SendComposCommandEx SendCadCommand SendCadCommandEx "
    "SendIntervalsCommand SendIntervalsCommandEx GetGridZBlockSize GetZMinGridExtent "
    "GetZMaxGridExtent ResetPrismByTag ResetFigureByTag ResetGeolineByTag GetNextPrism GetNextFigure "
    "GetNextGeoline GetPrismMetrics GetFigureMetrics GetGeolineLength IsInsidePrism IsInsideFigure "
    "ProgressBar SetReturnValue Query FetchDouble FetchLong FetchString FetchRow FetchSkipRow "
    "HaveResult GetLastError GetHoleNames GetHoleTypes GetHoleData GetIntervalsData "
    "CreateIntervalData GetNamedInterval SetNamedInterval DeleteInterval ReplaceInterval "
    "CreateInterval isEmpty toLower toUpper split length size get ToString GetTables GetFields "
    "GetFieldTypes GetBlockModels GetEnvelopes GetIntervals GetComposites GetCadObjects "
    "GetAddedObjectNames";
const char* const kSourceFilter = "Source Files (*.as)|*.as|All Files (*.*)|*.*||";
constexpr DWORD kPathMustExist = 0x800;

void editorMessageBox(const std::string& text, uint32_t style)
{
    kel::ui::MessageBoxRequest request;
    request.text = text;
    request.style = style;
    kel::ui::MessageBoxService::show(request);
}

} // namespace

std::string CEditorDlg::messageText;
int CEditorDlg::lastKey = 0;
const char* const CEditorDlg::kAboutSecondLine = "Scripts of the embedded script language";

DialogTemplate CEditorDlg::resource()
{
    DialogTemplate t;
    t.caption = "Script Editor";
    t.cx = 426;
    t.cy = 315;
    t.style = 0x96CF0040;
    t.fontFace = "MS Sans Serif";
    t.fontPoints = 8;
    return t;
}

std::string CEditorDlg::menuResource()
{
    return R"(129 MENU
BEGIN
POPUP "&File"
BEGIN
    MENUITEM "&New", 57600
    MENUITEM "&Open...", 57601
    MENUITEM "Save\tCtrl+s", 57603
    MENUITEM "Save &As...", 32773
    MENUITEM SEPARATOR
    MENUITEM "E&xit", 32774
END
POPUP "&Edit"
BEGIN
    MENUITEM "Find...\tCtrl+F", 32784
    MENUITEM "Replace...\tCtrl+H", 57641
    MENUITEM "Goto Line...\tCtrl+G", 32785
    MENUITEM SEPARATOR
    MENUITEM "Crypt / Uncrypt...", 32801
END
POPUP "&View"
BEGIN
    MENUITEM "Display Line Numbers", 32776, CHECKED
    MENUITEM "Display Bookmark", 32777, CHECKED
    MENUITEM "Display Folding", 32778, CHECKED
    MENUITEM "Debug Auto Scroll", 32803, CHECKED
    MENUITEM "Background is black", 32787
END
POPUP "&Debug"
BEGIN
    MENUITEM "Toggle &Breakpoint\tF9", 32779
    MENUITEM "Add &Condition", 32800
    MENUITEM SEPARATOR
    MENUITEM "Goto &Next Breakpoint", 32781
    MENUITEM "Goto &Previous Breakpoint", 32782
    MENUITEM SEPARATOR
    MENUITEM "&Delete All Breakpoint", 32783
END
POPUP "&Program"
BEGIN
    MENUITEM "&Display Variable Value\tF4", 32798
    MENUITEM SEPARATOR
    MENUITEM "E&xecute\tF5", 32775
    MENUITEM "&Build\tF7", 32786
    MENUITEM SEPARATOR
    MENUITEM "Step &Over\tF11", 32793
    MENUITEM "Step &Into\tF12", 32794
    MENUITEM SEPARATOR
    MENUITEM "&Stop Debugging\tEsc", 32796
END
POPUP "&Help"
BEGIN
    MENUITEM "Help Topics\tF1", 32789
    MENUITEM SEPARATOR
    MENUITEM "&About Script Editor", 32790
END
END
)";
}

CEditorDlg::CEditorDlg(CWnd* parent)
    : CDialog(resource(), parent)
{
    scintillaModule = kel::ui::loadComponentLibrary("Scintilla.dll");
    lexillaModule = kel::ui::loadComponentLibrary("Lexilla.dll");
    m_menu.loadResourceText(menuResource());

    onCommand(ID_FILE_NEW, [this] { onNew(); });
    onCommand(ID_FILE_OPEN, [this] { onOpen(); });
    onCommand(ID_FILE_SAVE, [this] { onSave(); });
    onCommand(ID_FILE_SAVE_AS, [this] { onSaveAs(); });
    onCommand(ID_FILE_EXIT, [this] { onExit(); });
    onCommand(ID_EDIT_FIND, [this] { onFind(); });
    onCommand(ID_EDIT_REPLACE, [this] { onReplace(); });
    onCommand(ID_EDIT_GOTO_LINE, [this] { onGotoLine(); });
    onCommand(ID_EDIT_CRYPT, [this] { onCrypt(); });
    onCommand(ID_VIEW_LINE_NUMBERS, [this] { toggleView(ID_VIEW_LINE_NUMBERS, lineNumbersShown); });
    onCommand(ID_VIEW_BOOKMARK, [this] { toggleView(ID_VIEW_BOOKMARK, breakpointMarginShown); });
    onCommand(ID_VIEW_FOLDING, [this] { toggleView(ID_VIEW_FOLDING, foldMarginShown); });
    onCommand(ID_VIEW_AUTO_SCROLL, [this] { toggleView(ID_VIEW_AUTO_SCROLL, autoScroll); });
    onCommand(ID_VIEW_BLACK, [this] { toggleView(ID_VIEW_BLACK, darkBackground); });
    onCommand(ID_DEBUG_TOGGLE, [this] { onToggleBreakpoint(); });
    onCommand(ID_DEBUG_CONDITION, [this] { onAddCondition(); });
    onCommand(ID_DEBUG_REMOVE, [this] { onRemoveBreakpoint(); });
    onCommand(ID_DEBUG_NEXT, [this] { onNextBreakpoint(); });
    onCommand(ID_DEBUG_PREVIOUS, [this] { onPreviousBreakpoint(); });
    onCommand(ID_DEBUG_DELETE_ALL, [this] { onDeleteAllBreakpoints(); });
    onCommand(ID_PROGRAM_VALUE, [this] { onDisplayVariableValue(); });
    onCommand(ID_PROGRAM_EXECUTE, [this] { onExecute(); });
    onCommand(ID_PROGRAM_BUILD, [this] { onBuild(); });
    onCommand(ID_PROGRAM_STEP_OVER, [this] { onStepOver(); });
    onCommand(ID_PROGRAM_STEP_INTO, [this] { onStepInto(); });
    onCommand(ID_PROGRAM_STOP, [this] { onStopDebugging(); });
    onCommand(ID_HELP_TOPICS, [this] { onHelp(); });
    onCommand(ID_HELP_ABOUT, [this] { onAbout(); });
}

CEditorDlg::~CEditorDlg()
{
    if (IsWindow())
        DestroyWindow();
}

void CEditorDlg::SetSearchFlags(int flags)
{
    searchFlags = flags;
}

LRESULT CEditorDlg::editor(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!editorWindow || !editorWindow->IsWindow())
        return 0;
    return editorWindow->SendMessage(message, wParam, lParam);
}

LRESULT CEditorDlg::output(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!outputWindow || !outputWindow->IsWindow())
        return 0;
    return outputWindow->SendMessage(message, wParam, lParam);
}

// ---- Setting up --------------------------------------------------------------------------

void CEditorDlg::setupEditor()
{
    if (editorWindow)
        return;
    auto pane = std::make_unique<CWnd>();
    if (!pane->CreateEx(0, "Scintilla", "", 0x52010000, CRect(10, 10, 510, 410), this, 0)) {
        editorMessageBox("Unable to create editor window.", 0x10);
        return;
    }
    m_editorPane = std::move(pane);
    editorWindow = m_editorPane.get();

    // A lexer library without its entry leaves the pane without colouring.
    if (auto create = reinterpret_cast<CreateLexerFn>(kel::ui::componentEntry(lexillaModule, "CreateLexer")))
        editor(SCI_SETILEXER, 0, reinterpret_cast<LPARAM>(create("cpp")));

    editor(SCI_STYLECLEARALL);
    editor(SCI_STYLESETFORE, 0, 0x000000);
    editor(SCI_STYLESETBACK, 0, 0xFFFFFF);
    editor(SCI_STYLESETSIZE, 0, 11);
    editor(SCI_STYLESETFONT, 0, reinterpret_cast<LPARAM>("Courrier"));
    editor(SCI_SETKEYWORDS, 0, reinterpret_cast<LPARAM>(kKeywordsA));
    editor(SCI_STYLESETFORE, 5, 0x800000);
    editor(SCI_STYLESETBOLD, 5, 1);
    editor(SCI_SETKEYWORDS, 1, reinterpret_cast<LPARAM>(kKeywordsB));
    editor(SCI_STYLESETFORE, 16, 0xFFFF00);
    editor(SCI_STYLESETBOLD, 16, 1);
    editor(SCI_STYLESETITALIC, 16, 1);
    editor(SCI_SETTABWIDTH, 4);
    editor(SCI_SETINDENTATIONGUIDES, 1);
    editor(SCI_SETPROPERTY, reinterpret_cast<WPARAM>("fold"), reinterpret_cast<LPARAM>("1"));
    editor(SCI_SETPROPERTY, reinterpret_cast<WPARAM>("fold.comment"), reinterpret_cast<LPARAM>("1"));
    editor(SCI_SETFOLDFLAGS, 16);
    editor(SCI_SETMARGINMASKN, 2, static_cast<LPARAM>(0xFE000000u));
    editor(SCI_SETMODEVENTMASK, 3);
    editor(SCI_SETMARGINSENSITIVEN, 2, 1);
    editor(SCI_MARKERDEFINE, 31, 7);
    editor(SCI_MARKERDEFINE, 30, 8);
    for (const int marker : {29, 28, 25, 26, 27})
        editor(SCI_MARKERDEFINE, static_cast<WPARAM>(marker), 5);
    editor(SCI_CONVERTEOLS, 2);
    editor(SCI_SETEOLMODE, 2);

    if (!outputWindow) {
        auto out = std::make_unique<CWnd>();
        if (out->CreateEx(0, "Scintilla", "", 0x52010000, CRect(10, 10, 510, 410), this, 0)) {
            m_outputPane = std::move(out);
            outputWindow = m_outputPane.get();
            output(SCI_SETTABWIDTH, 4);
            output(SCI_STYLESETFONT, 32, reinterpret_cast<LPARAM>("Courier New"));
        } else {
            editorMessageBox("Unable to create output window", 0x10);
        }
    }

    applyLightColours();
    showLineNumbers(true);
    editor(SCI_SETMARGINWIDTHN, 2, 16);
    foldMarginShown = true;
    editor(SCI_SETMARGINWIDTHN, 1, 16);
    breakpointMarginShown = true;

    autoScroll = true;
    markersReplaced = false;
    modified = false;
    searchFlags = 0;
    darkBackground = false;
    debugging = false;
    filePath.clear();
    untitled = false;
    ScriptHost::instance().currentContext = nullptr;
    for (const UINT id : {ID_PROGRAM_STEP_OVER, ID_PROGRAM_STEP_INTO, ID_PROGRAM_STOP})
        m_menu.EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED);
}

void CEditorDlg::applyLightColours()
{
    applyColours(false);
}

void CEditorDlg::applyDarkColours()
{
    applyColours(true);
}

void CEditorDlg::applyColours(bool dark)
{
    const auto pick = [dark](COLORREF light, COLORREF black) { return static_cast<LPARAM>(dark ? black : light); };
    editor(SCI_STYLESETFORE, 33, pick(0x000000, 0x000000));
    editor(SCI_STYLESETFORE, 34, pick(0xFFC8C8, 0xFFFFFF));
    editor(SCI_STYLESETBACK, 34, pick(0xFFFFFF, 0x000000));
    editor(SCI_STYLESETSIZE, 34, 10);
    editor(SCI_STYLESETFONT, 34, reinterpret_cast<LPARAM>("Courier New"));
    editor(SCI_STYLESETFORE, 32, pick(0x000000, 0x969696));
    editor(SCI_STYLESETBACK, 32, pick(0xFFFFFF, 0x000000));
    editor(SCI_STYLESETSIZE, 32, 10);
    editor(SCI_STYLESETFONT, 32, reinterpret_cast<LPARAM>("Courier New"));

    struct StyleColour {
        int style;
        COLORREF light;
        COLORREF dark;
    };
    static const StyleColour table[] = {
        {0, 0x006400, 0x00FF00}, {1, 0x006400, 0x00FF00}, {2, 0x006400, 0x00FF00}, {3, 0x006400, 0x00FF00},
        {5, 0xFF0000, 0xFFC8C8}, {4, 0x0000FF, 0x9696FF}, {6, 0x0000FF, 0x9696FF}, {7, 0x0000FF, 0x9696FF},
        {8, 0x0000FF, 0x9696FF}, {9, 0x000000, 0xFFFFFF}, {10, 0xFF0000, 0xFFC8C8}, {11, 0x000000, 0xFFFFFF},
        {16, 0x000000, 0xFFFFFF}, {-1, 0, 0},
    };
    for (const StyleColour* entry = table; entry->style != -1; ++entry) {
        editor(SCI_STYLESETFORE, static_cast<WPARAM>(entry->style), pick(entry->light, entry->dark));
        editor(SCI_STYLESETBACK, static_cast<WPARAM>(entry->style), pick(0xFFFFFF, 0x000000));
    }
    editor(SCI_SETCARETFORE, static_cast<WPARAM>(pick(0x000000, 0xFFFFFF)));
    editor(SCI_SETSELFORE, 1, pick(0xFFFFFF, 0x000000));
    editor(SCI_SETSELBACK, 1, pick(0xFF0000, 0xFFC8C8));
    output(SCI_STYLESETFORE, 32, pick(0x000000, 0xFFFFFF));
    output(SCI_STYLESETBACK, 32, pick(0xFFFFFF, 0x000000));
    output(SCI_SETSELFORE, 1, pick(0xFFFFFF, 0x000000));
    output(SCI_SETSELBACK, 1, pick(0xFF0000, 0xFFC8C8));
    output(SCI_STYLECLEARALL);
    editor(SCI_SETCARETLINEBACK, static_cast<WPARAM>(pick(0xFFE8E8, 0x505050)));
    editor(SCI_SETCARETLINEVISIBLE, 1);
}

int CEditorDlg::lineNumberWidth(intptr_t lines)
{
    int digits = 1;
    for (intptr_t n = lines; n > 0; n /= 10)
        ++digits;
    return digits * 8 + 12;
}

void CEditorDlg::showLineNumbers(bool show)
{
    if (show == lineNumbersShown)
        return;
    lineNumbersShown = show;
    editor(SCI_SETMARGINWIDTHN, 0, show ? lineNumberWidth(editor(SCI_GETLINECOUNT)) : 0);
}

void CEditorDlg::layoutPanes()
{
    CRect client;
    GetClientRect(&client);
    CRect top = client;
    top.bottom -= kOutputHeight;
    if (editorWindow && editorWindow->IsWindow())
        editorWindow->MoveWindow(top, true);
    if (outputWindow && outputWindow->IsWindow())
        outputWindow->MoveWindow(CRect(client.left, top.bottom, client.right, top.bottom + kOutputHeight), true);
}

// ---- Texts of the panes ------------------------------------------------------------------

void CEditorDlg::printOutput(const std::string& text)
{
    output(SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::string CEditorDlg::readPane(CWnd* pane, intptr_t extra)
{
    if (!pane || !pane->IsWindow())
        return {};
    const auto length = static_cast<intptr_t>(pane->SendMessage(SCI_GETLENGTH));
    if (length <= 0)
        return {};
    std::string buffer(static_cast<size_t>(length + extra), '\0');
    pane->SendMessage(SCI_GETTEXT, static_cast<WPARAM>(length + 1), reinterpret_cast<LPARAM>(buffer.data()));
    buffer.resize(static_cast<size_t>(length));
    return buffer;
}

std::string CEditorDlg::getOutputText()
{
    return readPane(outputWindow, 1);
}

std::string CEditorDlg::getEditorText()
{
    return readPane(editorWindow, 9);
}

void CEditorDlg::setEditorText(const std::string& text)
{
    editor(SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    modified = false;
}

std::string CEditorDlg::getSelectedText()
{
    const auto length = static_cast<intptr_t>(editor(SCI_GETSELECTIONEND) - editor(SCI_GETSELECTIONSTART));
    if (length < 0 || length >= 0x7FFFFFFF)
        return {};
    std::string buffer(static_cast<size_t>(length + 2), '\0');
    editor(SCI_GETSELTEXT, 0, reinterpret_cast<LPARAM>(buffer.data()));
    buffer.resize(static_cast<size_t>(length));
    return buffer;
}

intptr_t CEditorDlg::getSelectionStart()
{
    return editor(SCI_GETSELECTIONSTART);
}

intptr_t CEditorDlg::getSelectionEnd()
{
    return editor(SCI_GETSELECTIONEND);
}

void CEditorDlg::gotoPosition(intptr_t position)
{
    editor(SCI_GOTOPOS, static_cast<WPARAM>(position));
}

void CEditorDlg::updateTitle(const std::string& path)
{
    if (path.empty()) {
        SetWindowText("Script Editor");
        return;
    }
    // The name after the last folder separator of either kind.
    const size_t slash = path.find_last_of("\\/");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    SetWindowText("Script Editor - " + name + (modified ? "*" : ""));
}

// ---- Life ----------------------------------------------------------------------------------

bool CEditorDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    programFolder = error ? std::string() : program.parent_path().string();
    setupEditor();
    layoutPanes();
    setEditorText(scriptText);
    editor(SCI_SETSELECTIONSTART, 0);
    editor(SCI_SETSELECTIONEND, 0);
    return true;
}

void CEditorDlg::closeWindow()
{
    if (editorWindow && editorWindow->IsWindow())
        scriptText = getEditorText();
    EndDialog(IDCANCEL);
}

LRESULT CEditorDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        closeWindow();
        return 0;
    case WM_SIZE: {
        const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
        layoutPanes();
        return result;
    }
    case WM_SYSCOMMAND:
        if (wParam >= 16 && wParam <= 31) {
            onAbout();
            return 0;
        }
        break;
    case WM_DESTROY:
        // The search windows end with the editor.
        for (CWnd* window : CWnd::topLevelWindows())
            if (CWnd::isLive(window) && window->GetOwner() == this
                && (dynamic_cast<CFindDlg*>(window) || dynamic_cast<CReplaceDlg*>(window)))
                window->DestroyWindow();
        if (m_editorPane && m_editorPane->IsWindow())
            m_editorPane->DestroyWindow();
        if (m_outputPane && m_outputPane->IsWindow())
            m_outputPane->DestroyWindow();
        editorWindow = nullptr;
        outputWindow = nullptr;
        break;
    default:
        break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

bool CEditorDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* n = reinterpret_cast<const SCNotification*>(lParam);
    if (!n || !editorWindow || n->nmhdr.hwndFrom != editorWindow)
        return CDialog::OnNotify(wParam, lParam, result);
    switch (n->nmhdr.code) {
    case SCN_DOUBLECLICK:
        onDisplayVariableValue();
        break;
    case SCN_UPDATEUI: {
        const intptr_t p = editor(SCI_GETCURRENTPOS) - 1;
        const intptr_t m = editor(SCI_BRACEMATCH, static_cast<WPARAM>(p));
        if (m < 0)
            editor(SCI_BRACEHIGHLIGHT, static_cast<WPARAM>(-1), -1);
        else
            editor(SCI_BRACEHIGHLIGHT, static_cast<WPARAM>(p), m);
        break;
    }
    case SCN_MODIFIED:
        modified = true;
        updateTitle(filePath);
        break;
    case SCN_MARGINCLICK:
        if (n->margin == 2)
            editor(SCI_TOGGLEFOLD, static_cast<WPARAM>(editor(SCI_LINEFROMPOSITION, static_cast<WPARAM>(n->position))));
        break;
    default:
        break;
    }
    return true;
}

bool CEditorDlg::PreTranslateKey(UINT message, int key)
{
    if (message != WM_KEYDOWN)
        return false;
    CDialog* self = this;
    switch (key) {
    case VK_F1: onHelp(); break;
    case VK_F4: onDisplayVariableValue(); break;
    case VK_F5: onExecute(); break;
    case VK_F7: onBuild(); break;
    case VK_F9: onToggleBreakpoint(); break;
    case VK_F11:
        if (debugging)
            onStepOver();
        break;
    case VK_F12:
        if (debugging)
            onStepInto();
        break;
    default:
        if (isKeyDown(VK_CONTROL) && (key == 'F' || key == 'G' || key == 'H' || key == 'S')) {
            if (key == 'F')
                onFind();
            else if (key == 'G')
                onGotoLine();
            else if (key == 'H')
                onReplace();
            else
                onSave();
            kel::ui::discardKeyMessage();
        }
        break;
    }
    if (CWnd::isLive(self))
        updateCommandStates();
    return false;
}

void CEditorDlg::updateCommandStates()
{
    const UINT state = debugging ? MF_ENABLED : MF_GRAYED;
    for (const UINT id : {ID_PROGRAM_STEP_OVER, ID_PROGRAM_STEP_INTO, ID_PROGRAM_STOP})
        m_menu.EnableMenuItem(id, MF_BYCOMMAND | state);
}

void CEditorDlg::toggleView(UINT id, bool& flag)
{
    const bool on = !flag;
    switch (id) {
    case ID_VIEW_LINE_NUMBERS:
        showLineNumbers(on);
        break;
    case ID_VIEW_BOOKMARK:
        flag = on;
        editor(SCI_SETMARGINWIDTHN, 1, on ? 16 : 0);
        break;
    case ID_VIEW_FOLDING:
        flag = on;
        editor(SCI_SETMARGINWIDTHN, 2, on ? 16 : 0);
        break;
    case ID_VIEW_BLACK:
        flag = on;
        if (on)
            applyDarkColours();
        else
            applyLightColours();
        break;
    default:
        flag = on;
        break;
    }
    const bool ticked = (m_menu.GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED) != 0;
    if (ticked != flag)
        m_menu.CheckMenuItem(id, MF_BYCOMMAND | (flag ? MF_CHECKED : MF_UNCHECKED));
}

// ---- File commands ---------------------------------------------------------------------------

void CEditorDlg::onNew()
{
    stopDebugging();
    if (modified) {
        kel::ui::MessageBoxRequest request;
        request.text = "Do You Want to Save Your Changes?";
        request.style = 0x20 | 0x4;   // question icon, Yes and No
        if (kel::ui::MessageBoxService::show(request) == 6)   // Yes
            onSave();
    }
    setEditorText("");
    conditions.clear();
    filePath = "Untitled";
    untitled = true;
    updateTitle(filePath);
}

void CEditorDlg::onOpen()
{
    stopDebugging();
    CFileDialog dialog(true, "", "", OFN_FILEMUSTEXIST | kPathMustExist | OFN_HIDEREADONLY, kSourceFilter, this);
    if (dialog.DoModal() != IDOK)
        return;
    const std::string path = dialog.GetPathName();
    // The pane keeps its text until the file has been read whole.
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status)) {
        printOutput("File does not exist");
        return;
    }
    if (std::filesystem::is_directory(status)) {
        printOutput("Error opening file");
        return;
    }
    std::string bytes;
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            printOutput("Error opening file");
            return;
        }
        in.seekg(0, std::ios::end);
        const std::streamoff length = in.tellg();
        if (length <= 0) {
            printOutput("File of zero length");
            return;
        }
        in.seekg(0, std::ios::beg);
        bytes.assign(static_cast<size_t>(length), '\0');
        if (!in.read(bytes.data(), length)) {
            printOutput("Error while reading file");
            return;
        }
    } catch (const std::bad_alloc&) {
        printOutput("Memory allocation error");
        return;
    } catch (...) {
        printOutput("Error while reading file");
        return;
    }
    conditions.clear();
    editor(SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(bytes.c_str()));
    modified = false;
    filePath = path;
    untitled = false;
    updateTitle(filePath);
}

void CEditorDlg::onSave()
{
    // "Untitled" after New names no file yet: the user is asked for one.
    if (filePath.empty() || untitled)
        onSaveAs();
    else
        writeFile(filePath);
}

void CEditorDlg::onSaveAs()
{
    CFileDialog dialog(false, "", "", OFN_FILEMUSTEXIST | kPathMustExist | OFN_HIDEREADONLY, kSourceFilter, this);
    if (dialog.DoModal() == IDOK)
        writeFile(dialog.GetPathName());
}

bool CEditorDlg::writeFile(const std::string& path)
{
    try {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (!out) {
            printOutput("Error creating file");
            return false;
        }
        const std::string bytes = getEditorText();
        if (bytes.empty())
            return true;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            printOutput("Error while writing file");
            return false;
        }
    } catch (const std::bad_alloc&) {
        printOutput("Memory allocation error");
        return false;
    } catch (...) {
        printOutput("Error while writing file");
        return false;
    }
    modified = false;
    filePath = path;
    untitled = false;
    updateTitle(filePath);
    return true;
}

void CEditorDlg::onExit()
{
    stopDebugging();
    EndDialog(0);
}

void CEditorDlg::onHelp()
{
    const std::filesystem::path manual = std::filesystem::path(programFolder) / "scripting_manual" / "index.html";
    if (kel::shellOpen(manual) <= 32)
        editorMessageBox("Documentation files not found.", 0x10);
}

void CEditorDlg::onAbout()
{
    CAboutDlg about;
    about.setParentWindow(this);
    about.DoModal();
}

// ---- Scramble --------------------------------------------------------------------------------

void CEditorDlg::scramble(std::string& bytes, int key)
{
    kel::crt::srand(static_cast<unsigned int>(key));
    for (char& byte : bytes)
        if (static_cast<signed char>(byte) > 31)
            byte = static_cast<char>(byte ^ (kel::crt::rand() % 31));
}

void CEditorDlg::onCrypt()
{
    PromptInt prompt;
    prompt.m_label = "Key:";
    prompt.m_value = lastKey;
    prompt.DoModal();
    lastKey = prompt.m_value;
    std::string bytes = getEditorText();
    if (bytes.empty())
        return;
    scramble(bytes, lastKey);
    editor(SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(bytes.c_str()));
}

// ---- The about box -----------------------------------------------------------------------------

DialogTemplate CAboutDlg::resource()
{
    DialogTemplate t;
    t.caption = "About Script Editor";
    t.cx = 235;
    t.cy = 55;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.fontFace = "MS Sans Serif";
    t.fontPoints = 8;
    t.items = {
        {"STATIC", "", 0xFFFF, CRect(11, 17, 31, 37), WS_CHILD | WS_VISIBLE | 0x3, 0},
        {"STATIC", "Quarvex Script Editor Version 2.0", 0xFFFF, CRect(40, 10, 159, 18), WS_CHILD | WS_VISIBLE, 0},
        {"STATIC", CEditorDlg::kAboutSecondLine, 0xFFFF, CRect(40, 25, 175, 33), WS_CHILD | WS_VISIBLE, 0},
        {"BUTTON", "OK", IDOK, CRect(178, 7, 228, 21), WS_CHILD | WS_VISIBLE | WS_TABSTOP | 0x1, 0},
    };
    return t;
}

CAboutDlg::CAboutDlg()
    : CDialog(resource(), nullptr)
{
}
