#include "mesh/SpatialTree.h"

#include <spatialindex/SpatialIndex.h>

namespace kel {

namespace {

class IdVisitor : public SpatialIndex::IVisitor {
public:
    explicit IdVisitor(std::vector<int64_t>& out) : ids(out) {}
    void visitNode(const SpatialIndex::INode&) override {}
    void visitData(const SpatialIndex::IData& data) override { ids.push_back(data.getIdentifier()); }
    void visitData(std::vector<const SpatialIndex::IData*>&) override {}

private:
    std::vector<int64_t>& ids;
};

} // namespace

struct SpatialTree::Parts {
    std::unique_ptr<SpatialIndex::IStorageManager> storage;
    std::unique_ptr<SpatialIndex::StorageManager::IBuffer> buffer;
    std::unique_ptr<SpatialIndex::ISpatialIndex> tree;
};

SpatialTree::SpatialTree(int32_t dimension) : dim(dimension), parts(std::make_unique<Parts>())
{
    parts->storage.reset(SpatialIndex::StorageManager::createNewMemoryStorageManager());
    parts->buffer.reset(
        SpatialIndex::StorageManager::createNewRandomEvictionsBuffer(*parts->storage, 10, false));
    SpatialIndex::id_type indexId = 0;
    parts->tree.reset(SpatialIndex::RTree::createNewRTree(*parts->buffer, 0.7, 10, 10,
                                                          static_cast<uint32_t>(dim),
                                                          SpatialIndex::RTree::RV_RSTAR, indexId));
}

SpatialTree::~SpatialTree()
{
    // The tree writes through the buffer into the storage: tear down in that order.
    parts->tree.reset();
    parts->buffer.reset();
    parts->storage.reset();
}

void SpatialTree::insert(int64_t id, const double* low, const double* high)
{
    const SpatialIndex::Region box(low, high, static_cast<uint32_t>(dim));
    parts->tree->insertData(0, nullptr, box, id);
}

bool SpatialTree::remove(int64_t id, const double* low, const double* high)
{
    const SpatialIndex::Region box(low, high, static_cast<uint32_t>(dim));
    return parts->tree->deleteData(box, id);
}

void SpatialTree::query(const double* low, const double* high, std::vector<int64_t>& out)
{
    for (int32_t k = 0; k < dim; ++k)
        if (!(low[k] <= high[k]))
            return;
    const SpatialIndex::Region box(low, high, static_cast<uint32_t>(dim));
    IdVisitor visitor(out);
    parts->tree->intersectsWithQuery(box, visitor);
}

} // namespace kel
