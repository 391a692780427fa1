#include "polygons/PolygonSkeleton.h"

#include "geometry/GeometryBasic.h"
#include "geometry/PolygonPartition.h"
#include "util/Util.h"

#include <algorithm>
#include <cmath>

namespace {

double skeletonCross(const PolygonSkeleton::Vector2& a, const PolygonSkeleton::Vector2& b)
{
    return a[0] * b[1] - a[1] * b[0];
}

void skeletonNormalise(PolygonSkeleton::Vector2& a)
{
    const double length = std::hypot(a[0], a[1]);
    if (length != 0.0) {
        a[0] /= length;
        a[1] /= length;
    }
}

// Degrees between the edges to the previous and the next vertex, 0 to 180.
double skeletonCornerAngle(const PolygonSkeleton::Vertex& v, const PolygonSkeleton::Vertex& p,
                           const PolygonSkeleton::Vertex& n)
{
    const double next[2] = {n.x, n.y};
    const double here[2] = {v.x, v.y};
    const double previous[2] = {p.x, p.y};
    const double a = GeometryBasic::angle_deg_2d(next, here, previous);
    return a > 180.0 ? 360.0 - a : a;
}

} // namespace

bool PolygonSkeleton::sameSide(Vector2& a, Vector2& b, Vector2& c)
{
    skeletonNormalise(a);
    skeletonNormalise(b);
    skeletonNormalise(c);
    const double denominator = skeletonCross(a, b);
    if (denominator == 0.0)
        return false;
    return skeletonCross(a, c) / denominator > 0.0;
}

bool PolygonSkeleton::build(const std::vector<double>& xy, int32_t method)
{
    if (xy.size() < 6 || xy.size() % 2 != 0)
        return false;
    nodes.clear();
    vertices.clear();
    const size_t n = xy.size() / 2;
    for (size_t i = 0; i < n; ++i) {
        auto v = std::make_shared<Vertex>();
        v->index = static_cast<int32_t>(i);
        v->x = xy[2 * i];
        v->y = xy[2 * i + 1];
        vertices.push_back(v);
    }
    for (size_t i = 0; i < n; ++i) {
        vertices[i]->next = vertices[(i + 1) % n];
        vertices[i]->previous = vertices[(i + n - 1) % n];
    }
    head = vertices.front();
    initVertices();
    buildTree(partitionPieces(method));
    finishNodes();
    return true;
}

std::shared_ptr<PolygonSkeleton::Vertex> PolygonSkeleton::initLowestVertex()
{
    std::shared_ptr<Vertex> lowest = head.lock();
    for (auto v = lowest->next.lock(); v && v != head.lock(); v = v->next.lock())
        if (v->y < lowest->y)
            lowest = v;
    auto p = lowest->previous.lock();
    auto n = lowest->next.lock();
    lowest->angle = skeletonCornerAngle(*lowest, *p, *n);
    lowest->convex = true;
    lowest->direction = {n->x - lowest->x, n->y - lowest->y};
    skeletonNormalise(lowest->direction);
    const Vector2 d = lowest->direction;
    // The lowest vertex is convex, so the outline's turn there gives its orientation:
    // counter-clockwise outlines hold their inside on the left of each edge. Collinear
    // neighbours leave the signed area to decide.
    double turn = (lowest->x - p->x) * (n->y - lowest->y) - (lowest->y - p->y) * (n->x - lowest->x);
    if (turn == 0.0 || !std::isfinite(turn)) {
        turn = 0.0;
        for (const auto& v : vertices) {
            const auto w = v->next.lock();
            turn += v->x * w->y - w->x * v->y;
        }
    }
    if (turn > 0.0)
        lowest->normal = {-d[1], d[0]};
    else
        lowest->normal = {d[1], -d[0]};
    return lowest;
}

void PolygonSkeleton::initVertex(Vertex& vertex)
{
    auto p = vertex.previous.lock();
    auto n = vertex.next.lock();
    vertex.angle = skeletonCornerAngle(vertex, *p, *n);
    Vector2 previousDirection = p->direction;
    Vector2 previousNormal = p->normal;
    vertex.direction = previousDirection;
    vertex.normal = previousNormal;
    Vector2 next = {n->x - vertex.x, n->y - vertex.y};
    if (next[0] == 0.0 && next[1] == 0.0) {
        // A zero-length edge: the vertex is a straight continuation.
        vertex.convex = false;
        return;
    }
    vertex.convex = sameSide(previousDirection, previousNormal, next);
    Vector2 direction = next;
    skeletonNormalise(direction);
    Vector2 right = {direction[1], -direction[0]};
    Vector2 test = vertex.convex ? Vector2{-previousDirection[0], -previousDirection[1]}
                                 : previousDirection;
    Vector2 a = direction;
    Vector2 b = right;
    vertex.direction = direction;
    vertex.normal = sameSide(a, b, test) ? right : Vector2{-direction[1], direction[0]};
}

bool PolygonSkeleton::initVertices()
{
    if (vertices.empty())
        return false;
    auto lowest = initLowestVertex();
    for (auto v = lowest->next.lock(); v && v != lowest; v = v->next.lock())
        initVertex(*v);
    return true;
}

PolygonSkeleton::Piece PolygonSkeleton::pieceIndices(const PartitionPolygon& polygon)
{
    Piece piece;
    for (int32_t i = 0; i < polygon.count(); ++i)
        piece.insert(polygon.point(i).id);
    return piece;
}

PolygonSkeleton::Pieces PolygonSkeleton::partitionPieces(int32_t method)
{
    Pieces pieces;
    const auto n = static_cast<int32_t>(vertices.size());
    if (n < 3 || method < 0 || method > 3)
        return pieces;
    PartitionPolygon polygon;
    polygon.init(n);
    PartitionPolygon mirror;
    mirror.init(n);
    for (int32_t i = 0; i < n; ++i) {
        polygon.point(i) = {vertices[i]->x, vertices[i]->y, i};
        mirror.point(i) = {-vertices[i]->x, vertices[i]->y, i};
    }
    auto run = [method](PartitionPolygon* input, PartitionPolygonList* out) {
        PolygonPartition partition;
        switch (method) {
        case 0:
            partition.convexPartitionHM(input, out);
            break;
        case 1:
            partition.convexPartitionOptimal(input, out);
            break;
        case 2:
            partition.triangulateMonotone(input, out);
            break;
        default:
            partition.triangulateOptimal(input, out);
            break;
        }
    };
    PartitionPolygonList out;
    run(&polygon, &out);
    // The routines accept one orientation; the mirror image has the other.
    if (out.empty())
        run(&mirror, &out);
    for (const PartitionPolygon& piece : out)
        pieces.insert(pieceIndices(piece));
    return pieces;
}

int32_t PolygonSkeleton::addNode(const Piece& piece)
{
    auto node = std::make_shared<Node>();
    node->index = static_cast<int32_t>(nodes.size());
    double sx = 0.0;
    double sy = 0.0;
    for (int32_t i : piece) {
        sx += vertices[static_cast<size_t>(i)]->x;
        sy += vertices[static_cast<size_t>(i)]->y;
    }
    if (!piece.empty()) {
        node->x = sx / static_cast<double>(piece.size());
        node->y = sy / static_cast<double>(piece.size());
    }
    node->labels = piece;
    nodes.push_back(node);
    return node->index;
}

std::vector<int32_t> PolygonSkeleton::sharedEdge(const Piece& a, const Piece& b)
{
    std::vector<int32_t> common;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(common));
    if (common.size() != 2)
        common.clear();
    return common;
}

std::set<std::tuple<int32_t, int32_t, PolygonSkeleton::Piece>>
PolygonSkeleton::takeNeighbours(const Piece& piece, Pieces& remaining)
{
    std::set<std::tuple<int32_t, int32_t, Piece>> out;
    for (auto it = remaining.begin(); it != remaining.end();) {
        auto common = sharedEdge(piece, *it);
        if (common.empty()) {
            ++it;
            continue;
        }
        out.emplace(common[0], common[1], *it);
        it = remaining.erase(it);
    }
    return out;
}

int32_t PolygonSkeleton::growTree(int32_t parent, const Piece& piece, Pieces& remaining)
{
    const int32_t a = addNode(piece);
    auto neighbours = takeNeighbours(piece, remaining);
    if (parent >= 0)
        nodes[static_cast<size_t>(a)]->links.push_back(nodes[static_cast<size_t>(parent)]);
    for (const auto& neighbour : neighbours) {
        const int32_t c = growTree(a, std::get<2>(neighbour), remaining);
        nodes[static_cast<size_t>(a)]->links.push_back(nodes[static_cast<size_t>(c)]);
    }
    return a;
}

void PolygonSkeleton::buildTree(Pieces pieces)
{
    if (pieces.empty())
        return;
    Piece root = *pieces.begin();
    pieces.erase(pieces.begin());
    growTree(-1, root, pieces);
}

int32_t PolygonSkeleton::nodeDegree(const Node& node)
{
    return std::min<int32_t>(static_cast<int32_t>(node.links.size()), 3);
}

void PolygonSkeleton::finishNodes()
{
    for (auto& node : nodes)
        node->degree = nodeDegree(*node);
    for (auto& node : nodes)
        if (node->degree == 1)
            finishLeaf(*node);
}

void PolygonSkeleton::finishLeaf(Node& node)
{
    auto stem = node.links.front().lock();
    if (!stem)
        return;
    node.branchBearing = Util::bearing(stem->x, stem->y, node.x, node.y);
    node.branchLength = std::hypot(node.x - stem->x, node.y - stem->y);
    for (int32_t i : node.labels) {
        Vertex& v = *vertices[static_cast<size_t>(i)];
        v.endBearing = Util::bearing(node.x, node.y, v.x, v.y);
        v.endDistance = std::hypot(v.x - node.x, v.y - node.y);
    }
    if (node.labels.size() > 1)
        markEndVertices(node.labels, node.branchBearing);
}

void PolygonSkeleton::markEndVertices(const std::set<int32_t>& labels, double branchBearing)
{
    std::vector<std::pair<double, int32_t>> turns;
    for (int32_t i : labels) {
        double d = branchBearing - vertices[static_cast<size_t>(i)]->endBearing;
        if (d > 180.0)
            d -= 360.0;
        else if (d < -180.0)
            d += 360.0;
        turns.emplace_back(d, i);
    }
    std::sort(turns.begin(), turns.end(), [](const auto& a, const auto& b) {
        return std::make_tuple(std::fabs(a.first), a.first, a.second) <
               std::make_tuple(std::fabs(b.first), b.first, b.second);
    });
    auto first = turns[0];
    auto second = turns[1];
    if (std::make_pair(second.first, second.second) < std::make_pair(first.first, first.second))
        std::swap(first, second);
    vertices[static_cast<size_t>(first.second)]->endMark = 1;
    vertices[static_cast<size_t>(second.second)]->endMark = 2;
}

bool PolygonSkeleton::getNode(int32_t i, double* x, double* y, int32_t* degree,
                              std::vector<int32_t>* linked, std::vector<int32_t>* labels) const
{
    if (i < 0 || static_cast<size_t>(i) >= nodes.size())
        return false;
    const Node& node = *nodes[static_cast<size_t>(i)];
    *x = node.x;
    *y = node.y;
    *degree = node.degree;
    linked->clear();
    for (const auto& link : node.links)
        if (auto other = link.lock())
            linked->push_back(other->index);
    labels->assign(node.labels.begin(), node.labels.end());
    return true;
}
