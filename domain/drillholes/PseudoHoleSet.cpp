#include "drillholes/PseudoHoleSet.h"

#include "geometry/PlaneLineHelpers.h"
#include "objects/ScriptObject.h"
#include "sets/GuiMessage.h"
#include "sets/SchemaManager.h"
#include "sets/SectionSet.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

PseudoHoleSet* pseudoMaster = nullptr;
constexpr double toRadians = 0.017453292519943;
constexpr double vertexNudge = 0.000232;
// A vertex on the plane is moved at most this many times before its edge is given up.
constexpr int maxNudges = 8;

std::string number(double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

void normalOf(double azimuth, double dip, double n[3])
{
    const double t = (90.0 - azimuth) * toRadians;
    const double f = dip * toRadians;
    n[0] = std::cos(f) * std::cos(t);
    n[1] = std::cos(f) * std::sin(t);
    n[2] = std::sin(f);
}

} // namespace

PseudoHoleSet::PseudoHoleSet()
{
    if (!pseudoMaster)
        pseudoMaster = this;
}

PseudoHoleSet::~PseudoHoleSet()
{
    if (pseudoMaster == this)
        pseudoMaster = nullptr;
}

PseudoHoleSet* PseudoHoleSet::getMaster(PseudoHoleSet* set)
{
    if (set)
        pseudoMaster = set;
    return pseudoMaster;
}

std::vector<double> PseudoHoleSet::cutOutline(const std::vector<double>& outline, const double plane[4])
{
    std::vector<double> crossings;
    const size_t n = outline.size() / 3;
    if (n == 0)
        return crossings;
    double start[3] = {outline[0], outline[1], outline[2]};
    for (size_t e = 0; e < n; ++e) {
        const size_t next = (e + 1) % n;
        double end[3] = {outline[next * 3], outline[next * 3 + 1], outline[next * 3 + 2]};
        double point[3];
        int moves = 0;
        while (FindPlaneLineIntersection(plane, start, end, point)) {
            if (Duplicate_Points(point, start, 0.0001)) {
                if (++moves > maxNudges)
                    break;
                for (double& c : start)
                    c += vertexNudge;
            } else if (Duplicate_Points(point, end, 0.0001)) {
                if (++moves > maxNudges)
                    break;
                for (double& c : end)
                    c += vertexNudge;
            } else {
                crossings.insert(crossings.end(), point, point + 3);
                break;
            }
        }
        std::copy(end, end + 3, start);
    }
    return crossings;
}

int32_t PseudoHoleSet::appendCards(const HoleCadObjects::Object& object, const double plane[4],
                                   const double extents[6], bool named)
{
    const std::vector<double> crossings = cutOutline(object.points, plane);
    const size_t count = crossings.size() / 3;
    if (count == 0)
        return 0;
    if (count % 2 != 0)
        return -1;
    double u[3], q[3];
    if (!FindPlaneIntersection(object.plane, plane, u, q))
        return 0;
    const double diagonal = std::sqrt((extents[1] - extents[0]) * (extents[1] - extents[0]) +
                                      (extents[3] - extents[2]) * (extents[3] - extents[2]) +
                                      (extents[5] - extents[4]) * (extents[5] - extents[4]));
    for (int axis = 0; axis < 3; ++axis) {
        if (q[axis] == 0.0 && u[axis] != 0.0) {
            const double t = (extents[axis * 2] - q[axis]) / u[axis];
            for (int k = 0; k < 3; ++k)
                q[k] += t * u[k];
        }
    }
    const double reference[3] = {q[0] - diagonal * u[0], q[1] - diagonal * u[1], q[2] - diagonal * u[2]};
    std::vector<size_t> order(count);
    for (size_t i = 0; i < count; ++i)
        order[i] = count - 1 - i;
    auto distance = [&](size_t i) {
        return Distance(reference[0], reference[1], reference[2], crossings[i * 3], crossings[i * 3 + 1],
                        crossings[i * 3 + 2]);
    };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return distance(a) < distance(b); });
    const int32_t variables = SchemaManager::getMaster().size();
    int32_t added = 0;
    for (size_t i = 0; i + 1 < count; i += 2) {
        const double* a = &crossings[order[i] * 3];
        const double* b = &crossings[order[i + 1] * 3];
        PseudoCard card;
        card.x1 = a[0];
        card.y1 = a[1];
        card.z1 = a[2];
        card.x2 = b[0];
        card.y2 = b[1];
        card.z2 = b[2];
        card.length = Distance(a[0], a[1], a[2], b[0], b[1], b[2]);
        for (int32_t v = 0; v < variables; ++v)
            card.values.push_back(static_cast<size_t>(v) < object.values.size() ? object.values[static_cast<size_t>(v)]
                                                                                 : -1.0);
        card.index = static_cast<int32_t>(cards.size());
        if (named) {
            card.prismTag = object.tag;
            card.prismName = object.name;
        }
        cards.push_back(card);
        ++added;
    }
    return added;
}

bool PseudoHoleSet::createPseudoHoles()
{
    SectionSet* sections = SectionSet::getMaster(nullptr);
    KelSection section = sections ? sections->getCurrentSection() : KelSection();
    double azimuth = 0, dip = 0, p[3] = {0, 0, 0}, n[3];
    section.getAngles(&azimuth, &dip);
    section.getCameraPosition(&p[0], &p[1], &p[2]);
    for (double& c : p)
        if (std::fabs(c) < 0.00001)
            c = 0.0;
    normalOf(azimuth, dip, n);
    const double plane[4] = {n[0], n[1], n[2], -(n[0] * p[0] + n[1] * p[1] + n[2] * p[2])};
    cards.clear();
    double extents[6] = {0, 0, 0, 0, 0, 0};
    HoleCadObjects::getDataTotMinMax(&extents[0], &extents[1], &extents[2], &extents[3], &extents[4], &extents[5]);
    for (long id : HoleCadObjects::getObjectsOfType(1)) {
        HoleCadObjects::Object object;
        if (!HoleCadObjects::getObject(id, &object) || !object.visible)
            continue;
        if (appendCards(object, plane, extents, true) < 0) {
            const size_t crossings = cutOutline(object.points, plane).size() / 3;
            GuiMessage::warning("odd number of intersections, " + std::to_string(crossings));
        }
    }
    double total = 0.0;
    for (const PseudoCard& card : cards)
        total += card.length;
    const double average = cards.empty() ? 0.0 : total / static_cast<double>(cards.size());
    GuiMessage::information("Number of pseudo holes created: " + std::to_string(cards.size()) +
                            ", Average Length: " + number(average));
    return true;
}

bool PseudoHoleSet::estimateZoneThickness(std::vector<std::string> names)
{
    cards.clear();
    double extents[6] = {0, 0, 0, 0, 0, 0};
    HoleCadObjects::getDataTotMinMax(&extents[0], &extents[1], &extents[2], &extents[3], &extents[4], &extents[5]);
    const double c[3] = {(extents[0] + extents[1]) * 0.5, (extents[2] + extents[3]) * 0.5,
                         (extents[4] + extents[5]) * 0.5};
    const double diagonal = std::sqrt((extents[1] - extents[0]) * (extents[1] - extents[0]) +
                                      (extents[3] - extents[2]) * (extents[3] - extents[2]) +
                                      (extents[5] - extents[4]) * (extents[5] - extents[4]));
    ScriptObject prompts;
    const double azimuth = prompts.prompt("Enter the azimuth of the discretization plane normal", 0.0);
    const double dip = prompts.prompt("Enter the dip of the discretization plane normal", 0.0);
    const double spacing = prompts.prompt("Enter the distance betweenf the discretization planes", 0.0);
    double n[3];
    normalOf(azimuth, dip, n);
    const long planes = spacing > 0 ? 1 + static_cast<long>(2.0 * diagonal / spacing) : 0;
    double total = 0.0;
    long made = 0;
    for (long i = 1; i <= planes; ++i) {
        double p[3];
        for (int k = 0; k < 3; ++k)
            p[k] = c[k] - diagonal * n[k] + static_cast<double>(i) * spacing * n[k];
        const double plane[4] = {n[0], n[1], n[2], -(n[0] * p[0] + n[1] * p[1] + n[2] * p[2])};
        for (const std::string& name : names) {
            HoleCadObjects::Object object;
            const long key = HoleCadObjects::findObjectKeyByName(name, 2);
            if (key < 0 || !HoleCadObjects::getObject(key, &object))
                continue;
            const size_t before = cards.size();
            if (appendCards(object, plane, extents, false) > 0) {
                for (size_t k = before; k < cards.size(); ++k) {
                    total += cards[k].length;
                    ++made;
                }
            }
        }
    }
    if (made == 0)
        GuiMessage::information("Average ZoneThickness could not be calculated");
    else
        GuiMessage::information("Average Zone Thickness: " + number(total / static_cast<double>(made)));
    return true;
}
