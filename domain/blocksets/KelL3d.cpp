#include "blocksets/KelL3d.h"

#include "sets/GuiMessage.h"
#include "templates/KelFlatEditor.h"
#include "templates/KelUserFlatFile.h"
#include "templates/UserFlatFileFunctions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numeric>

namespace {

// Right-aligned in width characters; a longer number takes the room it needs.
std::string l3dField(int32_t value, size_t width)
{
    std::string text = std::to_string(value);
    if (text.size() < width)
        text.insert(0, width - text.size(), ' ');
    return text;
}

} // namespace

KelL3d::KelL3d(KelBlocksGrid newGrid) : grid(std::move(newGrid))
{
    buildTemplate();
    recreateInternalTab();
}

KelL3d::~KelL3d() = default;

void KelL3d::buildTemplate()
{
    exportKuff = std::make_unique<KelUserFlatFile>();
    const std::vector<std::string> names{"ix", "iy", "iz"};
    const std::vector<int32_t> types(3, KelFlatEditor::FIELD_TYPE_LONG);
    const std::vector<double> missing(3, -999.0);
    // The format first: the members take their widths and positions from it.
    exportKuff->setFormat(0, 0, 3, 0, 0);
    exportKuff->setMembers(names, types, missing);
}

void KelL3d::setSerialMode(int32_t mode)
{
    KelObject::setSerialMode(mode);
    exportKuff->setSerialMode(mode);
    grid.setSerialMode(mode);
}

KelStream* KelL3d::createInstance() const
{
    return new KelL3d(grid);
}

void KelL3d::recreateInternalTab()
{
    m_nbIy = grid.getYMaxGridIndex() - grid.getYMinGridIndex() + 1;
    m_nbIz = grid.getZMaxGridIndex() - grid.getZMinGridIndex() + 1;
    runs.assign(static_cast<size_t>(m_nbIz), {});
    exacts.assign(static_cast<size_t>(m_nbIz), {});
    NbYZ = 0;
}

void KelL3d::setGrid(KelBlocksGrid newGrid)
{
    grid = std::move(newGrid);
    recreateInternalTab();
}

void KelL3d::clear()
{
    for (auto& level : runs)
        for (auto& row : level)
            row.clear();
    for (auto& level : exacts)
        for (auto& row : level)
            row.clear();
    NbYZ = 0;
}

bool KelL3d::slot(int32_t iy, int32_t iz, size_t* y, size_t* z) const
{
    const int32_t dy = iy - grid.getYMinGridIndex();
    const int32_t dz = iz - grid.getZMinGridIndex();
    if (dy < 0 || dz < 0 || dy >= m_nbIy || dz >= m_nbIz)
        return false;
    *y = static_cast<size_t>(dy);
    *z = static_cast<size_t>(dz);
    return true;
}

void KelL3d::add(int32_t iy, int32_t iz, std::vector<int32_t> x, std::vector<double> exact)
{
    size_t y = 0, z = 0;
    if (!slot(iy, iz, &y, &z))
        return;
    exact.resize(x.size(), 0.0);
    std::vector<size_t> order(x.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&x](size_t a, size_t b) { return x[a] < x[b]; });
    if (runs[z].empty()) {
        runs[z].assign(static_cast<size_t>(m_nbIy), {});
        exacts[z].assign(static_cast<size_t>(m_nbIy), {});
    }
    std::vector<int32_t>& rowX = runs[z][y];
    std::vector<double>& rowExact = exacts[z][y];
    rowX.clear();
    rowExact.clear();
    for (size_t i : order) {
        rowX.push_back(x[i]);
        rowExact.push_back(exact[i]);
    }
    ++NbYZ;
}

std::vector<int32_t> KelL3d::getX(int32_t iy, int32_t iz) const
{
    size_t y = 0, z = 0;
    if (!slot(iy, iz, &y, &z) || runs[z].empty())
        return {};
    return runs[z][y];
}

std::vector<double> KelL3d::getExactX(int32_t iy, int32_t iz) const
{
    size_t y = 0, z = 0;
    if (!slot(iy, iz, &y, &z) || exacts[z].empty())
        return {};
    return exacts[z][y];
}

std::vector<int32_t> KelL3d::getAllX(int32_t iy, int32_t iz) const
{
    const std::vector<int32_t> row = getX(iy, iz);
    std::vector<int32_t> all;
    for (size_t i = 0; i + 1 < row.size(); i += 2)
        for (int32_t ix = row[i]; ix <= row[i + 1]; ++ix)
            if (all.empty() || all.back() != ix)
                all.push_back(ix);
    return all;
}

void KelL3d::discretize()
{
    const double dx = grid.getXBlockSize();
    for (size_t z = 0; z < runs.size(); ++z) {
        if (runs[z].empty())
            continue;
        const int32_t iz = grid.getZMinGridIndex() + static_cast<int32_t>(z);
        for (size_t y = 0; y < runs[z].size(); ++y) {
            const int32_t iy = grid.getYMinGridIndex() + static_cast<int32_t>(y);
            const std::vector<int32_t>& row = runs[z][y];
            std::vector<double> rebuilt;
            for (size_t i = 0; i + 1 < row.size(); i += 2) {
                double x0 = 0, x1 = 0, cy = 0, cz = 0;
                grid.getBlockCenter(row[i], iy, iz, &x0, &cy, &cz);
                grid.getBlockCenter(row[i + 1], iy, iz, &x1, &cy, &cz);
                rebuilt.push_back(x0 - dx);
                rebuilt.push_back(x1 + dx);
            }
            exacts[z][y] = std::move(rebuilt);
        }
    }
}

int32_t KelL3d::getMidBenchL3d() const
{
    std::vector<int64_t> perLevel;
    int64_t total = 0;
    for (int32_t z = 0; z < m_nbIz; ++z) {
        int64_t count = 0;
        const int32_t iz = grid.getZMinGridIndex() + z;
        for (int32_t y = 0; y < m_nbIy; ++y)
            count += static_cast<int64_t>(getAllX(grid.getYMinGridIndex() + y, iz).size());
        perLevel.push_back(count);
        total += count;
    }
    const int64_t half = total / 2;
    if (half == 0)
        return 0;
    int64_t sum = 0;
    for (size_t i = 0; i < perLevel.size(); ++i) {
        sum += perLevel[i];
        if (sum >= half)
            return static_cast<int32_t>(i + 1);
    }
    return static_cast<int32_t>(perLevel.size());
}

bool KelL3d::isInEnvelope(double x, double y, double z) const
{
    const auto nearest = [](double offset, double size) { return static_cast<int32_t>(std::floor(offset / size + 0.5)); };
    // Block i (from 1) has its centre at origin + (i - 1) * size.
    const int32_t ix = nearest(x - grid.getXGridOrigin(), grid.getXBlockSize()) + 1;
    const int32_t iy = nearest(y - grid.getYGridOrigin(), grid.getYBlockSize()) + 1;
    const int32_t iz = nearest(z - grid.getZGridOrigin(), grid.getZBlockSize()) + 1;
    const std::vector<int32_t> all = getAllX(iy, iz);
    return std::find(all.begin(), all.end(), ix) != all.end();
}

bool KelL3d::save(const std::string& path)
{
    const size_t dot = path.rfind('.');
    std::string extension = dot == std::string::npos ? std::string() : path.substr(dot);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".l3d")
        return saveL3d(path);
    return saveBlk(path, 1);
}

bool KelL3d::saveL3d(const std::string& path)
{
    const int32_t y0 = grid.getYMinGridIndex();
    const int32_t z0 = grid.getZMinGridIndex();
    auto fits = [](int32_t index) { return index >= 1 && index <= MAX_L3D_INDEX; };
    for (int32_t z = 0; z < m_nbIz; ++z) {
        if (runs[static_cast<size_t>(z)].empty())
            continue;
        for (int32_t y = 0; y < m_nbIy; ++y) {
            const std::vector<int32_t>& row = runs[static_cast<size_t>(z)][static_cast<size_t>(y)];
            if (row.empty())
                continue;
            bool ok = fits(z0 + z) && fits(y0 + y) && (row.size() + 1) / 2 <= static_cast<size_t>(MAX_L3D_RUNS);
            for (int32_t ix : row)
                ok = ok && fits(ix);
            if (!ok) {
                GuiMessage::error("Error", "The blocks cannot be written as an .l3d file: its indices must lie "
                                           "between 1 and 999 and a row may hold at most 83 runs.");
                return false;
            }
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    for (int32_t z = 0; z < m_nbIz; ++z) {
        if (runs[static_cast<size_t>(z)].empty())
            continue;
        for (int32_t y = 0; y < m_nbIy; ++y) {
            const std::vector<int32_t>& row = runs[static_cast<size_t>(z)][static_cast<size_t>(y)];
            if (row.empty())
                continue;
            std::string line = l3dField(z0 + z, 5) + l3dField(y0 + y, 3);
            for (int32_t ix : row)
                line += l3dField(ix, 3);
            out << line << "\r\n";
        }
    }
    return static_cast<bool>(out);
}

bool KelL3d::saveBlk(const std::string& path, int32_t fileType)
{
    KelUserFlatFile* kuff = exportKuff.get();
    if (!UserFlatFileExportSelect(&kuff, path, fileType, true))
        return false;
    if (!kuff->openForWriting())
        return false;
    for (int32_t z = 0; z < m_nbIz; ++z) {
        if (runs[static_cast<size_t>(z)].empty())
            continue;
        for (int32_t y = 0; y < m_nbIy; ++y) {
            const std::vector<int32_t>& row = runs[static_cast<size_t>(z)][static_cast<size_t>(y)];
            for (size_t i = 0; i + 1 < row.size(); i += 2)
                for (int32_t ix = row[i]; ix <= row[i + 1]; ++ix) {
                    kuff->putLong(ix);
                    kuff->putLong(grid.getYMinGridIndex() + y);
                    kuff->putLong(grid.getZMinGridIndex() + z);
                    kuff->writeLine();
                }
        }
    }
    kuff->close();
    return true;
}

void KelL3d::serialize(std::iostream* stream, bool read, bool sized)
{
    int32_t blockSize = 0;
    const int32_t start = serializeStart(stream, read, sized, blockSize);
    XmlHeader(stream, "KelL3d", read);
    KelObject::serialize(stream, read, false);
    exportKuff->setSerialMode(getSerialMode());
    exportKuff->serialize(stream, read, sized);
    grid.setSerialMode(getSerialMode());
    grid.serialize(stream, read, sized);
    int32_t groups = 0;
    if (!read)
        for (const auto& level : runs)
            for (const auto& row : level)
                groups += row.size() >= 2 ? 1 : 0;
    inout(stream, m_nbIy, "m_nbIy", read);
    inout(stream, m_nbIz, "m_nbIz", read);
    inout(stream, read ? NbYZ : groups, "NbYZ", read);
    if (read) {
        runs.assign(static_cast<size_t>(std::max(0, m_nbIz)), {});
        exacts.assign(static_cast<size_t>(std::max(0, m_nbIz)), {});
        for (int32_t g = 0; g < NbYZ; ++g) {
            int32_t iz = 0, iy = 0, count = 0;
            XmlHeader(stream, "coordinate", read);
            inout(stream, iz, "z", read);
            inout(stream, iy, "y", read);
            XmlHeader(stream, "x", read);
            inout(stream, count, "NbX", read);
            std::vector<int32_t> x;
            std::vector<double> exact;
            for (int32_t r = 0; r < count; ++r) {
                int32_t from = 0, to = 0;
                double exactFrom = 0.0, exactTo = 0.0;
                inout(stream, from, "From", read);
                inout(stream, to, "To", read);
                inout(stream, exactFrom, "Exact From", read);
                inout(stream, exactTo, "Exact To", read);
                x.push_back(from);
                x.push_back(to);
                exact.push_back(exactFrom);
                exact.push_back(exactTo);
            }
            XmlFooter(stream, "x", read);
            XmlFooter(stream, "coordinate", read);
            size_t y = 0, z = 0;
            if (count <= 0 || !slot(iy, iz, &y, &z) || z >= runs.size())
                continue;
            if (runs[z].empty()) {
                runs[z].assign(static_cast<size_t>(m_nbIy), {});
                exacts[z].assign(static_cast<size_t>(m_nbIy), {});
            }
            if (y >= runs[z].size())
                continue;
            runs[z][y] = std::move(x);
            exacts[z][y] = std::move(exact);
        }
    } else {
        for (size_t z = 0; z < runs.size(); ++z) {
            for (size_t y = 0; y < runs[z].size(); ++y) {
                const std::vector<int32_t>& row = runs[z][y];
                if (row.size() < 2)
                    continue;
                int32_t iz = grid.getZMinGridIndex() + static_cast<int32_t>(z);
                int32_t iy = grid.getYMinGridIndex() + static_cast<int32_t>(y);
                int32_t count = static_cast<int32_t>(row.size() / 2);
                XmlHeader(stream, "coordinate", read);
                inout(stream, iz, "z", read);
                inout(stream, iy, "y", read);
                XmlHeader(stream, "x", read);
                inout(stream, count, "NbX", read);
                for (int32_t r = 0; r < count; ++r) {
                    int32_t from = row[static_cast<size_t>(2 * r)];
                    int32_t to = row[static_cast<size_t>(2 * r + 1)];
                    double exactFrom = exacts[z][y][static_cast<size_t>(2 * r)];
                    double exactTo = exacts[z][y][static_cast<size_t>(2 * r + 1)];
                    inout(stream, from, "From", read);
                    inout(stream, to, "To", read);
                    inout(stream, exactFrom, "Exact From", read);
                    inout(stream, exactTo, "Exact To", read);
                }
                XmlFooter(stream, "x", read);
                XmlFooter(stream, "coordinate", read);
            }
        }
    }
    XmlFooter(stream, "KelL3d", read);
    serializeEnd(stream, read, sized, start, blockSize);
}
