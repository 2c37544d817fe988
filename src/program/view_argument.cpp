/*
 * Reads the starting x range from text in two stages: each side of the colon is checked as a
 * number by itself, then the two are compared. The first failure ends the reading, and its reason
 * travels back in a Status beside the initial view, so a caller has a usable range even after a
 * refusal.
 */
#include "view_argument.h"

#include <cmath>
#include <utility>

#include "float_text.h"
#include "view_commands.h"

namespace {

struct Number {
    float value = 0;
    Status status;
};

Number refused(std::string reason) { return {0, Status::failure(std::move(reason))}; }

std::string quoted(std::string_view text) {
    std::string q(1, '\'');
    q.append(text).push_back('\'');
    return q;
}

Number read_number(std::string_view text) {
    if (text.empty()) return refused("a number is missing");
    float value = 0;
    const FloatText read = read_float(text, value);
    if (read == FloatText::out_of_range) return refused(quoted(text) + " is beyond what a float holds");
    if (read != FloatText::ok) return refused(quoted(text) + " is not a number");
    // The float reader accepts "inf" and "nan" as text, so they have to be turned away here,
    // before the limit is compared.
    if (!std::isfinite(value)) return refused(quoted(text) + " is not a finite number");
    if (std::fabs(value) > view_limit) {
        return refused(quoted(text) + " lies beyond the view's limit, -" + shortest_decimal(view_limit) + " to " + shortest_decimal(view_limit));
    }
    return {value, {}};
}

}  // namespace

ViewArgument read_view_argument(std::string_view text) {
    const auto refused_view = [](Status why) { return ViewArgument{initial_view, std::move(why)}; };
    // The first colon splits the text; in "1:2:3" the second part is "2:3", which is then refused
    // as not a number.
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return refused_view(Status::failure("expected A:B, the two ends of x with a colon between"));
    }
    const Number a = read_number(text.substr(0, colon));
    if (!a.status.ok()) return refused_view(a.status);
    const Number b = read_number(text.substr(colon + 1));
    if (!b.status.ok()) return refused_view(b.status);
    // Equal ends are refused too, since a range of no width fails the strict comparison.
    if (!(a.value < b.value)) {
        return refused_view(Status::failure("the start " + shortest_decimal(a.value) + " is not less than the end " +
                                            shortest_decimal(b.value)));
    }
    return {{a.value, b.value}, {}};
}
