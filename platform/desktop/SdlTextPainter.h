#pragma once
// Draws text labels with SDL2_ttf: the label's rich-text runs laid out in its rectangle (word
// wrap or overflow, the nine alignments, line spacing, lines that do not fit dropped when the
// label truncates), in DejaVu Sans and its bold face, which cover Latin and Cyrillic.
// Rendered runs are kept for a while, since most labels show the same text frame after frame.

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/ui/DrawList.h"
#include "platform/ui/LayoutCheck.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace velmora {

class SdlTextPainter {
public:
    explicit SdlTextPainter(SDL_Renderer* renderer);
    ~SdlTextPainter();
    SdlTextPainter(const SdlTextPainter&) = delete;
    SdlTextPainter& operator=(const SdlTextPainter&) = delete;

    // False when no font could be opened (the error is logged once).
    bool Ready() const { return ready; }
    // command is a Label; screenHeight turns its lower-left coordinates into SDL's top-left.
    void Paint(const DrawCommand& command, int screenHeight);
    // How Paint lays out the label: the lines it needs, the lines it draws and where their
    // text lands (lower-left origin). Needs no renderer: a painter made with a null one
    // measures only.
    TextFit Fit(const DrawCommand& command, int screenHeight);
    // One line of plain text centred on the point (x, y), top-left pixel coordinates, in the
    // regular face at pixelSize; nothing when the text is empty.
    void PaintCentred(const std::string& line, int pixelSize, int x, int y, Color color);
    // Forgets runs not drawn for a while; call once a frame.
    void EndFrame();

private:
    struct Piece {
        std::string text;
        int size;
        bool bold;
        std::uint32_t rgba;
        int width = 0, height = 0;
    };
    struct Line {
        std::vector<Piece> pieces;
        int width = 0, height = 0;
    };
    struct Rendered {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;
    };
    using Key = std::tuple<std::string, int, bool, std::uint32_t>;

    // A line's runs at the screen's size, as they are drawn.
    struct ShownLine {
        std::vector<Piece> pieces;
        int width = 0;
        int x = 0;  // left edge, screen pixels
    };
    // A label's lines laid out on the reference canvas (lines, advances, total and firstY in
    // reference units) and placed in its box on the screen (top-left pixel coordinates).
    struct Placed {
        int left = 0, top = 0, width = 0, height = 0;
        float scale = 1;          // screen pixels per reference unit
        std::vector<Line> lines;  // the lines drawn
        std::vector<int> advances;
        std::vector<ShownLine> shown;  // the lines drawn, at the screen's size
        int needed = 0;                // the lines the text needs
        int total = 0;                 // the height of the lines drawn
        float firstY = 0;              // the first line's top below the box's top
        int ToScreen(float units) const { return static_cast<int>(std::lround(units * scale)); }
    };
    Placed Place(const DrawCommand& command, int screenHeight);

    TTF_Font* Font(int size, bool bold);
    int Measure(const std::string& text, int size, bool bold);
    std::vector<Line> Layout(const Text& label, float scale, int maxWidth);
    Rendered* Render(const Piece& piece);

    SDL_Renderer* renderer;
    bool ready = false;
    std::string regularPath, boldPath;
    std::map<std::pair<int, bool>, TTF_Font*> fonts;
    std::map<Key, Rendered> rendered;
    std::uint64_t frame = 0;
};

}  // namespace velmora
