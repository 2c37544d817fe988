// The view a run starts at: x from -5 to 5, or the range the user asks for ("A:B", as the
// readout writes it).
#pragma once

#include <string>
#include <string_view>

#include "status.h"
#include "view_commands.h"
#include "x_range.h"


struct ViewArgument {
    XRange range = initial_view;
    Status status;  // ok, or why the text was refused, in a few words

    bool ok() const { return status.ok(); }
};

// Reads "A:B": two decimals a float reads (no locale, '.' for the point, an exponent allowed, an
// optional sign), A less than B, both finite and within ±view_limit, the bound the keys keep.
// Refused text leaves the initial view in `range`.
ViewArgument read_view_argument(std::string_view text);
