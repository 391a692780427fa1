#pragma once
#include <map>
#include <sstream>
#include <string>
#include <vector>

class ScriptObject;

// The process-wide store of remembered parameters: per identifier any number of named
// parameter sets (the text of a sheet's values) and the name of the set used last.
// One object serves one identifier; the store itself is shared. Names and texts are
// kept byte for byte as given.
class ScriptParameters {
public:
    ScriptParameters(const std::string& id, const std::string& title);
    virtual ~ScriptParameters() = default;

    // The text chosen by the user (from the set chooser or a parameter file); empty
    // when nothing was chosen.
    std::stringstream load();
    // Stores the text under a name chosen by the user; returns that name, or an empty
    // text when the set used last was overwritten or nothing was stored.
    std::string save(const std::string& text);
    // Stores the text as the set used last (under defaultName when there is none).
    void saveLast(const std::string& text, const std::string& defaultName);
    // The text of the set used last and its name; empty, leaving *name, when there is none.
    std::stringstream getLast(std::string* name);

    static void clear();
    // The flags unescape and escape are kept for the callers of the project file:
    // texts are stored as they are and cross the database as bound parameters, so
    // escaping changes nothing. Unescaping still reads texts of older project files,
    // where an apostrophe was stored as the lone byte 0xC8 and a double quote as 0xC9.
    static void setParam(const std::string& id, const std::string& setName, const std::string& text,
                         bool unescape);
    static void setLast(const std::string& id, const std::string& name, bool unescape);
    static std::vector<std::string> getAllScripts();
    static std::map<std::string, std::string> getAllParams(const std::string& id, bool escape);
    static std::map<std::string, std::string> getAllLasts(bool escape);

    // A text of an older project file with its escaped quotes restored; bytes 0xC8 and
    // 0xC9 that begin a UTF-8 character stay.
    static std::string unescapeText(const std::string& text);

protected:
    // Shows the set chooser; true when it closed with OK.
    virtual bool editChooser(ScriptObject& chooser);

private:
    std::string createName(const std::string& name) const;
    static std::stringstream loadFromFile(std::string* path);
    static std::string saveToFile(const std::string& text);

    std::string m_id;
    std::string m_title;

    static std::map<std::string, std::map<std::string, std::string>> m_parameters;
    static std::map<std::string, std::string> m_last;
};
