#include "sixel_image.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

#include "palette.h"

namespace {

constexpr int band_height = 6;  // a sixel character covers six rows
constexpr int palette_size = static_cast<int>(vga_palette.size());
constexpr int background = 0;  // the palette's black: left unset
constexpr int no_register = -1;

// A colour as a register holds it: percent of each channel.
struct Percent {
    int r, g, b;
    int key() const { return (r * 101 + g) * 101 + b; }
};

Percent percent_of(uint32_t rgb) {
    return {sixel_percent(static_cast<uint8_t>(rgb >> 16)), sixel_percent(static_cast<uint8_t>(rgb >> 8)),
            sixel_percent(static_cast<uint8_t>(rgb))};
}

Percent percent_of(Rgb c) { return {sixel_percent(c.r), sixel_percent(c.g), sixel_percent(c.b)}; }

// The colour registers of an image and which one each pixel takes (a register never used is left
// undefined).
struct Registers {
    std::vector<Percent> colours;  // by register number; 0..15 the palette's
    std::vector<bool> used;
    std::unordered_map<uint32_t, int> of_rgb;  // a smoothed picture's colours, each once
};

Registers palette_registers(const TerminalPicture& picture) {
    Registers out;
    for (const Rgb c : vga_palette) out.colours.push_back(percent_of(c));
    out.used.assign(palette_size, false);
    for (int y = 0; y < picture.height; y += picture.frame ? picture.whole : 1) {
        for (int x = 0; x < picture.width; x += picture.frame ? picture.whole : 1) out.used[picture.index(x, y)] = true;
    }
    return out;
}

// A channel's percent rounded to a multiple of `step`, within 0..100.
int coarser(int percent, int step) { return std::min(100, (percent + step / 2) / step * step); }

Registers blend_registers(const TerminalPicture& picture) {
    Registers out;
    for (const Rgb c : vga_palette) out.colours.push_back(percent_of(c));
    std::unordered_map<int, int> palette_register;
    for (int i = 0; i < palette_size; ++i) palette_register.emplace(out.colours[static_cast<size_t>(i)].key(), i);
    // The colours, each once; the blends rounded to coarser steps until they take the registers
    // left.
    std::unordered_map<uint32_t, Percent> colours;
    for (const uint32_t rgb : picture.rgb) colours.emplace(rgb, percent_of(rgb));
    int step = 1;
    std::unordered_map<int, int> blend_register;
    for (;; ++step) {
        blend_register.clear();
        int next = palette_size;
        bool fits = true;
        for (const auto& [rgb, p] : colours) {
            if (palette_register.count(p.key())) continue;
            const Percent q{coarser(p.r, step), coarser(p.g, step), coarser(p.b, step)};
            if (blend_register.count(q.key())) continue;
            if (next == sixel_registers) {
                fits = false;
                break;
            }
            blend_register.emplace(q.key(), next++);
        }
        if (fits) break;
    }
    out.colours.resize(static_cast<size_t>(palette_size) + blend_register.size());
    for (const auto& [key, reg] : blend_register) out.colours[static_cast<size_t>(reg)] = {key / 10201, key / 101 % 101, key % 101};
    out.used.assign(out.colours.size(), false);
    for (const auto& [rgb, p] : colours) {
        const auto palette_hit = palette_register.find(p.key());
        const int reg = palette_hit != palette_register.end()
                            ? palette_hit->second
                            : blend_register.at(Percent{coarser(p.r, step), coarser(p.g, step), coarser(p.b, step)}.key());
        out.of_rgb.emplace(rgb, reg);
        out.used[static_cast<size_t>(reg)] = true;
    }
    return out;
}

// The register of pixel (x, y); no_register for the background.
int register_at(const TerminalPicture& picture, const Registers& registers, int x, int y) {
    const int reg = picture.indexed()
                        ? picture.index(x, y)
                        : registers.of_rgb.at(picture.rgb[static_cast<size_t>(y) * static_cast<size_t>(picture.width) +
                                                          static_cast<size_t>(x)]);
    return reg == background ? no_register : reg;
}

// Appends `count` copies of the sixel character for `bits`, as a repeat where that is shorter.
void append_run(std::string& out, int count, uint8_t bits) {
    const char ch = static_cast<char>('?' + bits);
    if (count > 3) {
        out += '!';
        out += std::to_string(count);
        out += ch;
    } else {
        out.append(static_cast<size_t>(count), ch);
    }
}

}  // namespace

int sixel_percent(uint8_t channel) { return (channel * 100 + 127) / 255; }

std::string sixel_image(const TerminalPicture& picture) {
    const int width = picture.width, height = picture.height;
    Registers registers = picture.indexed() ? palette_registers(picture) : blend_registers(picture);
    registers.used[background] = false;
    std::string out;
    out.reserve(32 * 1024);
    out += "\x1bP0;1;0q\"1;1;" + std::to_string(width) + ';' + std::to_string(height);
    for (size_t c = 0; c < registers.colours.size(); ++c) {
        if (!registers.used[c]) continue;
        const Percent p = registers.colours[c];
        out += '#' + std::to_string(c) + ";2;" + std::to_string(p.r) + ';' + std::to_string(p.g) + ';' + std::to_string(p.b);
    }
    const size_t count = registers.colours.size();
    const size_t w = static_cast<size_t>(width);
    // For each band, the six-row bit masks of every register at every column.
    std::vector<uint8_t> masks(count * w);
    std::vector<int> pixels_of(count);
    std::vector<uint8_t> later(w);  // the pixels of the registers still to be drawn in the band
    std::vector<int> order;
    for (int band_top = 0; band_top < height; band_top += band_height) {
        order.clear();
        std::fill(pixels_of.begin(), pixels_of.end(), 0);
        std::fill(later.begin(), later.end(), 0);
        for (int r = 0; r < band_height && band_top + r < height; ++r) {
            for (size_t x = 0; x < w; ++x) {
                const int c = register_at(picture, registers, static_cast<int>(x), band_top + r);
                if (c == no_register) continue;
                const size_t at = static_cast<size_t>(c) * w;
                if (pixels_of[static_cast<size_t>(c)]++ == 0) {
                    std::fill_n(masks.begin() + static_cast<std::ptrdiff_t>(at), w, 0);
                    order.push_back(c);
                }
                masks[at + x] |= static_cast<uint8_t>(1u << r);
                later[x] |= static_cast<uint8_t>(1u << r);
            }
        }
        // Registers drawn in turn, the most pixels first; later ones paint over earlier ones, so a
        // register's bits may also cover the pixels of those after it wherever that lengthens a
        // run of one character.
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return pixels_of[static_cast<size_t>(a)] > pixels_of[static_cast<size_t>(b)]; });
        bool first = true;
        std::string pass;
        for (const int c : order) {
            const uint8_t* own = masks.data() + static_cast<size_t>(c) * w;
            if (!first) out += '$';  // back to the band's first column for the next register
            first = false;
            out += '#' + std::to_string(c);
            int run = 0;
            uint8_t bits = 0;
            int tail_run = 0;  // a run of empty characters not yet written: dropped at the end
            for (size_t x = 0; x < w; ++x) {
                later[x] &= static_cast<uint8_t>(~own[x]);
                const uint8_t most = own[x] | later[x];
                uint8_t b;
                if (run > 0 && (own[x] & ~bits) == 0 && (bits & ~most) == 0) {
                    b = bits;
                } else {
                    b = own[x] == 0 ? 0 : most;
                }
                if (run > 0 && b != bits) {
                    append_run(out, run, bits);
                    run = 0;
                }
                bits = b;
                ++run;
                tail_run = b == 0 ? run : 0;
            }
            if (run > 0 && tail_run == 0) append_run(out, run, bits);
        }
        if (band_top + band_height < height) out += '-';
    }
    out += "\x1b\\";
    return out;
}
