/*
 * Walks the trees of the enabled root canvases and turns their graphics into draw commands in
 * screen pixels. BuildDrawList sorts the canvases, then one ListBuilder visits them in turn and
 * appends to a single command list, carrying the current clip down each tree and restoring it on
 * the way back. Images and raw images become triangles through FillTriangles and RimTriangles,
 * while labels become just their four corners and a scale. Commands keep raw pointers to their
 * graphics, so the list must not be used after those objects are gone.
 */
#include "platform/ui/DrawList.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FillGeometry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Texture.h"

namespace velmora {
namespace {

class ListBuilder {
public:
    explicit ListBuilder(const Camera& camera) : camera(camera) {}

    void Visit(GameObject& object) {
        if (!object.activeInHierarchy()) return;
        // The clip is saved here and put back at the end, so a mask reaches this object and its
        // descendants but not its later siblings.
        const bool wasClipped = clipped;
        const Rect outerClip = clip;
        if (const RectMask2D* mask = object.GetComponent<RectMask2D>();
            mask != nullptr && mask->enabled()) {
            const Rect own = mask->ScreenRect(camera);
            // Nested masks can only narrow the clip: spans 0..100 and 60..200 leave 60..100. With
            // no mask above, clip holds no usable box, so the mask's own is taken as it is.
            clip = clipped ? IntersectRects(clip, own) : own;
            clipped = true;
        }
        for (const auto& component : object.Components()) {
            auto* g = dynamic_cast<const Graphic*>(component.get());
            if (g != nullptr && g->enabled()) Add(*g);
        }
        for (std::size_t i = 0; i < object.ChildCount(); ++i) Visit(*object.GetChild(i));
        clipped = wasClipped;
        clip = outerClip;
    }

    std::vector<DrawCommand> commands;

private:
    // Maps a point of the rectangle's own space to the screen through its world corners, so
    // that scale and rotation above it are honoured.
    struct Placement {
        Rect rect;
        std::array<Vector3, 4> world;
        Vector2 ToScreen(const Camera& camera, Vector2 p) const {
            float fx = rect.width == 0 ? 0 : (p.x - rect.x) / rect.width;
            float fy = rect.height == 0 ? 0 : (p.y - rect.y) / rect.height;
            // Corner 0 serves as the lower-left, 3 as the lower-right and 1 as the upper-left. A
            // point halfway across and a quarter up is corner 0 plus half the bottom edge plus a
            // quarter of the left edge.
            Vector3 w = world[0] + (world[3] - world[0]) * fx + (world[1] - world[0]) * fy;
            return camera.WorldToScreenPoint(w).XY();
        }
    };

    // A mask of no area hides all it holds.
    bool ClipHidesAll() const { return clipped && (clip.width <= 0 || clip.height <= 0); }

    void Add(const Graphic& g) {
        RectTransform* rt = g.rectTransform();
        // A graphic whose color has no alpha adds no command at all, its rim included.
        if (rt == nullptr || g.color.a <= 0 || ClipHidesAll()) return;
        Placement place{rt->rect(), rt->GetWorldCorners()};
        if (const auto* text = dynamic_cast<const Text*>(&g)) {
            AddLabel(*text, place);
        } else if (const auto* image = dynamic_cast<const Image*>(&g)) {
            AddImage(*image, place);
        } else if (const auto* raw = dynamic_cast<const RawImage*>(&g)) {
            DrawCommand c = Base(g);
            c.texture = raw->texture;
            c.video = raw->videoSource;
            FillShape shape;
            shape.cornerRadius = raw->cornerRadius;
            AddTriangles(c, place, place.rect, raw->uvRect, shape);
        }
    }

    DrawCommand Base(const Graphic& g) const {
        DrawCommand c;
        c.clipped = clipped;
        c.clipRect = clip;
        c.color = g.color;
        c.material = g.material;
        c.graphic = &g;
        // Without a rim width, rimColor stays clear, which is what AddTriangles tests to skip the
        // rim.
        if (g.rimWidth > 0) {
            c.rimColor = g.rimColor;
            c.rimWidth = g.rimWidth;
        }
        return c;
    }

    void AddImage(const Image& image, const Placement& place) {
        DrawCommand c = Base(image);
        Rect uv{0, 0, 1, 1};
        Rect shown = place.rect;
        if (image.sprite) {
            c.pictureName = image.sprite->name();
            c.texture = image.sprite->texture();
            if (c.texture && c.texture->width() > 0 && c.texture->height() > 0) {
                Rect region = image.sprite->textureRect();
                // Turns the sprite's pixel region into texture fractions: x 64 and width 32 in a
                // texture 256 wide give 0.25 and 0.125. Without a sized texture the full 0..1
                // range stays.
                uv = {region.x / c.texture->width(), region.y / c.texture->height(),
                      region.width / c.texture->width(), region.height / c.texture->height()};
            }
            Vector2 size = image.sprite->size();
            if (image.preserveAspect && size.x > 0 && size.y > 0) shown = Fit(shown, size);
        }
        // The fitted box goes in beside place, which keeps the full rectangle because ToScreen
        // measures its fractions against that.
        AddTriangles(c, place, shown, uv, FillShapeOf(image));
    }

    static Rect Fit(Rect r, Vector2 picture) {
        // The smaller ratio makes the picture fit both ways. A 50x50 picture in a 200x100 box gets
        // min(4, 2) = 2, so it is 100x100 with 50 free on either side.
        float scale = std::min(r.width / picture.x, r.height / picture.y);
        Vector2 size{picture.x * scale, picture.y * scale};
        return {r.x + (r.width - size.x) / 2, r.y + (r.height - size.y) / 2, size.x, size.y};
    }

    void AddTriangles(DrawCommand c, const Placement& place, Rect shown, Rect uv,
                      const FillShape& shape) {
        for (const FillVertex& v : FillTriangles(shown, uv, shape)) {
            c.vertices.push_back({place.ToScreen(camera, v.position), v.uv});
        }
        // The rim frames the whole rectangle even while a fill shows only part of it.
        if (c.rimColor.a > 0) {
            const float radius = shape.cornerRadius;
            for (const FillVertex& v : RimTriangles(place.rect, uv, radius, c.rimWidth)) {
                c.rimVertices.push_back({place.ToScreen(camera, v.position), v.uv});
            }
        }
        if (c.vertices.empty() && c.rimVertices.empty()) return;
        if (c.clipped && OutsideClip(c)) return;
        commands.push_back(std::move(c));
    }

    // Whether every triangle of the command lies outside its clip, so that nothing would show.
    static bool OutsideClip(const DrawCommand& c) {
        // Tests the bounding box of fill and rim together, so a rotated shape can be kept although
        // it misses the clip. Touching the clip's edge counts as outside.
        bool any = false;
        Vector2 low, high;
        for (const auto* list : {&c.vertices, &c.rimVertices}) {
            for (const DrawVertex& v : *list) {
                if (!any) {
                    low = high = v.screen;
                    any = true;
                }
                low = {std::min(low.x, v.screen.x), std::min(low.y, v.screen.y)};
                high = {std::max(high.x, v.screen.x), std::max(high.y, v.screen.y)};
            }
        }
        const Rect& r = c.clipRect;
        return !any || high.x <= r.x || low.x >= r.x + r.width || high.y <= r.y ||
               low.y >= r.y + r.height;
    }

    // A wrapping label of no width has no room for a single glyph, and a truncating one of
    // no height none for a line: both show nothing, however long their text.
    static bool HasNoRoom(const Text& text, const Rect& r) {
        // The negated comparisons make a NaN size count as no room too.
        return (text.horizontalOverflow == HorizontalWrapMode::Wrap && !(r.width > 0)) ||
               (text.verticalOverflow == VerticalWrapMode::Truncate && !(r.height > 0));
    }

    void AddLabel(const Text& text, const Placement& place) {
        if (text.text.empty() || HasNoRoom(text, place.rect)) return;
        DrawCommand c = Base(text);
        c.kind = DrawCommand::Kind::Label;
        c.label = &text;
        const Rect r = place.rect;
        for (Vector2 p : {Vector2{r.x, r.y}, Vector2{r.x, r.y + r.height},
                          Vector2{r.x + r.width, r.y + r.height}, Vector2{r.x + r.width, r.y}}) {
            c.vertices.push_back({place.ToScreen(camera, p), {}});
        }
        // Vertices 0 and 1 are the ends of the left edge, so their distance is its true length on
        // screen even when rotated. A label 50 high that covers 25 pixels gets 0.5.
        float screenHeight = (c.vertices[1].screen - c.vertices[0].screen).Magnitude();
        c.pixelsPerUnit = r.height > 0 ? screenHeight / r.height : 1;
        commands.push_back(std::move(c));
    }

    const Camera& camera;
    // State for the object being visited; clip has meaning only while clipped is true.
    bool clipped = false;
    Rect clip;
};

}  // namespace

Rect IntersectRects(const Rect& a, const Rect& b) {
    const float left = std::max(a.x, b.x);
    const float bottom = std::max(a.y, b.y);
    const float right = std::min(a.x + a.width, b.x + b.width);
    const float top = std::min(a.y + a.height, b.y + b.height);
    // Boxes that merely touch share nothing. The zero size matters: ClipHidesAll reads it as a
    // mask that hides all it holds.
    if (right <= left || top <= bottom) return {left, bottom, 0, 0};
    return {left, bottom, right - left, top - bottom};
}

std::vector<DrawCommand> BuildDrawList() {
    std::vector<DrawCommand> none;
    if (!Engine::HasCurrent()) return none;
    Camera* camera = Camera::main();
    if (camera == nullptr) return none;
    std::vector<Canvas*> canvases;
    for (const auto& root : Engine::Current().Roots()) {
        if (!root->activeInHierarchy()) continue;
        for (Canvas* canvas : root->GetComponentsInChildren<Canvas>()) {
            // Nested canvases are left out because Visit reaches them through their root; listing
            // them as well would draw them twice.
            if (canvas->isRootCanvas() && canvas->enabled()) canvases.push_back(canvas);
        }
    }
    auto isOverlay = [](const Canvas* c) {
        return c->renderMode == Canvas::RenderMode::ScreenSpaceOverlay;
    };
    // Render mode outranks sortingOrder, so an overlay canvas of order 0 still follows a camera
    // canvas of order 100. The sort must be stable to keep tree order among equals.
    std::stable_sort(canvases.begin(), canvases.end(), [&](const Canvas* a, const Canvas* b) {
        if (isOverlay(a) != isOverlay(b)) return !isOverlay(a);
        return a->sortingOrder < b->sortingOrder;
    });
    ListBuilder builder(*camera);
    for (Canvas* canvas : canvases) {
        // Remembers where this canvas's commands start, so that the overlay flag goes on those
        // alone. An index stays valid when the vector grows.
        const std::size_t first = builder.commands.size();
        builder.Visit(*canvas->gameObject());
        if (!isOverlay(canvas)) continue;
        for (std::size_t i = first; i < builder.commands.size(); ++i) {
            builder.commands[i].overlay = true;
        }
    }
    // A member of a local is not moved implicitly; without std::move the whole list would be
    // copied.
    return std::move(builder.commands);
}

}  // namespace velmora
