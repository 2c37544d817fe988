// Floats as text: the program's own writer and reader against the standard library's.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <locale.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "float_text.h"

namespace {

std::string standard_text(float value) {
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc{} ? std::string(text, end) : "?";
}

float from_bits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Floats of every exponent: a spread of bit patterns, every power of two and its neighbours
// (where the interval that reads back as a float is lopsided), and the values the views meet.
std::vector<float> sample_floats() {
    std::vector<float> floats;
    for (uint64_t bits = 1; bits < 0x7F800000u; bits += 31337) floats.push_back(from_bits(uint32_t(bits)));
    for (int e = -149; e <= 127; ++e) {
        const float p = std::ldexp(1.0f, e);
        floats.insert(floats.end(), {p, std::nextafter(p, 0.0f), std::nextafter(p, INFINITY)});
    }
    floats.insert(floats.end(), {5.0f, 1.8f, 4.2f, 2.6e19f, 1e-45f, std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min()});
    return floats;
}

TEST(FloatText, WritesTheShortestDecimalAsToCharsDoes) {
    int differ = 0;
    std::string first;
    for (const float f : sample_floats()) {
        for (const float v : {f, -f}) {
            const std::string ours = shortest_decimal(v), theirs = standard_text(v);
            if (ours == theirs) continue;
            if (differ++ < 5) first += " " + theirs + " written " + ours + ";";
        }
    }
    EXPECT_EQ(differ, 0) << "first:" << first;
    EXPECT_EQ(shortest_decimal(0.0f), "0");
    EXPECT_EQ(shortest_decimal(-0.0f), "-0");
    EXPECT_EQ(shortest_decimal(INFINITY), "inf");
    EXPECT_EQ(shortest_decimal(-INFINITY), "-inf");
    EXPECT_EQ(shortest_decimal(NAN), "nan");
}

TEST(FloatText, ReadsBackWhatItWrites) {
    int differ = 0;
    for (const float f : sample_floats()) {
        float back = 0;
        differ += read_float(shortest_decimal(f), back) != FloatText::ok || back != f;
    }
    EXPECT_EQ(differ, 0);
}

TEST(FloatText, ReadsDecimalsAndNothingElse) {
    struct Case {
        std::string text;
        FloatText result;
        float value;
    };
    const Case cases[] = {
        {"5", FloatText::ok, 5.0f},         {"-1.8", FloatText::ok, -1.8f},     {"+2", FloatText::ok, 2.0f},
        {".5", FloatText::ok, 0.5f},        {"5.", FloatText::ok, 5.0f},        {"3e1", FloatText::ok, 30.0f},
        {"2.5E-3", FloatText::ok, 2.5e-3f}, {"1e-45", FloatText::ok, 1e-45f},   {"-INF", FloatText::ok, -INFINITY},
        {"Infinity", FloatText::ok, INFINITY},
        {"1e39", FloatText::out_of_range, 7.0f}, {"1e-50", FloatText::out_of_range, 7.0f},
        {"", FloatText::not_a_number, 7.0f},     {".", FloatText::not_a_number, 7.0f},
        {"1e", FloatText::not_a_number, 7.0f},   {"0x10", FloatText::not_a_number, 7.0f},
        {" 1", FloatText::not_a_number, 7.0f},   {"1 ", FloatText::not_a_number, 7.0f},
        {"1,5", FloatText::not_a_number, 7.0f},  {"--1", FloatText::not_a_number, 7.0f},
        {"1.2.3", FloatText::not_a_number, 7.0f}, {"infinit", FloatText::not_a_number, 7.0f},
    };
    for (const Case& c : cases) {
        float value = 7.0f;
        EXPECT_EQ(read_float(c.text, value), c.result) << "'" << c.text << "'";
        EXPECT_EQ(value, c.value) << "'" << c.text << "'";
    }
    float nan_value = 0;
    EXPECT_EQ(read_float("nan", nan_value), FloatText::ok);
    EXPECT_TRUE(std::isnan(nan_value));
}

// German numbers, whose decimal point is a comma, for the whole process while it lives. Where the
// system has no de_DE.UTF-8 installed, the locale's definition (Debian's locales package) is
// compiled by localedef into a folder of the test's own, found through LOCPATH.
class CommaLocale {
public:
    CommaLocale() {
        if (std::setlocale(LC_ALL, "de_DE.UTF-8")) return;
        char name[] = "/tmp/krivon-locale-XXXXXX";
        if (!mkdtemp(name)) return;
        folder_ = name;
        const std::string target = folder_ + "/de_DE.UTF-8";
        const char* argv[] = {"localedef", "-i", "de_DE", "-f", "UTF-8", target.c_str(), nullptr};
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t child = -1;
        int status = -1;
        if (posix_spawnp(&child, "localedef", &quiet, nullptr, const_cast<char**>(argv), environ) == 0) {
            waitpid(child, &status, 0);
        }
        posix_spawn_file_actions_destroy(&quiet);
        setenv("LOCPATH", folder_.c_str(), 1);
        std::setlocale(LC_ALL, "de_DE.UTF-8");
    }
    ~CommaLocale() {
        std::setlocale(LC_ALL, "C");
        unsetenv("LOCPATH");
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // Whether the C library now writes numbers with a comma.
    bool in_effect() const {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 1.5);
        return std::string(text) == "1,5";
    }

private:
    std::string folder_;
};

// Under a locale whose decimal point is a comma (set by the program's libraries, say), numbers are
// still written and read with a point, exactly as in the C locale.
TEST(FloatText, WritesAndReadsTheSameUnderACommaLocale) {
    const CommaLocale german;
    if (!german.in_effect()) {
        GTEST_SKIP() << "no de_DE.UTF-8 locale, and localedef could not make one (tools/install-deps --test "
                        "installs the locales package that holds its definition)";
    }
    int differ = 0;
    std::string first;
    for (const float f : sample_floats()) {
        for (const float v : {f, -f}) {
            const std::string written = shortest_decimal(v), expected = standard_text(v);
            float back = 0;
            const bool same = written == expected && read_float(written, back) == FloatText::ok && back == v;
            if (!same && differ++ < 5) first.append(" ").append(expected).append(" written ").append(written).append(";");
        }
    }
    EXPECT_EQ(differ, 0) << "first:" << first;
    float value = 7.0f;
    EXPECT_EQ(read_float("-1.8", value), FloatText::ok);
    EXPECT_EQ(value, -1.8f);
    EXPECT_EQ(read_float("1,5", value), FloatText::not_a_number) << "the comma is no decimal point here either";
    EXPECT_EQ(read_float("2.5E-3", value), FloatText::ok);
    EXPECT_EQ(value, 2.5e-3f);
}

}  // namespace
