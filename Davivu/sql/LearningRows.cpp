#include "sql/LearningRows.h"

#include "ml/DavivuRidgeRegression.h"
#include "ml/SupportVectorClassification.h"
#include "ml/SupportVectorRegression.h"

namespace kel::sqlfn {

std::unique_ptr<MachineLearning> createLearner(int kind)
{
    switch (kind) {
    case SupportVectorRegressionKind:
        return std::make_unique<SupportVectorRegression>();
    case SupportVectorClassificationKind:
        return std::make_unique<SupportVectorClassification>();
    default:
        return std::make_unique<DavivuRidgeRegression>();
    }
}

std::map<std::string, std::string>& learnedModels()
{
    static std::map<std::string, std::string> models;
    return models;
}

} // namespace kel::sqlfn
