#include "blockmodel/BmInfos.h"

#include "objects/KelElement.h"

BmInfos::~BmInfos() = default;

KelStream* BmInfos::createInstance() const
{
    return new BmInfos(m_model, m_db);
}

void BmInfos::serialize(std::iostream* stream, bool read, bool sized)
{
    int32_t blockSize = 0;
    const int32_t start = serializeStart(stream, read, sized, blockSize);
    serialize(stream, read, sized, start, blockSize);
    serializeEnd(stream, read, sized, start, blockSize);
}

void BmInfos::serialize(std::iostream* stream, bool read, bool, int32_t, int32_t)
{
    XmlHeader(stream, "BmInfos", read);
    inout(stream, m_log, "Log", read);
    XmlFooter(stream, "BmInfos", read);
}

void BmInfos::addToLog(const std::string& text)
{
    m_log += KelElement::getLogHeader();
    m_log += text;
}
