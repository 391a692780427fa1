// Integer arrays, sorting and permutations.
#include "geometry/GeometryBasic.h"

#include "geometry/GeometryReport.h"

#include <cstdlib>
#include <iomanip>
#include <iostream>

using kel::geometry::fatalReport;

namespace {

// The saved values of the reverse-communication heap sort, shared by the process.
int g_iSave = 0;
int g_jSave = 0;
int g_k = 0;
int g_k1 = 0;
int g_rest = 0;

// Entry (i, j), 1-based, of an m-row matrix stored by columns.
inline int& at(int* a, int m, int i, int j) { return a[(i - 1) + (j - 1) * m]; }
inline int at(const int* a, int m, int i, int j) { return a[(i - 1) + (j - 1) * m]; }

// Lexicographic comparison of the 2-vectors at 0-based item positions.
inline bool itemLess(const double* a, int p, int q)
{
    return a[2 * p] < a[2 * q] || (a[2 * p] == a[2 * q] && a[2 * p + 1] < a[2 * q + 1]);
}

inline void printTitle(const char* title, int titleLength)
{
    if (titleLength > 0)
        std::cout << "\n" << title << "\n";
}

} // namespace

void GeometryBasic::ivec_copy(int n, const int a[], int b[])
{
    for (int i = 0; i < n; ++i)
        b[i] = a[i];
}

void GeometryBasic::ivec_zero(int n, int a[])
{
    for (int i = 0; i < n; ++i)
        a[i] = 0;
}

int* GeometryBasic::ivec_indicator(int n)
{
    int* a = new int[n > 0 ? n : 0];
    for (int i = 0; i < n; ++i)
        a[i] = i + 1;
    return a;
}

void GeometryBasic::ivec_heap_d(int n, int a[])
{
    for (int i = n / 2 - 1; 0 <= i; --i) {
        const int key = a[i];
        int ifree = i;
        for (;;) {
            int m = 2 * ifree + 1;
            if (n <= m)
                break;
            if (m + 1 < n && a[m] < a[m + 1])
                m = m + 1;
            if (key < a[m]) {
                a[ifree] = a[m];
                ifree = m;
            } else {
                break;
            }
        }
        a[ifree] = key;
    }
}

void GeometryBasic::ivec_sort_heap_a(int n, int a[])
{
    if (n <= 1)
        return;
    ivec_heap_d(n, a);
    i_swap(&a[0], &a[n - 1]);
    for (int len = n - 1; 2 <= len; --len) {
        ivec_heap_d(len, a);
        i_swap(&a[0], &a[len - 1]);
    }
}

void GeometryBasic::ivec_sorted_unique(int n, int a[], int* nuniq)
{
    *nuniq = 0;
    if (n <= 0)
        return;
    *nuniq = 1;
    for (int i = 1; i < n; ++i) {
        if (a[i] != a[*nuniq - 1]) {
            a[*nuniq] = a[i];
            ++*nuniq;
        }
    }
}

void GeometryBasic::ivec_print(int n, const int a[], const char* title)
{
    printTitle(title, s_len_trim(title));
    std::cout << "\n";
    for (int i = 0; i < n; ++i)
        std::cout << std::setw(6) << i << "  " << std::setw(8) << a[i] << "\n";
}

int GeometryBasic::ivec2_compare(int, const int a1[], const int a2[], int i, int j)
{
    if (a1[i - 1] < a1[j - 1])
        return -1;
    if (a1[i - 1] > a1[j - 1])
        return 1;
    if (a2[i - 1] < a2[j - 1])
        return -1;
    if (a2[i - 1] > a2[j - 1])
        return 1;
    return 0;
}

void GeometryBasic::ivec2_sort_a(int n, int a1[], int a2[])
{
    if (n < 2)
        return;
    int indx = 0;
    int isgn = 0;
    int i = 0;
    int j = 0;
    for (;;) {
        sort_heap_external(n, &indx, &i, &j, isgn);
        if (indx > 0) {
            i_swap(&a1[i - 1], &a1[j - 1]);
            i_swap(&a2[i - 1], &a2[j - 1]);
        } else if (indx < 0) {
            isgn = ivec2_compare(n, a1, a2, i, j);
        } else {
            break;
        }
    }
}

void GeometryBasic::ivec2_sorted_unique(int n, int a1[], int a2[], int* nuniq)
{
    *nuniq = 0;
    if (n <= 0)
        return;
    int itest = 0;
    *nuniq = 1;
    for (int i = 1; i < n; ++i) {
        if (a1[i] != a1[itest] || a2[i] != a2[itest]) {
            ++itest;
            a1[itest] = a1[i];
            a2[itest] = a2[i];
            ++*nuniq;
        }
    }
}

int GeometryBasic::icol_compare(int m, int n, const int a[], int i, int j)
{
    if (i < 1 || n < i) {
        fatalReport("ICOL_COMPARE") << "  Column index I is out of bounds.\n";
        return 0;
    }
    if (j < 1 || n < j) {
        fatalReport("ICOL_COMPARE") << "  Column index J is out of bounds.\n";
        return 0;
    }
    for (int k = 1; k <= m; ++k) {
        if (at(a, m, k, i) < at(a, m, k, j))
            return -1;
        if (at(a, m, k, i) > at(a, m, k, j))
            return 1;
    }
    return 0;
}

void GeometryBasic::icol_swap(int m, int n, int a[], int icol1, int icol2)
{
    if (icol1 == icol2)
        return;
    if (icol1 < 1 || n < icol1) {
        fatalReport("ICOL_SWAP") << "  ICOL1 is out of range.\n";
        return;
    }
    if (icol2 < 1 || n < icol2) {
        fatalReport("ICOL_SWAP") << "  ICOL2 is out of range.\n";
        return;
    }
    for (int i = 1; i <= m; ++i)
        i_swap(&at(a, m, i, icol1), &at(a, m, i, icol2));
}

void GeometryBasic::icol_sort_a(int m, int n, int a[])
{
    if (m <= 0 || n < 2)
        return;
    int indx = 0;
    int isgn = 0;
    int i = 0;
    int j = 0;
    for (;;) {
        sort_heap_external(n, &indx, &i, &j, isgn);
        if (indx > 0)
            icol_swap(m, n, a, i, j);
        else if (indx < 0)
            isgn = icol_compare(m, n, a, i, j);
        else
            break;
    }
}

int GeometryBasic::icol_sorted_unique_count(int m, int n, const int a[])
{
    if (n <= 0)
        return 0;
    int unique = 1;
    int last = 1;
    for (int j = 2; j <= n; ++j) {
        for (int i = 1; i <= m; ++i) {
            if (at(a, m, i, last) != at(a, m, i, j)) {
                ++unique;
                last = j;
                break;
            }
        }
    }
    return unique;
}

void GeometryBasic::icol_find_item(int m, int n, const int a[], int item, int* row, int* col)
{
    for (int j = 1; j <= n; ++j) {
        for (int i = 1; i <= m; ++i) {
            if (at(a, m, i, j) == item) {
                *row = i;
                *col = j;
                return;
            }
        }
    }
    *row = -1;
    *col = -1;
}

void GeometryBasic::icol_find_pair_wrap(int m, int n, const int a[], int item1, int item2,
                                        int* row, int* col)
{
    for (int j = 1; j <= n; ++j) {
        for (int i = 1; i <= m; ++i) {
            if (at(a, m, i, j) == item1) {
                const int i2 = i < m ? i + 1 : 1;
                if (at(a, m, i2, j) == item2) {
                    *row = i;
                    *col = j;
                    return;
                }
            }
        }
    }
    *row = -1;
    *col = -1;
}

int GeometryBasic::irow_compare(int m, int n, const int a[], int i, int j)
{
    if (i < 1) {
        fatalReport("IROW_COMPARE") << "  Row index I is less than 1.\n"
                                    << "  I = " << i << "\n";
        return 0;
    }
    if (m < i) {
        fatalReport("IROW_COMPARE") << "  Row index I is out of bounds.\n"
                                    << "  I = " << i << "\n"
                                    << "  Maximum legal value is M = " << m << "\n";
        return 0;
    }
    if (j < 1) {
        fatalReport("IROW_COMPARE") << "  Row index J is less than 1.\n"
                                    << "  J = " << j << "\n";
        return 0;
    }
    if (m < j) {
        fatalReport("IROW_COMPARE") << "  Row index J is out of bounds.\n"
                                    << "  J = " << j << "\n"
                                    << "  Maximum legal value is M = " << m << "\n";
        return 0;
    }
    for (int k = 1; k <= n; ++k) {
        if (at(a, m, i, k) < at(a, m, j, k))
            return -1;
        if (at(a, m, i, k) > at(a, m, j, k))
            return 1;
    }
    return 0;
}

void GeometryBasic::irow_swap(int m, int n, int a[], int irow1, int irow2)
{
    if (irow1 == irow2)
        return;
    if (irow1 < 1 || m < irow1) {
        fatalReport("IROW_SWAP") << "  IROW1 is out of range.\n";
        return;
    }
    if (irow2 < 1 || m < irow2) {
        fatalReport("IROW_SWAP") << "  IROW2 is out of range.\n";
        return;
    }
    for (int j = 1; j <= n; ++j)
        i_swap(&at(a, m, irow1, j), &at(a, m, irow2, j));
}

void GeometryBasic::irow_sort_a(int m, int n, int a[])
{
    if (m < 2 || n <= 0)
        return;
    int indx = 0;
    int isgn = 0;
    int i = 0;
    int j = 0;
    for (;;) {
        sort_heap_external(m, &indx, &i, &j, isgn);
        if (indx > 0)
            irow_swap(m, n, a, i, j);
        else if (indx < 0)
            isgn = irow_compare(m, n, a, i, j);
        else
            break;
    }
}

void GeometryBasic::imat_print(int m, int n, const int a[], const char* title)
{
    imat_print_some(m, n, a, 1, 1, m, n, title);
}

void GeometryBasic::imat_print_some(int m, int n, const int a[], int ilo, int jlo, int ihi,
                                    int jhi, const char* title)
{
    constexpr int incx = 10;
    printTitle(title, s_len_trim(title));
    for (int j2lo = jlo; j2lo <= i_min(n, jhi); j2lo += incx) {
        const int j2hi = i_min(i_min(j2lo + incx - 1, n), jhi);
        std::cout << "\n  Col:    ";
        for (int j = j2lo; j <= j2hi; ++j)
            std::cout << std::setw(7) << j << "       ";
        std::cout << "\n  Row\n\n";
        for (int i = i_max(ilo, 1); i <= i_min(ihi, m); ++i) {
            std::cout << std::setw(5) << i << "  ";
            for (int j = j2lo; j <= j2hi; ++j)
                std::cout << std::setw(6) << at(a, m, i, j) << "  ";
            std::cout << "\n";
        }
    }
    std::cout << "\n";
}

void GeometryBasic::imat_transpose_print(int m, int n, const int a[], const char* title)
{
    imat_transpose_print_some(m, n, a, 1, 1, m, n, title);
}

void GeometryBasic::imat_transpose_print_some(int m, int n, const int a[], int ilo, int jlo,
                                              int ihi, int jhi, const char* title)
{
    constexpr int incx = 10;
    printTitle(title, s_len_trim(title));
    for (int i2lo = ilo; i2lo <= i_min(m, ihi); i2lo += incx) {
        const int i2hi = i_min(i_min(i2lo + incx - 1, m), ihi);
        std::cout << "\n  Row:    ";
        for (int i = i2lo; i <= i2hi; ++i)
            std::cout << std::setw(7) << i << "       ";
        std::cout << "\n  Col\n\n";
        for (int j = i_max(jlo, 1); j <= i_min(jhi, n); ++j) {
            std::cout << std::setw(5) << j << "  ";
            for (int i = i2lo; i <= i2hi; ++i)
                std::cout << std::setw(6) << at(a, m, i, j) << "  ";
            std::cout << "\n";
        }
    }
    std::cout << "\n";
}

void GeometryBasic::d2vec_part_quick_a(int n, double a[], int* l, int* r)
{
    if (n < 1) {
        fatalReport("D2VEC_PART_QUICK_A") << "  N < 1.\n";
        return;
    }
    if (n == 1) {
        *l = 0;
        *r = 2;
        return;
    }
    const double key[2] = {a[0], a[1]};
    int m = 1;
    int ll = 1;
    int rr = n + 1;
    for (int i = 2; i <= n; ++i) {
        double* item = a + 2 * ll;
        if (dvec_gt(2, item, key)) {
            --rr;
            dvec_swap(2, a + 2 * (rr - 1), item);
        } else if (dvec_eq(2, item, key)) {
            ++m;
            dvec_swap(2, a + 2 * (m - 1), item);
            ++ll;
        } else if (dvec_lt(2, item, key)) {
            ++ll;
        }
    }
    // Smaller items to the front, the copies of the key after them.
    for (int i = 0; i < ll - m; ++i) {
        a[2 * i] = a[2 * (i + m)];
        a[2 * i + 1] = a[2 * (i + m) + 1];
    }
    ll -= m;
    for (int i = ll; i < ll + m; ++i) {
        a[2 * i] = key[0];
        a[2 * i + 1] = key[1];
    }
    *l = ll;
    *r = rr;
}

bool GeometryBasic::d2vec_sort_quick_a(int n, double a[])
{
    constexpr int levelMax = 25;
    if (n < 1) {
        fatalReport("D2VEC_SORT_QUICK_A") << "  N < 1.\n";
        return false;
    }
    if (n == 1)
        return true;
    int saved[levelMax + 2]; // 1-based, up to levelMax + 1
    int level = 1;
    saved[level] = n + 1;
    int base = 1;
    int segment = n;
    while (0 < segment) {
        int l = 0;
        int r = 0;
        d2vec_part_quick_a(segment, a + 2 * (base - 1), &l, &r);
        if (1 < l) {
            if (levelMax < level) {
                // Partitioning only exchanges items, so the list keeps all of them.
                fatalReport("D2VEC_SORT_QUICK_A")
                    << "  Exceeding recursion maximum of " << levelMax << "\n";
                return false;
            }
            ++level;
            segment = l;
            saved[level] = r + base - 1;
        } else if (r < segment) {
            segment = segment + 1 - r;
            base = base + r - 1;
        } else {
            for (;;) {
                if (level <= 1) {
                    segment = 0;
                    break;
                }
                base = saved[level];
                segment = saved[level - 1] - saved[level];
                --level;
                if (0 < segment)
                    break;
            }
        }
    }
    return true;
}

int* GeometryBasic::d2vec_sort_heap_index_a(int n, const double a[])
{
    if (n < 1)
        return nullptr;
    int* indx = ivec_indicator(n);
    if (n == 1)
        return indx;
    int l = n / 2 + 1;
    int ir = n;
    for (;;) {
        int t;
        if (1 < l) {
            --l;
            t = indx[l - 1];
        } else {
            t = indx[ir - 1];
            indx[ir - 1] = indx[0];
            --ir;
            if (ir == 1) {
                indx[0] = t;
                break;
            }
        }
        int i = l;
        int j = 2 * l;
        while (j <= ir) {
            if (j < ir && itemLess(a, indx[j - 1] - 1, indx[j] - 1))
                ++j;
            if (itemLess(a, t - 1, indx[j - 1] - 1)) {
                indx[i - 1] = indx[j - 1];
                i = j;
                j += j;
            } else {
                j = ir + 1;
            }
        }
        indx[i - 1] = t;
    }
    return indx;
}

bool GeometryBasic::d2vec_permute(int n, double a[], int p[])
{
    if (!perm_check(n, p)) {
        fatalReport("D2VEC_PERMUTE") << "  The input array does not represent\n"
                                     << "  a proper permutation.\n";
        ivec_print(n, p, "  The faulty permutation:");
        return false;
    }
    const auto restoreMarks = [&] {
        for (int i = 0; i < n; ++i)
            p[i] = std::abs(p[i]);
    };
    for (int istart = 1; istart <= n; ++istart) {
        if (p[istart - 1] < 0)
            continue;
        if (p[istart - 1] == istart) {
            p[istart - 1] = -p[istart - 1];
            continue;
        }
        const double held[2] = {a[2 * (istart - 1)], a[2 * (istart - 1) + 1]};
        int iget = istart;
        for (;;) {
            const int iput = iget;
            iget = p[iget - 1];
            p[iput - 1] = -p[iput - 1];
            if (iget < 1 || n < iget) {
                // Close the cycle where it broke so that no item is lost.
                a[2 * (iput - 1)] = held[0];
                a[2 * (iput - 1) + 1] = held[1];
                restoreMarks();
                fatalReport("D2VEC_PERMUTE") << "  Entry IPUT = " << iput << " of the permutation has\n"
                                             << "  an illegal value IGET = " << iget << ".\n";
                return false;
            }
            if (iget == istart) {
                a[2 * (iput - 1)] = held[0];
                a[2 * (iput - 1) + 1] = held[1];
                break;
            }
            a[2 * (iput - 1)] = a[2 * (iget - 1)];
            a[2 * (iput - 1) + 1] = a[2 * (iget - 1) + 1];
        }
    }
    for (int i = 0; i < n; ++i)
        p[i] = -p[i];
    return true;
}

void GeometryBasic::d2vec_print(int n, const double a[], const char* title)
{
    printTitle(title, s_len_trim(title));
    std::cout << "\n";
    for (int i = 0; i < n; ++i)
        std::cout << std::setw(6) << i << "  " << std::setw(14) << a[2 * i] << "  "
                  << std::setw(14) << a[2 * i + 1] << "\n";
}

bool GeometryBasic::perm_check(int n, const int p[])
{
    for (int value = 1; value <= n; ++value) {
        bool found = false;
        for (int i = 0; i < n && !found; ++i)
            found = p[i] == value;
        if (!found)
            return false;
    }
    return true;
}

void GeometryBasic::perm_inv(int n, int p[])
{
    if (n <= 0) {
        fatalReport("PERM_INV") << "  Input value of N = " << n << "\n";
        return;
    }
    if (!perm_check(n, p)) {
        fatalReport("PERM_INV") << "  The input array does not represent\n"
                                << "  a proper permutation.\n";
        return;
    }
    // Each cycle is walked once; every element receives its predecessor, negated
    // to mark it as done.
    for (int start = 1; start <= n; ++start) {
        if (p[start - 1] < 0)
            continue;
        int prev = start;
        int cur = p[start - 1];
        while (cur != start) {
            const int next = p[cur - 1];
            p[cur - 1] = -prev;
            prev = cur;
            cur = next;
        }
        p[start - 1] = -prev;
    }
    for (int i = 0; i < n; ++i)
        p[i] = -p[i];
}

void GeometryBasic::sort_heap_external(int n, int* indx, int* i, int* j, int isgn)
{
    const auto answer = [&](int code) {
        *indx = code;
        *i = g_iSave;
        *j = g_jSave;
    };
    const auto finishOrExchange = [&] {
        if (g_rest == 1) {
            g_iSave = 0;
            g_jSave = 0;
            answer(0);
        } else {
            g_iSave = g_rest;
            g_jSave = 1;
            --g_rest;
            answer(1);
        }
    };

    if (*indx == 0) {
        g_rest = n;
        g_k = n / 2;
        g_k1 = g_k;
    } else if (*indx < 0) {
        if (*indx == -2) {
            if (isgn < 0)
                ++g_iSave;
            g_jSave = g_k1;
            g_k1 = g_iSave;
            answer(-1);
            return;
        }
        if (0 < isgn) {
            answer(2);
            return;
        }
        if (g_k <= 1) {
            finishOrExchange();
            return;
        }
        --g_k;
        g_k1 = g_k;
    } else if (*indx == 1) {
        g_k1 = g_k;
    }

    for (;;) {
        g_iSave = 2 * g_k1;
        if (g_iSave == g_rest) {
            g_jSave = g_k1;
            g_k1 = g_iSave;
            answer(-1);
            return;
        }
        if (g_iSave < g_rest) {
            g_jSave = g_iSave + 1;
            answer(-2);
            return;
        }
        if (g_k <= 1)
            break;
        --g_k;
        g_k1 = g_k;
    }
    finishOrExchange();
}
