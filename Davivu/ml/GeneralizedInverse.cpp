#include "ml/GeneralizedInverse.h"

#include <cmath>

void GeneralizedInverse::setLearningPreference(int32_t patienceRounds, int32_t measure)
{
    patience = patienceRounds;
    measureCode = measure;
}

std::vector<double> GeneralizedInverse::run(const std::string&, std::vector<double>*) { return {}; }

std::string GeneralizedInverse::learn()
{
    if (!learner) {
        lastError = "no inner learner is set\n";
        return {};
    }
    MachineLearning& inner = *learner;
    const std::vector<double> initialLabels = inner.getValues();
    const std::vector<Sample> initialSamples = inner.getVectors();
    const std::vector<Sample> ownSamples = samples;
    std::string result;
    if (patience > 0) {
        double best = 0.0;
        int32_t roundsWithoutGain = 0;
        do {
            ++roundsWithoutGain;
            const std::vector<Sample> roundSamples = inner.getVectors();
            const std::string firstModel = inner.learn();

            if (&inner != this)
                inner.setVectors(ownSamples);
            const std::vector<double> predictions = inner.run(firstModel, nullptr);
            if (!predictions.empty() && predictions.size() == static_cast<size_t>(inner.getNbSamples()))
                inner.setValues(predictions);
            const std::string secondModel = inner.learn();

            inner.setVectors(initialSamples);
            int32_t tn = 0, fp = 0, fn = 0, tp = 0;
            const std::vector<double> judged = inner.test(secondModel, &tn, &fp, &fn, &tp);
            const double value = confusionMatrix(measureCode, tn, fp, fn, tp);
            inner.setVectors(roundSamples);

            if (value > best) {
                result = secondModel;
                best = value;
                roundsWithoutGain = 0;
            }
            for (size_t i = 0; i < initialSamples.size(); ++i) {
                const double prediction = i < judged.size() ? judged[i] : std::nan("");
                if (!(prediction == initialLabels[i]))
                    inner.duplicateVector(static_cast<int32_t>(i));
            }
        } while (roundsWithoutGain < patience);
    }
    featuresImportances = inner.getFeaturesImportances();
    return result;
}
