#include "sql/LearningRun.h"

#include "sql/LearningRows.h"

namespace {

const char* runNameOf(int kind)
{
    static const char* names[] = {"KRR_Run", "SVR_Run", "SVC_Run"};
    return names[kind >= 0 && kind < 3 ? kind : 0];
}

const char* runUsageOf(int kind)
{
    static const char* usages[] = {
        "KRR_Run(name,x1,..., xn) run a kernel Ridge regression.\n"
        "\"name\" is the named function to run.\n",
        "SVR_Run(name,x1,..., xn) run a support vector regression.\n"
        "\"name\" is the named function to run.\n",
        "SVC_Run(name,x1,..., xn) run a support vector classification.\n"
        "\"name\" is the named function to run.\n",
    };
    return usages[kind >= 0 && kind < 3 ? kind : 0];
}

// One learner per kind for the whole process.
MachineLearning& runLearner(int kind)
{
    static std::unique_ptr<MachineLearning> learners[3];
    const int k = kind >= 0 && kind < 3 ? kind : 0;
    if (!learners[k])
        learners[k] = kel::sqlfn::createLearner(k);
    return *learners[k];
}

} // namespace

LearningRun::LearningRun(int kind_)
    : NumericFunction(runNameOf(kind_), runUsageOf(kind_), "t*"), kind(kind_)
{
}

double LearningRun::compute()
{
    const auto& models = kel::sqlfn::learnedModels();
    const auto found = texts.empty() ? models.end() : models.find(texts[0]);
    if (found == models.end())
        return -999.0;
    MachineLearning& learner = runLearner(kind);
    learner.clear();
    learner.addVector(numbers, 0.0);
    const std::vector<double> predictions = learner.run(found->second);
    return predictions.empty() ? -999.0 : predictions.front();
}
