#include "variography/VariogramsSet.h"

#include "constants/DomainConstants.h"

namespace {

// Constant-initialised: valid before any static constructor of any library runs.
constinit VariogramsSet* s_variogramsMaster = nullptr;

} // namespace

VariogramsSet::VariogramsSet()
{
    type = 118;
    m_tableName = ZRM_SET_VARIOGRAMS;
    if (!s_variogramsMaster)
        s_variogramsMaster = this;
}

VariogramsSet::~VariogramsSet()
{
    if (s_variogramsMaster == this)
        s_variogramsMaster = nullptr;
}

KelStream* VariogramsSet::createInstance() const
{
    return new VariogramsSet();
}

void VariogramsSet::serialize(std::iostream* stream, bool read, bool sized)
{
    int32_t size = 0;
    const int32_t start = serializeStart(stream, read, sized, size);
    inout(stream, savingPair, "savePair", read);
    serializeEnd(stream, read, sized, start, size);
}

void VariogramsSet::loadFromDB(SqlDatabase* db)
{
    setDb(db);
}

VariogramsSet* VariogramsSet::getMaster(VariogramsSet* set)
{
    if (set)
        s_variogramsMaster = set;
    return s_variogramsMaster;
}
