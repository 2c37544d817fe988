#include "report_picture.h"

#include <algorithm>
#include <cstring>

#include "graphics.h"
#include "screen_layout.h"

namespace {

class ReportCanvas : public PaletteCanvas {
public:
    explicit ReportCanvas(ReportPicture& picture) : picture_(picture) {}
    void fill(int x, int y, int w, int h, uint8_t colour) override {
        for (int row = y; row < y + h; ++row) {
            std::memset(&picture_.pixels[static_cast<size_t>(row) * static_cast<size_t>(picture_.w) + static_cast<size_t>(x)],
                        colour, static_cast<size_t>(w));
        }
    }

private:
    ReportPicture& picture_;
};

}  // namespace

ReportPicture report_picture(const uint8_t* frame, const AroundPicture& around, int scale) {
    const int s = std::clamp(scale, 1, 8);
    ReportPicture r;
    r.w = s * (SURFACE_WIDTH + y_ruler_width);
    r.h = s * (SURFACE_HEIGHT + x_ruler_height + band_height);
    r.pixels.assign(static_cast<size_t>(r.w) * static_cast<size_t>(r.h), BLACK);
    const ScreenLayout layout = place_screen(r.w, r.h);
    r.picture_x = layout.picture.x;
    r.picture_y = layout.picture.y;
    for (int y = 0; y < SURFACE_HEIGHT * s; ++y) {
        const uint8_t* source = frame + static_cast<size_t>(y / s) * SURFACE_WIDTH;
        uint8_t* row = &r.pixels[static_cast<size_t>(r.picture_y + y) * static_cast<size_t>(r.w) + static_cast<size_t>(r.picture_x)];
        for (int x = 0; x < SURFACE_WIDTH * s; ++x) row[x] = source[x / s];
    }
    AroundPicture words;
    words.rulers = around.rulers;
    words.readout = around.readout;
    ReportCanvas canvas(r);
    paint_around(layout, r.w, r.h, words, around_marks | around_labels | around_readout, canvas);
    return r;
}
