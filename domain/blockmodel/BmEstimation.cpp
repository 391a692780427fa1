#include "blockmodel/BmEstimation.h"

#include "blockmodel/KelBlocksModel.h"

void BmEstimation::serialize1(std::iostream*, bool, bool) {}
void BmEstimation::serialize2(std::iostream*, bool, bool) {}
void BmEstimation::serialize3(std::iostream*, bool, bool, int32_t, int32_t) {}
void BmEstimation::serialize4(std::iostream*, bool, bool, int32_t, int32_t) {}
void BmEstimation::serialize5(std::iostream*, bool, bool, int32_t, int32_t) {}
void BmEstimation::serialize6(std::iostream*, bool, bool, int32_t, int32_t) {}

void BmEstimation::getClassification(KelClassificationByScript* out) const
{
    *out = m_classification;
}

void BmEstimation::setClassification(KelClassificationByScript* classification)
{
    m_classification = *classification;
}

bool BmEstimation::isFieldClassification(int32_t field) const
{
    if (field == 2)
        return true;
    if (!m_model || !m_model->isMultiFolder())
        return false;
    return m_model->getSchema().getGroup(field).find("[Classification]") != std::string::npos;
}

std::vector<int32_t> BmEstimation::getIndexClassification() const
{
    std::vector<int32_t> fields;
    if (m_model) {
        const KelSchema schema = m_model->getSchema();
        for (int32_t i = 0; i < schema.size(); ++i)
            if (schema.getGroup(i).find("[Classification]") != std::string::npos)
                fields.push_back(i);
    }
    if (fields.empty())
        fields.push_back(2);
    return fields;
}

KelExternalEstimation* BmEstimation::getSimulation(int32_t index) const
{
    const auto found = m_simulations.find(index);
    return new KelExternalEstimation(found == m_simulations.end() ? KelExternalEstimation() : found->second);
}

void BmEstimation::setSimulation(KelExternalEstimation* simulation, int32_t index)
{
    if (simulation)
        m_simulations[index] = *simulation;
}
