#include "report_picture.h"

#include <algorithm>

#include "graphics.h"

namespace {

class ReportCanvas : public PaletteCanvas {
public:
    explicit ReportCanvas(ReportPicture& picture) : picture_(picture) {}
    void fill(int x, int y, int w, int h, uint8_t colour) override {
        for (int row = y; row < y + h; ++row) {
            uint8_t* at = &picture_.pixels[static_cast<size_t>(row) * static_cast<size_t>(picture_.width) + static_cast<size_t>(x)];
            std::fill(at, at + w, colour);
        }
    }

private:
    ReportPicture& picture_;
};

}  // namespace

ReportPicture report_picture(const uint8_t* frame, const AroundPicture& around, int scale) {
    ReportPicture report;
    report.width = (SURFACE_WIDTH + y_ruler_width) * scale;
    report.height = (SURFACE_HEIGHT + x_ruler_height + band_height) * scale;
    report.pixels.assign(static_cast<size_t>(report.width) * static_cast<size_t>(report.height), BLACK);
    const ScreenLayout layout = place_screen(report.width, report.height);
    const PicturePlace& place = layout.picture;
    const int k = place.whole > 0 ? place.whole : 1;
    for (int y = 0; y < place.h; ++y) {
        uint8_t* row = &report.pixels[static_cast<size_t>(place.y + y) * static_cast<size_t>(report.width)];
        const uint8_t* source = frame + static_cast<size_t>(y / k) * SURFACE_WIDTH;
        for (int x = 0; x < place.w; ++x) row[place.x + x] = source[x / k];
    }
    AroundPicture shown = around;
    shown.pointer.clear();
    shown.pointer_column = shown.pointer_row = shown.marked_from = shown.marked_to = -1;
    ReportCanvas canvas(report);
    paint_around(layout, report.width, report.height, shown, around_everything, canvas);
    return report;
}
