#pragma once
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace stats {

// Principal component analysis: records are collected in a growing matrix, centred, and
// the covariance matrix decomposed; the whole state round-trips through a text form so
// that a learner can keep a trained analysis as its model text.
// Failures throw the standard exception types (see the messages in the source).
class pca {
public:
    pca();
    pca(const pca& other);
    pca& operator=(const pca& other);
    virtual ~pca();

    void set_num_variables(int32_t n);
    void add_record(const std::vector<double>& record);
    void solve();
    void set_num_retained(int32_t k);
    // The number of leading components whose fractions reach the threshold, or -1 when
    // that share of the components is not below threshold - 0.1.
    int32_t retained_for_energy(double threshold) const;

    std::vector<double> eigenvalues() const;
    std::vector<double> eigenvector(int32_t i) const;
    std::vector<double> principal(int32_t i) const;
    std::vector<double> project(const std::vector<double>& record) const;
    std::vector<double> reconstruct(const std::vector<double>& scores) const;
    double get_energy() const;
    std::vector<double> get_mean() const;
    std::vector<double> get_sigma() const;

    int32_t get_num_variables() const { return num_variables; }
    int32_t get_num_records() const { return num_records; }
    int32_t get_num_retained() const { return num_retained; }
    int32_t get_record_buffer() const { return record_buffer; }
    // Rows of the data matrix (the buffer while collecting, the records once solved).
    int32_t get_data_rows() const;

    void write_text(std::ostream& out) const;
    void read_text(std::istream& in);

private:
    struct Matrices;

    int32_t num_variables = 0;
    int32_t num_records = 0;
    int32_t record_buffer = 1000;
    std::string solver = "dc";
    bool do_normalize = false;
    bool do_bootstrap = false;
    int32_t num_bootstraps = 10;
    int32_t bootstrap_seed = 1;
    int32_t num_retained = 1;
    std::unique_ptr<Matrices> m;
};

} // namespace stats
