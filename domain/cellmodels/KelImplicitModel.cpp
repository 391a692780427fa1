// Construction, copying, parameters and stream of the implicit model.
#include "cellmodels/KelImplicitModel.h"

#include "intervals/Interval.h"
#include "intervals/IntervalsIndex.h"
#include "objects/ScriptObject.h"

#include <istream>

KelImplicitModel::KelImplicitModel()
    : m_intervalsIndex(std::make_unique<IntervalsIndex>()),
      m_holeSegmentsIndex(std::make_unique<IntervalsIndex>()),
      m_userIntervalsIndex(std::make_unique<IntervalsIndex>()),
      m_noHoles(std::make_unique<IntervalsIndex>())
{
}

KelImplicitModel::KelImplicitModel(const KelImplicitModel& other)
    : KelElement(), m_noHoles(std::make_unique<IntervalsIndex>())
{
    copy(other, this);
}

KelImplicitModel& KelImplicitModel::operator=(const KelImplicitModel& other)
{
    if (this != &other)
        copy(other, this);
    return *this;
}

KelImplicitModel::~KelImplicitModel() = default;

void KelImplicitModel::copy(const KelImplicitModel& source, KelImplicitModel* target)
{
    const bool differ = &source != target;
    if (differ) {
        target->m_intervalSetName = source.m_intervalSetName;
        target->m_intervalSetKey = source.m_intervalSetKey;
    }
    target->m_autokey = source.m_autokey;
    target->m_maxSearchRadius = source.m_maxSearchRadius;
    target->m_maxExpansion = source.m_maxExpansion;
    target->m_borderSize = source.m_borderSize;
    target->m_limitByEmptyHoles = source.m_limitByEmptyHoles;
    if (differ)
        target->m_cells = source.m_cells;
    target->m_only3Tetrahedrons = source.m_only3Tetrahedrons;
    target->m_forced = source.m_forced;
    if (differ) {
        target->m_intervalCells = source.m_intervalCells;
        target->m_intervalPositions = source.m_intervalPositions;
    }
    target->m_mesh = source.m_mesh;
    if (differ)
        target->m_userIntervals = source.m_userIntervals;
    if (!differ)
        return;
    target->m_intervalsIndex = std::make_unique<IntervalsIndex>();
    target->m_holeSegmentsIndex = std::make_unique<IntervalsIndex>();
    target->m_userIntervalsIndex = std::make_unique<IntervalsIndex>();
    source.m_intervalsIndex->copyTo(target->m_intervalsIndex.get());
    source.m_holeSegmentsIndex->copyTo(target->m_holeSegmentsIndex.get());
    source.m_userIntervalsIndex->copyTo(target->m_userIntervalsIndex.get());
}

void KelImplicitModel::setSerialMode(int32_t mode)
{
    KelStream::setSerialMode(mode);
}

KelStream* KelImplicitModel::createInstance() const
{
    return new KelImplicitModel();
}

void KelImplicitModel::getScriptObject(ScriptObject* sheet) const
{
    sheet->addCategory("General");
    sheet->addProperty("m_limitByEmptyHoles", "Limit by empty holes", m_limitByEmptyHoles, true, -1,
                       true);
    sheet->addHint("m_limitByEmptyHoles", "Don't create cell crossed by a hole without interval.");
    sheet->addProperty("m_maxSearchRadius", "Search Radius", m_maxSearchRadius, "m", true, true);
    sheet->addHint("m_maxSearchRadius",
                   "The maximal search radius for a neighbour interval of a cell.");
    sheet->addProperty("m_maxExpansion", "Model Expansion", m_maxExpansion, "m", true, true);
    sheet->addHint("m_maxExpansion",
                   "The maximal extend of the implicit model from the starting cell.");
    sheet->addProperty("m_forced", "Force Expansion", m_forced, true, -1, true);
    sheet->addHint("m_forced", "Force the manual cell extension.");
    sheet->addProperty("m_borderSize", "Border Size", m_borderSize, "m", true, true);
    sheet->addHint("m_borderSize", "The model extension from the last intervals.");
    sheet->addProperty("m_only3Tetrahedrons", "three Tetrahedra", m_only3Tetrahedrons, true, -1,
                       true);
    sheet->addHint("m_only3Tetrahedrons",
                   "The cells are always divisible in three tetrahedra or three and six.");
}

void KelImplicitModel::setScriptObject(ScriptObject& sheet)
{
    sheet.getProperty("m_limitByEmptyHoles", &m_limitByEmptyHoles);
    sheet.getProperty("m_maxSearchRadius", &m_maxSearchRadius);
    sheet.getProperty("m_maxExpansion", &m_maxExpansion);
    sheet.getProperty("m_forced", &m_forced);
    sheet.getProperty("m_borderSize", &m_borderSize);
    sheet.getProperty("m_only3Tetrahedrons", &m_only3Tetrahedrons);
}

bool KelImplicitModel::edit()
{
    ScriptObject sheet;
    getScriptObject(&sheet);
    if (!sheet.edit())
        return false;
    setScriptObject(sheet);
    return true;
}

void KelImplicitModel::setIntervalSet(std::string name, std::string key)
{
    m_intervalSetName = std::move(name);
    m_intervalSetKey = std::move(key);
}

void KelImplicitModel::getIntervalSet(std::string* name, std::string* key) const
{
    *name = m_intervalSetName;
    *key = m_intervalSetKey;
}

void KelImplicitModel::addInterval(const KelImplicitInterval& interval)
{
    const double start[3] = {interval.fromX, interval.fromY, interval.fromZ};
    const double end[3] = {interval.toX, interval.toY, interval.toZ};
    m_intervalPositions[interval.createID()] = m_intervalsIndex->addInterval(
        interval.from, start, interval.to, end, interval.holeName, interval.swapped);
}

void KelImplicitModel::addHoleSegment(const KelImplicitInterval& interval)
{
    const double start[3] = {interval.fromX, interval.fromY, interval.fromZ};
    const double end[3] = {interval.toX, interval.toY, interval.toZ};
    m_holeSegmentsIndex->addInterval(interval.from, start, interval.to, end, interval.holeName,
                                     interval.swapped);
}

IntervalsIndex& KelImplicitModel::getTestHolesIndex()
{
    return m_limitByEmptyHoles ? *m_holeSegmentsIndex : *m_noHoles;
}

void KelImplicitModel::clear()
{
    m_mesh.clear();
    m_intervalsIndex->clear();
    m_holeSegmentsIndex->clear();
    m_userIntervalsIndex->clear();
    m_intervalPositions.clear();
    m_cells.clear();
    m_userIntervals.clear();
    m_intervalCells.clear();
}

void KelImplicitModel::serialize(std::iostream* stream, bool read, bool sized)
{
    int32_t size = 0;
    const int32_t start = serializeStart(stream, read, sized, size);
    XmlHeader(stream, "KelImplicitModel", read);
    inout(stream, m_intervalSetName, "intervalSetName", read);
    inout(stream, m_intervalSetKey, "intervalSetKey", read);
    inout(stream, m_autokey, "autokey", read);
    inout(stream, m_maxSearchRadius, "maxRadius", read);
    inout(stream, m_maxExpansion, "maxExpansion", read);
    inout(stream, m_limitByEmptyHoles, "limitByEmptyHoles", read);
    inout(stream, m_only3Tetrahedrons, "only3Tetrahedrons", read);
    int32_t count = static_cast<int32_t>(m_cells.size());
    inout(stream, count, "nbCells", read);
    if (read) {
        m_cells.clear();
        KelImplicitCell working(this);
        for (int32_t i = 0; i < count && stream->good(); ++i) {
            working.clear();
            working.setSerialMode(getSerialMode());
            working.serialize(stream, read, sized);
            m_cells[working.getID()] = working;
        }
    } else {
        for (auto& entry : m_cells) {
            entry.second.setSerialMode(getSerialMode());
            entry.second.serialize(stream, read, sized);
        }
    }
    if (!isFinished(stream, read, sized, start, size))
        inout(stream, m_forced, "m_forced", read);
    if (!isFinished(stream, read, sized, start, size)) {
        int32_t users = static_cast<int32_t>(m_userIntervals.size());
        inout(stream, users, "nbUserIntervals", read);
        if (read) {
            m_userIntervalsIndex->clear();
            for (const auto& entry : m_userIntervals)
                m_intervalPositions.erase(entry.first);
            m_userIntervals.clear();
            for (int32_t i = 0; i < users && stream->good(); ++i) {
                KelImplicitInterval interval;
                interval.setSerialMode(getSerialMode());
                interval.serialize(stream, read, sized);
                addUserInterval(&interval);
            }
        } else {
            for (auto& entry : m_userIntervals) {
                entry.second.setSerialMode(getSerialMode());
                entry.second.serialize(stream, read, sized);
            }
        }
    }
    XmlFooter(stream, "KelImplicitModel", read);
    serializeEnd(stream, read, sized, start, size);
}
