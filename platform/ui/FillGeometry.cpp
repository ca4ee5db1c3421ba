#include "platform/ui/FillGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora {
namespace {

constexpr float Tau = 2.0f * std::numbers::pi_v<float>;

struct Mapper {
    Rect rect;
    Rect uv;
    FillVertex operator()(Vector2 p) const {
        float fx = rect.width == 0 ? 0 : (p.x - rect.x) / rect.width;
        float fy = rect.height == 0 ? 0 : (p.y - rect.y) / rect.height;
        return {p, {uv.x + fx * uv.width, uv.y + fy * uv.height}};
    }
};

void AddQuad(std::vector<FillVertex>& out, const Mapper& map, Rect r) {
    if (r.width <= 0 || r.height <= 0) return;
    Vector2 a{r.x, r.y}, b{r.x, r.y + r.height}, c{r.x + r.width, r.y + r.height},
        d{r.x + r.width, r.y};
    for (Vector2 p : {a, b, c, a, c, d}) out.push_back(map(p));
}

Rect LinearPart(Rect r, FillMethod method, int origin, float amount) {
    if (method == FillMethod::Horizontal) {
        float w = r.width * amount;
        return {origin == FillOrigin::Right ? r.x + r.width - w : r.x, r.y, w, r.height};
    }
    float h = r.height * amount;
    return {r.x, origin == FillOrigin::Top ? r.y + r.height - h : r.y, r.width, h};
}

// Where a ray from the centre at angle leaves the rectangle.
Vector2 BoundaryPoint(Vector2 centre, Vector2 half, float angle) {
    float dx = std::cos(angle), dy = std::sin(angle);
    float sx = std::fabs(dx) < 1e-7f ? INFINITY : half.x / std::fabs(dx);
    float sy = std::fabs(dy) < 1e-7f ? INFINITY : half.y / std::fabs(dy);
    float s = std::min(sx, sy);
    return {centre.x + dx * s, centre.y + dy * s};
}

float StartAngle(int origin) {
    switch (origin) {
        case FillOrigin::RadialRight: return 0;
        case FillOrigin::RadialTop: return Tau / 4;
        case FillOrigin::RadialLeft: return Tau / 2;
        default: return -Tau / 4;  // bottom
    }
}

void AddRadial(std::vector<FillVertex>& out, const Mapper& map, Rect r, const FillShape& s) {
    const Vector2 half{r.width / 2, r.height / 2};
    const Vector2 centre{r.x + half.x, r.y + half.y};
    const float start = StartAngle(s.origin);
    const float sweep = Tau * s.amount;
    const float direction = s.clockwise ? -1.0f : 1.0f;
    // The sweep's own ends plus every corner it passes: between two of these the rectangle's
    // edge is straight, so a fan of triangles from the centre is exact.
    std::vector<float> stops{0, sweep};
    const Vector2 corners[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height},
                                {r.x + r.width, r.y}};
    for (Vector2 c : corners) {
        float a = std::atan2(c.y - centre.y, c.x - centre.x);
        float t = std::fmod(direction * (a - start), Tau);
        if (t < 0) t += Tau;
        if (t > 0 && t < sweep) stops.push_back(t);
    }
    std::sort(stops.begin(), stops.end());
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
        if (stops[i + 1] - stops[i] <= 0) continue;
        Vector2 p0 = BoundaryPoint(centre, half, start + direction * stops[i]);
        Vector2 p1 = BoundaryPoint(centre, half, start + direction * stops[i + 1]);
        out.push_back(map(centre));
        out.push_back(map(p0));
        out.push_back(map(p1));
    }
}

}  // namespace

std::vector<FillVertex> FillTriangles(Rect rect, Rect uv, const FillShape& shape) {
    std::vector<FillVertex> out;
    if (rect.width <= 0 || rect.height <= 0) return out;
    const Mapper map{rect, uv};
    if (shape.type == ImageType::Simple) {
        AddQuad(out, map, rect);
        return out;
    }
    // NaN compares false everywhere: it must read as empty, not slip past both tests below.
    if (!(shape.amount > 0.0f)) return out;
    const float amount = std::min(shape.amount, 1.0f);
    if (amount >= 1.0f) {
        AddQuad(out, map, rect);
    } else if (shape.method == FillMethod::Radial360) {
        FillShape s = shape;
        s.amount = amount;
        AddRadial(out, map, rect, s);
    } else {
        AddQuad(out, map, LinearPart(rect, shape.method, shape.origin, amount));
    }
    return out;
}

FillShape FillShapeOf(const Image& image) {
    return {image.type, image.fillMethod, image.fillOrigin, image.fillClockwise,
            static_cast<float>(image.fillAmount)};
}

}  // namespace velmora
