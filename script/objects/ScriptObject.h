#pragma once
#include "objects/KelStamp.h"

#include "kelui/MessageBoxCodes.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class CListCtrlEx;
class CThreadedProgressText;
class CWnd;
class KelStampListener;

// The typed property bag in which every feature keeps its parameters: properties of
// nine kinds in declaration order, marked into classes (pages), categories (sections)
// and groups (lists of like elements), with rules, hints and translations. Every
// declaration and every read of a value is recorded as a script statement in the
// macro text, so that the parameters a command used can be replayed. The class also
// shows the whole system's message boxes and prompts, and is the script type "Object".
//
// Property kinds (kind letter, value column, type code):
//   b bool        m_bools    2      d real    m_doubles  1
//   l integer     m_longs    0      s text    m_texts    3
//   c colour      m_longs    0      e button  m_texts    3
//   o option      m_longs    0      f file    m_texts    3
//                                   F folder  m_texts    3
// The value operations do not look at the kind: each reads or writes the column of
// its value type.
class ScriptObject : public KelStamp {
public:
    // Button sets, icons and answers of the message boxes.
    static constexpr int BU_ABORT_RETRY_IGNORE = kel::ui::BU_ABORT_RETRY_IGNORE;
    static constexpr int BU_CANCEL_TRY_CONTINUE = kel::ui::BU_CANCEL_TRY_CONTINUE;
    static constexpr int BU_CONTINUE_ABORT = kel::ui::BU_CONTINUE_ABORT;
    static constexpr int BU_IGNORE_ALL_CANCEL = kel::ui::BU_IGNORE_ALL_CANCEL;
    static constexpr int BU_RETRY_CANCEL = kel::ui::BU_RETRY_CANCEL;
    static constexpr int BU_SKIP_ALL_CANCEL = kel::ui::BU_SKIP_ALL_CANCEL;
    static constexpr int BU_YES_NO = kel::ui::BU_YES_NO;
    static constexpr int BU_YES_NO_CANCEL = kel::ui::BU_YES_NO_CANCEL;
    static constexpr int BU_YES_NO_ALL = kel::ui::BU_YES_NO_ALL;
    static constexpr int BU_YES_NO_ALL_CANCEL = kel::ui::BU_YES_NO_ALL_CANCEL;
    static constexpr int BU_YES_ALL_NO = kel::ui::BU_YES_ALL_NO;
    static constexpr int BU_YES_ALL_NO_CANCEL = kel::ui::BU_YES_ALL_NO_CANCEL;
    static constexpr int BU_YES_ALL_NO_ALL = kel::ui::BU_YES_ALL_NO_ALL;
    static constexpr int BU_YES_ALL_NO_ALL_CANCEL = kel::ui::BU_YES_ALL_NO_ALL_CANCEL;
    static constexpr int BU_OK = kel::ui::BU_OK;
    static constexpr int BU_OK_CANCEL = kel::ui::BU_OK_CANCEL;
    static constexpr int IC_WARNING = kel::ui::IC_WARNING;
    static constexpr int IC_ERROR = kel::ui::IC_ERROR;
    static constexpr int IC_INFORMATION = kel::ui::IC_INFORMATION;
    static constexpr int IC_QUESTION = kel::ui::IC_QUESTION;
    static constexpr int RT_ABORT = kel::ui::RT_ABORT;
    static constexpr int RT_CANCEL = kel::ui::RT_CANCEL;
    static constexpr int RT_CLOSE = kel::ui::RT_CLOSE;
    static constexpr int RT_CONTINUE = kel::ui::RT_CONTINUE;
    static constexpr int RT_IGNORE = kel::ui::RT_IGNORE;
    static constexpr int RT_IGNOREALL = kel::ui::RT_IGNOREALL;
    static constexpr int RT_NO = kel::ui::RT_NO;
    static constexpr int RT_NOTOALL = kel::ui::RT_NOTOALL;
    static constexpr int RT_OK = kel::ui::RT_OK;
    static constexpr int RT_RETRY = kel::ui::RT_RETRY;
    static constexpr int RT_SKIP = kel::ui::RT_SKIP;
    static constexpr int RT_SKIPALL = kel::ui::RT_SKIPALL;
    static constexpr int RT_TRYAGAIN = kel::ui::RT_TRYAGAIN;
    static constexpr int RT_YES = kel::ui::RT_YES;
    static constexpr int RT_YESTOALL = kel::ui::RT_YESTOALL;

    // A window rectangle in screen pixels.
    struct WindowRect {
        long left = 0, top = 0, right = 0, bottom = 0;
        long width() const { return right - left; }
        long height() const { return bottom - top; }
    };

    // The limit of the iteration cursors when nothing limits them.
    static constexpr int NoLimit = 999999;

    ScriptObject();
    ScriptObject(const ScriptObject& other);
    ScriptObject& operator=(const ScriptObject& other);

    using KelStamp::addOptionProperty;
    using KelStamp::addProperty;
    using KelStamp::getHashCode;
    using KelStamp::getNextClass;
    using KelStamp::setProperty;

    // ---- Virtual operations of the property sheet, in its slot order --------------------
    ~ScriptObject() override;
    void clear() override;
    bool addProperty(const std::string& name, const std::string& label, bool value, bool enabled,
                     int32_t style, bool visible) override;
    bool addProperty(const std::string& name, const std::string& label, float value,
                     const std::string& extra, bool enabled, bool visible) override;
    bool addProperty(const std::string& name, const std::string& label, double value,
                     const std::string& extra, bool enabled, bool visible) override;
    bool addProperty(const std::string& name, const std::string& label, int value,
                     const std::string& extra, bool enabled, bool visible) override;
    bool addProperty(const std::string& name, const std::string& label, long value,
                     const std::string& extra, bool enabled, bool visible) override;
    bool addProperty(const std::string& name, const std::string& label, const char* value,
                     const char* filter, bool folder, bool enabled, bool visible) override;
    bool addProperty(const std::string& name, const std::string& label, const char* value,
                     bool enabled, bool button, bool visible) override;
    void addOption(const std::string& text) override;
    bool addOptionProperty(const std::string& name, const std::string& label, long value,
                           bool enabled, bool visible) override;
    bool addOptionProperty(const std::string& name, const std::string& label, int value,
                           bool enabled, bool visible) override;
    int32_t getPropertiesCount() const override;
    std::string getPropertyName(int32_t index) const override;
    int32_t getGroupsCount() const override;
    std::string getGroupName(int32_t index) const override;
    int32_t getGroupSize(int32_t index) const override;
    std::string getGroupElementKey(const std::string& group, int32_t index) const override;
    KelStamp* getGroupElement(const std::string& group, const std::string& key) override;
    bool setGroupElement(const std::string& group, const std::string& key, KelStamp& source) override;
    int32_t getPropertyType(int32_t index) const override;
    int32_t getPropertyTypeByName(const std::string& name) const override;
    // Each read also appends its statement to the macro text, whether the name is
    // known or not.
    bool getProperty(const std::string& name, bool* out) const override;
    bool getProperty(const std::string& name, float* out) const override;
    bool getProperty(const std::string& name, double* out) const override;
    bool getProperty(const std::string& name, long* out) const override;
    bool getProperty(const std::string& name, int* out) const override;
    bool getProperty(const std::string& name, std::string* out) const override;
    bool setProperty(const std::string& name, bool value) override;
    bool setProperty(const std::string& name, float value) override;
    bool setProperty(const std::string& name, double value) override;
    bool setProperty(const std::string& name, long value) override;
    bool setProperty(const std::string& name, int value) override;
    bool setProperty(const std::string& name, const std::string& value) override;
    bool addListener(const std::string& name, KelStampListener* listener) override;
    // Shows the properties in a property window (a sheet of pages when there are two
    // or more classes) until OK or Cancel; true after OK, the values then in the object.
    bool edit() override;
    void setTitle(const std::string& title) override;
    void addClass(const std::string& name) override;
    void addCategory(const std::string& name) override;
    // other must be a ScriptObject; anything else appends nothing and gives false.
    bool append(KelStamp& other) override;
    void resetIterators() override;
    bool getNextCategory(std::string* name) override;
    bool getNextProperty(std::string* name, int32_t* index) override;
    void addTranslation(int32_t locale, const std::string& text, const std::string& translation) override;
    void addErrorConstraint(const std::string& name, const std::string& formula,
                            const std::string& message) override;
    void addWarningConstraint(const std::string& name, const std::string& formula,
                              const std::string& message) override;
    void addEnableConstraint(const std::string& name, const std::string& formula) override;
    void addHint(const std::string& name, const std::string& text) override;
    void addComputation(const std::string& name, const std::string& formula) override;

    // ---- Virtual operations of its own ------------------------------------------------
    virtual void setWindowSize(long width, long height);
    // Reads the values of the parameter set used last.
    virtual void retrieve();
    virtual void setID(const std::string& id, bool noStore);
    virtual void addClass(const std::string& name, bool evaluate);
    virtual bool addToggleProperty(const std::string& name, const std::string& label, bool value,
                                   bool enabled, long style, bool visible);
    virtual bool addRadioProperty(const std::string& name, const std::string& label, bool value,
                                  bool enabled, long style, const std::string& group, bool visible);
    virtual bool addSliderProperty(const std::string& name, const std::string& label, long value,
                                   long step, long min, long max, bool enabled, bool visible,
                                   const std::string& style);
    virtual bool addSliderProperty(const std::string& name, const std::string& label, double value,
                                   double step, double min, double max, bool enabled, bool visible,
                                   const std::string& style);
    virtual void addSubGroup();
    virtual void closeSubGroup();
    virtual std::string getLabel(const std::string& name) const;
    virtual bool getOptionProperty(const std::string& name, std::string* out);
    virtual int prompt(const std::string& label, int value);
    virtual std::string prompt(const std::string& label, const std::string& value);
    virtual double prompt(const std::string& label, double value);

    // ---- Reference count of the script type -------------------------------------------
    void addRef();
    // Deletes the object when the count drops from 1 to 0.
    void release();
    int refCount() const { return m_refCount; }

    // ---- Values and structure ---------------------------------------------------------
    // Stores text as the text of the selected option, keeping the selection.
    bool setOptionProperty(const std::string& name, const std::string& text);
    std::vector<std::string> getClasses() const { return m_classes; }
    std::string getID() const { return m_id; }
    std::string getTitle() const { return m_title; }
    bool getNoStore() const { return m_noStore; }
    static void setLocale(long locale);
    static long getLocale();
    static void setMainWindow(CWnd* window);

    bool getNextClass(std::string* name, bool* evaluate);

    void addGroup(const std::string& name, ScriptObject& element, bool canAdd, bool canDelete,
                  bool canReorder, bool canRename);
    void addGroupElement(ScriptObject& element, const std::string& key);
    void addGroupElement(ScriptObject& element, const std::string& group, const std::string& key);
    void addGroupElement(const std::string& group, const std::string& key);
    void clearGroup(const std::string& group);
    long getGroupSize(const std::string& group) const;
    bool getGroup(const std::string& group, long index, ScriptObject* out) const;
    long getGroupElement(const std::string& group) const;
    void setGroupElement(const std::string& group, long index);
    // Values from (get) or into (set) the shared working copy of the property lists,
    // property i at position offset + i.
    void getGroupDlg(CListCtrlEx* list, long offset);
    void setGroupDlg(CListCtrlEx* list, long offset);

    // ---- Macro text -------------------------------------------------------------------
    std::string getMacro() const { return m_macro; }
    void clearMacro() { m_macro.clear(); }
    static bool getPrintMacro();
    static void setPrintMacro(bool on);
    static void swapPrintMacro();

    // ---- Rules ------------------------------------------------------------------------
    void setEnableConstraint(const std::string& name, const std::string& formula);
    // One line per property: caption, ":", value.
    std::string getLog() const;

    // ---- Secrets ----------------------------------------------------------------------
    // Marks a text property as a secret (a password): its value is stored in parameter
    // sets and parameter files protected for the user (kel::protectData) and read back
    // unprotected, and the property windows show it masked. False for an unknown name
    // or a property that is not a plain text.
    bool setSecret(const std::string& name, bool secret);
    bool isSecret(const std::string& name) const;

    // ---- Parameter sets ---------------------------------------------------------------
    bool saveToFile(const std::string& path);
    bool loadFromFile(const std::string& path);
    void saveToDb(bool asLast);
    void setSerializable(bool on);
    bool getSerializable() const { return m_serializable; }

    // ---- Message boxes and prompts -----------------------------------------------------
    int messageBox(const std::string& title, const std::string& text, int buttons, int icon,
                   const std::string& details);
    static int msgBox(const std::string& text, const std::string& title, int buttons, int icon);
    // 1 for OK or Yes, 2 for Cancel of a Yes/No/Cancel box, 0 otherwise.
    static int message(const std::string& text, const std::string& title, int icon, bool question,
                       bool cancel);
    static int messageError(const std::string& text, const std::string& title = "",
                            bool question = false, bool cancel = false);
    static int messageInfo(const std::string& text, const std::string& title = "",
                           bool question = false, bool cancel = false);
    static int messageQuestion(const std::string& text, const std::string& title = "",
                               bool question = false, bool cancel = false);
    static int messageWarning(const std::string& text, const std::string& title = "",
                              bool question = false, bool cancel = false);
    // The value of a button-set, icon or answer constant by its exact name; 0 otherwise.
    int VAL(const std::string& name) const;
    void progressText(const std::string& title, const std::string& text);
    void showHtmlDialog(const std::string& title, const std::string& text);
    // The progress text of the sheets, null when none runs.
    static CThreadedProgressText* progressTextObject();

    // ---- The script face (the script type "Object") ------------------------------------
    // Assignment that keeps this object's own reference count.
    ScriptObject& _assign(const ScriptObject& other);
    // The count a factory gives the sheet it returns.
    void _setRefCount(int count) { m_refCount = count; }
    void _setLocale(const int& locale);
    void _addTranslation(const int& locale, const std::string& text, const std::string& translation);
    void _addErrorConstraint(const std::string& name, const std::string& formula,
                             const std::string& message);
    void _addEnableConstraint(const std::string& name, const std::string& formula);
    void _addWarningConstraint(const std::string& name, const std::string& formula,
                               const std::string& message);
    void _addHint(const std::string& name, const std::string& text);
    void _addComputation(const std::string& name, const std::string& formula);
    int _messageBoxStr(const std::string& title, const std::string& text, const std::string& buttons,
                       const std::string& icon);
    int _messageBoxStrEx(const std::string& title, const std::string& text,
                         const std::string& buttons, const std::string& icon,
                         const std::string& details);
    void _progressText(const std::string& title, const std::string& text);
    int _promptInteger(const std::string& label, const int& value);
    double _promptDouble(const std::string& label, const double& value);
    std::string _promptString(const std::string& label, const std::string& value);
    void _setWindowSize(const int& width, const int& height);
    void _setTitle(const std::string& title);
    std::string _getTitle() const;
    void _setID(const std::string& id);
    std::string _getID() const;
    void _addClassA(const std::string& name, const bool& evaluate);
    void _addClassB(const std::string& name);
    void _addGroup(const std::string& name, const ScriptObject& element, const bool& canAdd,
                   const bool& canDelete, const bool& canReorder, const bool& canRename);
    void _addCategory(const std::string& name);
    bool _append(const ScriptObject& other);
    bool _addGroupElement(const ScriptObject& element, const std::string& key);
    int _getGroupElement(const std::string& group) const;
    void _setGroupElement(const std::string& group, const int& index);
    void _addOption(const std::string& text);
    bool _addLongOptionProperty(const std::string& name, const std::string& label, const int& value,
                                const bool& enabled, const bool& visible);
    bool _addStringProperty(const std::string& name, const std::string& label,
                            const std::string& value, const bool& enabled, const bool& visible);
    bool _addStringFileProperty(const std::string& name, const std::string& label,
                                const std::string& value, const std::string& extra,
                                const bool& folder, const bool& enabled, const bool& visible);
    bool _addLongProperty(const std::string& name, const std::string& label, const int& value,
                          const std::string& extra, const bool& enabled, const bool& visible);
    bool _addDoubleProperty(const std::string& name, const std::string& label, const double& value,
                            const std::string& extra, const bool& enabled, const bool& visible);
    bool _addFloatProperty(const std::string& name, const std::string& label, const float& value,
                           const std::string& extra, const bool& enabled, const bool& visible);
    bool _addBoolProperty(const std::string& name, const std::string& label, const bool& value,
                          const bool& enabled, const bool& visible);
    bool _addBoolRadioProperty(const std::string& name, const std::string& label, const bool& value,
                               const bool& enabled, const int& style, const bool& visible);
    void _getPropertyName(const int& index, std::string& name) const;
    int _getPropertyType(const int& index) const;
    int _getPropertyTypeByName(const std::string& name) const;
    bool _getNextClass(std::string& name, bool& evaluate);
    bool _getNextCategory(std::string& name);
    bool _getNextProperty(std::string& name, int& index);
    bool _getStringProperty(const std::string& name, std::string& out);
    bool _getLongProperty(const std::string& name, int& out);
    bool _getDoubleProperty(const std::string& name, double& out);
    bool _getFloatProperty(const std::string& name, float& out);
    bool _getBoolProperty(const std::string& name, bool& out);
    bool _setStringProperty(const std::string& name, const std::string& value);
    bool _setLongProperty(const std::string& name, const int& value);
    bool _setDoubleProperty(const std::string& name, const double& value);
    bool _setFloatProperty(const std::string& name, const float& value);
    bool _setBoolProperty(const std::string& name, const bool& value);

    // ---- Shared state -----------------------------------------------------------------
    static bool m_printMacro;
    static long m_locale;
    static CWnd* mainWnd;
    // Called before and after every modal window of a sheet; null until the script
    // host sets them.
    static void (*m_before)();
    static void (*m_after)();
    static std::map<std::string, long> m_winheight;
    static std::map<std::string, long> m_winwidth;
    static WindowRect s_lastRect;
    static bool s_lastRectKnown;
    static int s_requestedWidth;
    static int s_requestedHeight;
    static bool s_useRequestedSize;

protected:
    // The common step of every add operation: the new property's index, or -1 when
    // the name is taken.
    long createProperty(const std::string& name, const std::string& label, bool enabled, bool visible);
    // -1 without classes; otherwise appends other and gives 0.
    long createCompositProperties(ScriptObject& other);
    // Shows the properties first..last (inclusive) in the list: copies the object's
    // description and rules into it and its values into the shared working copy.
    void makePage(CListCtrlEx* list, long first, long last);

    // Translations into the current locale.
    std::string translate(const std::string& text) const;
    std::map<long, std::string> translate(const std::map<long, std::string>& texts) const;
    std::map<long, std::vector<std::string>> translate(
        const std::map<long, std::vector<std::string>>& texts) const;
    std::vector<std::string> translate(const std::vector<std::string>& texts) const;

private:
    long indexOf(const std::string& name) const;   // -1 when unknown
    // The object's values as the text of a parameter set, and back; reading an empty
    // text changes nothing.
    std::string writeParameterText();
    void readParameterText(const std::string& text);
    // The add operations without their statements.
    long createBool(const std::string& name, const std::string& label, bool value, bool enabled,
                    int32_t style, bool visible);
    long createInteger(const std::string& name, const std::string& label, int value,
                       const std::string& extra, bool enabled, bool visible, bool& asOption);
    long createReal(const std::string& name, const std::string& label, double value,
                    const std::string& extra, bool enabled, bool visible);
    long createOption(const std::string& name, const std::string& label, int value, bool enabled,
                      bool visible);
    void writeStatement(const std::string& print, const std::string& declaration) const;
    bool groupHasElements(const std::string& group) const;
    // Ends and drops the progress text of the sheets.
    static void forgetProgressText();

    mutable std::string m_macro;
    int m_refCount = 0;
    std::vector<std::map<std::string, std::string>> m_translations;
    bool m_serializable = true;
    std::vector<std::string> m_classes;
    std::vector<bool> m_classIsGroup;
    std::vector<int> m_classFirst;
    std::vector<int> m_classLast;
    std::vector<bool> m_classEvaluate;
    std::map<std::string, int> m_classIndex;
    std::map<std::string, ScriptObject> m_groupTemplates;
    // Mutable: asking the size of a group by position gives it an (empty) element list.
    mutable std::map<std::string, std::vector<ScriptObject>> m_groupElements;
    std::map<std::string, std::map<std::string, int>> m_groupKeyIndex;
    std::map<std::string, std::map<long, std::string>> m_groupIndexKey;
    std::map<std::string, int> m_groupFirst;
    std::map<std::string, int> m_groupSelection;
    std::map<std::string, bool> m_groupCanAdd;
    std::map<std::string, bool> m_groupCanDelete;
    std::map<std::string, bool> m_groupCanReorder;
    std::map<std::string, bool> m_groupCanRename;
    std::vector<std::string> m_groupNames;
    std::string m_currentGroup;
    std::vector<std::string> m_categories;
    std::vector<int> m_categoryFirst;
    std::map<long, std::vector<std::string>> m_optionLists;
    std::vector<std::string> m_pendingOptions;
    std::string m_id;
    bool m_noStore = false;
    std::string m_title;
    std::vector<std::string> m_names;
    std::map<long, std::string> m_hints;
    std::set<long> m_secrets;
    std::map<long, std::string> m_computations;
    std::map<long, std::vector<std::string>> m_errorConstraints;
    std::map<long, std::vector<std::string>> m_errorMessages;
    std::map<long, std::vector<std::string>> m_warningConstraints;
    std::map<long, std::vector<std::string>> m_warningMessages;
    std::map<long, std::vector<std::string>> m_enableConstraints;
    std::vector<std::string> m_labels;
    std::vector<std::string> m_extras;
    std::vector<char> m_kinds;
    std::vector<bool> m_enabled;
    std::vector<bool> m_visible;
    std::vector<KelStampListener*> m_listeners;
    std::map<std::string, int> m_nameIndex;
    std::map<int, int> m_boolStyles;
    std::map<int, int> m_boolStyleFlags;
    std::vector<std::string> m_texts;
    std::vector<int> m_longs;
    std::vector<double> m_doubles;
    std::vector<bool> m_bools;
    bool m_sizeRequested = false;
    int m_classCursor = 0;
    int m_categoryCursor = 0;
    int m_propertyCursor = 0;
    int m_classEnd = NoLimit;
    int m_categoryEnd = NoLimit;
};
