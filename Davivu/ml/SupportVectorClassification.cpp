#include "ml/SupportVectorClassification.h"

#include "ml/detail/DlibSamples.h"

#include <dlib/svm.h>

namespace {

using Column = kel::ml::Column;
using Kernel = dlib::radial_basis_kernel<Column>;
using Function = dlib::normalized_function<dlib::decision_function<Kernel>>;

} // namespace

std::string SupportVectorClassification::learn()
{
    kel::ml::requireSamples(samples);
    std::vector<Column> x = kel::ml::toColumns(samples);
    const std::vector<double> y = kel::ml::toTargets(samples);
    // Per-feature mean and sample variance; a feature without spread gets scale 0.
    Function f;
    f.normalizer.train(x);
    for (Column& v : x)
        v = f.normalizer(v);
    dlib::krr_trainer<Kernel> trainer;
    trainer.set_kernel(Kernel(0.001));
    trainer.use_classification_loss_for_loo_cv();
    trainer.set_search_lambdas(dlib::logspace(std::log10(1e-9), std::log10(100.0), 50));
    trainer.set_max_basis_size(400);
    f.function = trainer.train(x, y);
    return kel::ml::serializedText(f);
}

std::vector<double> SupportVectorClassification::run(const std::string& model, std::vector<double>*)
{
    const Function f = kel::ml::deserializedText<Function>(model);
    kel::ml::requireDimension(f.normalizer.means().size(), samples);
    std::vector<double> classes;
    classes.reserve(samples.size());
    for (const Column& x : kel::ml::toColumns(samples))
        classes.push_back(f(x) >= 0.5 ? 1.0 : 0.0);
    return classes;
}
