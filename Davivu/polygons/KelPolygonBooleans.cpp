#include "polygons/KelPolygon.h"

#include "polygons/Bool_Engine.h"

void KelPolygon::armBoolEng() const
{
    booleng.SetMarge(0.001);
    booleng.SetGrid(10000);
    booleng.SetDGrid(1000);
    booleng.SetCorrectionFactor(500);
    booleng.SetCorrectionAber(1);
    booleng.SetSmoothAber(10);
    booleng.SetMaxlinemerge(1000);
    booleng.SetRoundfactor(1.5);
}

void KelPolygon::addPolygonsToBoolEng(const KelPolygon& polygon, GroupType group) const
{
    if (booleng.StartPolygonAdd(group)) {
        for (int32_t i = 0; i < polygon.size(); ++i) {
            double x = 0.0;
            double y = 0.0;
            double z = 0.0;
            polygon.getControlPoint(i, &x, &y, &z);
            booleng.AddPoint(x, y);
        }
    }
    booleng.EndPolygonAdd();
}

std::vector<std::shared_ptr<KelPolygon>> KelPolygon::getPolygonsFromBoolEng()
{
    std::vector<std::shared_ptr<KelPolygon>> result;
    while (booleng.StartPolygonGet()) {
        auto polygon = std::make_shared<KelPolygon>();
        while (booleng.PolygonHasMorePoints()) {
            const double y = booleng.GetPolygonYPoint();
            const double x = booleng.GetPolygonXPoint();
            polygon->addControlPoint(x, y, 0.0);
        }
        booleng.EndPolygonGet();
        polygon->close();
        result.push_back(polygon);
    }
    return result;
}

std::vector<std::shared_ptr<KelPolygon>> KelPolygon::operationBOOL(const KelPolygon& a,
                                                                   const KelPolygon& b, BOOL_OP op)
{
    if (!a.isClosed() || !b.isClosed()) {
        return {};
    }
    armBoolEng();
    addPolygonsToBoolEng(a, GROUP_A);
    addPolygonsToBoolEng(b, GROUP_B);
    booleng.Do_Operation(op);
    return getPolygonsFromBoolEng();
}

std::vector<std::shared_ptr<KelPolygon>> KelPolygon::operationAND(const KelPolygon& other)
{
    return operationBOOL(*this, other, BOOL_AND);
}

std::vector<std::shared_ptr<KelPolygon>> KelPolygon::operationOR(const KelPolygon& other)
{
    if (!isClosed() || !other.isClosed()) {
        return {};
    }
    if (operationBOOL(*this, other, BOOL_AND).size() != 1) {
        return {};
    }
    return operationBOOL(*this, other, BOOL_OR);
}

std::vector<std::shared_ptr<KelPolygon>> KelPolygon::operationSUB(const KelPolygon& other)
{
    if (other.isInsideOf(*this)) {
        return {};
    }
    return operationBOOL(*this, other, BOOL_A_SUB_B);
}
