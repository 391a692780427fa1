#include "mesh/BMIndexed.h"

#include "mesh/SpatialTree.h"

BMIndexed::BMIndexed() = default;

BMIndexed::BMIndexed(const BMIndexed& other) : KelProgress(other), dimension(other.dimension)
{
    createIndex();
}

BMIndexed& BMIndexed::operator=(const BMIndexed& other)
{
    if (this != &other) {
        dimension = other.dimension;
        createIndex();
    }
    return *this;
}

BMIndexed::~BMIndexed() = default;

void BMIndexed::createIndex()
{
    deleteIndex();
    tree = std::make_unique<kel::SpatialTree>(dimension);
}

void BMIndexed::deleteIndex()
{
    tree.reset();
}

void BMIndexed::addBox(int32_t id, const double low[3], const double high[3])
{
    if (!tree)
        createIndex();
    tree->insert(id, low, high);
}

void BMIndexed::addBoxes(int32_t first, const std::vector<double>& boxes)
{
    if (!tree)
        createIndex();
    const size_t count = boxes.size() / 6;
    if (tree->dimension() != 3) {
        for (size_t i = 0; i < count; ++i)
            tree->insert(first + static_cast<int64_t>(i), &boxes[6 * i], &boxes[6 * i + 3]);
        return;
    }
    std::vector<int64_t> ids(count);
    for (size_t i = 0; i < count; ++i)
        ids[i] = first + static_cast<int64_t>(i);
    tree->load(count, ids.data(), boxes.data());
}

bool BMIndexed::findBox(const double low[3], const double high[3], std::set<int32_t>* set,
                        std::vector<int32_t>* vector, int32_t excluded) const
{
    prepareIndex();
    return findBox(tree.get(), low, high, set, vector, dimension, excluded);
}

bool BMIndexed::findBox(kel::SpatialTree* tree, const double low[3], const double high[3],
                        std::set<int32_t>* set, std::vector<int32_t>* vector, int32_t,
                        int32_t excluded)
{
    if (!tree)
        return false;
    std::vector<int64_t> ids;
    tree->query(low, high, ids);
    for (int64_t id : ids) {
        const auto value = static_cast<int32_t>(id);
        if (value == excluded)
            continue;
        if (set)
            set->insert(value);
        if (vector)
            vector->push_back(value);
    }
    return !ids.empty();
}
