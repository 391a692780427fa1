#include "readers/CsvFileReader.h"

#include "objects/KelSchema.h"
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
    // The sheet that asks which columns to add belongs to the script library.
    if (ask)
        return;
    for (const std::string& caption : added)
        target->addField(KelSchema::normalizeName(caption), 0.0, true, true, false, "", -1.0, 2, 6,
                         false, 1.0);
}

void CsvFileReader::updateSchemaFromFlatFile(const std::string& path, KelSchema* schema,
                                             const std::string& delimiter, bool ask)
{
    updateSchemaFromFlatFile(path, *schema, schema, delimiter, ask);
}
