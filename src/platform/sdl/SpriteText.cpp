/*
 * Reads sprite sheets from text, one character per pixel, and splits sprite references into sheet
 * and frame. Loading reads the file and passes its text to a parser that goes line by line:
 * keyword lines switch section, and other lines are palette entries or pixel rows depending on the
 * current section. A frame is built up row by row and joins the sheet only when the next keyword
 * or the end of the text closes it. The first error stops the parse, and the result then holds a
 * message with no sheet.
 */
#include "platform/sdl/SpriteText.h"

#include <array>
#include <charconv>
#include <sstream>

#include "platform/TextCut.h"
#include "platform/TextFile.h"

namespace leap::sdl {

namespace {

// Dropping '\r' lets files with Windows line ends parse like the others, and spaces after a row do
// not count as pixels.
std::string_view trimRight(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::string_view trimLeft(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

// The keyword of a header line ("frame idle" -> "frame"), or empty for a pixel row.
bool isKeywordLine(std::string_view line, std::string_view keyword, std::string_view& rest) {
    if (line.substr(0, keyword.size()) != keyword) return false;
    if (line.size() == keyword.size()) {
        rest = {};
        return true;
    }
    // The keyword must stand as a whole word, so "frames" or "framed" is not taken for "frame".
    if (line[keyword.size()] != ' ' && line[keyword.size()] != '\t') return false;
    rest = trimLeft(line.substr(keyword.size()));
    return true;
}

std::optional<std::uint32_t> parseHex(std::string_view hex) {
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    std::uint32_t value = 0;
    auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
    // Every character has to be a hex digit. "0x5fbf" has six characters but parsing stops at the
    // 'x', so it is refused.
    if (ec != std::errc() || end != hex.data() + hex.size()) return std::nullopt;
    // Six digits get full opacity: 5fbf3f becomes 0x5fbf3fff. Eight digits already carry their
    // alpha.
    return hex.size() == 6 ? (value << 8) | 0xffu : value;
}

// Good for one run, since the finished sheet is moved out of it. It keeps only a view of the file
// name, which the caller must hold on to until the run ends.
class Parser {
public:
    Parser(std::string_view file, std::string name) : m_file(file) { m_sheet.name = std::move(name); }

    SpriteTextResult run(std::string_view text) {
        m_palette.fill(std::nullopt);
        // '.' gets its transparent value without being marked as declared, so the palette may
        // still give it a colour once.
        m_palette[static_cast<unsigned char>('.')] = 0u;
        int lineNo = 0;
        std::size_t pos = 0;
        while (pos < text.size() && m_error.empty()) {
            std::size_t nl = text.find('\n', pos);
            std::string_view line =
                text.substr(pos, nl == std::string_view::npos ? text.size() - pos : nl - pos);
            ++lineNo;
            handle(trimRight(line), lineNo);
            if (nl == std::string_view::npos) break;
            pos = nl + 1;
        }
        // The last frame has no keyword after it, so the end of the text closes it.
        if (m_error.empty()) finishFrame();
        if (m_error.empty() && m_sheet.frames.empty()) fail(lineNo, "no frames");
        if (!m_error.empty()) return {std::nullopt, m_error};
        return {std::move(m_sheet), {}};
    }

private:
    enum class Section { Header, Palette, Frame };

    void fail(int line, const std::string& what) {
        if (m_error.empty()) m_error = std::string(m_file) + ":" + std::to_string(line) + ": " + what;
    }

    // Keywords are looked for before the section is considered, so a pixel row that spells just
    // "frame", "slice" or "palette" acts as a keyword, and one starting with "//" is skipped.
    // Blank lines are skipped too and do not end a frame.
    void handle(std::string_view line, int lineNo) {
        if (line.empty() || line.substr(0, 2) == "//") return;
        std::string_view rest;
        if (isKeywordLine(line, "palette", rest)) {
            finishFrame();
            m_section = Section::Palette;
            return;
        }
        if (isKeywordLine(line, "frame", rest)) {
            finishFrame();
            startFrame(rest, lineNo);
            return;
        }
        if (isKeywordLine(line, "slice", rest)) {
            finishFrame();
            parseSlice(rest, lineNo);
            // Back to Header because a slice takes one line; what follows must start with a
            // keyword.
            m_section = Section::Header;
            return;
        }
        switch (m_section) {
            case Section::Palette:
                paletteEntry(line, lineNo);
                break;
            case Section::Frame:
                row(line, lineNo);
                break;
            case Section::Header:
                fail(lineNo, "expected 'palette', 'slice' or 'frame', found '" + cutText(line) + "'");
                break;
        }
    }

    void paletteEntry(std::string_view line, int lineNo) {
        // Reading the first character is valid because handle() has already dropped empty lines.
        char c = line[0];
        std::string_view hex = trimLeft(line.substr(1));
        if (line.size() < 2 || (line[1] != ' ' && line[1] != '\t') || hex.empty()) {
            fail(lineNo, "palette entries are one character, a space and RRGGBB or RRGGBBAA");
            return;
        }
        auto colour = parseHex(hex);
        if (!colour) {
            fail(lineNo, "bad colour '" + cutText(hex) + "' for '" + c + "' (want RRGGBB or RRGGBBAA)");
            return;
        }
        if (m_declared[static_cast<unsigned char>(c)]) {
            fail(lineNo, std::string("palette character '") + c + "' is defined twice");
            return;
        }
        m_declared[static_cast<unsigned char>(c)] = true;
        // Rows are turned into colours as they are read, so an entry must come before the rows
        // that use it and does not recolour earlier frames.
        m_palette[static_cast<unsigned char>(c)] = *colour;
    }

    void parseSlice(std::string_view rest, int lineNo) {
        std::istringstream in{std::string(rest)};
        SpriteSlice s;
        std::string extra;
        // Reading a further word catches surplus input: "3 3 3" fails for want of a fourth number,
        // "3 3 3 3 3" for the fifth.
        if (!(in >> s.left >> s.top >> s.right >> s.bottom) || (in >> extra) || s.left < 0 || s.top < 0 ||
            s.right < 0 || s.bottom < 0) {
            fail(lineNo, "slice wants four border widths: left top right bottom");
            return;
        }
        m_sheet.slice = s;
    }

    void startFrame(std::string_view name, int lineNo) {
        m_section = Section::Frame;
        m_frame = SpriteFrame{};
        if (m_sheet.frames.size() >= SpriteText::kMaxFrames) {
            fail(lineNo, "more than " + std::to_string(SpriteText::kMaxFrames) + " frames");
            return;
        }
        // An unnamed frame is called by its position, which can clash with a name given earlier:
        // after a first frame named "1", a bare "frame" also becomes "1" and is refused as a
        // duplicate.
        m_frame.name = name.empty() ? std::to_string(m_sheet.frames.size()) : std::string(name);
        for (const auto& f : m_sheet.frames)
            if (f.name == m_frame.name)
                fail(lineNo, "frame '" + cutText(m_frame.name) + "' is defined twice");
        // Kept because a missing row or a wrong size only shows when the frame is closed, and the
        // message should point to where it began.
        m_frameLine = lineNo;
        m_inFrame = true;
    }

    void row(std::string_view line, int lineNo) {
        // Both limits are checked before any pixel is added, which bounds the memory a frame can
        // take and keeps the cast to int below in range.
        if (line.size() > static_cast<std::size_t>(SpriteText::kMaxFrameSide)) {
            fail(lineNo, "row is " + std::to_string(line.size()) + " pixels wide; a frame is at most " +
                             std::to_string(SpriteText::kMaxFrameSide) + " (an atlas page)");
            return;
        }
        if (m_frame.height >= SpriteText::kMaxFrameSide) {
            fail(lineNo, "frame '" + cutText(m_frame.name) + "' is taller than " +
                             std::to_string(SpriteText::kMaxFrameSide) + " rows (an atlas page)");
            return;
        }
        int width = static_cast<int>(line.size());
        if (m_frame.height > 0 && width != m_frame.width) {
            fail(lineNo, "row is " + std::to_string(width) + " wide, the rows above are " +
                             std::to_string(m_frame.width));
            return;
        }
        m_frame.width = width;
        for (char c : line) {
            // Each byte is one pixel. The cast keeps bytes above 127 from becoming negative
            // indexes, and a character that takes several UTF-8 bytes would count as several
            // pixels.
            const auto& colour = m_palette[static_cast<unsigned char>(c)];
            if (!colour) {
                fail(lineNo, std::string("unknown palette character '") + c + "'");
                return;
            }
            m_frame.pixels.push_back(*colour);
        }
        ++m_frame.height;
    }

    // Called at every keyword and at the end of the text, so it does nothing when no frame is
    // open. The first frame sets the sheet's size and the later ones must match it, which the
    // atlas relies on when it cuts and packs by sheet size.
    void finishFrame() {
        if (!m_inFrame || !m_error.empty()) return;
        m_inFrame = false;
        if (m_frame.height == 0) {
            fail(m_frameLine, "frame '" + cutText(m_frame.name) + "' has no rows");
            return;
        }
        if (m_sheet.frames.empty()) {
            m_sheet.frameWidth = m_frame.width;
            m_sheet.frameHeight = m_frame.height;
        } else if (m_frame.width != m_sheet.frameWidth || m_frame.height != m_sheet.frameHeight) {
            fail(m_frameLine, "frame '" + cutText(m_frame.name) + "' is " + std::to_string(m_frame.width) +
                                  "x" + std::to_string(m_frame.height) + ", the first frame is " +
                                  std::to_string(m_sheet.frameWidth) + "x" +
                                  std::to_string(m_sheet.frameHeight));
            return;
        }
        m_sheet.frames.push_back(std::move(m_frame));
    }

    std::string_view m_file;
    SpriteSheet m_sheet;
    // An empty slot means the character has no colour, which differs from a colour of 0, fully
    // transparent.
    std::array<std::optional<std::uint32_t>, 256> m_palette{};
    std::array<bool, 256> m_declared{};
    Section m_section = Section::Header;
    SpriteFrame m_frame;
    int m_frameLine = 0;
    bool m_inFrame = false;
    // Also the stop signal: once it is set, run() reads no further lines.
    std::string m_error;
};

}  // namespace

// Tries names first and numbers second, as the atlas does in its own lookup. An empty text means
// frame 0, or -1 if the sheet has no frames.
int SpriteSheet::findFrame(std::string_view frame) const {
    if (frame.empty()) return frames.empty() ? -1 : 0;
    for (std::size_t i = 0; i < frames.size(); ++i)
        if (frames[i].name == frame) return static_cast<int>(i);
    int index = 0;
    auto [end, ec] = std::from_chars(frame.data(), frame.data() + frame.size(), index);
    if (ec == std::errc() && end == frame.data() + frame.size() && index >= 0 &&
        index < static_cast<int>(frames.size()))
        return index;
    return -1;
}

SpriteTextResult SpriteText::parse(std::string_view text, std::string_view fileName, std::string sheetName) {
    return Parser(fileName, std::move(sheetName)).run(text);
}

SpriteTextResult SpriteText::load(const std::filesystem::path& path) {
    TextFileResult file = TextFile::read(path, kMaxFileBytes);
    if (!file.text) return {std::nullopt, path.string() + ": " + file.error};
    return parse(*file.text, path.string(), path.stem().string());
}

// Splits at the last colon, so "a:b:2" gives sheet "a:b" and frame "2". Both parts are views into
// the argument and are valid only as long as its text is.
SpriteText::Reference SpriteText::splitReference(std::string_view reference) {
    auto colon = reference.rfind(':');
    if (colon == std::string_view::npos) return {reference, {}};
    return {reference.substr(0, colon), reference.substr(colon + 1)};
}

}  // namespace leap::sdl
