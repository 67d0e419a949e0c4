/*
 * Smooths frame times and draws them as seven-segment digits made of plain quads. Times go in
 * through record, which keeps the running average that text formats and buildOverlay draws. Hiding
 * stops only the drawing: recording goes on, so the figures are current when shown again.
 */
#include "engine/render/frame_time_counter.h"

#include <cmath>
#include <cstdio>

#include "engine/render/draw_list_2d.h"

namespace engine {
namespace {

// Segments a..g of a seven-segment digit: top, top right, bottom right, bottom, bottom left, top left, middle.
constexpr unsigned char kDigitSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

void drawSegments(DrawList2D& list, unsigned char segments, Vec2 at, float w, float h, float t, Color color) {
    const float half = h * 0.5f;
    const struct {
        float x, y, width, height;
    } rects[7] = {
        {0, 0, w, t},               {w - t, 0, t, half},        {w - t, half, t, half},
        {0, h - t, w, t},           {0, half, t, half},         {0, 0, t, half},
        {0, half - t * 0.5f, w, t},
    };
    for (int s = 0; s < 7; ++s)
        if (segments & (1u << s)) list.addQuad({at.x + rects[s].x, at.y + rects[s].y}, {rects[s].width, rects[s].height}, color);
}

}  // namespace

// Each frame moves the average a twentieth of the way: from 16 ms, a 36 ms frame gives 17 ms. A
// stored zero means no sample yet, so the first one is taken whole. Zero, negative and non-finite
// times are dropped; a single NaN would otherwise stay in the average for good.
void FrameTimeCounter::record(double frameSeconds) {
    if (frameSeconds <= 0.0 || !std::isfinite(frameSeconds)) return;
    // About a third of a second of memory at 60 frames a second.
    smoothed_ = smoothed_ <= 0.0 ? frameSeconds : smoothed_ + (frameSeconds - smoothed_) * 0.05;
}

std::string FrameTimeCounter::text() const {
    char buffer[32];
    const double ms = smoothed_ * 1000.0;
    const double fps = smoothed_ > 0.0 ? 1.0 / smoothed_ : 0.0;
    std::snprintf(buffer, sizeof buffer, "%.1f %.0f", ms, fps);
    return buffer;
}

float FrameTimeCounter::drawSegmentText(DrawList2D& list, std::string_view text, Vec2 topLeft, float height,
                                        Color color) {
    const float w = height * 0.55f;
    // At height 18 the stroke is 2.16 wide, so a digit advances x by 9.9 + 2 * 2.16 = 14.22.
    const float t = std::max(1.0f, height * 0.12f);
    float x = topLeft.x;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            drawSegments(list, kDigitSegments[c - '0'], {x, topLeft.y}, w, height, t, color);
            x += w + t * 2.0f;
        } else if (c == '.') {
            list.addQuad({x, topLeft.y + height - t}, {t, t}, color);
            x += t * 3.0f;
        } else if (c == '-') {
            // 0x40 is bit 6 alone, the middle bar.
            drawSegments(list, 0x40, {x, topLeft.y}, w, height, t, color);
            x += w + t * 2.0f;
        } else {
            x += w;
        }
    }
    return x - topLeft.x;
}

void FrameTimeCounter::buildOverlay(DrawList2D& list) {
    if (!visible_) return;
    const std::string shown = text();
    const float height = 18.0f;
    DrawList2D digits;
    // A scratch list measures the text first: the backing panel needs its width, yet must be added
    // before the digits to lie beneath them.
    const float width = drawSegmentText(digits, shown, {14.0f, 12.0f}, height, Color::white);
    list.addQuad({8.0f, 6.0f}, {width + 12.0f, height + 12.0f}, Color{0.0f, 0.0f, 0.0f, 0.6f});
    drawSegmentText(list, shown, {14.0f, 12.0f}, height, Color{0.4f, 1.0f, 0.4f, 1.0f});
}

}  // namespace engine
