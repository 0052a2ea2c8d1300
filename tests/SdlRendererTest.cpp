#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/sdl/SdlRenderer.h"

namespace {

struct Picture {
    int w = 0, h = 0;
    std::vector<std::uint32_t> pixels;  // RGBA8888, rows top down
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * w + x]; }
};

// Frames drawn one after another by one renderer into a picture of `w` x `h`, with the shipped
// sprites, as a window's frames are.
std::vector<Picture> drawnFrames(const std::vector<leap::DrawList>& frames,
                                 const std::vector<leap::sdl::SdlRenderer::Toast>& toasts, int w, int h) {
    std::vector<Picture> out;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA8888);
    EXPECT_NE(surface, nullptr) << SDL_GetError();
    if (!surface) return out;
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    EXPECT_NE(renderer, nullptr) << SDL_GetError();
    if (renderer) {
        leap::Log log;
        leap::LogCapture capture;
        log.setSink(capture.sink());
        leap::sdl::SdlRenderer r(renderer, log);
        r.loadSprites(std::filesystem::path(LEAP_ASSET_DIR) / "sprites");
        for (const leap::DrawList& list : frames) {
            r.draw(list, toasts, nullptr);
            Picture p{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h)};
            for (int y = 0; y < h; ++y)
                std::memcpy(&p.pixels[static_cast<std::size_t>(y) * w],
                            static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch,
                            static_cast<std::size_t>(w) * 4);
            out.push_back(std::move(p));
        }
        SDL_DestroyRenderer(renderer);
    }
    SDL_FreeSurface(surface);
    return out;
}

leap::DrawList::Widget textWidget(const std::string& text, leap::Bounds rect, float fontSize) {
    leap::DrawList::Widget w;
    w.kind = leap::DrawList::Widget::Kind::Text;
    w.rect = rect;
    w.text = text;
    w.fontSize = fontSize;
    w.color = {1.0f, 1.0f, 1.0f, 1.0f};
    return w;
}

// One frame of a text widget and a toast, drawn into a small picture.
std::vector<std::uint32_t> drawn(const std::string& widgetText, const std::string& toastText) {
    leap::DrawList list;
    list.widgets.push_back(textWidget(widgetText, {{640.0f, 360.0f}, {600.0f, 80.0f}}, 64.0f));
    auto frames = drawnFrames({list}, {{toastText, 1.0f}}, 640, 360);
    return frames.empty() ? std::vector<std::uint32_t>{} : frames[0].pixels;
}

// A stretch of a level seen from `camera`: the far mountains tiled behind bricks and coin boxes
// at uneven places, so every shift of the picture looks different.
leap::DrawList scrollingWorld(leap::Vec2 camera) {
    leap::DrawList list;
    list.hasView = true;
    list.view.position = camera;
    list.view.background = {0.55f, 0.75f, 0.95f, 1.0f};
    std::uint64_t id = 1;
    auto add = [&](std::string sprite, leap::Vec2 at, leap::Vec2 size, float rotation = 0.0f) {
        leap::DrawList::Sprite s;
        s.id = id++;
        s.sprite = std::move(sprite);
        s.position = at;
        s.size = size;
        s.rotation = rotation;
        list.sprites.push_back(s);
    };
    for (int i = -2; i < 12; ++i) add("bg_green_overworld_far", {4.0f * i + 2.0f, 5.0f}, {4.0f, 4.0f});
    for (int i = 0; i < 40; ++i) {
        const float x = 0.5f + i * 1.37f + static_cast<float>((i * 7) % 5) * 0.21f;
        const float y = 1.5f + static_cast<float>((i * 5) % 9) + static_cast<float>(i % 3) * 0.31f;
        add(i % 2 ? "block_brick" : "block_coinbox", {x, y}, {1.0f, 1.0f}, i % 7 == 3 ? 30.0f : 0.0f);
    }
    return list;
}

// The shift (x right, y down, window pixels) that best lays `b` onto `a` over `region`,
// searched within `reach` of `guess`: b(x, y) looks like a(x + dx, y + dy).
leap::Vec2 bestShift(const Picture& a, const Picture& b, SDL_Rect region, leap::Vec2 guess, int reach) {
    double best = std::numeric_limits<double>::max();
    leap::Vec2 found = guess;
    const int gx = static_cast<int>(std::lround(guess.x)), gy = static_cast<int>(std::lround(guess.y));
    for (int dy = gy - reach; dy <= gy + reach; ++dy)
        for (int dx = gx - reach; dx <= gx + reach; ++dx) {
            double cost = 0.0;
            // A shift already worse than the best is given up on at the end of a row.
            for (int y = region.y; y < region.y + region.h && cost < best; y += 2)
                for (int x = region.x; x < region.x + region.w; x += 2) {
                    std::uint32_t p = a.at(x + dx, y + dy), q = b.at(x, y);
                    for (int c = 8; c < 32; c += 8) {
                        const int pc = static_cast<int>((p >> c) & 0xff),
                                  qc = static_cast<int>((q >> c) & 0xff);
                        cost += std::abs(pc - qc);
                    }
                }
            if (cost < best) {
                best = cost;
                found = {static_cast<float>(dx), static_cast<float>(dy)};
            }
        }
    return found;
}

}  // namespace

// The ready card's "Level N" and the toasts come in mixed case; on screen they read in the
// same capitals as the rest of the interface.
TEST(SdlRenderer, TextAndToastsAreDrawnInThePixelFontsCapitals) {
    const auto capitals = drawn("LEVEL 7", "NO INTERNET CONNECTION");
    ASSERT_FALSE(capitals.empty());
    EXPECT_EQ(drawn("Level 7", "No Internet Connection"), capitals);
    EXPECT_NE(drawn("LEVEL 8", "NO INTERNET CONNECTION"), capitals);
    EXPECT_NE(drawn("LEVEL 7", "NO INTERNET"), capitals);
}

// Sprites are filled at the view's own pixel size (16 a unit, the view 398 x 224) and that
// picture is enlarged once: in a 1194 x 672 window every art pixel is a 3 x 3 block, even for a
// sprite at an odd place or turned.
TEST(SdlRenderer, TheWorldIsDrawnAtTheViewsPixelSizeAndEnlargedByAWholeFactor) {
    auto frames = drawnFrames({scrollingWorld({12.0f, 7.0f})}, {}, 1194, 672);
    ASSERT_EQ(frames.size(), 1u);
    const Picture& p = frames[0];
    int uneven = 0, edges = 0;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            if (p.at(x, y) != p.at(x - x % 3, y - y % 3)) ++uneven;
            if (x > 0 && p.at(x, y) != p.at(x - 1, y)) ++edges;
        }
    EXPECT_GT(edges, 2000);  // there is a picture to look at
    EXPECT_EQ(uneven, 0);
}

// In consecutive frames the drawn world moves by the camera's movement to within one window
// pixel, whatever part of an art pixel the camera stands at: at a whole scale (1280 x 720,
// three window pixels an art pixel) and at a fraction (1920 x 1080, smoothed down).
TEST(SdlRenderer, ScrollingMovesTheWorldByTheCamerasMovementToAWindowPixel) {
    struct Move {
        leap::Vec2 from, by;  // world units
    };
    const Move moves[] = {
        {{12.0f, 7.0f}, {0.02f, 0.0f}},     // a third of an art pixel
        {{12.01f, 7.0f}, {0.02f, 0.0f}},    // from a third of one
        {{12.05f, 7.0f}, {0.02f, 0.0f}},    // across an art pixel's edge
        {{12.3f, 7.0f}, {0.13f, 0.0f}},     // two art pixels and a part
        {{12.47f, 7.0f}, {-0.07f, 0.05f}},  // back and up
        {{13.0f, 7.03f}, {0.0f, -0.11f}},   // down alone
        {{13.2f, 7.2f}, {0.3f, 0.21f}},     // a fast diagonal
    };
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
        const leap::sdl::ScreenLayout layout = leap::sdl::ScreenLayout::compute(w, h, 14.0f, 16.0f / 9.0f);
        const float windowPerUnit = layout.game.h / 14.0f;
        std::vector<leap::DrawList> lists;
        for (const Move& m : moves) {
            lists.push_back(scrollingWorld(m.from));
            lists.push_back(scrollingWorld(m.from + m.by));
        }
        auto frames = drawnFrames(lists, {}, w, h);
        ASSERT_EQ(frames.size(), lists.size());
        const SDL_Rect region{static_cast<int>(layout.game.x + layout.game.w * 0.25f),
                              static_cast<int>(layout.game.y + layout.game.h * 0.25f),
                              static_cast<int>(layout.game.w * 0.5f), static_cast<int>(layout.game.h * 0.5f)};
        for (std::size_t i = 0; i < std::size(moves); ++i) {
            const leap::Vec2 expected{moves[i].by.x * windowPerUnit, -moves[i].by.y * windowPerUnit};
            leap::Vec2 found = bestShift(frames[2 * i], frames[2 * i + 1], region, expected, 6);
            EXPECT_NEAR(found.x, expected.x, 1.0f) << w << "x" << h << " move " << i;
            EXPECT_NEAR(found.y, expected.y, 1.0f) << w << "x" << h << " move " << i;
        }
    }
}

// The interface does not ride on the world's shift: while the camera scrolls by parts of an
// art pixel the score and a toast stay on the same window pixels.
TEST(SdlRenderer, TheInterfaceStaysPutWhileTheWorldScrolls) {
    std::vector<leap::DrawList> lists;
    for (float x : {12.0f, 12.02f, 12.04f, 12.06f}) {
        leap::DrawList list = scrollingWorld({x, 7.0f});
        leap::DrawList::Widget panel;
        panel.rect = {{200.0f, 680.0f}, {360.0f, 60.0f}};
        panel.color = {0.1f, 0.1f, 0.2f, 1.0f};
        list.widgets.push_back(panel);
        list.widgets.push_back(textWidget("000400", panel.rect, 40.0f));
        lists.push_back(list);
    }
    auto frames = drawnFrames(lists, {{"SAVED", 1.0f}}, 1280, 720);
    ASSERT_EQ(frames.size(), lists.size());
    const leap::sdl::ScreenLayout layout = leap::sdl::ScreenLayout::compute(1280, 720, 14.0f, 16.0f / 9.0f);
    auto stripe = [&](const Picture& p, int top, int bottom) {
        std::vector<std::uint32_t> rows;
        for (int y = top; y < bottom; ++y)
            for (int x = static_cast<int>(layout.game.x) + 20; x < static_cast<int>(layout.game.x) + 330; ++x)
                rows.push_back(p.at(x, y));
        return rows;
    };
    const int panelTop = static_cast<int>(layout.game.y) + 8, panelBottom = panelTop + 40;
    for (std::size_t i = 1; i < frames.size(); ++i) {
        EXPECT_EQ(stripe(frames[i], panelTop, panelBottom), stripe(frames[0], panelTop, panelBottom)) << i;
        EXPECT_NE(frames[i].pixels, frames[0].pixels) << i;  // while the world did move
    }
}
