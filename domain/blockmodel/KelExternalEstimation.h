#pragma once

// The settings of an estimation made outside the program (simulations): how the
// simulated values of a block are read back.
class KelExternalEstimation {
public:
    // A non-zero mode reads the mean of the simulated values; 0 reads the share of
    // them above the threshold.
    void getSimulationFetchingType(int* mode, double* threshold) const
    {
        *mode = fetchingMode;
        *threshold = fetchingThreshold;
    }
    void setSimulationFetchingType(int mode, double threshold)
    {
        fetchingMode = mode;
        fetchingThreshold = threshold;
    }

private:
    int fetchingMode = 1;
    double fetchingThreshold = 0.0;
};
