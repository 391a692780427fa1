#include "geometry/GeometryUnclassified.h"

#include "geometry/GeometryBasic.h"
#include "geometry/GeometryReport.h"

#include "kelplat/CrtRand.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <iostream>
#include <vector>

using kel::geometry::fatalReport;
using kel::geometry::pi;

GeometryUnclassified& GeometryUnclassified::operator=(const GeometryUnclassified&) { return *this; }
GeometryUnclassified& GeometryUnclassified::operator=(GeometryUnclassified&&) { return *this; }

// Polyhedron tables and duals.

void GeometryUnclassified::shape_print_3d(int vertex_count, int face_count, int max_face_size,
                                          const double vertex_xyz[], const int face_size[],
                                          const int face_vertices[])
{
    std::cout << "\n"
              << "SHAPE_PRINT_3D\n"
              << "  Information about a regular polyhedron.\n"
              << "\n"
              << "  The number of vertices is " << vertex_count << "\n"
              << "\n"
              << "  Vertex coordinates are:\n";
    for (int i = 0; i < vertex_count; ++i) {
        std::cout << "\n" << std::setw(4) << i + 1 << "  ";
        for (int k = 0; k < 3; ++k)
            std::cout << std::setw(10) << vertex_xyz[3 * i + k];
    }
    std::cout << "\n";
    std::cout << "\n"
              << "  The number of faces is " << face_count << "\n"
              << "\n"
              << "  The maximum order of any face is " << max_face_size << "\n"
              << "\n"
              << "  The order, and vertex list for each face:\n";
    for (int f = 0; f < face_count; ++f) {
        std::cout << "\n" << std::setw(5) << f + 1 << "  " << std::setw(5) << face_size[f] << "  ";
        for (int j = 0; j < face_size[f] && j < max_face_size; ++j)
            std::cout << std::setw(5) << face_vertices[f * max_face_size + j];
    }
    std::cout << "\n";
}

void GeometryUnclassified::dual_size_3d(int vertex_count, int face_count, int max_face_size,
                                        const double[], const int face_size[],
                                        const int face_vertices[], int* dual_vertex_count,
                                        int* dual_face_count, int* dual_max_face_size)
{
    std::vector<int> count(static_cast<size_t>(vertex_count > 0 ? vertex_count : 0), 0);
    for (int f = 0; f < face_count; ++f)
        for (int j = 0; j < face_size[f] && j < max_face_size; ++j) {
            const int v = face_vertices[f * max_face_size + j];
            if (v >= 1 && v <= vertex_count)
                ++count[v - 1];
        }
    *dual_vertex_count = face_count;
    *dual_face_count = vertex_count;
    *dual_max_face_size = 0;
    for (int c : count)
        *dual_max_face_size = std::max(*dual_max_face_size, c);
}

void GeometryUnclassified::dual_shape_3d(int vertex_count, int face_count, int max_face_size,
                                         const double vertex_xyz[], const int face_size[],
                                         const int face_vertices[], int dual_vertex_count,
                                         int dual_face_count, int dual_max_face_size,
                                         double dual_vertex_xyz[], int dual_face_size[],
                                         int dual_face_vertices[])
{
    const auto entry = [&](int face, int position) {
        return face_vertices[face * max_face_size + position - 1];
    };
    // Dual vertices: face centroids projected onto the unit sphere.
    for (int f = 0; f < face_count && f < dual_vertex_count; ++f) {
        double s[3] = {0.0, 0.0, 0.0};
        for (int j = 1; j <= face_size[f] && j <= max_face_size; ++j) {
            const int v = entry(f, j);
            if (v < 1 || v > vertex_count)
                continue;
            for (int k = 0; k < 3; ++k)
                s[k] += vertex_xyz[3 * (v - 1) + k];
        }
        const double length = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
        for (int k = 0; k < 3; ++k)
            dual_vertex_xyz[3 * f + k] = s[k] / length;
    }

    const auto sizeOf = [&](int face) {
        return std::max(1, std::min(face_size[face], max_face_size));
    };
    for (int v = 1; v <= dual_face_count && v <= vertex_count; ++v) {
        dual_face_size[v - 1] = 0;
        int face = -1, position = 0;
        for (int f = 0; f < face_count && face < 0; ++f)
            for (int j = 1; j <= max_face_size; ++j)
                if (entry(f, j) == v) {
                    face = f;
                    position = j;
                    break;
                }
        if (face < 0) {
            fatalReport("DUAL_SHAPE_3D") << "  Could not find an edge using node " << v << "\n";
            return;
        }
        const int n0 = sizeOf(face);
        const int first = entry(face, position + 1 > n0 ? 1 : position + 1);
        for (;;) {
            const int n = sizeOf(face);
            const int prev = entry(face, position - 1 < 1 ? n : position - 1);
            if (dual_face_size[v - 1] >= dual_max_face_size) {
                // The row is full: the face table does not close around this vertex.
                fatalReport("DUAL_SHAPE_3D") << "  No edge from node " << prev << "\n"
                                             << "  to node " << v << "\n";
                return;
            }
            dual_face_vertices[(v - 1) * dual_max_face_size + dual_face_size[v - 1]] = face + 1;
            ++dual_face_size[v - 1];
            if (prev == first)
                break;
            int next = -1;
            for (int f = 0; f < face_count && next < 0; ++f)
                for (int j = 1; j <= max_face_size; ++j) {
                    const int after = j + 1 > max_face_size ? 1 : j + 1;
                    if (entry(f, j) == v && entry(f, after) == prev) {
                        next = f;
                        position = j;
                        break;
                    }
                }
            if (next < 0) {
                fatalReport("DUAL_SHAPE_3D") << "  No edge from node " << prev << "\n"
                                             << "  to node " << v << "\n";
                return;
            }
            face = next;
        }
    }
}

void GeometryUnclassified::string_2d(int segment_count, double p1[], double p2[],
                                     int* string_count, int position[], int string_id[])
{
    *string_count = 0;
    if (segment_count <= 0)
        return;
    for (int i = 0; i < segment_count; ++i) {
        position[i] = 0;
        string_id[i] = segment_count + i + 1;
    }
    const auto same = [](const double* a, const double* b) { return a[0] == b[0] && a[1] == b[1]; };
    const auto swapEnds = [&](int j) {
        GeometryBasic::d_swap(&p1[2 * j], &p2[2 * j]);
        GeometryBasic::d_swap(&p1[2 * j + 1], &p2[2 * j + 1]);
    };

    int seed = 0;
    *string_count = 1;
    string_id[0] = 1;
    for (;;) {
        double start[2] = {p1[2 * seed], p1[2 * seed + 1]};
        double finish[2] = {p2[2 * seed], p2[2 * seed + 1]};
        int lo = position[seed];
        int hi = position[seed];
        for (;;) {
            bool matched = false;
            for (int j = 0; j < segment_count; ++j) {
                if (string_id[j] <= *string_count)
                    continue;
                double* a = &p1[2 * j];
                double* b = &p2[2 * j];
                if (same(a, start)) {
                    position[j] = --lo;
                    string_id[j] = *string_count;
                    start[0] = b[0];
                    start[1] = b[1];
                    swapEnds(j);
                } else if (same(b, start)) {
                    position[j] = --lo;
                    string_id[j] = *string_count;
                    start[0] = a[0];
                    start[1] = a[1];
                } else if (same(a, finish)) {
                    position[j] = ++hi;
                    string_id[j] = *string_count;
                    finish[0] = b[0];
                    finish[1] = b[1];
                } else if (same(b, finish)) {
                    position[j] = ++hi;
                    string_id[j] = *string_count;
                    finish[0] = a[0];
                    finish[1] = a[1];
                    swapEnds(j);
                } else {
                    continue;
                }
                matched = true;
            }
            if (same(start, finish) || !matched)
                break;
        }
        int next = -1;
        for (int j = 0; j < segment_count; ++j)
            if (string_id[j] > segment_count) {
                next = j;
                break;
            }
        if (next <= 0)
            break;
        ++*string_count;
        string_id[next] = *string_count;
        seed = next;
    }
    for (int j = 0; j < segment_count; ++j)
        if (string_id[j] > segment_count)
            string_id[j] = ++*string_count;

    int indx = 0, isgn = 0, i = 0, j = 0;
    for (;;) {
        GeometryBasic::sort_heap_external(segment_count, &indx, &i, &j, isgn);
        if (indx > 0) {
            GeometryBasic::i_swap(&position[i - 1], &position[j - 1]);
            GeometryBasic::i_swap(&string_id[i - 1], &string_id[j - 1]);
            GeometryBasic::dvec_swap(2, &p1[2 * (i - 1)], &p1[2 * (j - 1)]);
            GeometryBasic::dvec_swap(2, &p2[2 * (i - 1)], &p2[2 * (j - 1)]);
        } else if (indx < 0) {
            isgn = GeometryBasic::ivec2_compare(segment_count, string_id, position, i, j);
        } else {
            break;
        }
    }
}

// Miscellaneous routines.

char GeometryUnclassified::ch_cap(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool GeometryUnclassified::ch_eqi(char c1, char c2) { return ch_cap(c1) == ch_cap(c2); }

void GeometryUnclassified::conv3d(char axis, double theta, int n, const double points3[],
                                  double points2[])
{
    const double s = std::sin(theta * pi / 180.0);
    int a = 0, b = 0, c = 0;
    switch (axis) {
    case 'X':
    case 'x':
        a = 1, b = 2, c = 0;
        break;
    case 'Y':
    case 'y':
        a = 0, b = 2, c = 1;
        break;
    case 'Z':
    case 'z':
        a = 0, b = 1, c = 2;
        break;
    default:
        fatalReport("CONV3D") << "  Illegal coordinate index = " << axis << "\n";
        return;
    }
    for (int i = 0; i < n; ++i) {
        const double* p = points3 + 3 * i;
        points2[2 * i] = p[a] - s * p[c];
        points2[2 * i + 1] = p[b] - s * p[c];
    }
}

void GeometryUnclassified::provec(int m, int n, double basis[], const double v[],
                                  double coefficients[], double projection[])
{
    for (int i = 0; i < n; ++i) {
        double* ci = basis + static_cast<size_t>(i) * m;
        for (int j = 0; j < i; ++j) {
            const double* cj = basis + static_cast<size_t>(j) * m;
            const double dot = GeometryBasic::dvec_dot(m, cj, ci);
            for (int k = 0; k < m; ++k)
                ci[k] -= dot * cj[k];
        }
        const double length = GeometryBasic::dvec_length(m, ci);
        if (length > 0.0)
            for (int k = 0; k < m; ++k)
                ci[k] /= length;
    }
    for (int j = 0; j < n; ++j)
        coefficients[j] = GeometryBasic::dvec_dot(m, basis + static_cast<size_t>(j) * m, v);
    for (int i = 0; i < m; ++i) {
        projection[i] = 0.0;
        for (int j = 0; j < n; ++j)
            projection[i] += basis[i + static_cast<size_t>(j) * m] * coefficients[j];
    }
}

void GeometryUnclassified::tuple_next2(int n, const int xmin[], const int xmax[], int x[],
                                       int* rank)
{
    long long total = 1;
    for (int k = 0; k < n; ++k) {
        total *= std::llabs(static_cast<long long>(xmax[k]) - xmin[k]) + 1;
        if (total > (1LL << 40))
            total = 1LL << 40;
    }
    if (*rank < 0 || *rank > total) {
        fatalReport("TUPLE_NEXT2") << "  Illegal value of RANK = " << *rank << "\n";
        return;
    }
    if (*rank == 0) {
        for (int k = 0; k < n; ++k)
            x[k] = xmin[k];
        *rank = 1;
        return;
    }
    ++*rank;
    int k = n - 1;
    for (; k >= 0; --k) {
        if (x[k] != xmax[k])
            break;
        x[k] = xmin[k];
    }
    if (k < 0) {
        *rank = 0;
        return;
    }
    x[k] += xmin[k] < xmax[k] ? 1 : -1;
}

namespace {

int g_clockSeed = 0;

} // namespace

int GeometryUnclassified::get_seed()
{
    if (g_clockSeed == 0) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        int h = local.tm_hour;
        if (h > 12)
            h -= 12;
        const double s = local.tm_sec + 60.0 * (local.tm_min + 60.0 * (h - 1)) + 1.0;
        long long seed = static_cast<long long>(s * 2147483647.0 / 43200.0);
        if (seed <= 0)
            seed = 1;
        if (seed >= 2147483647)
            seed = 2147483646;
        g_clockSeed = static_cast<int>(seed);
    }
    return g_clockSeed;
}

unsigned long GeometryUnclassified::random_initialize(unsigned long seed)
{
    std::cout << "\n" << "RANDOM_INITIALIZE\n";
    if (seed != 0) {
        std::cout << "  Initialize RANDOM with user SEED = " << seed << "\n";
    } else {
        seed = static_cast<unsigned long>(get_seed());
        std::cout << "  Initialize RANDOM with arbitrary SEED = " << seed << "\n";
    }
    kel::crt::srand(static_cast<unsigned int>(seed));
    return seed;
}

void GeometryUnclassified::timestamp()
{
    static char buffer[40];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    if (std::strftime(buffer, sizeof buffer, "%d %B %Y %I:%M:%S %p", &local) == 0)
        buffer[0] = '\0';
    std::cout << buffer << "\n";
}

void GeometryUnclassified::lvec_print(int n, const bool a[], const char* title)
{
    if (kel::geometry::hasTitle(title))
        std::cout << "\n" << title << "\n";
    std::cout << "\n";
    for (int i = 0; i < n; ++i)
        std::cout << std::setw(6) << i << "  " << std::setw(1) << (a[i] ? 1 : 0) << "\n";
}
