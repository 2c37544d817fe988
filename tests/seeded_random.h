// A seeded stream of random numbers (splitmix64): the same cases on every CPU and library, so a
// sweep or a differential test draws the same views in the page and under qemu as here.
#pragma once

#include <cstdint>

struct SeededRandom {
    uint64_t state;
    uint64_t next() {
        uint64_t z = (state += 0x9e3779b97f4a7c15u);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
        return z ^ (z >> 31);
    }
    unsigned below(unsigned n) { return static_cast<unsigned>(next() % n); }
    int64_t between(int64_t lo, int64_t hi) { return lo + static_cast<int64_t>(next() % static_cast<uint64_t>(hi - lo + 1)); }
    bool one_in(unsigned n) { return next() % n == 0; }
};
