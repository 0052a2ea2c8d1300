/*
 * Draws a DrawList in stages: sprites go into an offscreen world texture at one texel per art
 * pixel, that texture is enlarged into the picture, and widgets and toasts are drawn on top at
 * output resolution. Each draw recomputes m_layout from the target's size, and the later stages
 * read it. drawWorld returns the fraction of an art pixel lost by snapping the view to the grid,
 * and copyWorld shifts the enlarged copy by it, so scrolling stays smooth. When the layout asks
 * for smoothing, the whole-number enlargement goes through a second texture that is then scaled
 * linearly to the picture.
 */
#include "platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "platform/Log.h"

namespace leap::sdl {

namespace {

Uint8 byte(float v) {
    // Clamped before the conversion, so a value out of range saturates instead of wrapping: 0.35
    // gives 89, 1.2 gives 255.
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// SDL keeps the modulation on the texture, so it has to be set before every copy; frames that
// share a texture would otherwise take the last sprite's colour.
void tint(SDL_Texture* t, Color c) {
    SDL_SetTextureColorMod(t, byte(c.r), byte(c.g), byte(c.b));
    SDL_SetTextureAlphaMod(t, byte(c.a));
}

SDL_Rect snapped(float x, float y, float w, float h) {
    int x0 = static_cast<int>(std::lround(x)), y0 = static_cast<int>(std::lround(y));
    return {x0, y0, static_cast<int>(std::lround(x + w)) - x0, static_cast<int>(std::lround(y + h)) - y0};
}

// The interface writes in the pixel font's capitals, whatever case a message comes in.
std::string capitals(std::string_view text) {
    std::string out(text);
    // Only ASCII letters change; the bytes of a multi-byte UTF-8 character fall outside the range
    // and pass through.
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Canvas units of one art pixel of a stretched panel's border.
constexpr float kUiArtPixel = 4.0f;
constexpr float kToastGlyphHeight = 30.0f;

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Log& log) : m_renderer(renderer), m_log(log) {
    // Pointers may arrive before the first frame is drawn: map them onto the default view.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    DrawList::View view;
    m_layout = ScreenLayout::compute(w, h, view.height, view.aspect);
}

// The SDL renderer is borrowed and must still exist here, because destroying it frees its textures
// as well.
SdlRenderer::~SdlRenderer() {
    if (m_world) SDL_DestroyTexture(m_world);
    if (m_sharp) SDL_DestroyTexture(m_sharp);
}

// The font is one of the atlas's sheets, so the atlas loads first. Without a valid font drawText
// returns early and toasts take a fixed width.
void SdlRenderer::loadSprites(const std::filesystem::path& dir) {
    m_atlas.load(m_renderer, dir, m_log);
    if (const SpriteSheet* font = m_atlas.fontSheet())
        m_font = PixelFont(*font);
    else
        m_log.error((dir / "font.txt").string() + ": no pixel font; text is not drawn");
}

void SdlRenderer::ensureTargets() {
    // The old texture is destroyed before its replacement is made. On failure t is left null,
    // never dangling, and the drawing code tests for that.
    auto make = [&](SDL_Texture*& t, int w, int h, SDL_ScaleMode mode) {
        if (t) SDL_DestroyTexture(t);
        t = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!t) {
            m_log.error(std::string("offscreen picture cannot be made: ") + SDL_GetError());
            return;
        }
        SDL_SetTextureScaleMode(t, mode);
        // Opaque pictures: copying them need not blend.
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    };
    // A null texture also counts as out of date, so a failed creation is tried again on the next
    // draw even though m_made already holds the new size.
    if (!m_world || m_layout.worldWidth() != m_made.worldWidth() ||
        m_layout.worldHeight() != m_made.worldHeight())
        make(m_world, m_layout.worldWidth(), m_layout.worldHeight(), SDL_ScaleModeNearest);
    // A null m_sharp is what tells draw to copy the world straight to the picture.
    if (!m_layout.smooth) {
        if (m_sharp) SDL_DestroyTexture(m_sharp);
        m_sharp = nullptr;
    } else if (!m_sharp || m_layout.sharpWidth() != m_made.sharpWidth() ||
               m_layout.sharpHeight() != m_made.sharpHeight()) {
        make(m_sharp, m_layout.sharpWidth(), m_layout.sharpHeight(), SDL_ScaleModeLinear);
    }
    m_made = m_layout;
}

void SdlRenderer::draw(const DrawList& list, const std::vector<Toast>& toasts, SDL_Texture* target) {
    int outW = 0, outH = 0;
    // The target is set before the size is asked for, because SDL then reports the target
    // texture's size; a null target means the window.
    SDL_SetRenderTarget(m_renderer, target);
    SDL_GetRendererOutputSize(m_renderer, &outW, &outH);
    DrawList::View view = list.hasView ? list.view : DrawList::View{};
    m_layout = ScreenLayout::compute(outW, outH, view.height, view.aspect);
    m_canvasSize = list.canvasSize;
    ensureTargets();

    // Stays zero if there is no world texture.
    Vec2 remainder;
    if (m_world) {
        SDL_SetRenderTarget(m_renderer, m_world);
        remainder = drawWorld(list);
    }
    // Only the final copy fills the window's pixels: the world took the view's own.
    SDL_Rect picture = snapped(m_layout.game.x, m_layout.game.y, m_layout.game.w, m_layout.game.h);
    if (m_sharp) {
        SDL_SetRenderTarget(m_renderer, m_sharp);
        copyWorld({0, 0, m_layout.sharpWidth(), m_layout.sharpHeight()}, remainder);
    }
    // The offscreen passes changed the render target, so it is set back before the clear, which
    // also paints the bars around the picture black.
    SDL_SetRenderTarget(m_renderer, target);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    if (m_sharp)
        SDL_RenderCopy(m_renderer, m_sharp, nullptr, &picture);
    else
        copyWorld(picture, remainder);
    // Widgets may reach into the bars (a banner at the edge); clip them to the picture.
    SDL_RenderSetClipRect(m_renderer, &picture);
    // List order is stacking order: later widgets cover earlier ones, and toasts cover them all.
    for (const auto& w : list.widgets) drawWidget(w, list.canvasSize);
    drawToasts(toasts, list.canvasSize);
    SDL_RenderSetClipRect(m_renderer, nullptr);
}

// Uses only the area's corner. The size drawn is the logical size times wholeScale, whatever the
// area's width and height say.
void SdlRenderer::copyWorld(const SDL_Rect& area, Vec2 remainder) {
    if (!m_world) return;
    const int k = m_layout.wholeScale;
    // Along one axis: the first art pixel shows only past the shift, the last only up to it,
    // those between whole. Copied as pieces, so no renderer has to clip a scaled copy (a
    // software renderer rounds where it clips, and the shift would wobble).
    struct Piece {
        int src, srcLength, dst, dstLength;
    };
    // With k 4, 3 art pixels and a rest of 0.3, shift is 1 and the pieces are 3, 8 and 1 pixels
    // long, together the full 12. The last piece reads texel artPixels, one past the visible
    // count, so the world texture needs that extra row and column. Squeezing a single art pixel
    // looks the same as cutting it, since it has one colour.
    auto pieces = [k](int from, int artPixels, float rest) {
        const int shift = static_cast<int>(std::lround(rest * static_cast<float>(k)));
        return std::array<Piece, 3>{Piece{0, 1, from, k - shift},
                                    Piece{1, artPixels - 1, from + k - shift, (artPixels - 1) * k},
                                    Piece{artPixels, 1, from + artPixels * k - shift, shift}};
    };
    for (const Piece& y : pieces(area.y, m_layout.logicalHeight, remainder.y))
        for (const Piece& x : pieces(area.x, m_layout.logicalWidth, remainder.x)) {
            // A shift of 0 leaves the last piece empty, and a rest that rounds up to k leaves the
            // first one empty.
            if (x.dstLength <= 0 || y.dstLength <= 0) continue;
            SDL_Rect src{x.src, y.src, x.srcLength, y.srcLength};
            SDL_Rect dst{x.dst, y.dst, x.dstLength, y.dstLength};
            SDL_RenderCopy(m_renderer, m_world, &src, &dst);
        }
}

// Fills the current render target and returns how far the view's corner lies past the grid, in art
// pixels, from 0 up to but not including 1 on both axes.
Vec2 SdlRenderer::drawWorld(const DrawList& list) {
    Color bg = list.hasView ? list.view.background : Color{0.0f, 0.0f, 0.0f, 1.0f};
    SDL_SetRenderDrawColor(m_renderer, byte(bg.r), byte(bg.g), byte(bg.b), 255);
    // Cleared even without a view, or the previous frame's world would be copied again.
    SDL_RenderClear(m_renderer);
    if (!list.hasView) return {};

    const float ppu = static_cast<float>(ScreenLayout::kPixelsPerUnit);
    const float viewW = list.view.height * list.view.aspect;
    // The picture starts at the art pixel at or before the view's corner, so every sprite snaps
    // to the same grid; the final copy moves it back by the rest.
    const float left = (list.view.position.x - viewW / 2.0f) * ppu;
    // World y grows upwards and texture y downwards, hence the ceil here and the subtraction from
    // originY below. A left of 100.3 gives origin 100 and rest 0.3; a top of 50.6 gives origin 51
    // and rest 0.4.
    const float top = (list.view.position.y + list.view.height / 2.0f) * ppu;
    const float originX = std::floor(left);
    const float originY = std::ceil(top);
    const int tw = m_layout.worldWidth(), th = m_layout.worldHeight();

    for (const auto& s : list.sprites) {
        SpriteAtlas::Resolved r = m_atlas.resolve(s.sprite);
        Vec2 base = s.size;
        // A size that is not positive on both axes means the sheet's natural size, one texel per
        // art pixel at scale 1, or one unit square without a sheet.
        if (base.x <= 0.0f || base.y <= 0.0f)
            base = r.sheet ? Vec2{r.sheet->width / ppu, r.sheet->height / ppu} : Vec2{1.0f, 1.0f};
        // The sign of the scale is dropped here and comes back as a flip below.
        Vec2 size{base.x * std::fabs(s.scale.x), base.y * std::fabs(s.scale.y)};
        // Edges are rounded in world pixels before the origin is taken off, so a sprite's size in
        // pixels does not change as the view moves.
        float sl = std::round((s.position.x - size.x / 2.0f) * ppu);
        float sr = std::round((s.position.x + size.x / 2.0f) * ppu);
        float st = std::round((s.position.y + size.y / 2.0f) * ppu);
        float sb = std::round((s.position.y - size.y / 2.0f) * ppu);
        SDL_Rect dst{static_cast<int>(sl - originX), static_cast<int>(originY - st),
                     static_cast<int>(sr - sl), static_cast<int>(st - sb)};
        if (dst.w <= 0 || dst.h <= 0) continue;
        // Rotated sprites may reach further than their box; keep a margin before culling.
        int margin = s.rotation != 0.0f ? std::max(dst.w, dst.h) : 0;
        // A 40 by 10 sprite turned a quarter reaches 15 pixels past its box at top and bottom; the
        // margin of 40 covers that.
        if (dst.x + dst.w + margin < 0 || dst.y + dst.h + margin < 0 || dst.x - margin > tw ||
            dst.y - margin > th)
            continue;
        // A sprite that resolves to no frame shows as a translucent magenta box, which keeps its
        // place visible.
        if (!r.frame) {
            SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(m_renderer, 255, 0, 255, byte(0.8f * s.color.a));
            SDL_RenderFillRect(m_renderer, &dst);
            continue;
        }
        int flip = SDL_FLIP_NONE;
        if (s.scale.x < 0.0f) flip |= SDL_FLIP_HORIZONTAL;
        if (s.scale.y < 0.0f) flip |= SDL_FLIP_VERTICAL;
        tint(r.frame->texture, s.color);
        // SDL turns clockwise for positive angles, so the negated rotation makes positive values
        // turn counter-clockwise. The null centre means the middle of dst.
        if (s.rotation == 0.0f && flip == SDL_FLIP_NONE)
            SDL_RenderCopy(m_renderer, r.frame->texture, &r.frame->src, &dst);
        else
            SDL_RenderCopyEx(m_renderer, r.frame->texture, &r.frame->src, &dst, -s.rotation, nullptr,
                             static_cast<SDL_RendererFlip>(flip));
    }
    return {left - originX, originY - top};
}

void SdlRenderer::drawWidget(const DrawList::Widget& w, Vec2 canvasSize) {
    ScreenLayout::Rect rect = m_layout.canvasToWindow(w.rect, canvasSize);
    // Output pixels per canvas unit: a picture 1080 high over a canvas of 720 gives 1.5, so a font
    // size of 20 becomes 30 pixels.
    float sy = m_layout.game.h / canvasSize.y;
    if (w.kind == DrawList::Widget::Kind::Text) {
        drawText(w.text, rect, w.fontSize * sy, w.align, w.color);
        return;
    }
    // A widget without a sprite name is a plain rectangle in its own colour; blending is switched
    // on so that its alpha counts.
    if (w.sprite.empty()) {
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(m_renderer, byte(w.color.r), byte(w.color.g), byte(w.color.b),
                               byte(w.color.a));
        SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
        SDL_RenderFillRectF(m_renderer, &r);
        return;
    }
    SpriteAtlas::Resolved r = m_atlas.resolve(w.sprite);
    if (!r.frame) {
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(m_renderer, 255, 0, 255, byte(0.8f * w.color.a));
        SDL_FRect f{rect.x, rect.y, rect.w, rect.h};
        SDL_RenderFillRectF(m_renderer, &f);
        return;
    }
    tint(r.frame->texture, w.color);
    // Whole output pixels keep the border's art even: at a scale of 1.5 an art pixel takes 6. The
    // lower bound of 1 keeps borders from vanishing in a tiny window.
    drawImage(r, rect, std::max(1.0f, std::round(kUiArtPixel * sy)));
}

// The caller has to tint the texture first, as the copies here use whatever modulation is set.
void SdlRenderer::drawImage(const SpriteAtlas::Resolved& r, const ScreenLayout::Rect& rect, float uiPixel) {
    SDL_Texture* tex = r.frame->texture;
    const SDL_Rect& src = r.frame->src;
    if (!r.sheet->slice) {
        SDL_FRect dst{rect.x, rect.y, rect.w, rect.h};
        SDL_RenderCopyF(m_renderer, tex, &src, &dst);
        return;
    }
    // Nine pieces: corners keep their size, edges stretch one way, the middle both.
    const SpriteSlice& s = *r.sheet->slice;
    // Four cut positions per axis; piece i runs from cut i to cut i + 1, in the source here and in
    // the destination below.
    int sx[4] = {src.x, src.x + s.left, src.x + src.w - s.right, src.x + src.w};
    int syy[4] = {src.y, src.y + s.top, src.y + src.h - s.bottom, src.y + src.h};
    float bl = s.left * uiPixel, br = s.right * uiPixel, bt = s.top * uiPixel, bb = s.bottom * uiPixel;
    // One factor for both axes keeps the corners in proportion. Borders of 24 and 24 in a
    // rectangle 24 wide shrink by half to 12 each and leave no middle. The inner max avoids
    // dividing by zero when a slice has no borders.
    float shrink = std::min({1.0f, rect.w / std::max(1.0f, bl + br), rect.h / std::max(1.0f, bt + bb)});
    bl *= shrink, br *= shrink, bt *= shrink, bb *= shrink;
    float dx[4] = {rect.x, rect.x + bl, rect.x + rect.w - br, rect.x + rect.w};
    float dy[4] = {rect.y, rect.y + bt, rect.y + rect.h - bb, rect.y + rect.h};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            SDL_Rect piece{sx[i], syy[j], sx[i + 1] - sx[i], syy[j + 1] - syy[j]};
            // A border of zero width in the slice yields no source piece.
            if (piece.w <= 0 || piece.h <= 0) continue;
            SDL_Rect dst = snapped(dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]);
            if (dst.w > 0 && dst.h > 0) SDL_RenderCopy(m_renderer, tex, &piece, &dst);
        }
}

// Centres the block of lines vertically in the rectangle and aligns each line by itself: 0 is
// left, 2 is right, anything else is centred.
void SdlRenderer::drawText(const std::string& message, const ScreenLayout::Rect& rect, float glyphHeight,
                           int align, Color color) {
    if (!m_font.valid() || message.empty()) return;
    const std::string text = capitals(message);
    const SpriteAtlas::Resolved fontSheet = m_atlas.resolve("font");
    if (!fontSheet.sheet) return;
    // Whole screen pixels per font pixel keep the letters crisp.
    float px = glyphHeight / m_font.cellHeight();
    // A glyph 30 pixels high from a cell of 8 gives 3.75, drawn at 4. Below 1 the fraction is
    // kept, since rounding could make the text vanish.
    if (px >= 1.0f) px = std::round(px);
    if (px <= 0.0f) return;
    std::vector<int> widths = m_font.lineWidths(text);
    float lineH = m_font.lineHeight() * px;
    // The last line counts only its cell height, without the spacing that would follow it, so the
    // block centres on what is visible.
    float totalH = (widths.size() - 1) * lineH + m_font.cellHeight() * px;
    float top = std::round(rect.y + (rect.h - totalH) / 2.0f);
    std::vector<float> starts;
    for (int w : widths) {
        float lw = w * px;
        float x = align == 0 ? rect.x : align == 2 ? rect.x + rect.w - lw : rect.x + (rect.w - lw) / 2.0f;
        starts.push_back(std::round(x));
    }
    auto glyphs = m_font.layout(text);
    // A soft shadow one font pixel down-right keeps light text readable on the sky.
    const float shadow = px >= 2.0f ? std::round(px / 2.0f) : 0.0f;
    // The whole shadow pass comes first, so no letter's shadow falls on its neighbour. At px 4 the
    // shadow is offset by 2 pixels; below px 2 it is left out.
    for (int pass = shadow > 0.0f ? 0 : 1; pass < 2; ++pass)
        for (const auto& g : glyphs) {
            const SpriteAtlas::Frame& f = fontSheet.sheet->frames[static_cast<std::size_t>(g.frame)];
            SDL_Rect src{f.src.x + g.srcX, f.src.y, g.width, f.src.h};
            float offset = pass == 0 ? shadow : 0.0f;
            SDL_FRect dst{starts[static_cast<std::size_t>(g.line)] + g.x * px + offset,
                          top + g.line * lineH + offset, g.width * px, f.src.h * px};
            // The shadow's alpha follows the text's, so both fade together in a toast.
            tint(f.texture, pass == 0 ? Color{0.0f, 0.0f, 0.0f, 0.35f * color.a} : color);
            SDL_RenderCopyF(m_renderer, f.texture, &src, &dst);
        }
}

// Walks the list from the back, so the last toast takes the first place at 70 and earlier ones
// follow at 140 and 210, in canvas units.
void SdlRenderer::drawToasts(const std::vector<Toast>& toasts, Vec2 canvasSize) {
    float y = 70.0f;
    for (auto it = toasts.rbegin(); it != toasts.rend(); ++it) {
        float width =
            (m_font.valid() ? m_font.lineWidth(capitals(it->text)) * kToastGlyphHeight / m_font.cellHeight()
                            : 200.0f) +
            48.0f;
        // The 48 added to the text width leaves 24 units on either side. Boxes are 58 high and
        // placed 70 apart, so 12 units stay free between them.
        Bounds box{{canvasSize.x / 2.0f, y}, {width, kToastGlyphHeight + 28.0f}};
        ScreenLayout::Rect r = m_layout.canvasToWindow(box, canvasSize);
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(m_renderer, 20, 20, 28, byte(0.82f * it->opacity));
        SDL_FRect f{r.x, r.y, r.w, r.h};
        SDL_RenderFillRectF(m_renderer, &f);
        drawText(it->text, r, kToastGlyphHeight * m_layout.game.h / canvasSize.y, 1,
                 {1.0f, 1.0f, 1.0f, it->opacity});
        y += kToastGlyphHeight + 40.0f;
    }
}

}  // namespace leap::sdl
