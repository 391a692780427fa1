#include "polygons/KelPolyLine.h"

#include "objects/KelPoint3D.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kExhaustedFraction = 999999999.0;
constexpr size_t kFeatureCapacity = 6;

double ladderDistance(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

// Nearest point of the segment a-b to p, ends clamped.
void nearestOnChord(const double a[3], const double b[3], const double p[3], double out[3])
{
    double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double len2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    double t = 0.0;
    if (len2 > 0.0)
        t = ((p[0] - a[0]) * d[0] + (p[1] - a[1]) * d[1] + (p[2] - a[2]) * d[2]) / len2;
    t = std::clamp(t, 0.0, 1.0);
    for (int k = 0; k < 3; ++k)
        out[k] = a[k] + t * d[k];
}

// Unit normal of (u x v); zero when the cross product is zero.
void unitCross(const double u[3], const double v[3], double out[3])
{
    out[0] = u[1] * v[2] - u[2] * v[1];
    out[1] = u[2] * v[0] - u[0] * v[2];
    out[2] = u[0] * v[1] - u[1] * v[0];
    const double len = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
    if (len > 0.0)
        for (int k = 0; k < 3; ++k)
            out[k] /= len;
}

void pointOf(const KelPolyLine& line, int32_t i, double p[3])
{
    line.getPoint(i, &p[0], &p[1], &p[2]);
}

// Adds a rung to both outputs or to neither.
void addRung(KelPolyLine* out1, const double p1[3], int32_t tag1, KelPolyLine* out2,
             const double p2[3], int32_t tag2)
{
    if (!out1->addPoint(p1, tag1))
        return;
    if (!out2->addPoint(p2, tag2))
        out1->delFirst();
}

} // namespace

std::vector<double> KelPolyLine::simpleMerge(const KelPolyLine& other, KelPolyLine* out) const
{
    std::vector<double> fractions;
    const int32_t n = getCount();
    if (n < 2 || other.getCount() == 0)
        return fractions;
    const double a = length(false);
    const double b = other.length(false);
    out->clear();
    double p[3];
    pointOf(other, 0, p);
    out->addPoint(p, other.getTag(0), nullptr, true);
    fractions.push_back(0.0);
    double s = 0.0;
    for (int32_t i = 1; i + 1 < n; ++i) {
        s += length(i - 1, i);
        // A line of length 0 is spread over other by vertex count.
        const double f = a > 0.0 ? s / a : static_cast<double>(i) / (n - 1);
        pointOf(other, 0, p);
        if (other.getCount() >= 2)
            other.getPoint(std::clamp(f * b, 0.0, b), &p[0], &p[1], &p[2]);
        // Duplicates stay so that images and fractions remain index-aligned.
        out->addPoint(p, 0, nullptr, true);
        fractions.push_back(f);
    }
    pointOf(other, other.getCount() - 1, p);
    out->addPoint(p, other.getTag(other.getCount() - 1), nullptr, true);
    fractions.push_back(1.0);
    return fractions;
}

void KelPolyLine::linearMesh(const KelPolyLine& line1, const KelPolyLine& line2, KelPolyLine* out1,
                             KelPolyLine* out2)
{
    out1->clear();
    out2->clear();
    KelPolyLine images1(line2);
    KelPolyLine images2(line1);
    const std::vector<double> f1 = line1.simpleMerge(line2, &images1);
    const std::vector<double> f2 = line2.simpleMerge(line1, &images2);
    size_t i = 0;
    size_t j = 0;
    auto at = [](const std::vector<double>& f, size_t k) {
        return k < f.size() ? f[k] : kExhaustedFraction;
    };
    while (at(f1, i) < kExhaustedFraction || at(f2, j) < kExhaustedFraction) {
        double p[3];
        double q[3];
        if (at(f1, i) < at(f2, j)) {
            pointOf(line1, static_cast<int32_t>(i), p);
            pointOf(images1, static_cast<int32_t>(i), q);
            addRung(out1, p, 0, out2, q, 0);
            ++i;
        } else {
            pointOf(line2, static_cast<int32_t>(j), p);
            pointOf(images2, static_cast<int32_t>(j), q);
            addRung(out2, p, 0, out1, q, 0);
            ++j;
        }
    }
    if (out1->getCount() > 0 && line1.getCount() > 0) {
        const int32_t first = line1.getTag(0);
        const int32_t last = line1.getTag(line1.getCount() - 1);
        out1->setTag(0, first);
        out2->setTag(0, first);
        out1->setTag(out1->getCount() - 1, last);
        out2->setTag(out2->getCount() - 1, last);
    }
}

double KelPolyLine::evalMesh(const KelPolyLine& line1, const KelPolyLine& line2)
{
    const int32_t n = std::min(line1.getCount(), line2.getCount());
    const double total = line1.length(false);
    double s = 0.0;
    double sum = 0.0;
    double weights = 0.0;
    for (int32_t k = 0; k < n; ++k) {
        if (k > 0)
            s += line1.length(k - 1, k);
        double p[3];
        double q[3];
        pointOf(line1, k, p);
        pointOf(line2, k, q);
        const double w = total - s;
        sum += ladderDistance(p, q) * w;
        weights += w;
    }
    return sum / weights;
}

double KelPolyLine::metric1(const double& x1, const double& y1, const double& z1, const double& x2,
                            const double& y2, const double& z2, const double& x, const double& y,
                            const double& z)
{
    const double a[3] = {x1, y1, z1};
    const double b[3] = {x2, y2, z2};
    const double p[3] = {x, y, z};
    double q[3];
    nearestOnChord(a, b, p, q);
    return ladderDistance(p, q);
}

double KelPolyLine::metric2(const double a1[3], const double b1[3], const double p1[3],
                            const double a2[3], const double b2[3], const double p2[3],
                            bool maximum1, bool maximum2)
{
    double n1[3];
    double n2[3];
    const double u1[3] = {b1[0] - a1[0], b1[1] - a1[1], b1[2] - a1[2]};
    const double v1[3] = {a2[0] - a1[0], a2[1] - a1[1], a2[2] - a1[2]};
    unitCross(u1, v1, n1);
    const double u2[3] = {a2[0] - b2[0], a2[1] - b2[1], a2[2] - b2[2]};
    const double v2[3] = {b1[0] - b2[0], b1[1] - b2[1], b1[2] - b2[2]};
    unitCross(u2, v2, n2);
    double q1[3];
    double q2[3];
    nearestOnChord(a1, b1, p1, q1);
    nearestOnChord(a2, b2, p2, q2);
    const double w1[3] = {p1[0] - q1[0], p1[1] - q1[1], p1[2] - q1[2]};
    const double w2[3] = {p2[0] - q2[0], p2[1] - q2[1], p2[2] - q2[2]};
    const double len1 = std::sqrt(w1[0] * w1[0] + w1[1] * w1[1] + w1[2] * w1[2]);
    const double len2 = std::sqrt(w2[0] * w2[0] + w2[1] * w2[1] + w2[2] * w2[2]);
    auto side = [](const double w[3], double len, const double n[3]) {
        double s[3];
        for (int k = 0; k < 3; ++k)
            s[k] = w[k] / len + n[k];
        const double l = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
        return std::isnan(l) || l >= 1.0;
    };
    const bool side1 = side(w1, len1, n1);
    const bool side2 = side(w2, len2, n2);
    if ((side1 == side2) != (maximum1 == maximum2))
        return 0.0;
    return len1 * len2 / ladderDistance(p1, p2);
}

double KelPolyLine::maxMetric(const KelPolyLine& line1, const KelPolyLine& line2,
                              const std::vector<POS>& list1, const std::vector<POS>& list2)
{
    if (list1.empty() || line1.getCount() < 2 || line2.getCount() < 2)
        return 0.0;
    double a1[3], b1[3], a2[3], b2[3];
    pointOf(line1, 0, a1);
    pointOf(line1, line1.getCount() - 1, b1);
    pointOf(line2, 0, a2);
    pointOf(line2, line2.getCount() - 1, b2);
    double best = 0.0;
    for (size_t k = 0; k < list1.size() && k < list2.size(); ++k) {
        double p1[3], p2[3];
        pointOf(line1, list1[k].index, p1);
        pointOf(line2, list2[k].index, p2);
        const double m = metric2(a1, b1, p1, a2, b2, p2, list1[k].maximum, list2[k].maximum);
        if (k == 0 || m > best)
            best = m;
    }
    return best;
}

void KelPolyLine::addToMax(int32_t index, double distance, bool maximum, std::vector<POS>* list,
                           size_t capacity)
{
    if (list->size() < capacity) {
        list->push_back({index, maximum, distance});
        return;
    }
    double smallest = 99999999999.0;
    size_t at = list->size();
    bool larger = false;
    for (size_t k = 0; k < list->size(); ++k) {
        if ((*list)[k].distance < smallest) {
            smallest = (*list)[k].distance;
            at = k;
        }
        if (distance > (*list)[k].distance)
            larger = true;
    }
    if (!larger || at == list->size())
        return;
    list->erase(list->begin() + static_cast<std::ptrdiff_t>(at));
    list->push_back({index, maximum, distance});
}

void KelPolyLine::split(const std::vector<POS>& list, size_t k, std::vector<POS>* first,
                        std::vector<POS>* second)
{
    first->clear();
    second->clear();
    for (size_t i = 0; i < list.size(); ++i)
        (i <= k ? first : second)->push_back(list[i]);
}

void KelPolyLine::optimalSplit(const KelPolyLine& line1, const KelPolyLine& line2,
                               std::vector<POS> list1, std::vector<POS> list2,
                               std::vector<POS>* out1, std::vector<POS>* out2)
{
    out1->clear();
    out2->clear();
    if (list1.empty() || list2.empty())
        return;
    double best = -1.0;
    if (list1.size() == 1 || list2.size() == 1) {
        const bool firstSingle = list1.size() == 1;
        const std::vector<POS>& many = firstSingle ? list2 : list1;
        for (const POS& c : many) {
            const std::vector<POS> one{c};
            const double score = firstSingle ? maxMetric(line1, line2, list1, one)
                                             : maxMetric(line1, line2, one, list2);
            if (score > best) {
                best = score;
                *out1 = firstSingle ? list1 : one;
                *out2 = firstSingle ? one : list2;
            }
        }
        return;
    }
    std::vector<POS> l1, r1, l2, r2, lo1, lo2, ro1, ro2;
    for (size_t i = 0; i + 1 < list1.size(); ++i) {
        split(list1, i, &l1, &r1);
        for (size_t j = 0; j + 1 < list2.size(); ++j) {
            split(list2, j, &l2, &r2);
            optimalSplit(line1, line2, l1, l2, &lo1, &lo2);
            optimalSplit(line1, line2, r1, r2, &ro1, &ro2);
            const double score =
                maxMetric(line1, line2, lo1, lo2) + maxMetric(line1, line2, ro1, ro2);
            if (score > best) {
                best = score;
                *out1 = lo1;
                out1->insert(out1->end(), ro1.begin(), ro1.end());
                *out2 = lo2;
                out2->insert(out2->end(), ro2.begin(), ro2.end());
            }
        }
    }
}

std::vector<KelPolyLine::POS> KelPolyLine::featureCandidates(const KelPolyLine& line)
{
    std::vector<POS> list;
    const int32_t n = line.getCount();
    if (n < 3)
        return list;
    double a[3], b[3];
    pointOf(line, 0, a);
    pointOf(line, n - 1, b);
    const double chord = ladderDistance(a, b);
    if (chord == 0.0)
        return list;
    std::vector<double> d(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) {
        double p[3];
        pointOf(line, k, p);
        d[static_cast<size_t>(k)] = metric1(a[0], a[1], a[2], b[0], b[1], b[2], p[0], p[1], p[2]);
    }
    for (size_t k = 1; k + 1 < d.size(); ++k) {
        if (d[k] > d[k - 1] && d[k] > d[k + 1])
            addToMax(static_cast<int32_t>(k), d[k], true, &list, kFeatureCapacity);
        else if (d[k] < d[k - 1] && d[k] < d[k + 1])
            addToMax(static_cast<int32_t>(k), d[k], false, &list, kFeatureCapacity);
    }
    return list;
}

void KelPolyLine::optimalMesh(const KelPolyLine& line1, const KelPolyLine& line2, KelPolyLine* out1,
                              KelPolyLine* out2)
{
    out1->clear();
    out2->clear();
    const std::vector<POS> c1 = featureCandidates(line1);
    const std::vector<POS> c2 = featureCandidates(line2);
    std::vector<POS> chosen1;
    std::vector<POS> chosen2;
    if (!c1.empty() && !c2.empty())
        optimalSplit(line1, line2, c1, c2, &chosen1, &chosen2);
    std::vector<std::pair<int32_t, int32_t>> cuts;
    for (size_t k = 0; k < chosen1.size() && k < chosen2.size(); ++k)
        cuts.emplace_back(chosen1[k].index, chosen2[k].index);
    cuts.emplace_back(line1.getCount() - 1, line2.getCount() - 1);
    int32_t s1 = 0;
    int32_t s2 = 0;
    KelPolyLine piece1(line1);
    KelPolyLine piece2(line2);
    KelPolyLine m1(line1);
    KelPolyLine m2(line2);
    for (size_t c = 0; c < cuts.size(); ++c) {
        const auto [k1, k2] = cuts[c];
        line1.extractSegment(s1, k1, &piece1);
        line2.extractSegment(s2, k2, &piece2);
        linearMesh(piece1, piece2, &m1, &m2);
        for (int32_t k = c == 0 ? 0 : 1; k < m1.getCount() && k < m2.getCount(); ++k) {
            double p[3], q[3];
            pointOf(m1, k, p);
            pointOf(m2, k, q);
            const int32_t tag = m2.getTag(k) != 0 ? m2.getTag(k) : m1.getTag(k);
            addRung(out1, p, tag, out2, q, tag);
        }
        s1 = k1;
        s2 = k2;
    }
}

std::vector<std::unique_ptr<KelPolyLine>> KelPolyLine::splitByTag(
    bool closed, const std::set<int32_t>* allowed) const
{
    std::vector<std::unique_ptr<KelPolyLine>> pieces;
    const int32_t n = getCount();
    auto isCut = [&](int32_t i) {
        const int32_t t = getTag(i);
        return t > 0 && (!allowed || allowed->count(t) == 1);
    };
    KelPolyLine working;
    int32_t firstCut = -1;
    int32_t openTag = 0;
    auto deliver = [&](int32_t closingTag) {
        auto piece = std::make_unique<KelPolyLine>();
        working.copyTo(piece.get());
        if (closingTag < openTag)
            piece->reverse();
        pieces.push_back(std::move(piece));
    };
    for (int32_t i = 0; i < n; ++i) {
        double p[3];
        pointOf(*this, i, p);
        if (firstCut < 0) {
            if (!isCut(i))
                continue;
            firstCut = i;
            working.addPoint(p, getTag(i), nullptr, true);
            openTag = getTag(i);
            continue;
        }
        working.addPoint(p, getTag(i), nullptr, true);
        if (isCut(i)) {
            deliver(getTag(i));
            working.clear();
            working.addPoint(p, getTag(i), nullptr, true);
            openTag = getTag(i);
        }
    }
    if (closed && firstCut >= 0) {
        for (int32_t i = 0; i <= firstCut; ++i) {
            double p[3];
            pointOf(*this, i, p);
            working.addPoint(p, getTag(i), nullptr, true);
        }
        deliver(getTag(firstCut));
    }
    return pieces;
}

void KelPolyLine::taggedMesh(std::vector<std::unique_ptr<KelPolyLine>>* pieces1,
                             const std::vector<std::unique_ptr<KelPolyLine>>& pieces2,
                             std::vector<std::unique_ptr<KelPolyLine>>* meshes1,
                             std::vector<std::unique_ptr<KelPolyLine>>* meshes2) const
{
    std::vector<std::unique_ptr<KelPolyLine>> unmatched;
    for (auto& piece : *pieces1) {
        const KelPolyLine* partner = nullptr;
        if (piece->getCount() >= 2) {
            const int32_t first = piece->getTag(0);
            const int32_t last = piece->getTag(piece->getCount() - 1);
            for (const auto& candidate : pieces2) {
                if (candidate->getCount() >= 2 && candidate->getTag(0) == first &&
                    candidate->getTag(candidate->getCount() - 1) == last) {
                    partner = candidate.get();
                    break;
                }
            }
        }
        if (!partner) {
            unmatched.push_back(std::move(piece));
            continue;
        }
        auto m1 = std::make_unique<KelPolyLine>();
        auto m2 = std::make_unique<KelPolyLine>();
        optimalMesh(*piece, *partner, m1.get(), m2.get());
        meshes1->push_back(std::move(m1));
        meshes2->push_back(std::move(m2));
    }
    *pieces1 = std::move(unmatched);
}

bool KelPolyLine::complexMesh(bool closed, const std::vector<KelPolyLine*>& others,
                              const std::vector<bool>& othersClosed, KelPolyLine* out1,
                              KelPolyLine* out2) const
{
    out1->clear();
    out2->clear();
    std::set<int32_t> mine;
    getAllTags(&mine);
    std::set<int32_t> theirs;
    for (const KelPolyLine* other : others) {
        if (!other)
            continue;
        std::set<int32_t> tags;
        other->getAllTags(&tags);
        theirs.insert(tags.begin(), tags.end());
    }
    auto pieces = splitByTag(closed, &theirs);
    std::vector<std::unique_ptr<KelPolyLine>> meshes1;
    std::vector<std::unique_ptr<KelPolyLine>> meshes2;
    for (size_t i = 0; i < others.size() && !pieces.empty(); ++i) {
        if (!others[i])
            continue;
        const auto theirPieces =
            others[i]->splitByTag(i < othersClosed.size() && othersClosed[i], &mine);
        taggedMesh(&pieces, theirPieces, &meshes1, &meshes2);
    }
    for (size_t k = meshes1.size(); k-- > 0;) {
        out1->addPoints(*meshes1[k]);
        out2->addPoints(*meshes2[k]);
    }
    return pieces.empty();
}
