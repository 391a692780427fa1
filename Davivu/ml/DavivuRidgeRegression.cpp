#include "ml/DavivuRidgeRegression.h"

#include "ml/DlibSamples.h"

#include <dlib/svm.h>

namespace {

using Column = kel::ml::Column;
using Kernel = dlib::radial_basis_kernel<Column>;
using Function = dlib::normalized_function<dlib::decision_function<Kernel>>;

// Kernel width on features scaled to unit variance.
constexpr double kGamma = 0.1;

} // namespace

std::string DavivuRidgeRegression::learn()
{
    kel::ml::requireSamples(samples);
    std::vector<Column> x = kel::ml::toColumns(samples);
    const std::vector<double> y = kel::ml::toTargets(samples);
    Function f;
    f.normalizer.train(x);
    for (Column& v : x)
        v = f.normalizer(v);
    dlib::krr_trainer<Kernel> trainer;
    trainer.set_kernel(Kernel(kGamma));
    f.function = trainer.train(x, y);
    return kel::ml::serializedText(f);
}

std::vector<double> DavivuRidgeRegression::run(const std::string& model, std::vector<double>*)
{
    const Function f = kel::ml::deserializedText<Function>(model);
    kel::ml::requireDimension(f.normalizer.means().size(), samples);
    std::vector<double> values;
    values.reserve(samples.size());
    for (const Column& x : kel::ml::toColumns(samples))
        values.push_back(f(x));
    return values;
}
