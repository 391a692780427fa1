#include "blockmodel/BmInfos.h"

#include "objects/KelElement.h"

void BmInfos::addToLog(const std::string& text)
{
    m_log += KelElement::getLogHeader();
    m_log += text;
}
