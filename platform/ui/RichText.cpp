/*
 * Scans label text once, character by character, and produces lines of styled runs. A stack of
 * open tags holds the formatting in force; whenever a tag opens or closes, the current style is
 * rebuilt from the base style and that stack. LineBuilder collects the characters and starts a new
 * run when the style differs from the last one. Text that ReadTag or Close turns down goes through
 * the same path as ordinary characters.
 */
#include "platform/ui/RichText.h"

#include <charconv>

namespace velmora {
namespace {

enum class TagKind { Bold, Color, Size };

struct OpenTag {
    TagKind kind;
    Color color;
    int size = 0;
};

constexpr int MaximumSize = 1000;

bool ParseSize(std::string_view digits, int& out) {
    // Four digits are enough for the largest size and keep the parsed number well inside an int.
    if (digits.empty() || digits.size() > 4) return false;
    int value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The end check refuses trailing characters, so "12px" is not a size. A minus sign does parse,
    // and the range check below turns it down.
    if (error != std::errc() || end != digits.data() + digits.size()) return false;
    if (value < 1 || value > MaximumSize) return false;
    out = value;
    return true;
}

// Reads the tag at the start of text ("<...>"). An opening tag fills `open`; a closing tag
// sets `closing` and the kind. Returns the tag's length, or 0 when it is not a tag of the set.
std::size_t ReadTag(std::string_view text, OpenTag& open, bool& closing) {
    std::size_t end = text.find('>');
    if (end == std::string_view::npos) return 0;
    // The text starts with '<', so end is at least 1 and the subtraction can't wrap.
    std::string_view body = text.substr(1, end - 1);
    std::size_t length = end + 1;
    closing = !body.empty() && body.front() == '/';
    if (closing) {
        body.remove_prefix(1);
        if (body == "b")
            open.kind = TagKind::Bold;
        else if (body == "color")
            open.kind = TagKind::Color;
        else if (body == "size")
            open.kind = TagKind::Size;
        else
            return 0;
        return length;
    }
    if (body == "b") {
        open.kind = TagKind::Bold;
        return length;
    }
    if (body.starts_with("color=")) {
        std::string hex(body.substr(6));
        // FromHex reads a C string: a null byte inside would end it early.
        if ((hex.size() != 7 && hex.size() != 9) || hex.find('\0') != std::string::npos ||
            !Color::FromHex(hex.c_str(), open.color)) {
            return 0;
        }
        open.kind = TagKind::Color;
        return length;
    }
    if (body.starts_with("size=") && ParseSize(body.substr(5), open.size)) {
        open.kind = TagKind::Size;
        return length;
    }
    return 0;
}

TextStyle StyleOf(const TextStyle& base, const std::vector<OpenTag>& open) {
    TextStyle style = base;
    // Later tags override earlier ones, and rebuilding from the base brings an outer value back:
    // in <size=40><size=20>a</size>b the b has size 40.
    for (const OpenTag& tag : open) {
        switch (tag.kind) {
            case TagKind::Bold:
                style.bold = true;
                break;
            case TagKind::Color:
                style.color = tag.color;
                break;
            case TagKind::Size:
                style.size = tag.size;
                break;
        }
    }
    return style;
}

// Removes the innermost open tag of that kind; false when none is open.
bool Close(std::vector<OpenTag>& open, TagKind kind) {
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if (it->kind == kind) {
            // A reverse iterator's base points one element past it, so the next one's base is the
            // element itself. Tags opened later stay open, which lets <b><size=20></b> end the
            // bold and keep the size.
            open.erase(std::next(it).base());
            return true;
        }
    }
    return false;
}

class LineBuilder {
public:
    void Append(char c, const TextStyle& style) {
        std::vector<TextRun>& runs = lines.back().runs;
        if (runs.empty() || !(runs.back().style == style)) runs.push_back({std::string(), style});
        runs.back().text.push_back(c);
    }
    void Break() { lines.emplace_back(); }
    std::vector<TextLine> Take() { return std::move(lines); }

private:
    // Starting with one empty line keeps back() valid and makes empty text give one line without
    // runs.
    std::vector<TextLine> lines{1};
};

}  // namespace

std::vector<TextLine> RichText::Parse(std::string_view text, TextStyle base, bool richText) {
    LineBuilder builder;
    std::vector<OpenTag> open;
    TextStyle style = base;
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\n') {
            builder.Break();
            ++i;
            continue;
        }
        if (richText && c == '<') {
            OpenTag tag{};
            bool closing = false;
            std::size_t length = ReadTag(text.substr(i), tag, closing);
            // Close runs only for closing tags and removes the entry as it tests. With nothing of
            // that kind open, control falls through and the tag is shown.
            if (length > 0 && (!closing || Close(open, tag.kind))) {
                if (!closing) open.push_back(tag);
                style = StyleOf(base, open);
                i += length;
                continue;
            }
        }
        // Only the '<' of a rejected tag is consumed, so a tag right behind it is still found:
        // a<<b>c shows "a<" and then a bold c.
        builder.Append(c, style);
        ++i;
    }
    return builder.Take();
}

std::string RichText::Strip(std::string_view text) {
    std::string plain;
    bool first = true;
    for (const TextLine& line : Parse(text, TextStyle())) {
        // Breaks go between lines, so a trailing one survives as the break before the last, empty
        // line.
        if (!first) plain.push_back('\n');
        first = false;
        for (const TextRun& run : line.runs) plain += run.text;
    }
    return plain;
}

}  // namespace velmora
