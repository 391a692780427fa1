#include "ml/DavivuRidgeRegression.h"

#include "ml/detail/DlibSamples.h"

#include <dlib/svm.h>

namespace {

using Column = kel::ml::Column;
using Kernel = dlib::radial_basis_kernel<Column>;
using Function = dlib::normalized_function<dlib::decision_function<Kernel>>;

// Kernel width on features scaled to unit variance: one over the number of features
// that vary (a constant feature is scaled to 0 and plays no part).
double gammaFor(const dlib::vector_normalizer<Column>& normalizer)
{
    long varying = 0;
    for (long j = 0; j < normalizer.std_devs().size(); ++j)
        if (normalizer.std_devs()(j) != 0)
            ++varying;
    return 1.0 / static_cast<double>(varying > 0 ? varying : 1);
}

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
    trainer.set_kernel(Kernel(gammaFor(f.normalizer)));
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
