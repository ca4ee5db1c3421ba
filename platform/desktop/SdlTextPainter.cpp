#include "platform/desktop/SdlTextPainter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace velmora {

namespace {

constexpr const char* FontFolder = "/usr/share/fonts/truetype/dejavu/";
constexpr std::uint64_t KeepFrames = 120;
// The share of a label's width kept free when its words are broken into lines.
constexpr float widthReserve = 0.03f;

std::uint32_t Pack(Color c) {
    auto byte = [](float v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
}

// Splits a run into words that keep their trailing space, so that wrapping never loses one.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string current;
    for (char ch : text) {
        current += ch;
        if (ch == ' ') {
            words.push_back(std::move(current));
            current.clear();
        }
    }
    if (!current.empty()) words.push_back(std::move(current));
    return words;
}

}  // namespace

SdlTextPainter::SdlTextPainter(SDL_Renderer* renderer) : renderer(renderer) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Log::Error("Text drawing is off: the font library did not start");
        return;
    }
    regularPath = std::string(FontFolder) + "DejaVuSans.ttf";
    boldPath = std::string(FontFolder) + "DejaVuSans-Bold.ttf";
    std::error_code ec;
    ready = std::filesystem::exists(regularPath, ec);
    if (!ready) Log::Error("Text drawing is off: the DejaVu fonts are not installed");
}

SdlTextPainter::~SdlTextPainter() {
    for (auto& [key, r] : rendered) SDL_DestroyTexture(r.texture);
    for (auto& [key, font] : fonts) {
        if (font != nullptr) TTF_CloseFont(font);
    }
}

TTF_Font* SdlTextPainter::Font(int size, bool bold) {
    auto key = std::make_pair(size, bold);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont((bold ? boldPath : regularPath).c_str(), size);
    if (font == nullptr && bold) font = TTF_OpenFont(regularPath.c_str(), size);
    fonts[key] = font;
    return font;
}

int SdlTextPainter::Measure(const std::string& text, int size, bool bold) {
    TTF_Font* font = Font(size, bold);
    int w = 0, h = 0;
    if (font == nullptr || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

std::vector<SdlTextPainter::Line> SdlTextPainter::Layout(const Text& label, float scale,
                                                         int maxWidth) {
    std::vector<Line> lines;
    const bool wrap = label.horizontalOverflow == HorizontalWrapMode::Wrap;
    for (const TextLine& source : label.Lines()) {
        Line line;
        // An empty line still takes the height of the label's own size.
        int baseSize = std::max(1, static_cast<int>(std::lround(label.fontSize * scale)));
        if (TTF_Font* f = Font(baseSize, false)) line.height = TTF_FontLineSkip(f);
        for (const TextRun& run : source.runs) {
            const int size = std::max(1, static_cast<int>(std::lround(run.style.size * scale)));
            const std::uint32_t rgba = Pack(run.style.color);
            TTF_Font* font = Font(size, run.style.bold);
            const int height = font != nullptr ? TTF_FontLineSkip(font) : size;
            for (std::string& word : Words(run.text)) {
                int w = Measure(word, size, run.style.bold);
                if (wrap && !line.pieces.empty() && line.width + w > maxWidth) {
                    lines.push_back(std::move(line));
                    line = Line{};
                }
                line.height = std::max(line.height, height);
                Piece piece{std::move(word), size, run.style.bold, rgba, w, height};
                line.width += w;
                if (!line.pieces.empty() && line.pieces.back().size == piece.size &&
                    line.pieces.back().bold == piece.bold &&
                    line.pieces.back().rgba == piece.rgba) {
                    line.pieces.back().text += piece.text;
                    line.pieces.back().width += piece.width;
                } else {
                    line.pieces.push_back(std::move(piece));
                }
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

SdlTextPainter::Rendered* SdlTextPainter::Render(const Piece& piece) {
    Key key{piece.text, piece.size, piece.bold, piece.rgba};
    auto it = rendered.find(key);
    if (it == rendered.end()) {
        TTF_Font* font = Font(piece.size, piece.bold);
        if (font == nullptr) return nullptr;
        SDL_Color color{static_cast<Uint8>(piece.rgba >> 24), static_cast<Uint8>(piece.rgba >> 16),
                        static_cast<Uint8>(piece.rgba >> 8), static_cast<Uint8>(piece.rgba)};
        SDL_Color opaque = color;
        opaque.a = 255;
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, piece.text.c_str(), opaque);
        if (surface == nullptr) return nullptr;
        Rendered r;
        r.texture = SDL_CreateTextureFromSurface(renderer, surface);
        r.width = surface->w;
        r.height = surface->h;
        SDL_FreeSurface(surface);
        if (r.texture == nullptr) return nullptr;
        SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
        // Blended rendering keeps coverage in the alpha channel; the run's own alpha fades it.
        SDL_SetTextureAlphaMod(r.texture, color.a);
        it = rendered.emplace(std::move(key), r).first;
    }
    it->second.lastUsed = frame;
    return &it->second;
}

SdlTextPainter::Placed SdlTextPainter::Place(const DrawCommand& command, int screenHeight) {
    Placed p;
    if (!ready || command.label == nullptr || command.vertices.size() != 4) return p;
    const Text& label = *command.label;
    float minX = command.vertices[0].screen.x, maxX = minX;
    float minY = command.vertices[0].screen.y, maxY = minY;
    for (const DrawVertex& v : command.vertices) {
        minX = std::min(minX, v.screen.x);
        maxX = std::max(maxX, v.screen.x);
        minY = std::min(minY, v.screen.y);
        maxY = std::max(maxY, v.screen.y);
    }
    p.left = static_cast<int>(std::lround(minX));
    p.top = static_cast<int>(std::lround(screenHeight - maxY));
    p.width = static_cast<int>(std::lround(maxX - minX));
    p.height = static_cast<int>(std::lround(maxY - minY));
    // No whole pixel to wrap in, or none to truncate to: the label shows nothing (a box
    // scaled down to nothing on the way in, say), not its words at full size.
    if (label.horizontalOverflow == HorizontalWrapMode::Wrap && p.width <= 0) return p;
    if (label.verticalOverflow == VerticalWrapMode::Truncate && p.height <= 0) return p;
    // The words are laid out on the reference canvas, in the label's own units and sizes, and
    // only then scaled to the screen: where lines break and which lines fit is the same in a
    // window of any size. Laid out at the screen's rounded sizes, a line that just fits at one
    // size (font sizes and line heights round differently at each scale) is dropped at another.
    p.scale = command.pixelsPerUnit > 0 ? command.pixelsPerUnit : 1.0f;
    const float boxWidth = (maxX - minX) / p.scale;
    const float boxHeight = (maxY - minY) / p.scale;
    // A line drawn at a smaller size comes out a little wider than its reference width scaled
    // (the glyphs are hinted to whole pixels); lines are broken a little short of the box so
    // that they still fit it once drawn.
    const int wrapWidth = static_cast<int>(std::floor(boxWidth * (1 - widthReserve) + 0.5f));
    p.lines = Layout(label, 1.0f, wrapWidth);
    p.needed = static_cast<int>(p.lines.size());

    int total = 0;
    for (const Line& line : p.lines) {
        int advance = static_cast<int>(std::lround(line.height * label.lineSpacing));
        p.advances.push_back(advance);
        total += advance;
    }
    if (label.verticalOverflow == VerticalWrapMode::Truncate) {
        // Lines that would stick out below are not drawn, as a truncating label shows.
        int kept = 0, used = 0;
        while (kept < static_cast<int>(p.lines.size()) &&
               static_cast<float>(used + p.advances[kept]) <= boxHeight + 0.5f) {
            used += p.advances[kept++];
        }
        if (kept == 0 && !p.lines.empty()) kept = 1;  // one line always shows
        p.lines.resize(kept);
        p.advances.resize(kept);
        total = 0;
        for (int a : p.advances) total += a;
    }
    p.total = total;
    p.firstY = (boxHeight - static_cast<float>(total)) * TextAnchorFromTop(label.alignment);
    for (const Line& line : p.lines) {
        // Each line at the screen's size, aligned by the width its runs come out at.
        ShownLine shown;
        for (const Piece& piece : line.pieces) {
            Piece atScreen = piece;
            atScreen.size = std::max(1, p.ToScreen(static_cast<float>(piece.size)));
            atScreen.width = Measure(atScreen.text, atScreen.size, atScreen.bold);
            shown.width += atScreen.width;
            shown.pieces.push_back(std::move(atScreen));
        }
        shown.x = p.left + static_cast<int>(std::lround(static_cast<float>(p.width - shown.width) *
                                                        TextAnchorHorizontal(label.alignment)));
        p.shown.push_back(std::move(shown));
    }
    return p;
}

void SdlTextPainter::Paint(const DrawCommand& command, int screenHeight) {
    const Placed p = Place(command, screenHeight);
    float y = p.firstY;
    for (std::size_t i = 0; i < p.lines.size(); ++i) {
        const Line& line = p.lines[i];
        int x = p.shown[i].x;
        for (std::size_t j = 0; j < line.pieces.size(); ++j) {
            const Piece& shown = p.shown[i].pieces[j];
            if (Rendered* r = Render(shown)) {
                // Runs of a smaller size sit on the line's bottom, near the shared baseline.
                SDL_Rect to{
                    x,
                    p.top + p.ToScreen(y + static_cast<float>(line.height - line.pieces[j].height)),
                    r->width, r->height};
                SDL_RenderCopy(renderer, r->texture, nullptr, &to);
            }
            x += shown.width;
        }
        y += static_cast<float>(p.advances[i]);
    }
}

TextFit SdlTextPainter::Fit(const DrawCommand& command, int screenHeight) {
    const Placed p = Place(command, screenHeight);
    TextFit fit;
    fit.lines = p.needed;
    fit.linesShown = static_cast<int>(p.lines.size());
    if (p.lines.empty()) return fit;
    int left = p.shown[0].x, right = left;
    for (const ShownLine& line : p.shown) {
        // A line's last word keeps its space, which draws nothing.
        int width = line.width;
        if (!line.pieces.empty()) {
            const Piece& last = line.pieces.back();
            const std::size_t spaces = last.text.size() - last.text.find_last_not_of(' ') - 1;
            if (spaces > 0 && spaces < last.text.size()) {
                width -= Measure(std::string(spaces, ' '), last.size, last.bold);
            }
        }
        left = std::min(left, line.x);
        right = std::max(right, line.x + width);
    }
    const int inkTop = p.top + p.ToScreen(p.firstY);
    const int inkBottom = p.top + p.ToScreen(p.firstY + static_cast<float>(p.total));
    // Back to the lower-left origin of the draw list.
    fit.ink = {static_cast<float>(left), static_cast<float>(screenHeight - inkBottom),
               static_cast<float>(right - left), static_cast<float>(inkBottom - inkTop)};
    return fit;
}

void SdlTextPainter::PaintCentred(const std::string& line, int pixelSize, int x, int y,
                                  Color color) {
    if (!ready || line.empty() || pixelSize <= 0) return;
    Piece piece{line, pixelSize, false, Pack(color)};
    if (Rendered* r = Render(piece)) {
        SDL_Rect to{x - r->width / 2, y - r->height / 2, r->width, r->height};
        SDL_RenderCopy(renderer, r->texture, nullptr, &to);
    }
}

void SdlTextPainter::EndFrame() {
    ++frame;
    for (auto it = rendered.begin(); it != rendered.end();) {
        if (frame - it->second.lastUsed > KeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = rendered.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace velmora
