#include "view_argument.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "view_commands.h"
#include "view_readout.h"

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
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);  // from_chars takes only '-'
    if (digits.empty()) return {false, 0, text.empty() ? "a number is missing" : quoted(text) + " is not a number"};
    float value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::result_out_of_range) return {false, 0, quoted(text) + " is beyond what a float holds"};
    if (error != std::errc{} || end != digits.data() + digits.size()) return {false, 0, quoted(text) + " is not a number"};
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
