// Drags and the wheel's flicks, as pure functions of distances and times.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "pointer_pan.h"

namespace {

TEST(DragSteps, AStepForEachFifthOfThePictureAndAtLeastOneForASwipe) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double dragged, width;
        bool released;
        int steps;
    };
    const Case cases[] = {
        {"no movement", 0, 640, false, 0},
        {"short of a fifth while dragging", 127.9, 640, false, 0},
        {"a fifth to the right: the left arrow's step", 128, 640, false, 1},
        {"a fifth to the left: the right arrow's step", -128, 640, false, -1},
        {"just short of two fifths", 255.9, 640, false, 1},
        {"a 40 px swipe on a 640 px picture, released", 40, 640, true, 1},
        {"a 40 px swipe to the left, released", -40, 640, true, -1},
        {"39 px released: too short to pan", 39.9, 640, true, 0},
        {"40 px while still dragging: no step yet", 40, 640, false, 0},
        {"a 150 px swipe on a 640 px picture", 150, 640, true, 1},
        {"a 400 px swipe on a 640 px picture", 400, 640, true, 3},
        {"a 400 px swipe on a 1024 px picture", 400, 1024, true, 1},
        {"a 400 px swipe on a 213 px phone picture", 400, 213, true, 9},
        {"a picture without width", 500, 0, true, 0},
        {"a negative width", 500, -640, true, 0},
        {"a width that is not a number", 500, nan, true, 0},
        {"a drag that is not a number", nan, 640, true, 0},
        {"an infinite drag", inf, 640, true, 0},
        {"a drag of a million pictures is clamped", 640e6, 640, false, 1000},
        {"and to the left", -640e6, 640, false, -1000},
        {"a picture a hair wide", 1, 1e-300, false, 1000},
    };
    for (const Case& c : cases) EXPECT_EQ(drag_steps(c.dragged, c.width, c.released), c.steps) << c.name;
}

TEST(WheelFlick, NotchesWithinTheGapAreOneStepAndALongSpinOneEveryLimit) {
    struct Case {
        const char* name;
        std::vector<uint32_t> notches_ms;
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
        WheelFlick flick;
        for (size_t i = 0; i < c.notches_ms.size(); ++i) {
            EXPECT_EQ(wheel_notch_steps(flick, c.notches_ms[i]), c.steps[i]) << c.name << ", notch " << i;
        }
    }
}

}  // namespace
