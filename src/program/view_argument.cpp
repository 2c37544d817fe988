#include "view_argument.h"

#include <cmath>

#include "float_text.h"
#include "view_commands.h"

namespace {

struct Number {
    bool ok = false;
    float value = 0;
    std::string reason;
};

std::string quoted(std::string_view text) {
    std::string q(1, '\'');
    q.append(text).push_back('\'');
    return q;
}

Number read_number(std::string_view text) {
    if (text.empty()) return {false, 0, "a number is missing"};
    float value = 0;
    const FloatText read = read_float(text, value);
    if (read == FloatText::out_of_range) return {false, 0, quoted(text) + " is beyond what a float holds"};
    if (read != FloatText::ok) return {false, 0, quoted(text) + " is not a number"};
    if (!std::isfinite(value)) return {false, 0, quoted(text) + " is not a finite number"};
    if (std::fabs(value) > view_limit) {
        return {false, 0, quoted(text) + " lies beyond the view's limit, -" + shortest_decimal(view_limit) + " to " + shortest_decimal(view_limit)};
    }
    return {true, value, ""};
}

}  // namespace

ViewArgument read_view_argument(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) return {false, initial_view, "expected A:B, the two ends of x with a colon between"};
    const Number a = read_number(text.substr(0, colon));
    if (!a.ok) return {false, initial_view, a.reason};
    const Number b = read_number(text.substr(colon + 1));
    if (!b.ok) return {false, initial_view, b.reason};
    if (!(a.value < b.value)) {
        return {false, initial_view,
                "the start " + shortest_decimal(a.value) + " is not less than the end " + shortest_decimal(b.value)};
    }
    return {true, {a.value, b.value}, ""};
}
