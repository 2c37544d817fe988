/*
 * Builds both texts from the current view globals; krivon_main draws the frame first, then asks
 * for the readout.
 */
#include "view_readout.h"

#include "float_text.h"
#include "view_state.h"

std::string view_readout() {
    return "x " + shortest_decimal(x_start) + " to " + shortest_decimal(x_end) + ", y " + shortest_decimal(y_start) +
           " to " + shortest_decimal(y_end);
}

std::string view_range_text() { return shortest_decimal(x_start) + ":" + shortest_decimal(x_end); }
