#include "cellmodels/KelTriangularModel.h"

#include "mesh/BMMesh.h"

#include <istream>

KelTriangularModel::~KelTriangularModel() = default;

void KelTriangularModel::setSerialMode(int32_t mode)
{
    KelStream::setSerialMode(mode);
}

KelStream* KelTriangularModel::createInstance() const
{
    return new KelTriangularModel();
}

void KelTriangularModel::clear()
{
    m_cells.clear();
    m_autokey = 0;
    m_limitByEmptyHoles = true;
    m_intervalSetName.clear();
    m_intervalSetKey.clear();
}

void KelTriangularModel::setIntervalSet(std::string name, std::string key)
{
    m_intervalSetName = std::move(name);
    m_intervalSetKey = std::move(key);
}

void KelTriangularModel::getIntervalSet(std::string* name, std::string* key) const
{
    *name = m_intervalSetName;
    *key = m_intervalSetKey;
}

void KelTriangularModel::initCell(KelTriangularCell* cell)
{
    cell->setModel(this);
    if (cell->ID < 0)
        cell->ID = m_autokey + 1;
}

bool KelTriangularModel::addCell(KelTriangularCell* cell)
{
    if (cell->ID < 0 || cell->ID == m_autokey + 1) {
        ++m_autokey;
        cell->ID = m_autokey;
    }
    cell->setModel(this);
    m_cells[cell->ID] = *cell;
    for (long long id : {cell->abID, cell->acID, cell->bcID}) {
        if (id < 0)
            continue;
        const auto neighbour = m_cells.find(id);
        if (neighbour != m_cells.end())
            neighbour->second.addNeighCell(*cell);
    }
    return true;
}

bool KelTriangularModel::removeCell(KelTriangularCell& cell)
{
    const auto stored = m_cells.find(cell.ID);
    if (stored == m_cells.end())
        return false;
    const long long id = cell.ID;
    for (auto& entry : m_cells)
        if (entry.second.creationUseCell(id))
            entry.second.eraseAdjacentCell(id);
    m_cells.erase(id);
    return true;
}

KelTriangularCell KelTriangularModel::getCell(long long id) const
{
    const auto found = m_cells.find(id);
    return found == m_cells.end() ? KelTriangularCell() : found->second;
}

bool KelTriangularModel::getCell(KelTriangularCell* cell) const
{
    const auto found = m_cells.find(cell->ID);
    if (found == m_cells.end())
        return false;
    *cell = found->second;
    return true;
}

std::vector<KelTriangularCell> KelTriangularModel::getCells() const
{
    std::vector<KelTriangularCell> out;
    out.reserve(m_cells.size());
    for (const auto& entry : m_cells)
        out.push_back(entry.second);
    return out;
}

void KelTriangularModel::createMesh(BMMesh* mesh, bool flag) const
{
    mesh->clear();
    auto* self = const_cast<KelTriangularModel*>(this);
    for (const auto& entry : m_cells) {
        KelTriangularCell working = entry.second;
        working.setModel(self);
        working.getMasterTriangles(mesh);
        working.getBorderTriangles(mesh, flag, flag);
    }
}

void KelTriangularModel::getCells(std::vector<BMMesh>* meshes, bool flag) const
{
    BMMesh mesh(0.1);
    auto* self = const_cast<KelTriangularModel*>(this);
    for (const auto& entry : m_cells) {
        mesh.clear();
        KelTriangularCell working = entry.second;
        working.setModel(self);
        working.getMasterTriangles(&mesh);
        working.getBorderTriangles(&mesh, flag, flag);
        meshes->push_back(mesh);
    }
}

void KelTriangularModel::serialize(std::iostream* stream, bool read, bool sized)
{
    int32_t size = 0;
    const int32_t start = serializeStart(stream, read, sized, size);
    XmlHeader(stream, "KelTriangularModel", read);
    inout(stream, m_autokey, "autokey", read);
    inout(stream, m_intervalSetName, "intervalSetName", read);
    inout(stream, m_intervalSetKey, "intervalSetKey", read);
    inout(stream, m_limitByEmptyHoles, "limitByEmptyHoles", read);
    int32_t count = static_cast<int32_t>(m_cells.size());
    inout(stream, count, "nbCells", read);
    if (read) {
        m_cells.clear();
        KelTriangularCell working;
        for (int32_t i = 0; i < count && stream->good(); ++i) {
            long long key = -1;
            inout(stream, key, "cellID", read);
            working.setSerialMode(getSerialMode());
            working.serialize(stream, read, sized);
            working.setModel(this);
            m_cells[key] = working;
        }
    } else {
        for (auto& entry : m_cells) {
            long long key = entry.first;
            inout(stream, key, "cellID", read);
            entry.second.setSerialMode(getSerialMode());
            entry.second.serialize(stream, read, sized);
        }
    }
    XmlFooter(stream, "KelTriangularModel", read);
    serializeEnd(stream, read, sized, start, size);
}
