// --view's reader (which the page's #x= address is read by too): whatever the text, a view it
// takes is finite, in order and within the limit, and its readout's ends read back as the same view.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "float_text.h"
#include "view_argument.h"
#include "view_commands.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ViewArgument view = read_view_argument(text);
    if (!view.ok()) {
        if (view.status.reason.empty()) std::abort();
        if (view.range.start != initial_view.start || view.range.end != initial_view.end) std::abort();
        return 0;
    }
    const XRange r = view.range;
    if (!std::isfinite(r.start) || !std::isfinite(r.end) || !(r.start < r.end)) std::abort();
    if (std::fabs(r.start) > view_limit || std::fabs(r.end) > view_limit) std::abort();
    const ViewArgument again = read_view_argument(shortest_decimal(r.start) + ":" + shortest_decimal(r.end));
    if (!again.ok() || again.range.start != r.start || again.range.end != r.end) std::abort();
    return 0;
}
