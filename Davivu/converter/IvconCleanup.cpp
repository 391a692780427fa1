#include "converter/Ivcon.h"

#include <cmath>
#include <iomanip>
#include <iostream>
#include <vector>

namespace {

// Copies entry i of one list to entry j of another without growing either list for an
// entry that was never written: such an entry reads as the list's fill value.
template <class T>
void copyEntry(array<T>& from, std::size_t i, array<T>& to, std::size_t j)
{
    const T value = from.peek(i);
    if (j < to.size() || value != to.fill())
        to[j] = value;
}

// The same between two slots of one outer list. The outer list is grown first, so that
// taking the second slot cannot move the first.
template <class T>
void copySlot(array<array<T>>& slots, int fromSlot, int toSlot, std::size_t i)
{
    slots[fromSlot > toSlot ? fromSlot : toSlot];
    copyEntry(slots[fromSlot], i, slots[toSlot], i);
}

// Exchanges entry i of two slots of one outer list (slot m above slot k).
template <class T>
void swapSlots(array<array<T>>& slots, int k, int m, std::size_t i)
{
    slots[m];
    array<T>& upper = slots[m];
    array<T>& lower = slots[k];
    T& a = lower[i];
    T& b = upper[i];
    std::swap(a, b);
}

double length3(double x, double y, double z)
{
    return std::sqrt(x * x + y * y + z * z);
}

} // namespace

void Ivcon::vertex_record_copy(int i, int fromSlot, int toSlot)
{
    copySlot(face, fromSlot, toSlot, i);
    copySlot(vertex_material, fromSlot, toSlot, i);
    for (int c = 0; c < 3; ++c) {
        copySlot(vertex_normal[c], fromSlot, toSlot, i);
        copySlot(vertex_rgb[c], fromSlot, toSlot, i);
    }
    for (int c = 0; c < 2; ++c)
        copySlot(vertex_tex_uv[c], fromSlot, toSlot, i);
}

void Ivcon::face_record_copy(int from, int to)
{
    copyEntry(face_order, from, face_order, to);
    copyEntry(face_material, from, face_material, to);
    for (int c = 0; c < 3; ++c)
        copyEntry(face_normal[c], from, face_normal[c], to);
    copyEntry(face_area, from, face_area, to);
    copyEntry(face_flags, from, face_flags, to);
    copyEntry(face_smooth, from, face_smooth, to);
    for (int c = 0; c < 2; ++c)
        copyEntry(face_tex_uv[c], from, face_tex_uv[c], to);
    for (int k = 0; k < ORDER_MAX; ++k) {
        copyEntry(face[k], from, face[k], to);
        copyEntry(vertex_material[k], from, vertex_material[k], to);
        for (int c = 0; c < 3; ++c) {
            copyEntry(vertex_normal[c][k], from, vertex_normal[c][k], to);
            copyEntry(vertex_rgb[c][k], from, vertex_rgb[c][k], to);
        }
        for (int c = 0; c < 2; ++c)
            copyEntry(vertex_tex_uv[c][k], from, vertex_tex_uv[c][k], to);
    }
}

void Ivcon::edge_null_delete()
{
    long long edges = 0;
    long long deleted = 0;
    for (int i = 0; i < face_num; ++i) {
        int n = face_order[i];
        if (n > ORDER_MAX)
            n = ORDER_MAX;
        bool keep[ORDER_MAX];
        bool all = true;
        for (int k = 0; k < n; ++k) {
            ++edges;
            const int next = k + 1 == n ? 0 : k + 1;
            const int p = face[k][i];
            const int q = face[next][i];
            const double dx = cor3[0][q] - cor3[0][p];
            const double dy = cor3[1][q] - cor3[1][p];
            const double dz = cor3[2][q] - cor3[2][p];
            keep[k] = dx * dx + dy * dy + dz * dz > 0.0;
            if (!keep[k]) {
                ++deleted;
                all = false;
            }
        }
        if (all)
            continue;
        int kept = 0;
        for (int k = 0; k < n; ++k) {
            if (!keep[k])
                continue;
            if (k != kept)
                vertex_record_copy(i, k, kept);
            ++kept;
        }
        face_order[i] = kept;
    }
    std::cout << "\nEDGE_NULL_DELETE:\n"
              << "  There are a total of " << edges << " edges.\n"
              << "  Of these, " << deleted << " were of zero length,\n"
              << "  and were deleted.\n";
}

void Ivcon::face_area_set()
{
    const auto triangleArea = [this](int a, int b, int c) {
        const double ux = cor3[0][b] - cor3[0][a];
        const double uy = cor3[1][b] - cor3[1][a];
        const double uz = cor3[2][b] - cor3[2][a];
        const double base = length3(ux, uy, uz);
        if (base == 0.0)
            return 0.0;
        const double wx = cor3[0][c] - cor3[0][a];
        const double wy = cor3[1][c] - cor3[1][a];
        const double wz = cor3[2][c] - cor3[2][a];
        const double t = (wx * ux + wy * uy + wz * uz) / (base * base);
        const double height = length3(wx - t * ux, wy - t * uy, wz - t * uz);
        return 0.5 * base * height;
    };
    for (int i = 0; i < face_num; ++i) {
        const int n = face_order[i];
        double area = 0.0;
        for (int j = 0; j + 2 < n; ++j)
            area += triangleArea(face[j][i], face[j + 1][i], face[j + 2][i]);
        face_area[i] = area;
    }
    double low = 0.0;
    double high = 0.0;
    if (face_num > 0) {
        low = high = face_area[0];
        for (int i = 1; i < face_num; ++i) {
            if (face_area[i] < low)
                low = face_area[i];
            if (face_area[i] > high)
                high = face_area[i];
        }
    }
    std::cout << "\nFACE_AREA_SET:\n"
              << "  Minimum face area is " << low << "\n"
              << "  Maximum face area is " << high << "\n";
}

void Ivcon::face_null_delete()
{
    int w = 0;
    for (int i = 0; i < face_num; ++i) {
        if (face_order[i] < 3)
            continue;
        if (i != w)
            face_record_copy(i, w);
        ++w;
    }
    std::cout << "\nFACE_NULL_DELETE\n"
              << "  There are a total of " << face_num << " faces.\n"
              << "  Of these, " << w << " passed the order test.\n";
    face_num = w;
}

void Ivcon::vertex_normal_set()
{
    // 1/sqrt(3) with the root taken in single precision.
    const double fallback = 1.0 / static_cast<double>(std::sqrt(3.0f));
    long long recomputed = 0;
    for (int i = 0; i < face_num; ++i) {
        const int n = face_order[i];
        for (int k = 0; k < n; ++k) {
            if (length3(vertex_normal[0][k][i], vertex_normal[1][k][i], vertex_normal[2][k][i]) != 0.0)
                continue;
            const int p0 = face[k][i];
            const int p1 = face[(k + 1) % n][i];
            const int p2 = face[(k + 2) % n][i];
            const double ax = cor3[0][p1] - cor3[0][p0];
            const double ay = cor3[1][p1] - cor3[1][p0];
            const double az = cor3[2][p1] - cor3[2][p0];
            const double bx = cor3[0][p2] - cor3[0][p0];
            const double by = cor3[1][p2] - cor3[1][p0];
            const double bz = cor3[2][p2] - cor3[2][p0];
            const double cx = ay * bz - az * by;
            const double cy = az * bx - ax * bz;
            const double cz = ax * by - ay * bx;
            const double norm = length3(cx, cy, cz);
            vertex_normal[0][k][i] = norm == 0.0 ? fallback : cx / norm;
            vertex_normal[1][k][i] = norm == 0.0 ? fallback : cy / norm;
            vertex_normal[2][k][i] = norm == 0.0 ? fallback : cz / norm;
            ++recomputed;
        }
    }
    if (recomputed > 0)
        std::cout << "\nVERTEX_NORMAL_SET: Recomputed " << recomputed << " face vertex normals.\n";
}

void Ivcon::cor3_normal_set()
{
    const double fallback = 1.0 / std::sqrt(3.0);
    for (int j = 0; j < cor3_num; ++j)
        for (int c = 0; c < 3; ++c)
            cor3_normal[c][j] = 0.0;
    for (int i = 0; i < face_num; ++i) {
        const int n = face_order[i];
        for (int k = 0; k < n; ++k) {
            const int j = face[k][i];
            for (int c = 0; c < 3; ++c)
                cor3_normal[c][j] += vertex_normal[c][k][i];
        }
    }
    for (int j = 0; j < cor3_num; ++j) {
        const double norm = length3(cor3_normal[0][j], cor3_normal[1][j], cor3_normal[2][j]);
        for (int c = 0; c < 3; ++c)
            cor3_normal[c][j] = norm == 0.0 ? fallback : cor3_normal[c][j] / norm;
    }
}

void Ivcon::face_normal_ave()
{
    const double fallback = 1.0 / std::sqrt(3.0);
    long long recomputed = 0;
    for (int i = 0; i < face_num; ++i) {
        if (length3(face_normal[0][i], face_normal[1][i], face_normal[2][i]) != 0.0)
            continue;
        double sum[3] = {0.0, 0.0, 0.0};
        const int n = face_order[i];
        for (int k = 0; k < n; ++k)
            for (int c = 0; c < 3; ++c)
                sum[c] += vertex_normal[c][k][i];
        const double norm = length3(sum[0], sum[1], sum[2]);
        for (int c = 0; c < 3; ++c)
            face_normal[c][i] = norm == 0.0 ? fallback : sum[c] / norm;
        ++recomputed;
    }
    if (recomputed > 0)
        std::cout << "\nFACE_NORMAL_AVE: Recomputed " << recomputed << " face normals\n"
                  << "  by averaging face vertex normals.\n";
}

void Ivcon::cor3_range()
{
    double low[3] = {0.0, 0.0, 0.0};
    double high[3] = {0.0, 0.0, 0.0};
    double average[3] = {0.0, 0.0, 0.0};
    if (cor3_num > 0) {
        for (int c = 0; c < 3; ++c) {
            array<double>& v = cor3[c];
            double sum = v[0];
            low[c] = high[c] = v[0];
            for (int j = 1; j < cor3_num; ++j) {
                const double x = v[j];
                if (x < low[c])
                    low[c] = x;
                if (x > high[c])
                    high[c] = x;
                sum += x;
            }
            average[c] = sum / cor3_num;
        }
    }
    std::cout << "\nCOR3_RANGE - Data range:\n\n"
              << "   Minimum   Average   Maximum  Range\n\n";
    const char* labels[3] = {"X  ", "Y  ", "Z  "};
    for (int c = 0; c < 3; ++c) {
        std::cout << labels[c] << std::setw(10) << low[c] << "  " << std::setw(10) << average[c]
                  << "  " << std::setw(10) << high[c] << "  " << std::setw(10) << high[c] - low[c]
                  << "\n";
    }
}

void Ivcon::face_slots_reverse(int i)
{
    const int n = face_order[i];
    for (int k = 0; k < n / 2; ++k) {
        const int m = n - 1 - k;
        swapSlots(face, k, m, i);
        swapSlots(vertex_material, k, m, i);
        for (int c = 0; c < 3; ++c) {
            swapSlots(vertex_normal[c], k, m, i);
            swapSlots(vertex_rgb[c], k, m, i);
        }
        for (int c = 0; c < 2; ++c)
            swapSlots(vertex_tex_uv[c], k, m, i);
    }
}

void Ivcon::point_face_normals_negate()
{
    for (int j = 0; j < cor3_num; ++j)
        for (int c = 0; c < 3; ++c)
            cor3_normal[c][j] = -cor3_normal[c][j];
    for (int i = 0; i < face_num; ++i)
        for (int c = 0; c < 3; ++c)
            face_normal[c][i] = -face_normal[c][i];
}

void Ivcon::face_reverse_order()
{
    for (int i = 0; i < face_num; ++i) {
        face_slots_reverse(i);
    }
    point_face_normals_negate();
    std::cout << "\nFACE_REVERSE_ORDER\n"
              << "  Each list of nodes defining a face\n"
              << "  has been reversed; related information,\n"
              << "  including normal vectors, was also updated.\n";
}

void Ivcon::face_to_line()
{
    const auto append = [this](int index, int material) {
        if (line_num < LINES_MAX) {
            line_index[line_num] = index;
            line_material[line_num] = material;
        }
        ++line_num;
    };
    if (line_prune == 0) {
        for (int i = 0; i < face_num; ++i) {
            const int n = face_order[i];
            for (int k = 0; k < n; ++k)
                append(face[k][i], vertex_material[k][i]);
            append(face[0][i], vertex_material[0][i]);
            append(-1, -1);
        }
        return;
    }
    for (int i = 0; i < face_num; ++i) {
        const int n = face_order[i];
        for (int k = 0; k < n; ++k) {
            const int next = k + 1 < n ? k + 1 : 0;
            const int a = face[k][i];
            const int c = face[next][i];
            if (a < c && line_num + 3 < LINES_MAX) {
                append(a, vertex_material[k][i]);
                append(c, vertex_material[next][i]);
                append(-1, -1);
            }
        }
    }
}

void Ivcon::face_to_vertex_material()
{
    for (int i = 0; i < face_num; ++i)
        for (int k = 0; k < face_order[i]; ++k)
            vertex_material[k][i] = face_material[i];
}

void Ivcon::vertex_to_face_material()
{
    for (int i = 0; i < face_num; ++i)
        face_material[i] = vertex_material[0][i];
}

void Ivcon::node_to_vertex_material()
{
    for (int i = 0; i < face_num; ++i)
        for (int k = 0; k < face_order[i]; ++k)
            vertex_material[k][i] = cor3_material[face[k][i]];
}

void Ivcon::vertex_to_node_material()
{
    for (int i = 0; i < face_num; ++i)
        for (int k = 0; k < face_order[i]; ++k)
            cor3_material[face[k][i]] = vertex_material[k][i];
}

int Ivcon::edge_count()
{
    std::vector<int> pairs;
    for (int i = 0; i < face_num; ++i) {
        const int n = face_order[i];
        for (int k = 0; k < n; ++k) {
            const int a = face[k][i];
            const int b = face[i4_wrap(k + 1, 0, n - 1)][i];
            pairs.push_back(a < b ? a : b);
            pairs.push_back(a < b ? b : a);
        }
    }
    const int m = static_cast<int>(pairs.size() / 2);
    if (m == 0)
        return 0;
    if (m >= 2) {
        int indx = 0;
        int i = 0;
        int j = 0;
        int isgn = 0;
        for (;;) {
            sort_heap_external(m, &indx, &i, &j, isgn);
            if (indx > 0) {
                std::swap(pairs[2 * i], pairs[2 * j]);
                std::swap(pairs[2 * i + 1], pairs[2 * j + 1]);
            } else if (indx < 0) {
                if (pairs[2 * i] != pairs[2 * j])
                    isgn = pairs[2 * i] < pairs[2 * j] ? -1 : 1;
                else if (pairs[2 * i + 1] != pairs[2 * j + 1])
                    isgn = pairs[2 * i + 1] < pairs[2 * j + 1] ? -1 : 1;
                else
                    isgn = 0;
            } else {
                break;
            }
        }
    }
    int count = 1;
    for (int p = 1; p < m; ++p)
        if (pairs[2 * p] != pairs[2 * p - 2] || pairs[2 * p + 1] != pairs[2 * p - 1])
            ++count;
    return count;
}
