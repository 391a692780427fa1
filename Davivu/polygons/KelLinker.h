#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class KelPoint3D;
class KelPolygon;

// Links the vertices of outlines drawn on successive sections by tags: every outline
// is held in a planar 2D form whose vertices carry an integer tag in z; two vertices of
// neighbouring outlines are linked when they carry the same positive tag.
class KelLinker {
public:
    struct Order {
        int32_t id = 0;
        double distance = 0.0;
    };

    class Polygons {
    public:
        // One section record.
        struct Polygon {
            uint32_t id = 0xFFFFFFFFu;
            double centroid[3] = {-1.0, -1.0, -1.0};
            double axisU[3] = {-1.0, -1.0, -1.0};
            double axisV[3] = {-1.0, -1.0, -1.0};
            double distance = -1.0;
            std::shared_ptr<KelPolygon> polygon2D;
            std::shared_ptr<KelPolygon> polygon3D;
            std::shared_ptr<KelPolygon> polygon3Dproj;
        };

        bool add3Dpolygon(KelPolygon& outline3D, KelPolygon& projected, std::vector<int32_t>& tags,
                          uint32_t id);
        bool link(int32_t polygonA, int32_t vertexA, int32_t polygonB, int32_t vertexB);
        int32_t findMaxTag() const;
        void clearTags();
        void clean();
        void clear() { polygons.clear(); }
        int32_t size() const { return static_cast<int32_t>(polygons.size()); }
        std::weak_ptr<KelPolygon> get2Dpolygon(int32_t index, std::vector<int32_t>* tags) const;
        std::weak_ptr<KelPolygon> get3Dpolygon(int32_t index, std::vector<int32_t>* tags) const;
        bool get3Dpolygon(int32_t index, KelPolygon* out, std::vector<int32_t>* tags) const;
        std::weak_ptr<KelPolygon> get3DprojPolygon(int32_t index, std::vector<int32_t>* tags) const;
        void computeOrder(std::vector<int32_t>* ids) const;
        void computeOrder(std::vector<Order>* order) const;
        int32_t getFirstPoly() const;
        int32_t findClosestPoly(const std::vector<bool>& visited, int32_t current) const;

    private:
        bool link(const std::weak_ptr<KelPolygon>& p, int32_t a, const std::weak_ptr<KelPolygon>& q,
                  int32_t b);
        static void setTag(KelPolygon& polygon, int32_t index, int32_t tag);
        static int32_t getTag(const KelPolygon& polygon, int32_t index);
        static int32_t findTag(const KelPolygon& polygon, int32_t tag);
        static int32_t findMaxTag(const KelPolygon& polygon);
        static int32_t findMinTag(const KelPolygon& polygon);
        int32_t findPolygon2D(const KelPolygon* polygon) const;
        void replaceTag(const KelPolygon* p, const KelPolygon* q, int32_t oldTag, int32_t newTag);
        void cleanOrphans(int32_t index);
        void cleanAllOrphans();
        void cleanAllTagNumbers();
        void addNumberToAll(int32_t number);
        std::map<int32_t, int32_t> makeTagsMap() const;
        void renumberTags(int32_t index, const std::map<int32_t, int32_t>& map);
        void fillTags(int32_t index, std::vector<int32_t>* tags) const;

        std::vector<Polygon> polygons;
        double firstPlane[4] = {0.0, 0.0, 0.0, 0.0};
    };

    bool link(int32_t polygonA, int32_t vertexA, int32_t polygonB, int32_t vertexB);
    void clear();
    void clearTags();
    bool add3Dpolygon(KelPolygon& outline3D, KelPolygon& projected, std::vector<int32_t>& tags,
                      uint32_t id);
    bool get3Dpolygon(int32_t index, KelPolygon* out, std::vector<int32_t>* tags) const;
    int32_t size() const;
    void clean();
    void getOrder(std::map<uint32_t, uint32_t>* previous, std::map<uint32_t, uint32_t>* next) const;

protected:
    Polygons polygons;

private:
    static void cleanZero(KelPoint3D* p);
    static void compareAndInverse(KelPoint3D* previousU, KelPoint3D* previousV, KelPoint3D* u,
                                  KelPoint3D* v);
    static void compareAndSwap(KelPoint3D* previousU, KelPoint3D* previousV, KelPoint3D* u,
                               KelPoint3D* v);
};
