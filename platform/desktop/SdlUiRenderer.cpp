#include "platform/desktop/SdlUiRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/desktop/BoxBlur.h"
#include "platform/ui/Material.h"

namespace velmora {
namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

SdlUiRenderer::SdlUiRenderer(SDL_Renderer* renderer)
    : renderer(renderer), textures(renderer), text(renderer) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

void SdlUiRenderer::Draw(const std::vector<DrawCommand>& commands, int screenHeight,
                         Color background) {
    SDL_SetRenderDrawColor(renderer, Byte(background.r), Byte(background.g), Byte(background.b),
                           255);
    SDL_RenderClear(renderer);
    for (const DrawCommand& c : commands) {
        if (c.kind == DrawCommand::Kind::Label) {
            text.Paint(c, screenHeight);
        } else {
            DrawTriangles(c, screenHeight);
        }
    }
    textures.DropUnused();
    text.EndFrame();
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
                     static_cast<int>(std::ceil(maxX - minX)), static_cast<int>(std::ceil(maxY - minY))};
    SDL_Rect pixels{static_cast<int>(logical.x * sx), static_cast<int>(logical.y * sy),
                    static_cast<int>(logical.w * sx), static_cast<int>(logical.h * sy)};
    SDL_Rect output{0, 0, outputWidth, outputHeight};
    SDL_Rect area;
    if (!SDL_IntersectRect(&pixels, &output, &area)) return;
    std::vector<std::uint8_t> behind(static_cast<std::size_t>(area.w) * area.h * 4);
    if (SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_RGBA32, behind.data(), area.w * 4) != 0) {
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
    const SDL_Color color{Byte(c.color.r), Byte(c.color.g), Byte(c.color.b), Byte(c.color.a)};
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(c.vertices.size());
    for (const DrawVertex& v : c.vertices) {
        // The draw list counts from the lower-left corner with v up; SDL from the top-left.
        vertices.push_back({{v.screen.x, static_cast<float>(screenHeight) - v.screen.y},
                            color,
                            {v.uv.x, 1.0f - v.uv.y}});
    }
    SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()),
                       nullptr, 0);
}

}  // namespace velmora
