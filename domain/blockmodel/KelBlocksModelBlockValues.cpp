#include "blockmodel/KelBlocksModel.h"

#include <algorithm>

void KelBlocksModel::getFixValues(std::vector<KelValue>* values)
{
    *values = rowValues;
    // Before any block was read the missing stored values are of no type.
    values->resize(columnNames.size());
}

void KelBlocksModel::getValues(std::vector<KelValue>* values, bool useDefaults, bool computeCalculated)
{
    if (inRam) {
        const long long key = ramCursor == ramBlocks.end() ? currentSuperIndex : ramCursor->first;
        inRam = false;
        getBlock(key);
        inRam = true;
    }
    values->clear();
    std::vector<KelValue> stored;
    getFixValues(&stored);
    const std::vector<KelSchema::field> fields = m_schema.getFields();
    std::vector<double> calculated;
    bool anyCalculated = false;
    for (const KelSchema::field& f : fields)
        anyCalculated = anyCalculated || f.isCalculated;
    if (computeCalculated && anyCalculated)
        calculated = computeValue(useDefaults ? defaultValues : stored);
    size_t nextStored = 0;
    size_t nextCalculated = 0;
    for (const KelSchema::field& f : fields) {
        if (f.isCalculated) {
            if (computeCalculated && nextCalculated < calculated.size())
                values->push_back(KelValue(calculated[nextCalculated]));
            else
                values->push_back(KelValue(f.missingValue));
            ++nextCalculated;
            continue;
        }
        values->push_back(useDefaults ? defaultValues[nextStored] : stored[nextStored]);
        ++nextStored;
    }
}

KelValue KelBlocksModel::getValue(int32_t field, bool computeCalculated)
{
    if (field < 0 || field >= m_schema.size())
        return KelValue();
    if (inRam)
        return KelValue(getValueRam(field));
    if (singleValues.empty() || singleValuesKey != currentSuperIndex ||
        singleValuesComputed != computeCalculated) {
        getValues(&singleValues, false, computeCalculated);
        singleValuesKey = currentSuperIndex;
        singleValuesComputed = computeCalculated;
    }
    return singleValues[static_cast<size_t>(field)];
}

void KelBlocksModel::getValuesFast(std::vector<KelValue>* values)
{
    if (!inRam) {
        getValues(values, false, true);
        return;
    }
    values->clear();
    for (int32_t i = 0; i < m_schema.size(); ++i)
        values->push_back(getValue(i, true));
}

std::string KelBlocksModel::getBlockType()
{
    double number = 0.0;
    if (inRam) {
        number = getValueRam(3);
    } else {
        std::vector<KelValue> values;
        getValues(&values, false, true);
        const KelValue& v = values.size() > 3 ? values[3] : KelValue();
        number = v.isString() ? static_cast<double>(v.getStringValue().size()) : v.getNumber();
    }
    std::string key, name;
    getElementFromStringTable(static_cast<int32_t>(number), &key, &name);
    return name;
}

bool KelBlocksModel::getAngles(double* azimuth, double* dip, double* spin, double* azimuth2)
{
    *azimuth = *dip = *spin = *azimuth2;
    const char* names[4] = {"Azimuth", "Dip", "Spin", "Azimuth2"};
    double* outputs[4] = {azimuth, dip, spin, azimuth2};
    int found = 0;
    for (int a = 0; a < 4; ++a) {
        int32_t index = -1;
        for (int32_t i = 0; i < m_schema.size(); ++i)
            if (m_schema.getName(i) == names[a]) {
                index = i;
                break;
            }
        if (index < 0)
            continue;
        ++found;
        const KelValue v = getValue(index, true);
        if (v.isDouble() || v.isLong() || v.isBool())
            *outputs[a] = v.getNumber();
    }
    return found == 4;
}

void KelBlocksModel::getDisplayBlock(double x, double y, double z, double dx, double dy, double dz,
                                     double box[24])
{
    const double x0 = x - dx / 2, x1 = x0 + dx;
    const double y0 = y - dy / 2, y1 = y0 + dy;
    const double z0 = z - dz / 2, z1 = z0 + dz;
    const double corners[8][3] = {{x0, y0, z0}, {x0, y0, z1}, {x1, y0, z1}, {x1, y0, z0},
                                  {x1, y1, z0}, {x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}};
    for (int c = 0; c < 8; ++c)
        for (int d = 0; d < 3; ++d)
            box[c * 3 + d] = corners[c][d];
}

void KelBlocksModel::getDisplayBlock(const int32_t& ix, const int32_t& iy, const int32_t& iz,
                                     const double& ratio, const bool& proportional, double box[24],
                                     double* cx, double* cy, double* cz) const
{
    double x = 0, y = 0, z = 0;
    grid.getBlockCenter(ix, iy, iz, &x, &y, &z);
    if (cx && cy && cz) {
        *cx = x;
        *cy = y;
        *cz = z;
    }
    double sx = grid.getXBlockSize(), sy = grid.getYBlockSize(), sz = grid.getZBlockSize();
    if (proportional) {
        const double m = std::max({sx, sy, sz});
        sx = m / 3;
        sy = m;
        sz = m / 9;
    }
    getDisplayBlock(x, y, z, sx * ratio, sy * ratio, sz * ratio, box);
}

void KelBlocksModel::transformDisplayBlock(KelTransformation& t, double box[24], double* cx, double* cy,
                                           double* cz)
{
    if (cx && cy && cz)
        t.worldToNew(cx, cy, cz);
    for (int c = 0; c < 8; ++c)
        t.worldToNew(&box[c * 3], &box[c * 3 + 1], &box[c * 3 + 2]);
}

void KelBlocksModel::transformDisplayBlock(double box[24], double* cx, double* cy, double* cz)
{
    transformDisplayBlock(transformation, box, cx, cy, cz);
}

void KelBlocksModel::indexToCenter(const int32_t& ix, const int32_t& iy, const int32_t& iz, double* x,
                                   double* y, double* z) const
{
    KelBlocksGrid placed;
    getGrid(&placed);
    placed.getBlockCenter(ix, iy, iz, x, y, z);
}

void KelBlocksModel::indexToCorners(const int32_t& ix, const int32_t& iy, const int32_t& iz,
                                    double corners[8][3]) const
{
    KelBlocksGrid placed;
    getGrid(&placed);
    placed.getCorners(ix, iy, iz, corners);
}

int32_t KelBlocksModel::addFractionField(KelSchema* schema, const std::string& envelopeName)
{
    auto taken = [schema](const std::string& name) { return schema->getIndex(name, true) >= 0; };
    std::string name = "Percent_Env";
    if (taken(name)) {
        name = "Percent_Env_" + envelopeName;
        for (int n = 2; taken(name); ++n)
            name = "Percent_Env_" + std::to_string(n);
    }
    schema->addFractionField(name, name, 0.0, -1.0);
    addToLog("Fraction field " + name + " added to the schema.", false);
    return schema->getIndex(name, true);
}
