#include "ml/SupportVectorRegression.h"

#include "ml/detail/DlibSamples.h"

#include <dlib/svm.h>

namespace {

using Kernel = dlib::radial_basis_kernel<kel::ml::Column>;
using Function = dlib::decision_function<Kernel>;

} // namespace

std::string SupportVectorRegression::learn()
{
    kel::ml::requireSamples(samples);
    const std::vector<kel::ml::Column> x = kel::ml::toColumns(samples);
    const std::vector<double> y = kel::ml::toTargets(samples);
    dlib::svr_trainer<Kernel> trainer;
    trainer.set_kernel(Kernel(0.1));
    trainer.set_c(10);
    trainer.set_epsilon_insensitivity(0.001);
    trainer.set_cache_size(200);
    trainer.set_epsilon(0.001);
    return kel::ml::serializedText(trainer.train(x, y));
}

std::vector<double> SupportVectorRegression::run(const std::string& model, std::vector<double>*)
{
    const Function f = kel::ml::deserializedText<Function>(model);
    if (f.basis_vectors.size() > 0)
        kel::ml::requireDimension(f.basis_vectors(0).size(), samples);
    std::vector<double> values;
    values.reserve(samples.size());
    for (const kel::ml::Column& x : kel::ml::toColumns(samples))
        values.push_back(f(x));
    return values;
}
