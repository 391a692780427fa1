// Intersection of two plane polygons by inserting their crossings into both outlines
// and walking alternately along them.
#include "geometry/PolygonIntersection.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float kPolyintEps = 0.001f;
// Crossings each table holds; callers size the vertex arrays for at most this many.
constexpr int kPolyintMaxCrossings = 100;

// 1-based vertex access into a list of float pairs.
inline float& vx(float* list, int k) { return list[2 * k - 2]; }
inline float& vy(float* list, int k) { return list[2 * k - 1]; }

// Distance from (px, py) to the line through (x1, y1) with slope s, in single precision.
float polyintLineDistance(float x1, float y1, float s, float px, float py)
{
    const double d = std::fabs(double(px) * s - py + (y1 - x1 * s)) / std::sqrt(double(s) * s + 1.0);
    return static_cast<float>(d);
}

struct PolyintCrossing {
    float x = 0.0f;
    float y = 0.0f;
    int other = 0; // edge of the other polygon
    float d2 = 0.0f; // squared distance from the start of the own edge
    int own = 0;     // own edge; negated once inserted
};

// Shell sort by d2 with gaps 2^k - 1; a record moves back only past strictly larger keys.
void polyintSortByDistance(std::vector<PolyintCrossing>& r, size_t from)
{
    const size_t count = r.size() - from;
    if (count < 2)
        return;
    size_t p = 1;
    while (p <= count)
        p *= 2;
    for (size_t gap = (p - 1) / 2; gap > 0; gap /= 2) {
        for (size_t i = gap; i < count; ++i) {
            PolyintCrossing item = r[from + i];
            size_t j = i;
            while (j >= gap && item.d2 < r[from + j - gap].d2) {
                r[from + j] = r[from + j - gap];
                j -= gap;
            }
            r[from + j] = item;
        }
    }
}

// Working state of one call.
struct PolyintState {
    PolyintState(float* p1, int* c1, float* p2, int* c2, float* o, int capacity, int* rings,
                 float* a, int* e)
        : poly1(p1), count1(c1), poly2(p2), count2(c2), out(o), maxout(capacity), nrings(rings),
          area(a), ierr(e)
    {
    }

    float* poly1;
    int* count1;
    float* poly2;
    int* count2;
    float* out;
    int maxout;
    int* nrings;
    float* area;
    int* ierr;

    std::vector<PolyintCrossing> table1, table2;
    float ox = 0.0f, oy = 0.0f;
    int s1 = 0, s2 = 0;
    int w = 0;       // last output pair written
    int header = 0;  // header pair of the ring under construction
    float tx = 0.0f, ty = 0.0f;
    bool stalled = false;

    void translate(float* list, int n, float dx, float dy)
    {
        for (int k = 1; k <= n + 1; ++k) {
            vx(list, k) += dx;
            vy(list, k) += dy;
        }
    }
    void translateBack()
    {
        translate(poly1, *count1, ox, oy);
        translate(poly2, *count2, ox, oy);
    }

    int classify(float x, float y, float* list, int n) { return polyclass_(&x, &y, list, &n); }

    void insert(float* list, int* count, int position, float x, float y)
    {
        for (int k = *count; k >= position; --k) {
            vx(list, k + 1) = vx(list, k);
            vy(list, k + 1) = vy(list, k);
        }
        vx(list, position) = x;
        vy(list, position) = y;
        ++*count;
    }

    bool findCrossings(float* a, int na, float* b, int nb, std::vector<PolyintCrossing>& table,
                       bool capacityTest)
    {
        for (int i = 1; i <= na; ++i) {
            const size_t first = table.size();
            for (int j = 1; j <= nb; ++j) {
                float xi = 0.0f, yi = 0.0f;
                int code = 0;
                segcross_(&vx(a, i), &vy(a, i), &vx(a, i + 1), &vy(a, i + 1), &vx(b, j), &vy(b, j),
                          &vx(b, j + 1), &vy(b, j + 1), &xi, &yi, &code);
                if (code != 4)
                    continue;
                if (static_cast<int>(table.size()) >= kPolyintMaxCrossings)
                    return false;
                const float dx = xi - vx(a, i);
                const float dy = yi - vy(a, i);
                table.push_back({xi, yi, j, dx * dx + dy * dy, i});
            }
            polyintSortByDistance(table, first);
            if (capacityTest && 2 * static_cast<long long>(table.size()) > maxout)
                return false;
        }
        return true;
    }

    void insertCrossings(std::vector<PolyintCrossing>& table, float* list, int* count, int k)
    {
        for (int n = 0; n < k; ++n) {
            int best = -1;
            for (size_t r = 0; r < table.size(); ++r)
                if (table[r].own > 0 && (best < 0 || table[r].own >= table[best].own))
                    best = static_cast<int>(r);
            if (best < 0)
                return;
            const int edge = table[best].own;
            table[best].own = -edge;
            insert(list, count, edge + 1, table[best].x, table[best].y);
        }
    }

    // Vertices of b lying inside an edge of a (not on its ends) become vertices of a.
    void insertTouching(float* a, int* na, float* b, int nb)
    {
        for (int j = 1; j <= nb; ++j) {
            float px = vx(b, j), py = vy(b, j);
            for (int k = 1; k < *na; ++k) {
                const bool differs = (px != vx(a, k) || py != vy(a, k)) &&
                                     (px != vx(a, k + 1) || py != vy(a, k + 1));
                if (differs &&
                    ptonseg_(&vx(a, k), &vy(a, k), &vx(a, k + 1), &vy(a, k + 1), &px, &py)) {
                    insert(a, na, k + 1, px, py);
                    break;
                }
            }
        }
    }

    void exchange()
    {
        const int n = std::max(*count1, *count2) + 1;
        for (int k = 1; k <= n; ++k) {
            std::swap(vx(poly1, k), vx(poly2, k));
            std::swap(vy(poly1, k), vy(poly2, k));
        }
        std::swap(*count1, *count2);
        for (PolyintCrossing& r : table1)
            std::swap(r.own, r.other);
    }

    // False when out is full.
    bool put(float x, float y)
    {
        ++w;
        if (w > maxout) {
            *ierr = 1;
            return false;
        }
        vx(out, w) = x;
        vy(out, w) = y;
        return true;
    }

    enum class Step { Continue, Complete, Full };

    Step append(float x, float y)
    {
        if (!put(x, y))
            return Step::Full;
        return x == tx && y == ty ? Step::Complete : Step::Continue;
    }

    void advance(int& i, int n)
    {
        ++i;
        if (i > n + 1)
            i = 2;
    }

    void resync(float x, float y, float* list, int n, int& i)
    {
        for (int j = 1; j <= n; ++j)
            if (vx(list, j) == x && vy(list, j) == y) {
                i = j + 1;
                return;
            }
    }

    bool midpointOutside(float x, float y, float* list, int n)
    {
        const float mx = 0.5f * (x + vx(out, w));
        const float my = 0.5f * (y + vy(out, w));
        return classify(mx, my, list, n) == 0;
    }

    // One ring from s1 and s2; false when out is full.
    bool trace()
    {
        float* v1 = poly1;
        float* v2 = poly2;
        const int n1 = *count1;
        const int n2 = *count2;
        if (!put(0.0f, 0.0f))
            return false;
        header = w;
        ++*nrings;
        tx = vx(v1, s1);
        ty = vy(v1, s1);
        if (!put(tx, ty))
            return false;
        stalled = false;
        int i1 = s1 + 1;
        int i2 = s2 + 1;
        if (i1 > n1 + 1)
            i1 = 2;
        if (i2 > n2 + 1)
            i2 = 2;

        bool alongFirst = true;
        for (;;) {
            Step step = Step::Continue;
            if (alongFirst) {
                const int c1 = classify(vx(v1, i1), vy(v1, i1), v2, n2);
                if (c1 == 0) {
                    if (stalled) {
                        step = append(tx, ty);
                    } else {
                        stalled = true;
                        alongFirst = false;
                    }
                } else {
                    stalled = false;
                    if (c1 == 1) {
                        step = append(vx(v1, i1), vy(v1, i1));
                        advance(i1, n1);
                    } else {
                        const float x1 = vx(v1, i1), y1 = vy(v1, i1);
                        const float x2 = vx(v2, i2), y2 = vy(v2, i2);
                        const int c2 = classify(x2, y2, v1, n1);
                        if ((x1 == x2 && y1 == y2) || c2 == 0 || !midpointOutside(x1, y1, v2, n2)) {
                            step = append(x1, y1);
                            resync(x1, y1, v2, n2, i2);
                            advance(i1, n1);
                        } else {
                            step = append(x2, y2);
                            resync(x2, y2, v1, n1, i1);
                            advance(i2, n2);
                            alongFirst = false;
                        }
                    }
                }
            } else {
                const int c2 = classify(vx(v2, i2), vy(v2, i2), v1, n1);
                if (c2 == 0) {
                    if (stalled) {
                        step = append(tx, ty);
                    } else {
                        stalled = true;
                        alongFirst = true;
                    }
                } else {
                    stalled = false;
                    bool switched = false;
                    while (step == Step::Continue) {
                        const float x2 = vx(v2, i2), y2 = vy(v2, i2);
                        const int c = classify(x2, y2, v1, n1);
                        if (c == 0)
                            break;
                        if (c == 1) {
                            step = append(x2, y2);
                            advance(i2, n2);
                            continue;
                        }
                        const float x1 = vx(v1, i1), y1 = vy(v1, i1);
                        const int c1 = classify(x1, y1, v2, n2);
                        if ((x1 == x2 && y1 == y2) || c1 == 0 || !midpointOutside(x2, y2, v1, n1)) {
                            step = append(x2, y2);
                            resync(x2, y2, v1, n1, i1);
                            advance(i2, n2);
                        } else {
                            step = append(x1, y1);
                            resync(x1, y1, v2, n2, i2);
                            advance(i1, n1);
                            switched = true;
                            break;
                        }
                    }
                    if (step == Step::Continue) {
                        if (!switched)
                            stalled = true;
                        alongFirst = true;
                    }
                }
            }
            if (step == Step::Full)
                return false;
            if (step == Step::Complete)
                return true;
        }
    }

    // Packs the ring at header and adds its area.
    void finishRing()
    {
        const int h = header;
        const int m = w - h - 1;
        int kept = 0;
        for (int k = 1; k <= m - 1; ++k) {
            const float x = vx(out, h + k), y = vy(out, h + k);
            if (x != vx(out, h + k + 1) || y != vy(out, h + k + 1)) {
                ++kept;
                vx(out, h + kept) = x;
                vy(out, h + kept) = y;
            }
        }
        const float lastX = vx(out, h + m), lastY = vy(out, h + m);
        const float firstX = vx(out, h + 1), firstY = vy(out, h + 1);
        ++kept;
        vx(out, h + kept) = lastX;
        vy(out, h + kept) = lastY;
        vx(out, h + kept + 1) = kept == 1 ? lastX : firstX;
        vy(out, h + kept + 1) = kept == 1 ? lastY : firstY;
        vx(out, h) = static_cast<float>(kept);
        vy(out, h) = static_cast<float>(kept + 3);
        w = h + kept + 1;
        float ringArea = 0.0f;
        int ringCount = kept;
        polyarea_(&vx(out, h + 1), &ringCount, &ringArea);
        *area += ringArea;
    }

    // Another start: vertices of the second list on the first's boundary that no output
    // pair matches yet.
    bool nextStart()
    {
        int count = 0;
        int u = 0;
        for (int j = 1; j <= *count2; ++j) {
            const float x = vx(poly2, j), y = vy(poly2, j);
            if (classify(x, y, poly1, *count1) != 2)
                continue;
            bool written = false;
            for (int k = 2; k <= w && !written; ++k)
                written = std::fabs(vx(out, k) - x) <= kPolyintEps &&
                          std::fabs(vy(out, k) - y) <= kPolyintEps;
            if (!written) {
                ++count;
                u = j;
            }
        }
        if (count < 2)
            return false;
        s2 = u;
        for (int k = 1; k <= *count1; ++k)
            if (vx(poly1, k) == vx(poly2, u) && vy(poly1, k) == vy(poly2, u)) {
                s1 = k;
                break;
            }
        return true;
    }

    void translateOutputBack()
    {
        int pos = 1;
        while (pos <= w) {
            const int m = static_cast<int>(vx(out, pos));
            if (m < 0)
                break;
            for (int k = pos + 1; k <= std::min(pos + m + 1, w); ++k) {
                vx(out, k) += ox;
                vy(out, k) += oy;
            }
            pos += m + 2;
        }
    }
};

} // namespace

extern "C" int polyclass_(float* x, float* y, float* poly, int* n)
{
    const float px = *x, py = *y;
    const float eps = kPolyintEps;
    int crossings = 0;
    for (int k = 1; k <= *n; ++k) {
        const float xk = vx(poly, k), yk = vy(poly, k);
        const float xk1 = vx(poly, k + 1), yk1 = vy(poly, k + 1);
        if (px == xk && py == yk)
            return 2;
        if (px >= std::min(xk, xk1) - eps && px <= std::max(xk, xk1) + eps &&
            py >= std::min(yk, yk1) - eps && py <= std::max(yk, yk1) + eps) {
            if (xk == xk1)
                return 2;
            const float s = (yk1 - yk) / (xk1 - xk);
            if (polyintLineDistance(xk, yk, s, px, py) <= eps)
                return 2;
        }
        const float a = xk - px + eps;
        const float b = xk1 - px + eps;
        if ((a > 0.0f && b >= 0.0f) || (a < 0.0f && b <= 0.0f))
            continue;
        const float e = yk - py;
        const float f = yk1 - py;
        if (e >= 0.0f && f >= 0.0f) {
            ++crossings;
        } else if (e < 0.0f && f < 0.0f) {
            continue;
        } else if (b != a && e - a * (f - e) / (b - a) >= 0.0f) {
            ++crossings;
        }
    }
    return crossings % 2 == 1 ? 1 : 0;
}

extern "C" int segcross_(float* px1, float* py1, float* px2, float* py2, float* px3, float* py3,
                         float* px4, float* py4, float* xi, float* yi, int* code)
{
    const float eps = kPolyintEps;
    *code = 0;
    const float xmin = std::min({*px1, *px2, *px3, *px4});
    const float ymin = std::min({*py1, *py2, *py3, *py4});
    const float x1 = *px1 - xmin, y1 = *py1 - ymin, x2 = *px2 - xmin, y2 = *py2 - ymin;
    const float x3 = *px3 - xmin, y3 = *py3 - ymin, x4 = *px4 - xmin, y4 = *py4 - ymin;
    const float det = (x3 - x4) * (y2 - y1) - (y4 - y3) * (x1 - x2);
    if (!(std::fabs(det) >= 1e-5f)) {
        *xi = xmin;
        *yi = ymin;
        return 0;
    }
    const float w = y1 * x2 - y2 * x1;
    const float v = y3 * x4 - y4 * x3;
    const float y = ((y4 - y3) * w - v * (y2 - y1)) / det;
    const float x = (v * (x1 - x2) - (x3 - x4) * w) / det;

    const auto within = [&](float c, float a, float b, float length) {
        return std::fabs(b - a) / length <= 1e-5f ||
               std::fabs(std::fabs(c - a) + std::fabs(c - b) - std::fabs(b - a)) <= eps;
    };
    const float l1 = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    const float l2 = std::sqrt((x4 - x3) * (x4 - x3) + (y4 - y3) * (y4 - y3));
    if (within(x, x1, x2, l1) && within(y, y1, y2, l1) && within(x, x3, x4, l2) &&
        within(y, y3, y4, l2)) {
        const auto near = [&](float a, float b) {
            return std::fabs(x - a) < eps && std::fabs(y - b) < eps;
        };
        *code = 4;
        if (near(x3, y3) || near(x4, y4))
            *code = 3;
        if (near(x1, y1) || near(x2, y2))
            *code -= 2;
    }
    *xi = x + xmin;
    *yi = y + ymin;
    return 0;
}

extern "C" int ptonseg_(float* x1, float* y1, float* x2, float* y2, float* px, float* py)
{
    const float eps = kPolyintEps;
    if (*px < std::min(*x1, *x2) - eps || *px > std::max(*x1, *x2) + eps ||
        *py < std::min(*y1, *y2) - eps || *py > std::max(*y1, *y2) + eps)
        return 0;
    if (!(std::isfinite(*px) && std::isfinite(*py)))
        return 0;
    if (*x1 == *x2)
        return std::fabs(*x1 - *px) <= eps ? 1 : 0;
    const float s = (*y2 - *y1) / (*x2 - *x1);
    return polyintLineDistance(*x1, *y1, s, *px, *py) <= eps ? 1 : 0;
}

extern "C" int polyarea_(float* poly, int* n, float* area)
{
    double s = 0.0;
    for (int k = 1; k <= *n; ++k)
        s += double(vx(poly, k)) * vy(poly, k + 1) - double(vy(poly, k)) * vx(poly, k + 1);
    *area = static_cast<float>(std::fabs(s) / 2.0);
    if (s > 0.0) {
        for (int lo = 2, hi = *n; lo < hi; ++lo, --hi) {
            std::swap(vx(poly, lo), vx(poly, hi));
            std::swap(vy(poly, lo), vy(poly, hi));
        }
    }
    return 0;
}

extern "C" int polyint_(float* poly1, int* count1, float* poly2, int* count2, float* out,
                        int* nout, int* maxout, int* nrings, float* area, int* ierr)
{
    *nrings = 0;
    *area = 0.0f;
    *ierr = 0;
    if (*count1 < 1 || *count2 < 1) {
        *nout = -1;
        return 0;
    }
    PolyintState st(poly1, count1, poly2, count2, out, *maxout, nrings, area, ierr);

    vx(poly1, *count1 + 1) = vx(poly1, 1);
    vy(poly1, *count1 + 1) = vy(poly1, 1);
    vx(poly2, *count2 + 1) = vx(poly2, 1);
    vy(poly2, *count2 + 1) = vy(poly2, 1);
    float unused = 0.0f;
    polyarea_(poly1, count1, &unused);
    polyarea_(poly2, count2, &unused);

    float xmin1 = 6.023e23f, ymin1 = 6.023e23f, xmax1 = -6.023e23f, ymax1 = -6.023e23f;
    float xmin2 = 6.023e23f, ymin2 = 6.023e23f, xmax2 = -6.023e23f, ymax2 = -6.023e23f;
    for (int k = 1; k <= *count1; ++k) {
        xmin1 = std::min(xmin1, vx(poly1, k));
        xmax1 = std::max(xmax1, vx(poly1, k));
        ymin1 = std::min(ymin1, vy(poly1, k));
        ymax1 = std::max(ymax1, vy(poly1, k));
    }
    for (int k = 1; k <= *count2; ++k) {
        xmin2 = std::min(xmin2, vx(poly2, k));
        xmax2 = std::max(xmax2, vx(poly2, k));
        ymin2 = std::min(ymin2, vy(poly2, k));
        ymax2 = std::max(ymax2, vy(poly2, k));
    }
    if (xmin2 >= xmax1 || xmin1 >= xmax2 || ymin2 >= ymax1 || ymin1 >= ymax2) {
        *nout = -1;
        return 0;
    }

    st.ox = std::min(xmin1, xmin2);
    st.oy = std::min(ymin1, ymin2);
    st.translate(poly1, *count1, -st.ox, -st.oy);
    st.translate(poly2, *count2, -st.ox, -st.oy);

    if (!st.findCrossings(poly1, *count1, poly2, *count2, st.table1, true) ||
        !st.findCrossings(poly2, *count2, poly1, *count1, st.table2, false)) {
        *ierr = 1;
        st.translateBack();
        return 0;
    }
    const int k = static_cast<int>(st.table1.size());

    ++*count1;
    ++*count2;
    st.insertCrossings(st.table1, poly1, count1, k);
    st.insertCrossings(st.table2, poly2, count2, k);
    st.insertTouching(poly1, count1, poly2, *count2);
    st.insertTouching(poly2, count2, poly1, *count1);
    --*count1;
    --*count2;

    for (int j = 1; j <= *count1; ++j)
        if (st.classify(vx(poly1, j), vy(poly1, j), poly2, *count2) == 2)
            st.s1 = j;
    int h = 0;
    for (int j = 1; j <= *count2; ++j)
        if (st.classify(vx(poly2, j), vy(poly2, j), poly1, *count1) == 2)
            h = j;
    if (st.s1 == 0 && h != 0) {
        st.exchange();
        st.s1 = h;
    }
    st.s2 = 0;
    if (st.s1 > 0)
        for (int j = 1; j <= *count2; ++j)
            if (vx(poly2, j) == vx(poly1, st.s1) && vy(poly2, j) == vy(poly1, st.s1)) {
                st.s2 = j;
                break;
            }

    if (k == 0 && st.s1 == 0) {
        st.w = 0;
        float* copy = nullptr;
        int copyCount = 0;
        const int c = st.classify(vx(poly1, *count1), vy(poly1, *count1), poly2, *count2);
        if (c == 1) {
            copy = poly1;
            copyCount = *count1;
        } else if (c == 2 ||
                   st.classify(vx(poly2, *count2), vy(poly2, *count2), poly1, *count1) != 0) {
            copy = poly2;
            copyCount = *count2;
        }
        if (copy) {
            if (copyCount + 2 > *maxout) {
                *ierr = 1;
                st.translateBack();
                return 0;
            }
            for (int j = 1; j <= copyCount + 1; ++j) {
                vx(out, j + 1) = vx(copy, j);
                vy(out, j + 1) = vy(copy, j);
            }
            st.w = copyCount + 2;
            *nrings = 1;
            st.header = 1;
            st.finishRing();
        }
    } else {
        for (;;) {
            if (!st.trace()) {
                st.translateBack();
                return 0;
            }
            st.finishRing();
            if (!st.nextStart())
                break;
        }
    }

    *nout = st.w - 1;
    st.translateOutputBack();
    st.translateBack();
    return 0;
}
