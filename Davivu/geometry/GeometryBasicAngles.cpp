// Angles between points and vectors.
#include "geometry/GeometryBasic.h"

#include "geometry/GeometryReport.h"

#include <cmath>

using kel::geometry::fatalReport;
using kel::geometry::pi;

double GeometryBasic::angle_deg_2d(const double p1[2], const double p2[2], const double p3[2])
{
    const double r1x = p1[0] - p2[0];
    const double r1y = p1[1] - p2[1];
    const double r3x = p3[0] - p2[0];
    const double r3y = p3[1] - p2[1];
    const double dot = r1x * r3x + r1y * r3y;
    const double cross = r1x * r3y - r1y * r3x;
    if (dot == 0.0 && cross == 0.0)
        return 0.0;
    double value = std::atan2(cross, dot);
    if (value < 0.0)
        value += 2.0 * pi;
    return value / pi * 180.0;
}

double GeometryBasic::angle_rad_2d(const double p1[2], const double p2[2], const double p3[2])
{
    const double r1x = p1[0] - p2[0];
    const double r1y = p1[1] - p2[1];
    const double r3x = p3[0] - p2[0];
    const double r3y = p3[1] - p2[1];
    const double dot = r1x * r3x + r1y * r3y;
    const double cross = r3x * r1y - r3y * r1x;
    if (dot == 0.0 && cross == 0.0)
        return 0.0;
    double value = std::atan2(cross, dot);
    if (value < 0.0)
        value += 2.0 * pi;
    return value;
}

double GeometryBasic::anglei_deg_2d(const double p1[2], const double p2[2], const double p3[2])
{
    const double value = angle_deg_2d(p1, p2, p3);
    return value > 180.0 ? 360.0 - value : value;
}

double GeometryBasic::anglei_rad_2d(const double p1[2], const double p2[2], const double p3[2])
{
    const double value = angle_rad_2d(p1, p2, p3);
    return value > pi ? 2.0 * pi - value : value;
}

double GeometryBasic::angle_rad_3d(const double p1[3], const double p2[3], const double p3[3])
{
    double r1[3];
    double r3[3];
    dvec_sub(3, p1, p2, r1);
    dvec_sub(3, p3, p2, r3);
    const double l1 = dvec_length(3, r1);
    const double l3 = dvec_length(3, r3);
    if (l1 == 0.0 || l3 == 0.0)
        return 0.0;
    return arc_cosine(dvec_dot(3, r3, r1) / (l3 * l1));
}

double GeometryBasic::angle_rad_nd(int dim_num, const double a[], const double b[])
{
    const double la = dvec_length(dim_num, a);
    const double lb = dvec_length(dim_num, b);
    if (la == 0.0 || lb == 0.0)
        return 0.0;
    return std::acos(dvec_dot(dim_num, a, b) / (la * lb));
}

double GeometryBasic::vector_separation_2d(const double a[2], const double b[2])
{
    return vector_separation_nd(2, a, b);
}

double GeometryBasic::vector_separation_3d(const double a[3], const double b[3])
{
    return vector_separation_nd(3, a, b);
}

double GeometryBasic::vector_separation_nd(int dim_num, const double a[], const double b[])
{
    return arc_cosine(dvec_dot(dim_num, a, b) / (dvec_length(dim_num, a) * dvec_length(dim_num, b)));
}

void GeometryBasic::vector_directions_nd(int dim_num, const double v[], double angle[])
{
    const double length = dvec_length(dim_num, v);
    for (int i = 0; i < dim_num; ++i)
        angle[i] = length == 0.0 ? 0.0 : std::acos(v[i] / length);
}

bool GeometryBasic::angle_contains_ray_2d(const double p1[2], const double p2[2],
                                          const double p3[2], const double p[2])
{
    return angle_deg_2d(p1, p2, p3) >= angle_deg_2d(p1, p2, p);
}

double* GeometryBasic::angle_half_2d(const double p1[2], const double p2[2], const double p3[2])
{
    double u1[2] = {p1[0] - p2[0], p1[1] - p2[1]};
    double u3[2] = {p3[0] - p2[0], p3[1] - p2[1]};
    dvec_mult(2, 1.0 / dvec_length(2, u1), u1, u1);
    dvec_mult(2, 1.0 / dvec_length(2, u3), u3, u3);
    double w[2] = {(u1[0] + u3[0]) / 2.0, (u1[1] + u3[1]) / 2.0};
    const double lw = dvec_length(2, w);
    double* p4 = new double[2];
    p4[0] = p2[0] + w[0] / lw;
    p4[1] = p2[1] + w[1] / lw;
    return p4;
}

void GeometryBasic::angle_box_2d(double dist, const double p1[2], const double p2[2],
                                 const double p3[2], double p4[2], double p5[2])
{
    if (dist == 0.0) {
        dvec_copy(2, p2, p4);
        dvec_copy(2, p2, p5);
        return;
    }
    const auto put = [&](const double u[2], double scale) {
        p4[0] = p2[0] + scale * u[0];
        p4[1] = p2[1] + scale * u[1];
        p5[0] = p2[0] - scale * u[0];
        p5[1] = p2[1] - scale * u[1];
    };
    if (dvec_eq(2, p1, p2)) {
        if (dvec_eq(2, p2, p3)) {
            fatalReport("ANGLE_BOX_2D") << "  Input points P3 = P2 = P3.\n";
            dvec_print(2, p1, "  P1:");
            return;
        }
        double u[2] = {p3[1] - p2[1], p2[0] - p3[0]};
        dvec_unit_nd(2, u);
        put(u, dist);
        return;
    }
    if (dvec_eq(2, p2, p3)) {
        double u[2] = {p1[1] - p2[1], p2[0] - p1[0]};
        dvec_unit_nd(2, u);
        put(u, dist);
        return;
    }

    const double d12 = dvec_distance(2, p1, p2);
    const double d32 = dvec_distance(2, p3, p2);
    double u1[2] = {(p1[1] - p2[1]) / d12, (p2[0] - p1[0]) / d12};
    double u2[2] = {(p3[1] - p2[1]) / d32, (p2[0] - p3[0]) / d32};
    const double v32[2] = {p3[0] - p2[0], p3[1] - p2[1]};
    const double v12[2] = {p1[0] - p2[0], p1[1] - p2[1]};
    if (dvec_dot(2, u1, v32) < 0.0)
        dvec_mult(2, -1.0, u1, u1);
    if (dvec_dot(2, u2, v12) < 0.0)
        dvec_mult(2, -1.0, u2, u2);

    const double v21[2] = {p2[0] - p1[0], p2[1] - p1[1]};
    const double c = dvec_dot(2, v32, v21) / (d32 * d12);
    if (c < -0.99) {
        const double t[2] = {v21[0] / d12, v21[1] / d12};
        p4[0] = p2[0] + dist * t[0] + dist * u1[0];
        p4[1] = p2[1] + dist * t[1] + dist * u1[1];
        p5[0] = p2[0] + dist * t[0] - dist * u1[0];
        p5[1] = p2[1] + dist * t[1] - dist * u1[1];
        return;
    }
    if (dvec_dot(2, u1, u2) < 0.0)
        dvec_mult(2, -1.0, u2, u2);
    double w[2] = {(u1[0] + u2[0]) / 2.0, (u1[1] + u2[1]) / 2.0};
    dvec_unit_nd(2, w);
    put(w, dist / dvec_dot(2, w, u1));
}
