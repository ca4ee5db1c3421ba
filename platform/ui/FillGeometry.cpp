/*
 * Turns a rectangle, its uv range and a fill description into a flat list of triangles in the
 * rectangle's own units. FillTriangles limits the radius and the amount, then picks a path:
 * sharp-cornered shapes become quads or a radial fan, rounded ones an outline polygon that is
 * clipped to the filled part and fanned. RimTriangles joins an outer and an inset outline point by
 * point. Each vertex gets its uv from a Mapper over the whole rectangle, so a partial fill
 * uncovers the picture instead of squeezing it.
 */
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
    // Two triangles share the diagonal from a to c. They run clockwise, while fans over Outline
    // run counter-clockwise, so drawing must not depend on winding.
    for (Vector2 p : {a, b, c, a, c, d}) out.push_back(map(p));
}

Rect LinearPart(Rect r, FillMethod method, int origin, float amount) {
    // Any other method reaching this point fills vertically. An origin that is not Right or Top
    // fills from the left or the bottom. With x 0, width 200 and amount 0.25, Right gives a strip
    // 50 wide at x 150.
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
    // An almost axis-parallel ray never meets the edges it runs along, so that distance is
    // infinite and the other axis decides. Sine and cosine cannot both be near zero, so s stays
    // finite.
    float sx = std::fabs(dx) < 1e-7f ? INFINITY : half.x / std::fabs(dx);
    float sy = std::fabs(dy) < 1e-7f ? INFINITY : half.y / std::fabs(dy);
    // The nearer edge ends the ray. With half sizes 100 and 50 at 45 degrees the distances are
    // about 141 and 71, so the point lies 50 right of and 50 above the centre.
    float s = std::min(sx, sy);
    return {centre.x + dx * s, centre.y + dy * s};
}

float StartAngle(int origin) {
    // Angles are in radians, counter-clockwise from +x.
    switch (origin) {
        case FillOrigin::RadialRight:
            return 0;
        case FillOrigin::RadialTop:
            return Tau / 4;
        case FillOrigin::RadialLeft:
            return Tau / 2;
        default:
            return -Tau / 4;  // bottom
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
    const Vector2 corners[4] = {
        {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    for (Vector2 c : corners) {
        float a = std::atan2(c.y - centre.y, c.x - centre.x);
        // How far along the sweep the corner lies, wrapped to 0..Tau because fmod keeps the sign.
        // In a square filled clockwise from the top, the upper-right corner gives 45 degrees and
        // the upper-left -45, wrapped to 315; an amount of 0.25 sweeps 90, so just the first
        // becomes a stop.
        float t = std::fmod(direction * (a - start), Tau);
        if (t < 0) t += Tau;
        if (t > 0 && t < sweep) stops.push_back(t);
    }
    // Corners are found in outline order, but the slices below need neighbouring stops in sweep
    // order.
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

// Rounded shapes ---------------------------------------------------------------------------

using Polygon = std::vector<Vector2>;

float ClampRadius(Rect r, float radius) {
    // Also turns a NaN radius into 0. The cap at half the shorter side keeps the corner arcs from
    // overlapping: radius 50 in a 100x40 box becomes 20.
    if (!(radius > 0)) return 0;
    return std::min({radius, r.width / 2, r.height / 2});
}

// Points per quarter circle so that no chord strays more than a quarter pixel from the arc.
int ArcSegments(float radius) {
    // Returns early because a tiny radius would divide by zero or leave the range of acos below.
    if (radius <= 0.25f) return 1;
    // A chord over angle step strays radius * (1 - cos(step / 2)) from its arc; solved for a stray
    // of 0.25. Radius 20 gives a step of about 0.317, so a quarter circle needs 5 segments.
    const float step = 2 * std::acos(1 - 0.25f / radius);
    return std::clamp(static_cast<int>(std::ceil((Tau / 4) / step)), 2, 64);
}

// The outline counter-clockwise from the bottom of the right edge; each corner gets
// segments + 1 points (all the same point when radius is 0), so that two outlines with the
// same segment count pair up point for point.
Polygon Outline(Rect r, float radius, int segments) {
    const float left = r.x + radius, right = r.x + r.width - radius;
    const float bottom = r.y + radius, top = r.y + r.height - radius;
    const Vector2 centres[4] = {{right, bottom}, {right, top}, {left, top}, {left, bottom}};
    Polygon points;
    points.reserve(static_cast<std::size_t>(4 * (segments + 1)));
    for (int corner = 0; corner < 4; ++corner) {
        // Corner 0 turns from straight down to straight right, and each later corner starts a
        // quarter turn on. The straight edges come from joining one arc's last point to the next
        // arc's first.
        const float start = -Tau / 4 + corner * (Tau / 4);
        for (int i = 0; i <= segments; ++i) {
            const float a =
                start + (Tau / 4) * static_cast<float>(i) / static_cast<float>(segments);
            points.push_back({centres[corner].x + radius * std::cos(a),
                              centres[corner].y + radius * std::sin(a)});
        }
    }
    return points;
}

// The part of a convex polygon where dot(normal, p) <= limit; still convex.
Polygon Clip(const Polygon& in, Vector2 normal, float limit) {
    Polygon out;
    if (in.empty()) return out;
    auto side = [&](Vector2 p) { return normal.x * p.x + normal.y * p.y - limit; };
    for (std::size_t i = 0; i < in.size(); ++i) {
        const Vector2 a = in[i], b = in[(i + 1) % in.size()];
        const float sa = side(a), sb = side(b);
        if (sa <= 0) out.push_back(a);
        // The signs are compared strictly, so a point exactly on the line is kept once by the test
        // above and not added again as a crossing.
        if ((sa < 0 && sb > 0) || (sa > 0 && sb < 0)) {
            // The crossing's fraction of the way from a to b: sides -1 and 3 give -1 / -4 = 0.25.
            const float t = sa / (sa - sb);
            out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
    }
    return out;
}

Polygon ClipToRect(Polygon p, Rect r) {
    // Lower bounds are negated to fit Clip's form: x >= r.x becomes -x <= -r.x.
    p = Clip(p, {-1, 0}, -r.x);
    p = Clip(p, {1, 0}, r.x + r.width);
    p = Clip(p, {0, -1}, -r.y);
    return Clip(p, {0, 1}, r.y + r.height);
}

void AddFan(std::vector<FillVertex>& out, const Mapper& map, const Polygon& p) {
    // Fanning from the first point covers the shape exactly only if it is convex. Fewer than three
    // points, as after a complete clip, add nothing.
    for (std::size_t i = 1; i + 1 < p.size(); ++i) {
        out.push_back(map(p[0]));
        out.push_back(map(p[i]));
        out.push_back(map(p[i + 1]));
    }
}

// A radial fill of the rounded shape: the sweep cut into pieces of at most a quarter turn,
// each the shape clipped to a wedge from the centre, which is convex.
void AddRoundedRadial(std::vector<FillVertex>& out, const Mapper& map, Rect r, const Polygon& shape,
                      const FillShape& s) {
    const Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
    const float start = StartAngle(s.origin);
    const float sweep = Tau * s.amount;
    const float direction = s.clockwise ? -1.0f : 1.0f;
    // The small subtraction keeps rounding from adding a sliver piece at exact quarters. Amount
    // 0.5 gives 2 pieces; 0.6 gives 2.4, rounded up to 3 pieces of 72 degrees each.
    const int pieces = std::max(1, static_cast<int>(std::ceil(sweep / (Tau / 4) - 1e-4f)));
    for (int i = 0; i < pieces; ++i) {
        const float step = direction * sweep / static_cast<float>(pieces);
        const float from = start + step * static_cast<float>(i);
        const float to = start + step * static_cast<float>(i + 1);
        // Sorted so that the two normals below hold for clockwise sweeps as well.
        const float low = std::min(from, to), high = std::max(from, to);
        const Vector2 u0{std::cos(low), std::sin(low)}, u1{std::cos(high), std::sin(high)};
        // Left of the ray at low and right of the ray at high.
        const Vector2 n0{u0.y, -u0.x}, n1{-u1.y, u1.x};
        // With low at 0 and high at a quarter turn, n0 is (0, -1) and n1 is (-1, 0), which keeps
        // what lies above and to the right of the centre.
        Polygon wedge = Clip(shape, n0, n0.x * centre.x + n0.y * centre.y);
        wedge = Clip(wedge, n1, n1.x * centre.x + n1.y * centre.y);
        AddFan(out, map, wedge);
    }
}

void AddRounded(std::vector<FillVertex>& out, const Mapper& map, Rect rect, float radius,
                const FillShape& shape, float amount) {
    const Polygon outline = Outline(rect, radius, ArcSegments(radius));
    if (shape.type == ImageType::Simple || amount >= 1.0f) {
        AddFan(out, map, outline);
    } else if (shape.method == FillMethod::Radial360) {
        FillShape s = shape;
        // The limited amount arrives as a parameter; shape.amount may still exceed 1, so the copy
        // must carry the limited one.
        s.amount = amount;
        AddRoundedRadial(out, map, rect, outline, s);
    } else {
        AddFan(out, map, ClipToRect(outline, LinearPart(rect, shape.method, shape.origin, amount)));
    }
}

}  // namespace

std::vector<FillVertex> RimTriangles(Rect rect, Rect uv, float cornerRadius, float width) {
    std::vector<FillVertex> out;
    if (rect.width <= 0 || rect.height <= 0 || !(width > 0)) return out;
    const Mapper map{rect, uv};
    const float radius = ClampRadius(rect, cornerRadius);
    const int segments = ArcSegments(radius);
    const Polygon outer = Outline(rect, radius, segments);
    // From here on the inset rectangle would have no area: a 100x40 box is all rim at width 20.
    if (width * 2 >= std::min(rect.width, rect.height)) {
        AddFan(out, map, outer);  // the rim fills the whole shape
        return out;
    }
    const Rect inset{rect.x + width, rect.y + width, rect.width - 2 * width,
                     rect.height - 2 * width};
    // Shrinking the radius by the width keeps the band even around corners: radius 12 and width 4
    // leave 8. At 0 the inner corners are sharp, but the shared segment count still pairs the
    // points.
    const Polygon inner = Outline(inset, std::max(0.0f, radius - width), segments);
    for (std::size_t i = 0; i < outer.size(); ++i) {
        // Wraps at the last point to close the ring.
        const std::size_t j = (i + 1) % outer.size();
        for (Vector2 p : {outer[i], outer[j], inner[j], outer[i], inner[j], inner[i]}) {
            out.push_back(map(p));
        }
    }
    return out;
}

std::vector<FillVertex> FillTriangles(Rect rect, Rect uv, const FillShape& shape) {
    std::vector<FillVertex> out;
    if (rect.width <= 0 || rect.height <= 0) return out;
    const Mapper map{rect, uv};
    const float radius = ClampRadius(rect, shape.cornerRadius);
    if (radius > 0 && shape.type == ImageType::Simple) {
        AddRounded(out, map, rect, radius, shape, 1.0f);
        return out;
    }
    // Simple shapes return before amount is read, so it has no effect on them.
    if (shape.type == ImageType::Simple) {
        AddQuad(out, map, rect);
        return out;
    }
    // NaN compares false everywhere: it must read as empty, not slip past both tests below.
    if (!(shape.amount > 0.0f)) return out;
    const float amount = std::min(shape.amount, 1.0f);
    // Rounded shapes branch off before the full-amount test because AddRounded makes that test
    // itself.
    if (radius > 0) {
        AddRounded(out, map, rect, radius, shape, amount);
    } else if (amount >= 1.0f) {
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
    // These values are positional, so their order must match FillShape's.
    return {image.type,
            image.fillMethod,
            image.fillOrigin,
            image.fillClockwise,
            static_cast<float>(image.fillAmount),
            image.cornerRadius};
}

}  // namespace velmora
