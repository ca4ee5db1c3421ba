#include "platform/ui/LayoutCheck.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/DataPath.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Texture.h"

namespace velmora {
namespace {

// Rounding of the renderers and the rasteriser's antialiased edge: a box may be off by this
// many pixels before it counts as not fitting or sticking out.
constexpr float slack = 1.5f;
// Two boxes overlap when they share more than this many pixels both ways: texts whose boxes
// merely touch, or a panel's antialiased edge over a glyph, read as apart.
constexpr float overlapPixels = 2.0f;
// A panel at least this opaque hides what it covers; fainter ones (the lock shade of a card,
// a glow) let the text read through.
constexpr float hidingAlpha = 0.8f;

constexpr std::array<std::pair<LayoutRule, std::string_view>, 7> ruleNames = {{
    {LayoutRule::TextDoesNotFit, "text-does-not-fit"},
    {LayoutRule::ZeroSize, "zero-size"},
    {LayoutRule::OutsideScreen, "outside-screen"},
    {LayoutRule::OutsideClip, "outside-clip"},
    {LayoutRule::MissingPicture, "missing-picture"},
    {LayoutRule::TextsOverlap, "texts-overlap"},
    {LayoutRule::TextCovered, "text-covered"},
}};

float Right(const Rect& r) {
    return r.x + r.width;
}
float Top(const Rect& r) {
    return r.y + r.height;
}

Rect BoundsOf(const std::vector<DrawVertex>& vertices) {
    if (vertices.empty()) return {};
    Vector2 low = vertices.front().screen, high = low;
    for (const DrawVertex& v : vertices) {
        low = {std::min(low.x, v.screen.x), std::min(low.y, v.screen.y)};
        high = {std::max(high.x, v.screen.x), std::max(high.y, v.screen.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

bool PlainWhite(const Color& c) {
    return c.r >= 0.95f && c.g >= 0.95f && c.b >= 0.95f;
}

bool Degenerate(const Rect& r) {
    return r.width < 0.5f || r.height < 0.5f;
}

// Whether inner lies within outer, give or take the slack.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           Right(inner) <= Right(outer) + slack && Top(inner) <= Top(outer) + slack;
}

bool Overlap(const Rect& a, const Rect& b) {
    const Rect shared = IntersectRects(a, b);
    return shared.width > overlapPixels && shared.height > overlapPixels;
}

// Lines are as tall as the font's line skip, its leading included: two texts set close
// share a few rows of empty leading without a glyph touching another. They clash when they
// share more than a quarter of a line's height.
constexpr float clashShare = 0.25f;

float LineHeight(const LayoutElement& e, const Rect& ink) {
    return e.fit.linesShown > 0 ? ink.height / static_cast<float>(e.fit.linesShown) : ink.height;
}

bool TextsClash(const LayoutElement& a, const Rect& aInk, const LayoutElement& b,
                const Rect& bInk) {
    const Rect shared = IntersectRects(aInk, bInk);
    const float line = std::min(LineHeight(a, a.fit.ink), LineHeight(b, b.fit.ink));
    return shared.width > overlapPixels &&
           shared.height > std::max(overlapPixels, clashShare * line);
}

std::string Box(const Rect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.0f, %.0f, %.0fx%.0f)", static_cast<double>(r.x),
                  static_cast<double>(r.y), static_cast<double>(r.width),
                  static_cast<double>(r.height));
    return text;
}

bool NothingScaledAway(const GameObject& object) {
    for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
        const Vector3& s = o->transform().localScale;
        if (s.x == 0 || s.y == 0) return false;
    }
    return true;
}

// Under an enabled root canvas, and under no mask that hides everything.
bool OnAShownCanvas(const GameObject& object, const Camera& camera) {
    bool canvas = false;
    for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
        if (const RectMask2D* mask = o->GetComponent<RectMask2D>();
            mask != nullptr && mask->enabled()) {
            const Rect r = mask->ScreenRect(camera);
            if (r.width <= 0 || r.height <= 0) return false;
        }
        if (const Canvas* c = o->GetComponent<Canvas>(); c != nullptr && c->isRootCanvas()) {
            canvas = c->enabled();
        }
    }
    return canvas;
}

// The visible graphics the draw list leaves out for having no size of their own.
void AddZeroSizeGraphics(GameObject& object, const Camera& camera,
                         std::vector<LayoutElement>& out) {
    if (!object.activeInHierarchy()) return;
    for (const auto& component : object.Components()) {
        const auto* g = dynamic_cast<const Graphic*>(component.get());
        if (g == nullptr || !g->enabled() || g->color.a <= 0) continue;
        const RectTransform* rt = g->rectTransform();
        if (rt == nullptr) continue;
        const Rect own = rt->rect();
        if (own.width > 0 && own.height > 0) continue;
        if (const auto* text = dynamic_cast<const Text*>(g);
            text != nullptr && text->text.empty()) {
            continue;
        }
        if (!NothingScaledAway(object) || !OnAShownCanvas(object, camera)) continue;
        LayoutElement e;
        e.path = ElementPath(object);
        e.zeroSize = true;
        e.alpha = g->color.a;
        const auto corners = rt->GetWorldCorners();
        const Vector2 low = camera.WorldToScreenPoint(corners[0]).XY();
        const Vector2 high = camera.WorldToScreenPoint(corners[2]).XY();
        e.box = {low.x, low.y, high.x - low.x, high.y - low.y};
        out.push_back(std::move(e));
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        AddZeroSizeGraphics(*object.GetChild(i), camera, out);
    }
}

void CheckOwn(const LayoutElement& e, Vector2 screen, std::vector<LayoutFault>& faults) {
    if (e.zeroSize) {
        faults.push_back(
            {LayoutRule::ZeroSize, e.path, "", "its box is " + Box(e.box) + " on the screen"});
        return;
    }
    const Rect whole{0, 0, screen.x, screen.y};
    // A backdrop that covers the whole screen may reach past it on any shape.
    const bool backdrop =
        e.box.x <= 0 && e.box.y <= 0 && Right(e.box) >= screen.x && Top(e.box) >= screen.y;
    // Under a clip only its part within the clip shows.
    const Rect drawn = e.label ? e.fit.ink : e.box;
    const Rect shown = e.clipped ? IntersectRects(drawn, e.clip) : drawn;
    if (!backdrop && !Degenerate(shown) && !Inside(shown, whole)) {
        faults.push_back(
            {LayoutRule::OutsideScreen, e.path, "", Box(shown) + " on a screen of " + Box(whole)});
    }
    // Content moving through a viewport (a list, a drum) is cut at its edge by design; a text
    // whose own box is within its clip but whose lines spill past it is cut by mistake.
    if (e.label && e.clipped && Inside(e.box, e.clip) && !Inside(e.fit.ink, e.clip)) {
        faults.push_back({LayoutRule::OutsideClip, e.path, "",
                          "its text " + Box(e.fit.ink) + " is cut by the clip " + Box(e.clip)});
    }
    if (e.label) {
        const bool dropped = e.fit.linesShown < e.fit.lines;
        const bool overflows = !Inside(e.fit.ink, e.box);
        if (dropped || overflows) {
            std::string detail =
                dropped ? std::to_string(e.fit.lines - e.fit.linesShown) + " of " +
                              std::to_string(e.fit.lines) + " lines dropped"
                        : "its text " + Box(e.fit.ink) + " overflows its box " + Box(e.box);
            if (e.text != nullptr) detail += " (\"" + e.text->text + "\")";
            faults.push_back({LayoutRule::TextDoesNotFit, e.path, "", detail});
        }
    }
    if (e.namesPicture && !e.pictureFound) {
        faults.push_back(
            {LayoutRule::MissingPicture, e.path, "", "it is drawn without its picture"});
    }
}

}  // namespace

std::string_view LayoutRuleName(LayoutRule rule) {
    for (const auto& [r, name] : ruleNames) {
        if (r == rule) return name;
    }
    return "?";
}

std::optional<LayoutRule> LayoutRuleNamed(std::string_view name) {
    for (const auto& [r, n] : ruleNames) {
        if (n == name) return r;
    }
    return std::nullopt;
}

std::string Describe(const LayoutFault& fault) {
    std::string line = std::string(LayoutRuleName(fault.rule)) + ": " + fault.element;
    if (!fault.other.empty()) line += " with " + fault.other;
    if (!fault.detail.empty()) line += ": " + fault.detail;
    return line;
}

std::string ElementPath(const GameObject& object) {
    std::string path = object.name();
    for (const GameObject* o = object.parent(); o != nullptr; o = o->parent()) {
        path = o->name() + "/" + path;
    }
    return path;
}

LayoutSnapshot SnapshotOf(const std::vector<DrawCommand>& commands, Vector2 screen,
                          const TextMeasurer& measure, const PictureFinder& findPicture) {
    LayoutSnapshot snapshot;
    snapshot.screen = screen;
    for (const DrawCommand& c : commands) {
        LayoutElement e;
        if (c.graphic != nullptr && c.graphic->gameObject() != nullptr) {
            e.path = ElementPath(*c.graphic->gameObject());
        }
        e.label = c.kind == DrawCommand::Kind::Label;
        e.box = BoundsOf(c.vertices.empty() ? c.rimVertices : c.vertices);
        e.alpha = c.color.a;
        e.clipped = c.clipped;
        e.clip = c.clipRect;
        // A box scaled down to nothing (a window closed by its scale) shows nothing.
        if (Degenerate(e.box)) continue;
        if (e.label) {
            e.text = c.label;
            if (measure) e.fit = measure(c);
        } else if (!c.pictureName.empty() && PlainWhite(c.color)) {
            // A named picture tinted plain white is to be shown as it is: without the
            // picture the player sees a white box. Other tints are colour fills that a
            // picture would only dress up.
            e.namesPicture = true;
            e.pictureFound =
                (c.texture && !c.texture->pixels().empty()) || (findPicture && findPicture(c));
        }
        snapshot.elements.push_back(std::move(e));
    }
    if (Engine::HasCurrent() && Camera::main() != nullptr) {
        for (const auto& root : Engine::Current().Roots()) {
            AddZeroSizeGraphics(*root, *Camera::main(), snapshot.elements);
        }
    }
    return snapshot;
}

LayoutSnapshot TakeLayoutSnapshot(const TextMeasurer& measure, const PictureFinder& findPicture) {
    const Camera* camera = Camera::main();
    const Vector2 screen = camera != nullptr ? Vector2{static_cast<float>(camera->pixelWidth()),
                                                       static_cast<float>(camera->pixelHeight())}
                                             : Vector2{};
    return SnapshotOf(BuildDrawList(), screen, measure, findPicture);
}

std::vector<LayoutFault> CheckLayout(const LayoutSnapshot& snapshot) {
    std::vector<LayoutFault> faults;
    const auto& all = snapshot.elements;
    // What of each text the player can see: its lines within its clip and the screen.
    const Rect screen{0, 0, snapshot.screen.x, snapshot.screen.y};
    std::vector<Rect> seen(all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!all[i].label) continue;
        seen[i] = IntersectRects(all[i].fit.ink, screen);
        if (all[i].clipped) seen[i] = IntersectRects(seen[i], all[i].clip);
    }
    // Whether a panel drawn after element `after` and before element `before` hides the box.
    auto hiddenBetween = [&](const Rect& box, std::size_t after, std::size_t before) {
        for (std::size_t k = after + 1; k < before && k < all.size(); ++k) {
            const LayoutElement& over = all[k];
            if (!over.label && !over.zeroSize && over.alpha >= hidingAlpha &&
                Inside(box, over.box)) {
                return true;
            }
        }
        return false;
    };
    // A label is hidden when a later, opaque enough panel covers all of it that shows: it is
    // then not on the screen for the player and none of the text rules apply to it.
    std::vector<bool> hidden(all.size(), false);
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].label) hidden[i] = Degenerate(seen[i]) || hiddenBetween(seen[i], i, all.size());
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!hidden[i]) CheckOwn(all[i], snapshot.screen, faults);
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        const LayoutElement& text = all[i];
        if (!text.label || hidden[i]) continue;
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            const LayoutElement& later = all[j];
            if (later.zeroSize) continue;
            if (later.label) {
                // Two texts clash where both show: not where a panel between them hides the
                // earlier one.
                if (hidden[j] || !TextsClash(all[i], seen[i], all[j], seen[j])) continue;
                if (hiddenBetween(IntersectRects(seen[i], seen[j]), i, j)) continue;
                faults.push_back({LayoutRule::TextsOverlap, text.path, later.path,
                                  Box(seen[i]) + " and " + Box(seen[j])});
            } else if (later.alpha >= hidingAlpha && Overlap(seen[i], later.box)) {
                faults.push_back(
                    {LayoutRule::TextCovered, text.path, later.path,
                     "its text " + Box(seen[i]) + " is partly under " + Box(later.box)});
            }
        }
    }
    return faults;
}

bool WildcardMatch(std::string_view pattern, std::string_view text) {
    std::size_t p = 0, t = 0, star = std::string_view::npos, resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

Result<LayoutExceptions> LayoutExceptions::Parse(std::string_view json) {
    const nlohmann::json document = nlohmann::json::parse(json, nullptr, false);
    if (document.is_discarded() || !document.is_object() || !document.contains("exceptions") ||
        !document["exceptions"].is_array()) {
        return Result<LayoutExceptions>::Failure(
            "the exceptions file must be an object with an array \"exceptions\"");
    }
    LayoutExceptions result;
    const auto& list = document["exceptions"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& entry = list[i];
        const std::string index = std::to_string(i);
        // The text names the entry by its number, the place by its path in the document.
        auto fault = [&](const std::string& what, const char* field) {
            const std::string place =
                "exceptions[" + index + "]" + (field ? "." : "") + (field ? field : "");
            return Result<LayoutExceptions>(Failure("exception " + index + ": " + what, place));
        };
        auto text = [&](const char* key) -> std::string {
            return entry.is_object() && entry.contains(key) && entry[key].is_string()
                       ? entry[key].get<std::string>()
                       : std::string();
        };
        LayoutException e{text("screen"), text("element"), text("other"), LayoutRule::ZeroSize,
                          text("reason")};
        const auto rule = LayoutRuleNamed(text("rule"));
        if (!rule) {
            return fault("\"rule\" must name a rule of the check, not \"" + text("rule") + "\"",
                         "rule");
        }
        if (e.screen.empty() || e.element.empty()) {
            return fault("needs the \"screen\" and the \"element\" it covers", nullptr);
        }
        if (e.reason.empty()) return fault("needs its \"reason\"", "reason");
        e.rule = *rule;
        result.entries.push_back(std::move(e));
    }
    return Result<LayoutExceptions>::Success(std::move(result));
}

Result<LayoutExceptions> LayoutExceptions::Load(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Failure("cannot read " + file, file);
    std::ostringstream text;
    text << in.rdbuf();
    Result<LayoutExceptions> parsed = Parse(text.str());
    if (!parsed) return parsed.Problem().Within(file);
    return parsed;
}

std::string LayoutExceptions::DefaultFile() {
    return DataPath("layouts/layout-exceptions.json");
}

const LayoutException* LayoutExceptions::Covering(std::string_view screen,
                                                  const LayoutFault& fault) const {
    for (const LayoutException& e : entries) {
        if (e.rule == fault.rule && WildcardMatch(e.screen, screen) &&
            WildcardMatch(e.element, fault.element) &&
            (e.other.empty() || WildcardMatch(e.other, fault.other))) {
            return &e;
        }
    }
    return nullptr;
}

}  // namespace velmora
