#include "platform/desktop/SdlUiRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/media/VideoOutput.h"
#include "platform/ui/Material.h"
#include "platform/ui/PixelBlur.h"
#include "platform/ui/Texture.h"

namespace velmora {
namespace {

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

SDL_Color ToSdl(Color c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

// The placeholder picture runs from the panels' blue at the top to a deeper one at the bottom.
constexpr Color PlaceholderTop{0x14 / 255.0f, 0x1A / 255.0f, 0x2A / 255.0f, 1};
constexpr Color PlaceholderBottom{0x06 / 255.0f, 0x09 / 255.0f, 0x12 / 255.0f, 1};

std::vector<SDL_Vertex> ToSdl(const std::vector<DrawVertex>& from, int screenHeight,
                              SDL_Color color) {
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(from.size());
    for (const DrawVertex& v : from) {
        // The draw list counts from the lower-left corner with v up; SDL from the top-left.
        // Corners land on whole pixels: the software rasteriser drops a row where two thin
        // triangles (a rim's) meet at a fraction of a pixel, and UI edges look crisper so.
        vertices.push_back(
            {{std::round(v.screen.x), std::round(static_cast<float>(screenHeight) - v.screen.y)},
             color,
             {v.uv.x, 1.0f - v.uv.y}});
    }
    return vertices;
}

}  // namespace

SdlUiRenderer::SdlUiRenderer(SDL_Renderer* renderer)
    : renderer(renderer), textures(renderer), text(renderer) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

SdlUiRenderer::~SdlUiRenderer() {
    if (effectTexture != nullptr) SDL_DestroyTexture(effectTexture);
}

int SdlUiRenderer::ApplyFrameEffects(const std::function<int(Texture& frame)>& effects) {
    if (!effects) return 0;
    // The viewport (the letterboxed canvas in a window) in the renderer's own pixels.
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer, &viewport);
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer, &sx, &sy);
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    SDL_Rect pixels{static_cast<int>(std::lround(viewport.x * sx)),
                    static_cast<int>(std::lround(viewport.y * sy)),
                    static_cast<int>(std::lround(viewport.w * sx)),
                    static_cast<int>(std::lround(viewport.h * sy))};
    SDL_Rect output{0, 0, outputWidth, outputHeight};
    SDL_Rect area;
    if (!SDL_IntersectRect(&pixels, &output, &area)) return 0;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(area.w) * area.h * 4);
    if (SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_RGBA32, rgba.data(), area.w * 4) !=
        0) {
        return 0;
    }
    Texture frame("Frame", area.w, area.h);
    frame.SetPixels(area.w, area.h, std::move(rgba));
    const int ran = effects(frame);
    const int w = frame.width(), h = frame.height();
    if (ran <= 0 || frame.pixels().size() != static_cast<std::size_t>(w) * h * 4 || w <= 0 ||
        h <= 0) {
        return ran;
    }
    if (effectTexture == nullptr || effectWidth != w || effectHeight != h) {
        if (effectTexture != nullptr) SDL_DestroyTexture(effectTexture);
        effectTexture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
        effectWidth = effectTexture != nullptr ? w : 0;
        effectHeight = effectTexture != nullptr ? h : 0;
        if (effectTexture == nullptr) return ran;
        // The effects' picture replaces the frame, alpha and all; it is not laid over it.
        SDL_SetTextureBlendMode(effectTexture, SDL_BLENDMODE_NONE);
    }
    SDL_UpdateTexture(effectTexture, nullptr, frame.pixels().data(), w * 4);
    SDL_RenderCopy(renderer, effectTexture, nullptr, nullptr);
    return ran;
}

void SdlUiRenderer::Draw(const std::vector<DrawCommand>& commands, int screenHeight,
                         Color background, const FrameEffects& effects) {
    SDL_SetRenderDrawColor(renderer, Byte(background.r), Byte(background.g), Byte(background.b),
                           255);
    SDL_RenderClear(renderer);
    bool effectsDone = false;
    auto applyEffects = [&] {
        effectsDone = true;
        if (effects.apply && (!effects.any || effects.any())) ApplyFrameEffects(effects.apply);
    };
    for (const DrawCommand& c : commands) {
        if (c.overlay && !effectsDone) applyEffects();
        if (c.clipped && !SetClip(c.clipRect, screenHeight)) continue;
        if (c.kind == DrawCommand::Kind::Label) {
            text.Paint(c, screenHeight);
        } else {
            DrawTriangles(c, screenHeight);
        }
        // The effects and the next commands draw over the whole screen again.
        if (c.clipped) SDL_RenderSetClipRect(renderer, nullptr);
    }
    if (!effectsDone) applyEffects();
    textures.DropUnused();
    text.EndFrame();
}

bool SdlUiRenderer::SetClip(const Rect& clip, int screenHeight) {
    // The same whole pixels as the vertices land on, so a clip along an element's edge cuts
    // exactly there. The rectangle is in the canvas's own pixels: SDL scales it by the
    // logical size of a window's renderer and places it in the letterboxed viewport.
    const int left = static_cast<int>(std::lround(clip.x));
    const int right = static_cast<int>(std::lround(clip.x + clip.width));
    const int top =
        static_cast<int>(std::lround(static_cast<float>(screenHeight) - (clip.y + clip.height)));
    const int bottom = static_cast<int>(std::lround(static_cast<float>(screenHeight) - clip.y));
    if (right <= left || bottom <= top) return false;
    const SDL_Rect area{left, top, right - left, bottom - top};
    return SDL_RenderSetClipRect(renderer, &area) == 0;
}

void SdlUiRenderer::BlurBehind(const DrawCommand& c, int screenHeight) {
    const int radius = BlurRadiusOf(c.material->GetFloat("_Size"), screenHeight);
    if (radius <= 0 || c.vertices.empty()) return;
    float minX = c.vertices[0].screen.x, maxX = minX, minY = c.vertices[0].screen.y, maxY = minY;
    for (const DrawVertex& v : c.vertices) {
        minX = std::min(minX, v.screen.x);
        maxX = std::max(maxX, v.screen.x);
        minY = std::min(minY, v.screen.y);
        maxY = std::max(maxY, v.screen.y);
    }
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    // The renderer's own pixels may be scaled from the reference canvas (a window).
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer, &sx, &sy);
    SDL_Rect logical{static_cast<int>(minX), static_cast<int>(screenHeight - maxY),
                     static_cast<int>(std::ceil(maxX - minX)),
                     static_cast<int>(std::ceil(maxY - minY))};
    SDL_Rect pixels{static_cast<int>(logical.x * sx), static_cast<int>(logical.y * sy),
                    static_cast<int>(logical.w * sx), static_cast<int>(logical.h * sy)};
    SDL_Rect output{0, 0, outputWidth, outputHeight};
    SDL_Rect area;
    if (!SDL_IntersectRect(&pixels, &output, &area)) return;
    std::vector<std::uint8_t> behind(static_cast<std::size_t>(area.w) * area.h * 4);
    if (SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_RGBA32, behind.data(), area.w * 4) !=
        0) {
        return;
    }
    BoxBlur(behind, area.w, area.h, std::max(1, static_cast<int>(radius * sy)));
    SDL_Texture* blurred = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, area.w, area.h);
    if (blurred == nullptr) return;
    SDL_UpdateTexture(blurred, nullptr, behind.data(), area.w * 4);
    SDL_Rect back{static_cast<int>(area.x / sx), static_cast<int>(area.y / sy),
                  static_cast<int>(area.w / sx), static_cast<int>(area.h / sy)};
    SDL_RenderCopy(renderer, blurred, nullptr, &back);
    SDL_DestroyTexture(blurred);
}

void SdlUiRenderer::DrawTriangles(const DrawCommand& c, int screenHeight) {
    // A blur material softens what is already drawn under the element, then the element's own
    // colour goes over it.
    if (c.material && c.material->HasProperty("_Size")) BlurBehind(c, screenHeight);
    SDL_Texture* texture = textures.FindVideo(c.video);
    if (texture == nullptr) texture = textures.Find(c.texture, c.pictureName);
    if (texture == nullptr && c.video && !c.video->frame().HasPixels()) {
        DrawVideoPlaceholder(c, screenHeight);
    } else if (!c.vertices.empty()) {
        std::vector<SDL_Vertex> vertices = ToSdl(c.vertices, screenHeight, ToSdl(c.color));
        SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()),
                           nullptr, 0);
    }
    DrawRim(c, screenHeight);
}

void SdlUiRenderer::DrawRim(const DrawCommand& c, int screenHeight) {
    if (c.rimVertices.empty() || c.rimColor.a <= 0) return;
    std::vector<SDL_Vertex> vertices = ToSdl(c.rimVertices, screenHeight, ToSdl(c.rimColor));
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       nullptr, 0);
}

void SdlUiRenderer::DrawVideoPlaceholder(const DrawCommand& c, int screenHeight) {
    if (c.vertices.empty()) return;
    // Each vertex takes the gradient's colour at its height in the picture (v), so the
    // gradient follows the element however it is placed; the tint multiplies it.
    std::vector<SDL_Vertex> vertices = ToSdl(c.vertices, screenHeight, SDL_Color{});
    float minX = vertices[0].position.x, maxX = minX, minY = vertices[0].position.y, maxY = minY;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const float v = std::clamp(c.vertices[i].uv.y, 0.0f, 1.0f);
        auto mix = [v](float bottom, float top) { return bottom + (top - bottom) * v; };
        vertices[i].color =
            ToSdl(Color(mix(PlaceholderBottom.r, PlaceholderTop.r) * c.color.r,
                        mix(PlaceholderBottom.g, PlaceholderTop.g) * c.color.g,
                        mix(PlaceholderBottom.b, PlaceholderTop.b) * c.color.b, c.color.a));
        minX = std::min(minX, vertices[i].position.x);
        maxX = std::max(maxX, vertices[i].position.x);
        minY = std::min(minY, vertices[i].position.y);
        maxY = std::max(maxY, vertices[i].position.y);
    }
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       nullptr, 0);
    // A caption size of the picture's height, readable on a small screenshot as on a window.
    const int size = std::max(10, static_cast<int>((maxY - minY) / 20));
    text.PaintCentred(c.video->frame().clipName, size, static_cast<int>((minX + maxX) / 2),
                      static_cast<int>((minY + maxY) / 2), Color(1, 1, 1, c.color.a));
}

}  // namespace velmora
