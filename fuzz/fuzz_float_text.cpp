// The float reader and writer: every float written reads back as itself, in the text
// std::to_chars writes; any text the reader takes reads as std::from_chars reads it.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "float_text.h"

namespace {

bool same_float(float a, float b) { return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first four bytes as a float: written shortest, as to_chars does, and read back.
    if (size >= 4) {
        float value = 0;
        std::memcpy(&value, data, sizeof value);
        const std::string text = shortest_decimal(value);
        char expected[64];
        const auto written = std::to_chars(expected, expected + sizeof expected, value);
        if (text != std::string_view(expected, static_cast<size_t>(written.ptr - expected))) std::abort();
        float back = 0;
        if (read_float(text, back) != FloatText::ok || !same_float(back, value)) std::abort();
    }
    // All of it as text: where the reader takes a plain decimal, from_chars reads the same float.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    float value = 0;
    const FloatText read = read_float(text, value);
    std::string_view plain = text;
    if (!plain.empty() && plain.front() == '+') plain.remove_prefix(1);  // from_chars takes no '+'
    const bool decimal = !plain.empty() && plain.find_first_not_of("0123456789.eE+-") == std::string_view::npos &&
                         plain.substr(plain.front() == '-' ? 1 : 0, 1) != "+" && plain.substr(plain.front() == '-' ? 1 : 0, 1) != "-";
    if (read == FloatText::ok && decimal) {
        float expected = 0;
        const auto r = std::from_chars(plain.data(), plain.data() + plain.size(), expected);
        if (r.ec != std::errc{} || r.ptr != plain.data() + plain.size() || !same_float(expected, value)) std::abort();
    }
    return 0;
}
