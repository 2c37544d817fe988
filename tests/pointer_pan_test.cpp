// The wheel's flicks, as a pure function of times.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "pointer_pan.h"

namespace {

// Feeds lists of notch times in order through wheel_notch_steps and checks which notches count as
// steps. Two distances decide: 25 ms after the notch before still belongs to the flick while 26 ms
// starts a new one, and within a spin a notch 120 ms after its first step counts again.
TEST(WheelFlick, NotchesWithinTheGapAreOneStepAndALongSpinOneEveryLimit) {
    struct Case {
        const char* name;
        std::vector<uint32_t> notches_ms;
        // Needs one entry for each time in notches_ms, because the loop reads both with the same
        // index.
        std::vector<bool> steps;
    };
    const Case cases[] = {
        {"one notch", {1000}, {true}},
        {"notches far apart: each a step", {1000, 1026, 1100}, {true, true, true}},
        {"within the gap: one flick", {1000, 1025, 1050}, {true, false, false}},
        {"a notch at the very clock start", {0, 10}, {true, false}},
        {"a spin of 16 notches 16 ms apart over 240 ms: a step, and another 120 ms on",
         {0, 16, 32, 48, 64, 80, 96, 112, 128, 144, 160, 176, 192, 208, 224, 240},
         {true, false, false, false, false, false, false, false, true, false, false, false, false, false, false, false}},
        {"a spin's notch exactly 120 ms after its first: the next step",
         {0, 20, 40, 60, 80, 100, 120}, {true, false, false, false, false, false, true}},
        {"many at the same millisecond", {500, 500, 500, 500}, {true, false, false, false}},
        {"across the clock's wrap-around", {4294967290u, 4, 40}, {true, false, true}},
        {"a clock that goes back starts a new flick", {1000, 900}, {true, true}},
    };
    for (const Case& c : cases) {
        // The flick carries state from one notch to the next, so each case needs a new one. From
        // 4294967290 to 4 is 10 ms modulo 2^32, within the gap.
        WheelFlick flick;
        for (size_t i = 0; i < c.notches_ms.size(); ++i) {
            EXPECT_EQ(wheel_notch_steps(flick, c.notches_ms[i]), c.steps[i]) << c.name << ", notch " << i;
        }
    }
}

}  // namespace
