#include "view_readout.h"

#include <charconv>

#include "view_state.h"

std::string shortest_decimal(float value) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    if (error != std::errc{}) return "?";  // 32 characters hold every float; kept for the contract
    return std::string(text, end);
}

std::string view_readout() {
    return "x " + shortest_decimal(x_start) + " to " + shortest_decimal(x_end) + ", y " + shortest_decimal(y_start) +
           " to " + shortest_decimal(y_end);
}
