#include "ml/StatsPca.h"

#include <armadillo>

#include <istream>
#include <ostream>
#include <stdexcept>

namespace stats {

struct pca::Matrices {
    arma::mat data;
    arma::vec energy = arma::zeros<arma::vec>(1);
    arma::vec energyboot;
    arma::vec eigval;
    arma::mat eigvalboot;
    arma::mat eigvec;
    arma::mat proj_eigvec;
    arma::mat princomp;
    arma::vec mean;
    arma::vec sigma;
};

namespace {

void requireTwoVariables(int32_t n)
{
    if (n < 2)
        throw std::invalid_argument("Number of variables smaller than two.");
}

// Flips a column so that its entry of largest magnitude is positive; a column whose
// largest and smallest values have equal magnitude keeps its sign.
void orientColumns(arma::mat& vectors)
{
    for (arma::uword c = 0; c < vectors.n_cols; ++c) {
        const double largest = vectors.col(c).max();
        const double smallest = vectors.col(c).min();
        const double deciding = std::fabs(largest) >= std::fabs(smallest) ? largest : smallest;
        if (deciding < 0)
            vectors.col(c) *= -1.0;
    }
}

void writeMatrix(std::ostream& out, const arma::mat& matrix)
{
    out << matrix.n_rows << "\n" << matrix.n_cols << "\n";
    for (arma::uword c = 0; c < matrix.n_cols; ++c)
        for (arma::uword r = 0; r < matrix.n_rows; ++r)
            out << matrix(r, c) << "\n";
}

template <typename T>
T readPcaItem(std::istream& in)
{
    T value{};
    if (!(in >> value))
        throw std::runtime_error("The analysis text ends too early or holds a non-number.");
    return value;
}

arma::mat readMatrix(std::istream& in)
{
    const long long rows = readPcaItem<long long>(in);
    const long long cols = readPcaItem<long long>(in);
    if (rows < 0 || cols < 0 || (cols > 0 && rows > 100000000LL / cols))
        throw std::runtime_error("The analysis text holds an impossible matrix size.");
    arma::mat matrix(rows, cols);
    for (long long c = 0; c < cols; ++c)
        for (long long r = 0; r < rows; ++r)
            matrix(r, c) = readPcaItem<double>(in);
    return matrix;
}

std::vector<double> firstColumn(const arma::mat& matrix)
{
    if (matrix.n_cols == 0)
        throw std::out_of_range("Index out of range: 0");
    return arma::conv_to<std::vector<double>>::from(matrix.col(0));
}

std::vector<double> firstRow(const arma::mat& matrix)
{
    if (matrix.n_rows == 0)
        throw std::out_of_range("Index out of range: 0");
    return arma::conv_to<std::vector<double>>::from(matrix.row(0));
}

} // namespace

pca::pca() : m(std::make_unique<Matrices>()) {}

pca::pca(const pca& other)
    : num_variables(other.num_variables), num_records(other.num_records), record_buffer(other.record_buffer),
      solver(other.solver), do_normalize(other.do_normalize), do_bootstrap(other.do_bootstrap),
      num_bootstraps(other.num_bootstraps), bootstrap_seed(other.bootstrap_seed),
      num_retained(other.num_retained), m(std::make_unique<Matrices>(*other.m))
{
}

pca& pca::operator=(const pca& other)
{
    if (this != &other) {
        pca copy(other);
        std::swap(num_variables, copy.num_variables);
        std::swap(num_records, copy.num_records);
        std::swap(record_buffer, copy.record_buffer);
        std::swap(solver, copy.solver);
        std::swap(do_normalize, copy.do_normalize);
        std::swap(do_bootstrap, copy.do_bootstrap);
        std::swap(num_bootstraps, copy.num_bootstraps);
        std::swap(bootstrap_seed, copy.bootstrap_seed);
        std::swap(num_retained, copy.num_retained);
        std::swap(m, copy.m);
    }
    return *this;
}

pca::~pca() = default;

void pca::set_num_variables(int32_t n)
{
    num_variables = n;
    requireTwoVariables(n);
    num_retained = n;
    m->data.zeros(record_buffer, n);
    m->eigval.zeros(n);
    m->mean.zeros(n);
    m->sigma.zeros(n);
    m->eigvec.zeros(n, n);
    m->eigvalboot.zeros(num_bootstraps, n);
    m->energyboot.zeros(num_bootstraps);
    m->princomp.zeros(m->princomp.n_rows, m->princomp.n_cols);
    m->energy.zeros(1);
}

void pca::add_record(const std::vector<double>& record)
{
    requireTwoVariables(num_variables);
    if (static_cast<int64_t>(record.size()) != num_variables)
        throw std::domain_error("Record has the wrong size: " + std::to_string(record.size()));
    if (num_records == record_buffer) {
        record_buffer *= 2;
        m->data.resize(record_buffer, num_variables);
    }
    for (int32_t j = 0; j < num_variables; ++j)
        m->data(num_records, j) = record[j];
    ++num_records;
}

void pca::solve()
{
    requireTwoVariables(num_variables);
    if (num_records < 2)
        throw std::logic_error("Number of records smaller than two.");
    m->data.resize(num_records, num_variables);
    const double divisor = static_cast<double>(num_records - 1);

    m->mean = arma::mean(m->data, 0).t();
    if (m->mean.n_elem != m->data.n_cols)
        throw std::range_error("Number of elements of means is not equal to the number of columns of data");
    m->data.each_row() -= m->mean.t();
    m->sigma = arma::sqrt(arma::sum(arma::square(m->data), 0).t() / divisor);
    if (do_normalize) {
        if (m->sigma.n_elem != m->data.n_cols)
            throw std::range_error("Number of elements of rms is not equal to the number of columns of data");
        if (arma::any(m->sigma == 0.0))
            throw std::runtime_error("At least one of the entries of rms equals to zero");
        m->data.each_row() /= m->sigma.t();
    }
    const arma::mat covariance = m->data.t() * m->data / divisor;

    arma::vec values;
    arma::mat vectors;
    if (!arma::eig_sym(values, vectors, covariance, solver.c_str()))
        throw std::runtime_error("The eigen-decomposition of the covariance matrix failed.");
    const arma::uvec order = arma::sort_index(values, "descend");
    m->eigval.set_size(num_variables);
    m->eigvec.set_size(num_variables, num_variables);
    for (int32_t i = 0; i < num_variables; ++i) {
        m->eigval(i) = values(order(i));
        m->eigvec.col(i) = vectors.col(order(i));
    }
    orientColumns(m->eigvec);
    m->proj_eigvec = m->eigvec;
    m->princomp = m->data * m->eigvec;
    m->energy(0) = arma::sum(m->eigval);
    m->eigval /= m->energy(0);
}

void pca::set_num_retained(int32_t k)
{
    if (k > num_variables)
        throw std::range_error("Value out of range: " + std::to_string(k));
    if (k < 0)
        k = num_variables;
    num_retained = k;
    if (k == 0 || m->eigvec.n_cols < static_cast<arma::uword>(k) || m->eigvec.n_rows == 0)
        throw std::out_of_range("Mat::submat(): indices out of bounds or incorrectly used");
    m->proj_eigvec = m->eigvec.cols(0, k - 1);
}

int32_t pca::retained_for_energy(double threshold) const
{
    const arma::uword count = m->eigval.n_elem;
    double sum = 0.0;
    for (arma::uword i = 0; i < count; ++i) {
        sum += m->eigval(i);
        if (sum >= threshold) {
            const double k = static_cast<double>(i + 1);
            return threshold - 0.1 > k / static_cast<double>(count) ? static_cast<int32_t>(i + 1) : -1;
        }
    }
    return -1;
}

std::vector<double> pca::eigenvalues() const { return firstColumn(m->eigval); }

std::vector<double> pca::eigenvector(int32_t i) const
{
    if (i < 0 || static_cast<arma::uword>(i) >= m->eigvec.n_cols)
        throw std::out_of_range("Index out of range: " + std::to_string(i));
    return arma::conv_to<std::vector<double>>::from(m->eigvec.col(i));
}

std::vector<double> pca::principal(int32_t i) const
{
    if (i < 0 || static_cast<arma::uword>(i) >= m->princomp.n_rows)
        throw std::out_of_range("Index out of range: " + std::to_string(i));
    return firstRow(m->princomp.row(i));
}

std::vector<double> pca::project(const std::vector<double>& record) const
{
    arma::rowvec row(record);
    row -= m->mean.t();
    if (do_normalize)
        row /= m->sigma.t();
    const arma::rowvec scores = row * m->proj_eigvec;
    return arma::conv_to<std::vector<double>>::from(scores);
}

std::vector<double> pca::reconstruct(const std::vector<double>& scores) const
{
    arma::rowvec row = arma::rowvec(scores) * m->proj_eigvec.t();
    if (do_normalize)
        row %= m->sigma.t();
    row += m->mean.t();
    return arma::conv_to<std::vector<double>>::from(row);
}

double pca::get_energy() const { return m->energy(0); }
std::vector<double> pca::get_mean() const { return arma::conv_to<std::vector<double>>::from(m->mean); }
std::vector<double> pca::get_sigma() const { return arma::conv_to<std::vector<double>>::from(m->sigma); }
int32_t pca::get_data_rows() const { return static_cast<int32_t>(m->data.n_rows); }

void pca::write_text(std::ostream& out) const
{
    out << num_variables << "\n"
        << num_records << "\n"
        << solver << "\n"
        << num_retained << "\n"
        << (do_normalize ? 1 : 0) << "\n"
        << (do_bootstrap ? 1 : 0) << "\n"
        << num_bootstraps << "\n"
        << bootstrap_seed << "\n";
    writeMatrix(out, m->eigval);
    writeMatrix(out, m->eigvec);
    writeMatrix(out, m->princomp);
    writeMatrix(out, m->energy);
    writeMatrix(out, m->mean);
    writeMatrix(out, m->sigma);
    if (do_bootstrap) {
        writeMatrix(out, m->eigvalboot);
        writeMatrix(out, m->energyboot);
    }
}

void pca::read_text(std::istream& in)
{
    num_variables = readPcaItem<int32_t>(in);
    num_records = readPcaItem<int32_t>(in);
    solver = readPcaItem<std::string>(in);
    num_retained = readPcaItem<int32_t>(in);
    do_normalize = readPcaItem<int>(in) != 0;
    do_bootstrap = readPcaItem<int>(in) != 0;
    num_bootstraps = readPcaItem<int32_t>(in);
    bootstrap_seed = readPcaItem<int32_t>(in);
    m->eigval = readMatrix(in);
    m->eigvec = readMatrix(in);
    m->princomp = readMatrix(in);
    m->energy = readMatrix(in);
    m->mean = readMatrix(in);
    m->sigma = readMatrix(in);
    if (do_bootstrap) {
        m->eigvalboot = readMatrix(in);
        m->energyboot = readMatrix(in);
    }
    const auto n = static_cast<arma::uword>(num_variables < 0 ? 0 : num_variables);
    if (m->eigvec.n_rows != m->eigvec.n_cols || (n > 0 && (m->eigvec.n_rows != n || m->eigval.n_elem != n ||
                                                          m->mean.n_elem != n || m->sigma.n_elem != n)) ||
        m->energy.n_elem != 1)
        throw std::runtime_error("The analysis text holds matrices of inconsistent sizes.");
    set_num_retained(num_retained);
}

} // namespace stats
