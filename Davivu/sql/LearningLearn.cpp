#include "sql/LearningLearn.h"

#include "sql/LearningRows.h"

namespace {

const char* nameOf(int kind)
{
    static const char* names[] = {"KRR_Learn", "SVR_Learn", "SVC_Learn"};
    return names[kind >= 0 && kind < 3 ? kind : 0];
}

const char* usageOf(int kind)
{
    static const char* usages[] = {
        "KRR_Learn(name, x1, ..., xn, value) create the kernel Ridge regression.\n"
        "Assing \"name\" to the resulting function.\n",
        "SVR_Learn(name, x1, ..., xn, value) create the support vector regression.\n"
        "Assing \"name\" to the resulting function.\n",
        "SVC_Learn(name, x1, ..., xn, value) create the support vector classification.\n"
        "Assing \"name\" to the resulting function.\n",
    };
    return usages[kind >= 0 && kind < 3 ? kind : 0];
}

} // namespace

LearningLearn::LearningLearn(int kind_)
    : StringAggregateFunction(nameOf(kind_), usageOf(kind_), "t*"), kind(kind_)
{
}

void LearningLearn::start()
{
    samples.clear();
}

void LearningLearn::accumulate()
{
    if (numbers.empty())
        return;
    kel::sqlfn::addSampleRow(samples, numbers);
    modelName = texts[0];
}

std::string LearningLearn::value()
{
    if (samples.empty())
        return "Syntax Error.";
    const auto learner = kel::sqlfn::createLearner(kind);
    learner->setVectors(samples);
    kel::sqlfn::learnedModels()[modelName] = learner->learn();
    return modelName + " learned on " + std::to_string(samples.size()) + " samples.";
}
