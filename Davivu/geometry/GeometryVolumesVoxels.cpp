// Voxel distances, digital lines and the labelling of connected voxel regions.
#include "geometry/GeometryVolumes.h"

#include "geometry/GeometryReport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

using kel::geometry::warningReport;

int GeometryVolumes::voxels_dist_l1_3d(const int a[3], const int b[3])
{
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

int GeometryVolumes::voxels_dist_l1_nd(int dim_num, const int a[], const int b[])
{
    int sum = 0;
    for (int i = 0; i < dim_num; ++i)
        sum += std::abs(a[i] - b[i]);
    return sum;
}

void GeometryVolumes::voxels_line_3d(const int p1[3], const int p2[3], int n, int p[])
{
    if (n <= 0)
        return;
    int s[3], a[3];
    for (int i = 0; i < 3; ++i) {
        s[i] = p2[i] - p1[i] < 0 ? -1 : 1;
        a[i] = std::abs(p2[i] - p1[i]);
    }
    int exy = a[1] - a[0];
    int exz = a[2] - a[0];
    int ezy = a[1] - a[2];
    p[0] = p1[0];
    p[1] = p1[1];
    p[2] = p1[2];
    for (int k = 1; k < n; ++k) {
        int* q = p + 3 * k;
        q[0] = q[-3];
        q[1] = q[-2];
        q[2] = q[-1];
        if (exy < 0 && exz < 0) {
            q[0] += s[0];
            exy += 2 * a[1];
            exz += 2 * a[2];
        } else if (exy < 0 || ezy < 0) {
            q[2] += s[2];
            exz -= 2 * a[0];
            ezy += 2 * a[1];
        } else {
            q[1] += s[1];
            exy -= 2 * a[0];
            ezy -= 2 * a[2];
        }
    }
}

namespace {

int voxelNint(double x)
{
    const int value = static_cast<int>(std::fabs(x) + 0.5);
    return x < 0.0 ? -value : value;
}

int voxelSign(int x) { return x < 0 ? -1 : 1; }

} // namespace

void GeometryVolumes::voxels_step_3d(const int p1[3], const int p2[3], int inc, int jnc, int knc,
                                     int p3[3])
{
    p3[0] = p2[0];
    p3[1] = p2[1];
    p3[2] = p2[2];
    if (inc == 0 && jnc == 0 && knc == 0)
        return;
    const double huge = std::numeric_limits<double>::infinity();
    const auto leave = [](int from, int at, int step) {
        if (step > 0)
            return (at - from + 0.5) / step;
        if (step < 0)
            return (at - from - 0.5) / step;
        return std::numeric_limits<double>::infinity();
    };
    const double alphai = leave(p1[0], p2[0], inc);
    const double alphaj = leave(p1[1], p2[1], jnc);
    const double alphak = leave(p1[2], p2[2], knc);
    double alpha = huge;
    for (double candidate : {alphai, alphaj, alphak})
        if (candidate > 0.0)
            alpha = std::min(alpha, candidate);
    if (alpha == alphai) {
        p3[0] = p2[0] + voxelSign(inc);
        p3[1] = p1[1] + voxelNint(alpha * jnc);
        p3[2] = p1[2] + voxelNint(alpha * knc);
    } else if (alpha == alphaj) {
        p3[1] = p2[1] + voxelSign(jnc);
        p3[0] = p1[0] + voxelNint(alpha * inc);
        p3[2] = p1[2] + voxelNint(alpha * knc);
    } else if (alpha == alphak) {
        p3[2] = p2[2] + voxelSign(knc);
        p3[0] = p1[0] + voxelNint(alpha * inc);
        p3[1] = p1[1] + voxelNint(alpha * jnc);
    }
}

void GeometryVolumes::voxels_region_3d(int maxlist, int nx, int ny, int nz, int ishow[],
                                       int* list_num, int list[], int* nregion)
{
    *list_num = 0;
    *nregion = 0;
    if (nz < 1 || nx < 1 || ny < 1)
        return;
    const size_t sx = static_cast<size_t>(nx);
    const size_t sxy = sx * static_cast<size_t>(ny);
    const size_t total = sxy * static_cast<size_t>(nz);
    for (size_t c = 0; c < total; ++c)
        if (ishow[c] != 0)
            ishow[c] = -1;

    const auto at = [&](int i, int j, int k) -> int& {
        return ishow[static_cast<size_t>(i) + sx * static_cast<size_t>(j) +
                     sxy * static_cast<size_t>(k)];
    };
    long long needed = 0;
    const auto listCell = [&](int i, int j, int k) {
        if (needed + 3 <= maxlist) {
            list[needed] = i;
            list[needed + 1] = j;
            list[needed + 2] = k;
        }
        needed += 3;
    };

    // Each search level holds its voxel triples and, on top, how many of them are not
    // yet used as a base; the stack grows with the search.
    std::vector<int> stack;
    for (int k = 0; k < nz; ++k) {
        for (int j = 0; j < ny; ++j) {
            for (int i = 0; i < nx; ++i) {
                if (at(i, j, k) != -1)
                    continue;
                ++*nregion;
                at(i, j, k) = *nregion;
                stack.assign({i, j, k, 1});
                int nelements = 1;
                listCell(i, j, k);

                while (!stack.empty()) {
                    const size_t top = stack.size() - 1;
                    const int bi = stack[top - 3];
                    const int bj = stack[top - 2];
                    const int bk = stack[top - 1];
                    int found = 0;
                    for (int k2 = std::max(bk - 1, 0); k2 <= std::min(bk + 1, nz - 1); ++k2)
                        for (int j2 = std::max(bj - 1, 0); j2 <= std::min(bj + 1, ny - 1); ++j2)
                            for (int i2 = std::max(bi - 1, 0); i2 <= std::min(bi + 1, nx - 1);
                                 ++i2) {
                                int& cell = at(i2, j2, k2);
                                if (cell != -1)
                                    continue;
                                cell = *nregion;
                                stack.insert(stack.end(), {i2, j2, k2});
                                ++found;
                                ++nelements;
                                listCell(i2, j2, k2);
                            }
                    if (found > 0) {
                        stack.push_back(found);
                        continue;
                    }
                    const int remaining = stack[top] - 1;
                    stack.resize(top - 3);
                    if (remaining > 0)
                        stack.push_back(remaining);
                }

                ++needed;
                if (needed <= maxlist)
                    list[needed - 1] = nelements;
            }
        }
    }
    *list_num = static_cast<int>(std::min<long long>(needed, std::numeric_limits<int>::max()));
    if (maxlist < needed)
        warningReport("VOXELS_REGION") << "  MAXLIST was too small to list the regions.\n"
                                       << "  Do not try to use the LIST array!\n"
                                       << "  The ISHOW data is OK, however.\n";
}
