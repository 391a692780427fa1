#include "sets/SectionSet.h"

#include "constants/DomainConstants.h"
#include "constants/TextHelpers.h"
#include "objects/KelDeque.h"
#include "objects/ScriptObject.h"
#include "sql/SqlDatabase.h"
#include "sql/SqlQuery.h"
#include "sql/SqlResult.h"
#include "util/Util.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <sstream>

namespace {

constinit SectionSet* s_sectionMaster = nullptr;

// The text before the first ':' of the name, trimmed; empty when it has no ':'.
std::string sectionPathFromColon(const std::string& name)
{
    if (name.find(':') == std::string::npos)
        return "";
    std::vector<std::string> pieces;
    splitByDelimiter(name, &pieces, ":", true);
    return pieces.empty() ? std::string() : pieces.front();
}

} // namespace

long SectionSet::unnamed = 1;

SectionSet::SectionSet()
{
    type = 117;
    m_tableName = ZRM_SET_SECTIONS;
    m_elements = new KelDeque(static_cast<KelStream*>(new KelSection()));
    if (!s_sectionMaster)
        s_sectionMaster = this;
}

SectionSet::~SectionSet()
{
    if (s_sectionMaster == this)
        s_sectionMaster = nullptr;
}

SectionSet* SectionSet::getMaster(SectionSet* set)
{
    if (set)
        s_sectionMaster = set;
    return s_sectionMaster;
}

KelStream* SectionSet::createInstance() const
{
    return new SectionSet();
}

void SectionSet::serialize(std::iostream*, bool, bool) {}

void SectionSet::reset()
{
    m_visible3DBox = true;
    m_jumpMode = false;
    m_selected = false;
    m_rotationResetPending = true;
}

void SectionSet::loadFromDB(SqlDatabase* db)
{
    setDb(db);
    if (!db || !tableExist(m_tableName))
        return;
    clear();

    SectionSetInfo prototype;
    std::vector<std::string> names;
    prototype.getNames(&names, 0);
    std::vector<KelValue> defaults;
    prototype.getValues(&defaults);
    verifyIntegrity(names, defaults, ZRM_SET_SECTIONS);

    SqlQuery query(db);
    SqlResult countResult;
    query(std::string("SELECT COUNT(*) FROM ") + ZRM_SET_SECTIONS, &countResult);
    const double count = countResult.fetchDouble();

    std::string sql = "SELECT ";
    for (const std::string& name : names)
        sql += name + ",";
    sql.back() = ' ';
    sql += std::string("FROM ") + ZRM_SET_SECTIONS + ";";
    auto result = std::make_unique<SqlResult>();
    try {
        SqlQuery rows(db);
        rows(sql, result.get());
    } catch (const std::exception&) {
        result = std::make_unique<SqlResult>();
    }

    int32_t counter = 0;
    while (!result->empty()) {
        auto* row = new SectionSetInfo();
        std::vector<KelValue> types;
        row->getValues(&types);
        std::vector<KelValue> fetched;
        for (const KelValue& t : types) {
            if (t.isDouble())
                fetched.emplace_back(result->fetchDouble());
            else if (t.isLong())
                fetched.emplace_back(static_cast<int32_t>(result->fetchLong()));
            else if (t.isString())
                fetched.emplace_back(result->fetch());
            else
                fetched.emplace_back(result->fetchLong() != 0);
        }
        row->setValues(fetched);
        if (!m_elements)
            m_elements = new KelDeque(static_cast<KelStream*>(new KelSection()));
        m_elements->add(new KelSection());
        addInfo(row);
        if (count > 0)
            setProgressValue(static_cast<int32_t>(counter / count * 1000.0));
        ++counter;
    }
    cleanImageTable();
    reMapInfo();
}

int32_t SectionSet::findName(std::string name)
{
    return KelSet::findName(getRealName(std::move(name)));
}

std::string SectionSet::getNameByIndex(int32_t index)
{
    if (index < 0 || index >= size())
        return "";
    auto* section = static_cast<KelSection*>(getElement(index));
    if (!section)
        return "";
    const std::string path = getSectionInfo(index)->m_path;
    return path.empty() ? section->getName() : path + "/" + section->getName();
}

KelElement* SectionSet::getElement(int32_t index)
{
    if (index < 0 || index >= sizeInfo() || !m_elements || index >= m_elements->size())
        return nullptr;
    auto* section = static_cast<KelSection*>(m_elements->getElementAt(index));
    auto* row = getSectionInfo(index);
    if (section)
        section->setKey(getKeyByIndex(index));
    if (!row->m_loaded && getDb()) {
        std::stringstream stream;
        getDb()->stdReadBlob(&stream, row->m_key, m_tableName, "Key", "Value");
        if (stream.str().empty()) {
            delete row;
            m_infoRows.erase(m_infoRows.begin() + index);
            delete m_elements->remove(index);
            reMapInfo();
            return nullptr;
        }
        stream.seekg(0);
        section->setSerialMode(1);
        section->serialize(&stream, true, true);
        row->setLoaded(true);
        section->setModification(false);
    }
    if (row->m_loaded && row->m_name.empty() && section) {
        std::string name = section->getName();
        const size_t slash = name.rfind('/');
        if (slash != std::string::npos)
            name = name.substr(slash + 1);
        if (name.empty())
            name = "Unnamed_" + std::to_string(unnamed++);
        section->setName(name);
        row->m_name = name;
        // Make the new name findable at once.
        std::string lower = name;
        for (char& c : lower)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        m_nameIndex[lower] = index;
    }
    return section;
}

bool SectionSet::isTempElement(int32_t index)
{
    if (index < 0 || index >= sizeInfo())
        return true;
    return getSectionInfo(index)->m_path == "Temp";
}

void SectionSet::setTransparency(int32_t index, int32_t value)
{
    if (auto* section = static_cast<KelSection*>(getElement(index)))
        section->setTransparency(value);
}

bool SectionSet::isUsingLayer()
{
    return false;
}

KelSchema SectionSet::getSchema()
{
    return SectionSetInfo();
}

void SectionSet::reMapInfo()
{
    KelSet::reMapInfo();
}

void SectionSet::resetInfoIterator()
{
    m_infoCursor = 0;
}

bool SectionSet::getNextInfo(std::string* name, std::string* comment, std::string* date, std::string* path)
{
    const bool read = m_infoCursor < sizeInfo();
    if (read)
        getInfoFromIndex(m_infoCursor, name, comment, date, path);
    ++m_infoCursor;
    return read;
}

void SectionSet::getInfoFromIndex(int32_t index, std::string* name, std::string* comment, std::string* date,
                                  std::string* path)
{
    if (index < 0 || index >= sizeInfo())
        return;
    auto* section = static_cast<KelSection*>(getElement(index));
    if (!section)
        return;
    const SectionSetInfo* row = getSectionInfo(index);
    *name = section->getName();
    *comment = row->m_comment;
    *date = getDate(index);
    *path = row->m_path;
}

std::string SectionSet::getInfoPath(int32_t index)
{
    if (index < 0 || index >= sizeInfo())
        return "";
    return getSectionInfo(index)->m_path;
}

int32_t SectionSet::getNbSections()
{
    return size();
}

bool SectionSet::isBlockModelSection(const std::string& name)
{
    if (name.size() < 6)
        return false;
    for (const char* mark : {"BMX : ", "BMY : ", "BMZ : "})
        if (name.find(mark) != std::string::npos)
            return true;
    return false;
}

int32_t SectionSet::getNbSectionsNotTemp(bool countBlockModelSections)
{
    int32_t count = 0;
    for (int32_t i = 0; i < size(); ++i) {
        if (isTempElement(i))
            continue;
        auto* section = static_cast<KelSection*>(getElement(i));
        if (!section) {
            --i;
            continue;
        }
        if (countBlockModelSections || !isBlockModelSection(section->getName()))
            ++count;
    }
    return count;
}

std::vector<KelSection> SectionSet::getSectionWithoutBm()
{
    std::vector<KelSection> out;
    for (int32_t i = 0; i < size(); ++i)
        if (auto* section = getSectionPtr(i); section && !isBlockModelSection(section->getName()))
            out.push_back(*section);
    return out;
}

std::vector<KelSection> SectionSet::getSectionBm()
{
    std::vector<KelSection> out;
    for (int32_t i = 0; i < size(); ++i)
        if (auto* section = getSectionPtr(i); section && isBlockModelSection(section->getName()))
            out.push_back(*section);
    return out;
}

KelSection SectionSet::getSection(int32_t index)
{
    if (auto* section = getSectionPtr(index))
        return *section;
    return m_currentSection;
}

KelSection* SectionSet::getSectionPtr(int32_t index)
{
    if (index < 0 || index >= size())
        return nullptr;
    return static_cast<KelSection*>(getElement(index));
}

int32_t SectionSet::findSectionIndexByName(std::string name)
{
    return findName(std::move(name));
}

int32_t SectionSet::findSectionIndexByDisplayKey(int32_t key)
{
    for (int32_t i = 0; i < size(); ++i)
        if (auto* section = getSectionPtr(i); section && section->getDisplayKey() == key)
            return i;
    return -1;
}

void SectionSet::getSortedNames(bool withPath, std::vector<std::string>* names)
{
    std::vector<std::string> all;
    for (int32_t i = 0; i < size(); ++i) {
        std::string name = getNameByIndex(i);
        if (!withPath) {
            const size_t slash = name.rfind('/');
            if (slash != std::string::npos)
                name = name.substr(slash + 1);
        }
        all.push_back(name);
    }
    std::stable_sort(all.begin(), all.end(),
                     [](const std::string& a, const std::string& b) { return Util::greatherThan(a, b) < 0; });
    if (names)
        *names = std::move(all);
}

void SectionSet::splitSectionPath(std::string& name, std::string& path)
{
    const size_t slash = name.rfind('/');
    if (slash == std::string::npos)
        return;
    if (path.empty() && slash != 0)
        path = name.substr(0, slash);
    name = name.substr(slash + 1);
}

bool SectionSet::addSection(KelSection section, bool visible, std::string comment, std::string path)
{
    std::string name = section.getName();
    std::string splitPath;
    splitSectionPath(name, splitPath);
    section.setName(name);
    if (name.empty() || findName(name) >= 0)
        return false;
    if (!m_elements)
        m_elements = new KelDeque(static_cast<KelStream*>(new KelSection()));
    auto* row = new SectionSetInfo();
    row->m_timeStamp = static_cast<long long>(std::time(nullptr));
    row->m_path = splitPath.empty() ? sectionPathFromColon(name) : splitPath;
    row->m_name = name;
    row->m_key = makekey(*row);
    row->m_show = visible ? SHOW_VISIBLE : SHOW_INVISIBLE;
    row->m_comment = std::move(comment);
    if (!path.empty())
        row->m_path = std::move(path);
    row->setLoaded(true);
    m_elements->add(new KelSection(section));
    addInfo(row);
    return true;
}

void SectionSet::addSection(KelSection* section, bool visible, std::string comment, std::string path)
{
    const std::string base = section->getName();
    for (long counter = 1; !addSection(*section, visible, comment, path); ++counter)
        section->setName(base + "_" + std::to_string(counter));
    reMapInfo();
}

void SectionSet::createSection(KelSection section)
{
    if (findName(section.getName()) < 0) {
        setUndo(section, 2, "Create " + section.getName());
        if (!section.getName().empty())
            addSection(section, true, "", "");
        return;
    }
    const std::string first = section.getName();
    for (int n = 1; n <= 999; ++n) {
        const std::string candidate = first + " " + std::to_string(n);
        section.setName(candidate);
        if (findName(candidate) < 0) {
            setUndo(section, 2, "Create " + candidate);
            addSection(section, true, "", "");
            return;
        }
    }
}

void SectionSet::setSection(int32_t index, KelSection section)
{
    if (index < 0 || index >= size())
        return;
    std::string name = section.getName();
    std::string dropped;
    splitSectionPath(name, dropped);
    section.setName(name);
    setElement(index, new KelSection(section));
    reMapInfo();
}

void SectionSet::update(KelSection* section)
{
    const int32_t index = findName(section->getName());
    if (index < 0)
        return;
    KelSection copy(*section);
    if (auto* stored = getSectionPtr(index)) {
        KelSection::Rect rect;
        stored->getImageRect(&rect);
        copy.setImageRect(rect);
    }
    setElement(index, new KelSection(copy));
}

void SectionSet::deleteSection(int32_t index)
{
    if (index < 0 || index >= size())
        return;
    KelSection* section = getSectionPtr(index);
    if (!section)
        return;
    const std::string name = section->getName();
    setUndo(*section, 3, "Delete " + name);
    if (name == m_currentSection.getName()) {
        if (index > 0) {
            if (auto* previous = getSectionPtr(index - 1))
                m_currentSection = *previous;
        } else if (auto* next = getSectionPtr(index + 1)) {
            m_currentSection = *next;
        }
    }
    KelSet::remove(getNameByIndex(index));
    m_currentIndex = m_currentSection.getName().empty() ? -1 : findName(m_currentSection.getName());
}

bool SectionSet::rename(std::string name, std::string* newName, std::string* message)
{
    name = getRealName(name);
    const std::string newPath = getPath(*newName);
    const std::string bare = getRealName(*newName);
    const int32_t index = findName(name);
    if (index < 0)
        return false;
    if (bare != name && findName(bare) >= 0) {
        if (message) {
            *message = "Section name already exist";
        } else {
            ScriptObject box;
            box.messageBox("Already exist", "Section name already exist.", 15, 100, "");
        }
        return false;
    }
    if (bare.empty())
        return false;
    KelSection* section = getSectionPtr(index);
    if (!section)
        return false;
    section->setName(bare);
    SectionSetInfo* row = getSectionInfo(index);
    row->m_name = bare;
    row->m_path = newPath.empty() && bare.find(':') != std::string::npos ? sectionPathFromColon(bare) : newPath;
    if (m_currentSection.getName() == name)
        m_currentSection.setName(bare);
    reMapInfo();
    setUndo(*section, 4, "Rename " + name + " -> " + bare);
    return true;
}

void SectionSet::divide(std::string text, std::string* first, std::string* second)
{
    first->clear();
    second->clear();
    std::vector<std::string> pieces;
    splitByDelimiter(text, &pieces, ":", true);
    if (pieces.size() >= 2) {
        *first = pieces[0];
        *second = pieces[1];
    } else if (pieces.size() == 1) {
        *second = pieces[0];
    }
}

void SectionSet::clearSections()
{
    unnamed = 1;
    m_viewUndoList.clear();
    m_viewRedoList.clear();
    clear();
    m_currentStack.clear();
    reset();
}

void SectionSet::appendLimited(std::deque<KelSection>& list, KelSection section)
{
    if (m_undoDepth > 0 && static_cast<int32_t>(list.size()) >= m_undoDepth)
        list.pop_front();
    list.push_back(std::move(section));
}

void SectionSet::setUndo(KelSection section, int type, std::string message)
{
    section.setUndoType(type, std::move(message));
    appendLimited(m_undoList, std::move(section));
}

void SectionSet::setPrevious(KelSection section)
{
    if (section.getName().empty())
        return;
    if (!m_viewUndoList.empty() && m_viewUndoList.back().getName() == section.getName())
        return;
    section.setUndoType(0, "");
    appendLimited(m_viewUndoList, std::move(section));
}

SectionSetInfo* SectionSet::getSectionInfo(int32_t index)
{
    return static_cast<SectionSetInfo*>(getInfoPtr(index));
}

void SectionSet::seatCurrentSection()
{
    if (!m_currentSection.getName().empty() || size() == 0)
        return;
    if (auto* first = getSectionPtr(0))
        m_currentSection = *first;
}

KelSection SectionSet::getCurrentSection()
{
    seatCurrentSection();
    return m_currentSection;
}

std::string SectionSet::getCurrentSectionName()
{
    seatCurrentSection();
    return m_currentSection.getName();
}

KelSection* SectionSet::getCurrentSectionPtr()
{
    seatCurrentSection();
    return &m_currentSection;
}

void SectionSet::setCurrentSection(std::string name)
{
    if (name.empty())
        return;
    m_rotationResetPending = true;
    const int32_t index = findSectionIndexByName(name);
    if (index < 0)
        return;
    KelSection* stored = getSectionPtr(index);
    if (!stored)
        return;
    setPrevious(m_currentSection);
    m_currentSection = *stored;
    m_currentIndex = index;
}

void SectionSet::setCurrentSection(KelSection section)
{
    m_currentSection = std::move(section);
}

KelSection SectionSet::getUnmodifiedCurrentSection()
{
    if (m_currentIndex >= 0 && m_currentIndex < size())
        if (auto* stored = getSectionPtr(m_currentIndex))
            return *stored;
    if (size() > 0)
        if (auto* first = getSectionPtr(0))
            return *first;
    return KelSection();
}

KelSection SectionSet::getUnmodifiedCurrentSectionWithTempCorridor()
{
    KelSection section = getUnmodifiedCurrentSection();
    double front = 0.0, back = 0.0;
    getCurrentSectionPtr()->getTempCorridor(&front, &back);
    section.setCorridor(front, back);
    return section;
}

void SectionSet::pushCurrentSection()
{
    m_currentStack.push_back(m_currentSection);
}

void SectionSet::popCurrentSection()
{
    if (m_currentStack.empty())
        return;
    m_currentSection = std::move(m_currentStack.back());
    m_currentStack.pop_back();
}

void SectionSet::setSelection(KelSection section)
{
    m_selection = std::move(section);
    m_selected = true;
}

bool SectionSet::getSelection(KelSection* section)
{
    *section = m_selection;
    return m_selected;
}

bool SectionSet::isSelected()
{
    return m_selected;
}

bool SectionSet::isEmptyUndo()
{
    return m_undoList.empty();
}

bool SectionSet::isEmptyRedo()
{
    return m_redoList.empty();
}

bool SectionSet::isEmptyUndoView()
{
    return m_viewUndoList.size() < 2;
}

bool SectionSet::isEmptyRedoView()
{
    return m_viewRedoList.empty();
}

namespace {

std::vector<std::string> undoMessagesOf(const std::deque<KelSection>& list)
{
    std::vector<std::string> out;
    for (const KelSection& entry : list)
        out.push_back(entry.getUndoMessage());
    return out;
}

} // namespace

std::vector<std::string> SectionSet::getUndoList()
{
    return undoMessagesOf(m_undoList);
}

std::vector<std::string> SectionSet::getRedoList()
{
    return undoMessagesOf(m_redoList);
}

void SectionSet::playBack(std::deque<KelSection>& from, std::deque<KelSection>& to, bool undoing)
{
    if (from.empty())
        return;
    KelSection entry = from.back();
    from.pop_back();
    const int type = entry.getUndoType();
    const std::string message = entry.getUndoMessage();
    const int32_t index = findSectionIndexByName(entry.getName());
    KelSection* stored = index >= 0 ? getSectionPtr(index) : nullptr;
    // Type 2 removed on undo and re-added on redo; type 3 the other way round.
    const int removing = undoing ? 2 : 3;
    const int adding = undoing ? 3 : 2;
    if (type == 1 && stored) {
        stored->setUndoType(1, message);
        appendLimited(to, *stored);
    } else if (type == removing && stored) {
        update(&entry);
        if (KelSection* replaced = getSectionPtr(index)) {
            replaced->setUndoType(removing, message);
            appendLimited(to, *replaced);
        }
        KelSet::remove(entry.getName());
    } else if (type == adding && !stored) {
        addSection(entry, true, "", "");
        appendLimited(to, entry);
    } else if (type == 4 && stored) {
        stored->setUndoType(4, message);
        const std::string earlier = entry.getOldName();
        stored->setName(earlier);
        getSectionInfo(index)->m_name = earlier;
        appendLimited(to, *stored);
        entry.setName(earlier);
        setElement(index, new KelSection(entry));
    }
    reMapInfo();
    update(&entry);
    reMapInfo();
}

void SectionSet::undo()
{
    playBack(m_undoList, m_redoList, true);
}

void SectionSet::redo()
{
    playBack(m_redoList, m_undoList, false);
}

void SectionSet::undoView()
{
    if (m_viewUndoList.size() < 2)
        return;
    m_viewUndoList.pop_back();
    while (findName(m_viewUndoList.back().getName()) < 0 && m_viewUndoList.size() > 1)
        m_viewUndoList.pop_back();
    appendLimited(m_viewRedoList, m_currentSection);
    m_currentSection = m_viewUndoList.back();
}

void SectionSet::redoView()
{
    if (m_viewRedoList.empty())
        return;
    KelSection candidate = m_viewRedoList.back();
    m_viewRedoList.pop_back();
    while (findName(candidate.getName()) < 0 && !m_viewRedoList.empty()) {
        candidate = m_viewRedoList.back();
        m_viewRedoList.pop_back();
    }
    m_currentSection = std::move(candidate);
}

SectionSetInfo* SectionSet::rowInRange(int32_t index)
{
    if (index < 0 || index >= size() || index >= sizeInfo())
        return nullptr;
    return getSectionInfo(index);
}

void SectionSet::setImage(int32_t index, const std::string& path)
{
    SectionSetInfo* row = rowInRange(index);
    if (!row)
        return;
    const size_t dot = path.find_last_of('.');
    const std::string extension = dot == std::string::npos ? path : path.substr(dot + 1);
    std::string bytes = getImageDataFromPath(path);
    if (bytes.empty())
        return;
    const int32_t id = saveImageToDB(bytes, extension, row->m_imageKey);
    if (id >= 0)
        row->m_imageKey = id;
}

void SectionSet::removeImage(int32_t index)
{
    if (SectionSetInfo* row = rowInRange(index))
        row->m_imageKey = -1;
}

void SectionSet::getImage(int32_t index, std::string* bytes)
{
    SectionSetInfo* row = rowInRange(index);
    if (row && row->m_imageKey >= 0)
        getImageFromDB(row->m_imageKey, bytes);
}

int32_t SectionSet::getImageKey(int32_t index)
{
    SectionSetInfo* row = rowInRange(index);
    return row ? row->m_imageKey : -1;
}

bool SectionSet::isImageVisible(int32_t index)
{
    SectionSetInfo* row = rowInRange(index);
    return row ? row->m_imageVisible : true;
}

void SectionSet::setImageVisible(int32_t index, bool value)
{
    if (SectionSetInfo* row = rowInRange(index))
        row->m_imageVisible = value;
}

bool SectionSet::isSectionBorderVisible(int32_t index)
{
    SectionSetInfo* row = rowInRange(index);
    return row ? row->m_sectionBorderVisible : false;
}

void SectionSet::setSectionBorderVisible(int32_t index, bool value)
{
    if (SectionSetInfo* row = rowInRange(index))
        row->m_sectionBorderVisible = value;
}

bool SectionSet::resetRotation()
{
    const bool pending = m_rotationResetPending;
    m_rotationResetPending = false;
    return pending;
}

void SectionSet::setModelExtends(double xMin, double yMin, double zMin, double xMax, double yMax, double zMax)
{
    const double values[6] = {xMin, yMin, zMin, xMax, yMax, zMax};
    std::copy(values, values + 6, m_modelExtents);
}

void SectionSet::clearBenchs()
{
    std::vector<int32_t> benches;
    for (int32_t i = 0; i < size(); ++i) {
        auto* section = static_cast<KelSection*>(getElement(i));
        if (!section) {
            --i;  // the unreadable section was dropped; the next one moved here
            continue;
        }
        const std::string name = section->getName();
        if (name.size() >= 6
            && (name.rfind("BMX : ", 0) == 0 || name.rfind("BMY : ", 0) == 0 || name.rfind("BMZ : ", 0) == 0))
            benches.push_back(i);
    }
    for (auto it = benches.rbegin(); it != benches.rend(); ++it) {
        delete m_infoRows[static_cast<size_t>(*it)];
        m_infoRows.erase(m_infoRows.begin() + *it);
        delete m_elements->remove(*it);
    }
    reMapInfo();
}

namespace {

double sectionSetSmallToZero(double value)
{
    return std::abs(value) < 1e-5 ? 0.0 : value;
}

} // namespace

void SectionSet::addBenchs(KelBlocksGrid grid, KelTransformation transformation)
{
    struct Axis {
        int32_t first, last, mid, span;
    };
    const auto axisOf = [](int32_t a, int32_t b) {
        Axis axis;
        axis.first = std::min(a, b) + 1;
        axis.last = std::max(a, b) + 1;
        axis.span = axis.last - axis.first;
        axis.mid = axis.span / 2;
        return axis;
    };
    const Axis ax = axisOf(grid.getXMinGridIndex(), grid.getXMaxGridIndex());
    const Axis ay = axisOf(grid.getYMinGridIndex(), grid.getYMaxGridIndex());
    const Axis az = axisOf(grid.getZMinGridIndex(), grid.getZMaxGridIndex());
    KelSection working;
    int64_t count = 0;
    const int64_t total = static_cast<int64_t>(ax.span) + ay.span + az.span;
    setProgressTitle("Generation Bm grid Section");
    const double ex = std::abs(grid.getXMaxGridExtent() - grid.getXMinGridExtent());
    const double ey = std::abs(grid.getYMaxGridExtent() - grid.getYMinGridExtent());
    const double ez = std::abs(grid.getZMaxGridExtent() - grid.getZMinGridExtent());
    double rot = 0.0, pitch = 0.0, roll = 0.0, yaw2 = 0.0;
    transformation.getObjectRotation(&rot, &pitch, &roll, &yaw2);
    grid.setTransformation(transformation);

    const auto makeBenches = [&](const char* prefix, int32_t from, int32_t to, auto centreIndex) {
        for (int32_t n = from; n <= to; ++n) {
            if (getProgressStop())
                return;
            working.setName(prefix + std::to_string(n));
            int32_t i = 0, j = 0, k = 0;
            centreIndex(n, &i, &j, &k);
            double x = 0.0, y = 0.0, z = 0.0;
            grid.getBlockCenter(i, j, k, &x, &y, &z);
            working.setAnchorPoint(x, y, z);
            working.setCameraPosition(x, y, z);
            working.setPreferedCamera(false);
            addSection(working, false, "", "");
            ++count;
            const int64_t value = total > 0 ? count * 1000 / total : 1000;
            setProgressValue(static_cast<int32_t>(std::min<int64_t>(value, 1000)));
        }
    };

    working.setAngles(0.0, -90.0);
    working.setCameraWindow(ex, ey);
    double half = std::abs(grid.getZBlockSize() * 0.5);
    working.setCorridor(half, half);
    makeBenches("BMZ : ", az.first, az.last, [&](int32_t n, int32_t* i, int32_t* j, int32_t* k) {
        *i = ax.mid;
        *j = ay.mid;
        *k = n;
    });
    if (getProgressStop())
        return;

    working.setAngles(sectionSetSmallToZero(rot + 270.0), 0.0);
    working.setCameraWindow(ex, ez);
    half = std::abs(grid.getXBlockSize() * 0.5);
    working.setCorridor(half, half);
    makeBenches("BMX : ", ax.first, ax.last, [&](int32_t n, int32_t* i, int32_t* j, int32_t* k) {
        *i = n;
        *j = ay.mid;
        *k = az.mid;
    });
    if (getProgressStop())
        return;

    working.setAngles(sectionSetSmallToZero(rot), 0.0);
    working.setCameraWindow(ey, ez);
    half = std::abs(grid.getYBlockSize() * 0.5);
    working.setCorridor(half, half);
    makeBenches("BMY : ", ay.first, ay.last, [&](int32_t n, int32_t* i, int32_t* j, int32_t* k) {
        *i = ax.mid;
        *j = n;
        *k = az.mid;
    });
}
