#include "sql/LearningTest.h"

#include "sql/LearningRows.h"

#include <stdexcept>

namespace {

const char* testNameOf(int kind)
{
    static const char* names[] = {"KRR_Test", "SVR_Test", "SVC_Test"};
    return names[kind >= 0 && kind < 3 ? kind : 0];
}

const char* testUsageOf(int kind)
{
    static const char* usages[] = {
        "KRR_Test(name,x1,..., xn, value) test a kernel Ridge regression.\n"
        "\"name\" is the named function to test.\n",
        "SVR_Test(name,x1,..., xn, value) test a support vector regression.\n"
        "\"name\" is the named function to test.\n",
        "SVC_Test(name,x1,..., xn, value) test a support vector classification.\n"
        "\"name\" is the named function to test.\n",
    };
    return usages[kind >= 0 && kind < 3 ? kind : 0];
}

} // namespace

LearningTest::LearningTest(int kind_)
    : StringAggregateFunction(testNameOf(kind_), testUsageOf(kind_), "t*"), kind(kind_)
{
}

void LearningTest::start()
{
    samples.clear();
}

void LearningTest::accumulate()
{
    if (numbers.empty())
        return;
    kel::sqlfn::addSampleRow(samples, numbers);
    modelName = texts[0];
}

std::string LearningTest::value()
{
    if (samples.empty())
        return "Syntax Error.";
    const auto& models = kel::sqlfn::learnedModels();
    const auto found = models.find(modelName);
    if (found == models.end())
        throw std::invalid_argument("no model learned under the name \"" + modelName + "\"");
    const auto learner = kel::sqlfn::createLearner(kind);
    learner->setVectors(samples);
    return kel::sqlfn::statisticsBlock(*learner, found->second);
}
