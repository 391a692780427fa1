#include "readers/CsvFileReader.h"

#include "ScriptObjectAdapter.h"

#include "objects/KelSchema.h"
#include "objects/ScriptObject.h"
#include "util/StringUtil.h"
#include "util/Util.h"

#include "kelui/MessageBoxCodes.h"
#include "kelui/MessageBoxService.h"

#include <algorithm>

namespace {

// The first line of the file, without a leading byte-order mark; false when the
// file cannot be opened.
bool readFirstLine(const std::string& path, std::string* line)
{
    TextLineInput input;
    if (!input.open(path))
        return false;
    input.skipByteOrderMark();
    input.readLine(*line);
    return true;
}

} // namespace

std::vector<std::string> CsvFileReader::readHeaderCaptions(const std::string& path,
                                                           const std::string& delimiter)
{
    std::vector<std::string> captions;
    if (path.empty() || toLower(path).find(".csv") == std::string::npos)
        return captions;
    std::string line;
    if (!readFirstLine(path, &line))
        return captions;
    split(line, captions, delimiter);
    if (captions.size() == 1 && delimiter == ",")
        split(line, captions, ";");
    return captions;
}

std::vector<std::string> CsvFileReader::getSchemaCandidates(const std::vector<std::string>& captions,
                                                            const KelSchema& schema)
{
    static const char* const kSkipped[] = {"hole name", "from", "to", "bhid", "sample number",
                                           "length", "holename", "fromdepth", "todepth",
                                           "samplenumber"};
    std::vector<std::string> candidates;
    for (const std::string& caption : captions) {
        if (caption.empty())
            continue;
        const std::string lower = toLower(caption);
        if (std::find(std::begin(kSkipped), std::end(kSkipped), lower) != std::end(kSkipped))
            continue;
        const std::string name = normalizeFieldName(caption, false);
        if (schema.getIndex(name, true) == -1
            && std::find(candidates.begin(), candidates.end(), name) == candidates.end())
            candidates.push_back(name);
    }
    return candidates;
}

bool CsvFileReader::addSchemaCandidate(KelSchema* schema, const std::string& nameText, int32_t type)
{
    const std::string name = Util::normString(nameText, false);
    switch (type) {
    case 0:
        return schema->addField(name, 0.0, true, true, false, "", -1.0, 2, 6, false, 1.0);
    case 1:
        return schema->addField(name, int32_t{0}, true, true, false, "", -1.0, 2, 6);
    case 2:
        return schema->addField(name, std::string(), true, true, false, "", -1.0, 2, 6, 30, false);
    default:
        return false;
    }
}

KelSchema CsvFileReader::getSchemaFromFlatFile(const std::string& path, const std::string& delimiter,
                                               KelSchema schema)
{
    return getSchema(readHeaderCaptions(path, delimiter), std::move(schema));
}

KelSchema CsvFileReader::getSchema(std::vector<std::string> captions, KelSchema schema)
{
    const std::vector<std::string> candidates = getSchemaCandidates(captions, schema);
    ScriptObject sheet;
    sheet.setTitle("Add Variable");
    sheet.setID("CSV_Add_Variable_20_2_2021", false);
    sheet.setWindowSize(500, 800);
    sheet.addCategory("Variables");
    for (const std::string& name : candidates)
        sheet.addProperty(name, name, false, true, -1, true);
    sheet.addCategory("Type");
    for (const std::string& name : candidates) {
        sheet.addOption("Double");
        sheet.addOption("Long");
        sheet.addOption("String");
        sheet.addOptionProperty(name + "_Type", name, 0, true, true);
        sheet.addEnableConstraint(name + "_Type", name);
    }
    sheet.addCategory("Name");
    for (const std::string& name : candidates) {
        sheet.addProperty(name + "_Name", name, name.c_str(), true, false, true);
        sheet.addEnableConstraint(name + "_Name", name);
    }
    if (sheet.getPropertiesCount() == 0 || !sheet.edit())
        return schema;
    for (const std::string& name : candidates) {
        bool ticked = false;
        sheet.getProperty(name, &ticked);
        if (!ticked)
            continue;
        int32_t type = 0;
        std::string nameText;
        sheet.getProperty(name + "_Type", &type);
        sheet.getProperty(name + "_Name", &nameText);
        addSchemaCandidate(&schema, nameText, type);
    }
    return schema;
}

void CsvFileReader::updateSchemaFromFlatFile(const std::string& path, const KelSchema& reference,
                                             KelSchema* target, const std::string& delimiter,
                                             bool ask)
{
    if (path.size() <= 3 || path.find(".csv") == std::string::npos)
        return;
    std::string line;
    if (!readFirstLine(path, &line)) {
        kel::ui::MessageBoxRequest box;
        box.text = "Could not read file schema";
        box.style = kel::ui::buttonSetStyle(kel::ui::BU_OK);
        kel::ui::MessageBoxService::show(box);
        return;
    }
    std::vector<std::string> captions;
    split(line, captions, delimiter);
    if (captions.size() < 2)
        return;
    std::vector<std::string> added;
    for (const std::string& caption : captions)
        if (reference.getIndex(caption, false) == -1)
            added.push_back(caption);
    if (ask) {
        ScriptObjectAdapter sheet(false, false);
        sheet.setTitle("Select New Field");
        sheet.setID("Select_New_Field_20_2_2021", false);
        for (const std::string& caption : added)
            sheet.addProperty("fieldAdded_" + caption, caption, false, true, -1, true);
        if (!sheet.edit())
            return;
        std::vector<std::string> ticked;
        for (const std::string& caption : added) {
            bool on = false;
            sheet.getProperty("fieldAdded_" + caption, &on);
            if (on)
                ticked.push_back(caption);
        }
        added = std::move(ticked);
    }
    for (const std::string& caption : added)
        target->addField(KelSchema::normalizeName(caption), 0.0, true, true, false, "", -1.0, 2, 6,
                         false, 1.0);
}

void CsvFileReader::updateSchemaFromFlatFile(const std::string& path, KelSchema* schema,
                                             const std::string& delimiter, bool ask)
{
    updateSchemaFromFlatFile(path, *schema, schema, delimiter, ask);
}
