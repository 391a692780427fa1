// Reads the cells and defined names of an Office Open XML workbook (.xlsx): the
// package is unpacked with minizip and its parts parsed with libxml2.
#include "ado/AdoRecords.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <minizip/unzip.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace kel::ado {

namespace {

// One part of the package; false when it is not there.
bool readPart(unzFile zip, const std::string& name, std::string& bytes)
{
    if (unzLocateFile(zip, name.c_str(), 1) != UNZ_OK)
        return false;
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return false;
    bytes.clear();
    char buffer[65536];
    int got = 0;
    while ((got = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, static_cast<size_t>(got));
    unzCloseCurrentFile(zip);
    return got == 0;
}

using XmlDocument = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

XmlDocument parseXml(const std::string& bytes)
{
    return XmlDocument(xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "part.xml", nullptr,
                                     XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_NOBLANKS),
                       xmlFreeDoc);
}

bool named(const xmlNode* node, const char* name)
{
    return node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

std::string attribute(const xmlNode* node, const char* name)
{
    for (const xmlAttr* a = node->properties; a; a = a->next)
        if (std::strcmp(reinterpret_cast<const char*>(a->name), name) == 0 && a->children)
            return reinterpret_cast<const char*>(a->children->content);
    return std::string();
}

std::string content(const xmlNode* node)
{
    xmlChar* text = xmlNodeGetContent(node);
    std::string out = text ? reinterpret_cast<const char*>(text) : "";
    xmlFree(text);
    return out;
}

// The element children of a node with that name.
template <class Visit>
void eachChild(const xmlNode* node, const char* name, Visit visit)
{
    for (const xmlNode* child = node ? node->children : nullptr; child; child = child->next)
        if (named(child, name))
            visit(child);
}

const xmlNode* firstChild(const xmlNode* node, const char* name)
{
    for (const xmlNode* child = node ? node->children : nullptr; child; child = child->next)
        if (named(child, name))
            return child;
    return nullptr;
}

// The text of a shared string item: its t, or the t of each of its runs.
std::string itemText(const xmlNode* item)
{
    if (const xmlNode* t = firstChild(item, "t"))
        return content(t);
    std::string text;
    eachChild(item, "r", [&](const xmlNode* run) {
        if (const xmlNode* t = firstChild(run, "t"))
            text += content(t);
    });
    return text;
}

bool cellPosition(const std::string& reference, size_t& row, size_t& column)
{
    size_t i = 0, col = 0, r = 0;
    while (i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z')
        col = col * 26 + static_cast<size_t>(reference[i++] - 'A' + 1);
    while (i < reference.size() && reference[i] >= '0' && reference[i] <= '9')
        r = r * 10 + static_cast<size_t>(reference[i++] - '0');
    if (col == 0 || r == 0 || i != reference.size())
        return false;
    row = r - 1;
    column = col - 1;
    return true;
}

void readSheet(const xmlDoc* document, const std::vector<std::string>& shared, Sheet& sheet)
{
    const xmlNode* root = xmlDocGetRootElement(document);
    size_t nextRow = 0;
    eachChild(firstChild(root, "sheetData"), "row", [&](const xmlNode* row) {
        const std::string number = attribute(row, "r");
        size_t rowIndex = number.empty() ? nextRow : static_cast<size_t>(std::strtoul(number.c_str(), nullptr, 10)) - 1;
        nextRow = rowIndex + 1;
        size_t nextColumn = 0;
        eachChild(row, "c", [&](const xmlNode* cell) {
            size_t r = rowIndex, c = nextColumn;
            const std::string reference = attribute(cell, "r");
            if (!reference.empty() && !cellPosition(reference, r, c))
                return;
            nextColumn = c + 1;
            const std::string type = attribute(cell, "t");
            const xmlNode* value = firstChild(cell, "v");
            if (type == "inlineStr") {
                if (const xmlNode* inlineText = firstChild(cell, "is"))
                    sheet.set(r, c, itemText(inlineText));
                return;
            }
            if (!value)
                return;
            const std::string text = content(value);
            if (type == "s") {
                const size_t index = static_cast<size_t>(std::strtoul(text.c_str(), nullptr, 10));
                if (index < shared.size())
                    sheet.set(r, c, shared[index]);
            } else if (type == "b") {
                sheet.set(r, c, text == "1" ? "T" : "F");
            } else if (type == "str" || type == "e") {
                sheet.set(r, c, text);
            } else {
                sheet.set(r, c, numberText(std::strtod(text.c_str(), nullptr)));
            }
        });
    });
}

} // namespace

bool readXlsxWorkbook(const std::string& path, Workbook& workbook, std::string& error)
{
    std::unique_ptr<void, decltype(&unzClose)> zip(unzOpen64(path.c_str()), unzClose);
    if (!zip) {
        error = "Not a workbook: " + path;
        return false;
    }
    std::string bytes;
    if (!readPart(zip.get(), "xl/workbook.xml", bytes)) {
        error = "No workbook part in " + path;
        return false;
    }
    XmlDocument book = parseXml(bytes);
    if (!book) {
        error = "Unreadable workbook part in " + path;
        return false;
    }

    std::map<std::string, std::string> targets;  // relationship id to part name
    if (readPart(zip.get(), "xl/_rels/workbook.xml.rels", bytes))
        if (XmlDocument rels = parseXml(bytes))
            eachChild(xmlDocGetRootElement(rels.get()), "Relationship", [&](const xmlNode* rel) {
                std::string target = attribute(rel, "Target");
                target = target.rfind('/', 0) == 0 ? target.substr(1) : "xl/" + target;
                targets[attribute(rel, "Id")] = target;
            });

    std::vector<std::string> shared;
    if (readPart(zip.get(), "xl/sharedStrings.xml", bytes))
        if (XmlDocument strings = parseXml(bytes))
            eachChild(xmlDocGetRootElement(strings.get()), "si",
                      [&](const xmlNode* item) { shared.push_back(itemText(item)); });

    const xmlNode* root = xmlDocGetRootElement(book.get());
    workbook = Workbook();
    bool complete = true;
    eachChild(firstChild(root, "sheets"), "sheet", [&](const xmlNode* entry) {
        Sheet sheet;
        sheet.name = attribute(entry, "name");
        const auto target = targets.find(attribute(entry, "id"));
        std::string part = target != targets.end() ? target->second : std::string();
        if (part.empty() || !readPart(zip.get(), part, bytes)) {
            complete = false;
            return;
        }
        if (XmlDocument document = parseXml(bytes))
            readSheet(document.get(), shared, sheet);
        else
            complete = false;
        workbook.sheets.push_back(std::move(sheet));
    });
    eachChild(firstChild(root, "definedNames"), "definedName", [&](const xmlNode* name) {
        if (attribute(name, "localSheetId").empty())
            workbook.definedNames.emplace_back(attribute(name, "name"), content(name));
    });
    if (!complete) {
        error = "Missing worksheet part in " + path;
        return false;
    }
    return true;
}

} // namespace kel::ado
