// The page's address read as a view: percent escapes decoded, malformed ones refused with a reason.
#include <gtest/gtest.h>

#include <string>

#include "address_view.h"

namespace {

struct Address {
    const char* escaped;
    bool ok;
    float start, end;
    std::string reason;
};

TEST(AddressView, DecodesPercentEscapesAndRefusesMalformedOnes) {
    const Address cases[] = {
        {"-4.2:1.8", true, -4.2f, 1.8f, ""},
        {"%2D4.2%3A1.8", true, -4.2f, 1.8f, ""},
        {"-1e%2B1:1", true, -10, 1, ""},
        {"%3Cb%3E:1", false, -5, 5, "'<b>' is not a number"},
        {"%", false, -5, 5, "'%' is not a percent escape"},
        {"%E0%A4%A", false, -5, 5, "'%A' is not a percent escape"},
        {"%ZZ", false, -5, 5, "'%ZZ' is not a percent escape"},
        {"1%:2", false, -5, 5, "'%:2' is not a percent escape"},
        {"1:2%4", false, -5, 5, "'%4' is not a percent escape"},
        {"1:2%", false, -5, 5, "'%' is not a percent escape"},
        {"%252D1:2", false, -5, 5, "'%2D1' is not a number"},
        {"", false, -5, 5, "expected A:B, the two ends of x with a colon between"},
    };
    for (const Address& c : cases) {
        const ViewArgument view = read_address_view(c.escaped);
        EXPECT_EQ(view.ok(), c.ok) << c.escaped;
        EXPECT_EQ(view.range.start, c.start) << c.escaped;
        EXPECT_EQ(view.range.end, c.end) << c.escaped;
        EXPECT_EQ(view.status.reason, c.reason) << c.escaped;
    }
}

}  // namespace
