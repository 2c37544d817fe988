// Print Screen's file: where it goes, what it holds, and what happens when it cannot be written.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "graphics.h"
#include "message_text.h"
#include "palette.h"
#include "png_file.h"
#include "screenshot.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

class Folder {
public:
    Folder() {
        char name[] = "/tmp/krivon-shot-XXXXXX";
        path_ = mkdtemp(name);
    }
    ~Folder() {
        std::error_code ignored;
        fs::permissions(path_, fs::perms::owner_all, ignored);
        fs::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

TEST(PicturesFolder, FollowsTheXdgSettingsThenPicturesThenTheCurrentDirectory) {
    Folder home;
    std::map<std::string, std::string> env = {{"HOME", home.path()}};
    auto lookup = [&](const char* name) -> const char* {
        const auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(pictures_folder(lookup), home.path() + "/Pictures") << "created when it is missing";
    env["HOME"] = "";
    EXPECT_EQ(pictures_folder(lookup), "") << "no home: the current directory";
    env.erase("HOME");
    EXPECT_EQ(pictures_folder(lookup), "") << "no home: the current directory";
    env["HOME"] = home.path();

    fs::create_directory(home.path() + "/.config");
    std::ofstream(home.path() + "/.config/user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                           << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                           << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(pictures_folder(lookup), home.path() + "/Bilder");

    env["XDG_PICTURES_DIR"] = "/srv/shots";
    EXPECT_EQ(pictures_folder(lookup), "/srv/shots");
}

// A relative value would name a different folder in every current directory: it counts as unset.
TEST(PicturesFolder, RelativeValuesAreIgnored) {
    Folder home, config;
    std::ofstream(config.path() + "/user-dirs.dirs") << "XDG_PICTURES_DIR=\"/srv/from-config\"\n";
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        std::string expected;
    };
    const Case cases[] = {
        {"a relative XDG_PICTURES_DIR", {{"HOME", home.path()}, {"XDG_PICTURES_DIR", "shots"}}, home.path() + "/Pictures"},
        {"a relative HOME", {{"HOME", "home/u"}}, ""},
        {"a relative XDG_CONFIG_HOME", {{"HOME", home.path()}, {"XDG_CONFIG_HOME", "config"}}, home.path() + "/Pictures"},
        {"an absolute XDG_CONFIG_HOME", {{"HOME", home.path()}, {"XDG_CONFIG_HOME", config.path()}}, "/srv/from-config"},
    };
    for (const Case& c : cases) {
        auto lookup = [&](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(pictures_folder(lookup), c.expected) << c.name;
    }
}

TEST(Screenshot, DecodesToExactlyTheFrameAndNeverOverwrites) {
    draw_view(-5.0f, 5.0f);
    Folder folder;
    const std::time_t when = 1'800'000'000;
    const std::string first = save_screenshot(surface_pixels(), folder.path(), when).report();
    const std::string second = save_screenshot(surface_pixels(), folder.path(), when).report();
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string name = folder.path() + "/krivon-" + stamp;
    EXPECT_EQ(first, "krivon: screenshot saved as " + name + ".png");
    EXPECT_EQ(second, "krivon: screenshot saved as " + name + "-2.png");

    IndexedImage image;
    const Status read = read_palette_png(name + ".png", image);
    ASSERT_TRUE(read.ok()) << read.reason;
    EXPECT_EQ(image.width, SURFACE_WIDTH);
    EXPECT_EQ(image.height, SURFACE_HEIGHT);
    EXPECT_EQ(image.pixels, std::vector<uint8_t>(surface_pixels(), surface_pixels() + SURFACE_WIDTH * SURFACE_HEIGHT));

    // What a viewer shows: each pixel's colour, looked up in the file's own palette by libpng.
    RgbImage shown;
    const Status decoded = read_png_rgb(name + ".png", shown);
    ASSERT_TRUE(decoded.ok()) << decoded.reason;
    ASSERT_EQ(shown.rgb.size(), size_t{3} * SURFACE_WIDTH * SURFACE_HEIGHT);
    std::set<uint8_t> colours_seen;
    size_t wrong = 0;
    for (size_t i = 0; i < size_t{SURFACE_WIDTH} * SURFACE_HEIGHT; ++i) {
        const uint8_t index = surface_pixels()[i];
        colours_seen.insert(index);
        const uint32_t argb = 0xFF000000u | uint32_t{shown.rgb[3 * i]} << 16 | uint32_t{shown.rgb[3 * i + 1]} << 8 | shown.rgb[3 * i + 2];
        if (argb != palette_argb(index) && wrong++ == 0) {
            ADD_FAILURE() << "pixel (" << i % SURFACE_WIDTH << ", " << i / SURFACE_WIDTH << ") of colour " << int(index)
                          << " shows as " << std::hex << argb << " instead of " << palette_argb(index);
        }
    }
    EXPECT_EQ(wrong, 0u) << "pixels in the wrong colour";
    EXPECT_GE(colours_seen.size(), 4u) << "the frame holds too few colours for the check to mean much";
}

TEST(Screenshot, UnwritableFolderIsReportedAndLeavesNoFile) {
    draw_view(-5.0f, 5.0f);
    Folder folder;
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    // Permissions do not stop root; a folder of the kernel's own stops everyone.
    const std::string target = geteuid() == 0 ? "/proc" : folder.path();
    const ScreenshotResult refused = save_screenshot(surface_pixels(), target, std::time(nullptr));
    EXPECT_FALSE(refused.saved());
    EXPECT_EQ(refused.status.error_number, geteuid() == 0 ? ENOENT : EACCES) << refused.report();
    EXPECT_EQ(refused.folder, target);
    EXPECT_TRUE(fs::is_empty(folder.path()));
    const ScreenshotResult uncreatable = save_screenshot(surface_pixels(), "/proc/no/such/folder", std::time(nullptr));
    EXPECT_EQ(uncreatable.status.error_number, ENOENT) << uncreatable.report();
    EXPECT_TRUE(uncreatable.path.empty());
}

TEST(Screenshot, MissingFoldersAreCreatedForTheUserAlone) {
    draw_view(-5.0f, 5.0f);
    Folder folder;
    const auto before = fs::status(folder.path()).permissions();
    const std::string target = folder.path() + "/Pictures/Krivon";
    const ScreenshotResult saved = save_screenshot(surface_pixels(), target, 1766400000);
    EXPECT_TRUE(saved.saved()) << saved.report();
    EXPECT_EQ(fs::path(saved.path).parent_path(), target);
    for (const std::string& made : {folder.path() + "/Pictures", target}) {
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
    }
    EXPECT_EQ(fs::status(folder.path()).permissions(), before) << "an existing folder is left as it is";
    std::ofstream(folder.path() + "/file") << "x";
    const std::string blocked = save_screenshot(surface_pixels(), folder.path() + "/file", 1766400000).report();
    EXPECT_EQ(blocked, "krivon: could not save a screenshot in " + folder.path() + "/file: not a folder");
}

}  // namespace

namespace {

TEST(UserDirs, PicturesFolderFollowsTheFileFormat) {
    struct Case {
        const char* name;
        std::string text, expected;
    };
    const Case cases[] = {
        {"$HOME and a folder", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/u/Pictures"},
        {"an absolute path", "XDG_PICTURES_DIR=\"/srv/shots\"\n", "/srv/shots"},
        {"escaped quotes are the value's", "XDG_PICTURES_DIR=\"$HOME/My \\\"Shots\\\"\"\n", "/home/u/My \"Shots\""},
        {"an escaped backslash", "XDG_PICTURES_DIR=\"/srv/a\\\\b\"\n", "/srv/a\\b"},
        {"$HOME alone", "XDG_PICTURES_DIR=\"$HOME\"\n", "/home/u"},
        {"$HOMEX is no $HOME", "XDG_PICTURES_DIR=\"$HOMEX/Shots\"\n", ""},
        {"a relative path", "XDG_PICTURES_DIR=\"Pictures\"\n", ""},
        {"no closing quote", "XDG_PICTURES_DIR=\"$HOME/Pictures\n", ""},
        {"other keys and comments", "# XDG_PICTURES_DIR=\"/no\"\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", ""},
        {"the last line holds", "XDG_PICTURES_DIR=\"/a\"\nXDG_PICTURES_DIR=\"/b\"\n", "/b"},
        {"no newline at the end", "XDG_PICTURES_DIR=\"/srv/shots\"", "/srv/shots"},
    };
    for (const Case& c : cases) EXPECT_EQ(user_dirs_pictures_folder(c.text, "/home/u"), c.expected) << c.name;
}

// A user-dirs.dirs that is a device, a FIFO with no writer or far too large is not read: Print
// Screen must not hang or read without end.
TEST(UserDirs, OnlyASmallRegularFileIsRead) {
    Folder home;
    fs::create_directories(home.path() + "/.config");
    fs::create_directory(home.path() + "/Pictures");
    const std::string file = home.path() + "/.config/user-dirs.dirs";
    std::map<std::string, std::string> env = {{"HOME", home.path()}};
    auto lookup = [&](const char* name) -> const char* {
        const auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
    const std::string fallback = home.path() + "/Pictures";

    fs::create_symlink("/dev/zero", file);
    EXPECT_EQ(pictures_folder(lookup), fallback) << "a link to /dev/zero";
    fs::remove(file);

    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    EXPECT_EQ(pictures_folder(lookup), fallback) << "a FIFO with no writer";
    fs::remove(file);

    std::ofstream(file) << "XDG_PICTURES_DIR=\"/srv/shots\"\n" << std::string(70 * 1024, '#') << "\n";
    EXPECT_EQ(pictures_folder(lookup), fallback) << "a file over 64 KiB";
    std::ofstream(file) << "XDG_PICTURES_DIR=\"/srv/shots\"\n";
    EXPECT_EQ(pictures_folder(lookup), "/srv/shots") << "the same line in a small file";
}

TEST(MessageText, ControlCharactersAreEscaped) {
    struct Case {
        std::string text, expected;
    };
    const Case cases[] = {
        {"/home/u/Pictures", "/home/u/Pictures"},
        {"a\nb", "a\\nb"},
        {"\x1b[2J", "\\x1b[2J"},
        {"tab\there\r", "tab\\there\\r"},
        {std::string("nul\0!", 5), "nul\\x00!"},
        {"del\x7f", "del\\x7f"},
        {"back\\slash", "back\\\\slash"},
        {"Bilder \xc3\xa4", "Bilder \xc3\xa4"},  // UTF-8 stays as it is
        {"\x9d" "2;x\x9c", "\\x9d2;x\\x9c"},      // an 8-bit OSC in raw bytes
        {"\x80 \x9f \xa0 \xff", "\\x80 \\x9f \xa0 \xff"},
        {"\xc0\x9b", "\xc0\\x9b"},  // an overlong form is no character
    };
    for (const TerminalText terminal : {TerminalText::utf8, TerminalText::eight_bit}) {
        for (const Case& c : cases) EXPECT_EQ(printable(c.text, terminal), c.expected) << c.expected;
    }
}

// Characters of valid UTF-8 that control or reorder the text, and to an 8-bit terminal every
// byte of the C1 range, even inside a UTF-8 character (the quotes U+201C and U+201D end in 0x9C
// and 0x9D, an 8-bit terminal's ST and OSC).
TEST(MessageText, C1ControlsAndBidirectionalOverridesAreEscaped) {
    struct Case {
        std::string text, utf8, eight_bit;
    };
    const Case cases[] = {
        {"a\xc2\x9b" "2Jb", "a\\u009b2Jb", "a\xc2\\x9b2Jb"},  // U+009B, CSI
        {"\xc2\x80\xc2\x9f\xc2\xa0", "\\u0080\\u009f\xc2\xa0", "\xc2\\x80\xc2\\x9f\xc2\xa0"},
        {"\xe2\x80\x9dname\xe2\x80\x9c", "\xe2\x80\x9dname\xe2\x80\x9c", "\xe2\\x80\\x9dname\xe2\\x80\\x9c"},
        {"\xe2\x80\xa9\xe2\x80\xaa\xe2\x80\xae\xe2\x80\xaf", "\xe2\x80\xa9\\u202a\\u202e\xe2\x80\xaf",
         "\xe2\\x80\xa9\xe2\\x80\xaa\xe2\\x80\xae\xe2\\x80\xaf"},
        {"\xe2\x81\xa5\xe2\x81\xa6\xe2\x81\xa9\xe2\x81\xaa", "\xe2\x81\xa5\\u2066\\u2069\xe2\x81\xaa",
         "\xe2\\x81\xa5\xe2\\x81\xa6\xe2\\x81\xa9\xe2\\x81\xaa"},
        {"gnp.\xe2\x80\xae" "exe", "gnp.\\u202eexe", "gnp.\xe2\\x80\xae" "exe"},
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80", "\xf0\\x9f\\x98\\x80"},  // U+1F600 as it is in UTF-8
        {"\xe2\x80", "\xe2\\x80", "\xe2\\x80"},                          // cut short
    };
    for (const Case& c : cases) {
        EXPECT_EQ(printable(c.text, TerminalText::utf8), c.utf8) << c.utf8;
        EXPECT_EQ(printable(c.text, TerminalText::eight_bit), c.eight_bit) << c.eight_bit;
    }
}

// A name that is taken, by a dangling link or by another program's file of the same second, passes
// to the next free name: no screenshot is lost, no link followed. The file is created exclusively
// without a check before it, so a name taken at any moment is just a taken name.
TEST(Screenshot, TakenNamesPassToTheNextOne) {
    draw_view(-5.0f, 5.0f);
    Folder folder;
    const std::time_t when = 1766400000;
    const std::string first = save_screenshot(surface_pixels(), folder.path(), when).report();
    const std::string name = first.substr(first.find(folder.path()));
    fs::remove(name);
    fs::create_symlink(folder.path() + "/nowhere/target.png", name);
    const std::string second = save_screenshot(surface_pixels(), folder.path(), when).report();
    EXPECT_EQ(second, "krivon: screenshot saved as " + name.substr(0, name.size() - 4) + "-2.png");
    EXPECT_FALSE(fs::exists(folder.path() + "/nowhere")) << "the link was not followed";
    EXPECT_TRUE(fs::is_symlink(name));
}

// A second has a thousand names: the last of them is given too, and only after it is a save refused.
TEST(Screenshot, AThousandNamesASecondAndNoMore) {
    draw_view(-5.0f, 5.0f);
    Folder folder;
    const std::time_t when = 1766400000;
    const ScreenshotResult first = save_screenshot(surface_pixels(), folder.path(), when);
    ASSERT_TRUE(first.saved()) << first.report();
    const std::string stem = first.path.substr(0, first.path.size() - 4);
    for (int n = 2; n <= 999; ++n) std::ofstream(stem + "-" + std::to_string(n) + ".png") << "taken";
    const ScreenshotResult last = save_screenshot(surface_pixels(), folder.path(), when);
    EXPECT_EQ(last.path, stem + "-1000.png") << last.report();
    const ScreenshotResult refused = save_screenshot(surface_pixels(), folder.path(), when);
    EXPECT_FALSE(refused.saved()) << refused.report();
    EXPECT_EQ(refused.status.reason, "every name for this second is taken");
}

TEST(Screenshot, TwoSaversInOneFolderLoseNothing) {
    draw_view(-5.0f, 5.0f);
    Folder folder;
    const std::time_t when = 1766400000;
    std::vector<std::string> reports[2];
    std::vector<std::thread> savers;
    for (auto& r : reports) {
        savers.emplace_back([&r, &folder, when] {
            for (int i = 0; i < 200; ++i) r.push_back(save_screenshot(surface_pixels(), folder.path(), when).report());
        });
    }
    for (auto& t : savers) t.join();
    std::set<std::string> saved;
    for (const auto& r : reports) {
        for (const std::string& line : r) {
            EXPECT_EQ(line.rfind("krivon: screenshot saved as ", 0), 0u) << line;
            saved.insert(line);
        }
    }
    EXPECT_EQ(saved.size(), 400u) << "every report names a file of its own";
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator{}), 400);
}

// A file size limit makes the write fail as a full disk does: the system's reason is reported in
// one line, and no partial file is left.
TEST(Screenshot, FailedWriteReportsTheSystemsReason) {
    draw_view(-5.0f, 5.0f);
    Folder folder;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &limit);
        const std::string target = folder.path() + "/new/shots";
        const std::string report = save_screenshot(surface_pixels(), target, 1766400000).report();
        const bool said = report == "krivon: could not save a screenshot in " + target + ": File too large";
        if (!said) std::fprintf(stderr, "report: %s\n", report.c_str());
        _exit(said ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's report is on standard error";
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator{}), 0)
        << "no partial file, and the folders this save made are removed";
}

TEST(Screenshot, FolderNamesAreQuotedWithoutControlCharacters) {
    draw_view(-5.0f, 5.0f);
    const ScreenshotResult result = save_screenshot(surface_pixels(), "/proc/no\nsuch\x1b[2Jfolder", 1766400000);
    EXPECT_EQ(result.report(), "krivon: could not save a screenshot in /proc/no\\nsuch\\x1b[2Jfolder: " + result.status.reason);
    EXPECT_FALSE(result.status.reason.empty());
}

}  // namespace

namespace {

// Every file in `folder`, with the folders under it, as paths relative to it.
std::vector<std::string> everything_in(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) found.push_back(entry.path().lexically_relative(folder));
    return found;
}

// A folder whose path cannot hold the file fails before anything is made, with the reason: no
// nested folders are left behind, and a NUL byte is not taken as the end of the name.
TEST(Screenshot, APathThatCannotHoldTheFileMakesNothing) {
    draw_view(-5.0f, 5.0f);
    Folder folder;
    std::string deep = folder.path();
    for (int i = 0; i < 25; ++i) deep += "/" + std::string(200, 'd');
    struct Case {
        const char* name;
        std::string target, reason;
    };
    const Case cases[] = {
        {"a path over PATH_MAX", deep, "File name too long"},
        {"a name over NAME_MAX", folder.path() + "/new/" + std::string(256, 'n') + "/shots", "File name too long"},
        {"a NUL byte", folder.path() + "/nu" + std::string(1, '\0') + "ll/shots", "a file name cannot hold a NUL byte"},
    };
    for (const Case& c : cases) {
        const ScreenshotResult result = save_screenshot(surface_pixels(), c.target, 1766400000);
        EXPECT_FALSE(result.saved()) << c.name;
        EXPECT_EQ(result.status.reason, c.reason) << c.name;
        EXPECT_TRUE(result.path.empty()) << c.name;
        EXPECT_EQ(everything_in(folder.path()), std::vector<std::string>{}) << c.name;
    }
}

// The report is the result in one line; the reason's own bytes are escaped like the paths'.
TEST(Screenshot, ReportTellsTheResult) {
    ScreenshotResult saved{"/p", "/p/krivon-1.png", {}};
    EXPECT_EQ(saved.report(), "krivon: screenshot saved as /p/krivon-1.png");
    ScreenshotResult failed{"/p\x9b", "", Status::failure("no\x1b")};
    EXPECT_EQ(failed.report(), "krivon: could not save a screenshot in /p\\x9b: no\\x1b");
    ScreenshotResult here{"", "", Status::from_errno(EACCES)};
    EXPECT_EQ(here.report(), "krivon: could not save a screenshot in the current directory: Permission denied");
}

class ScreenshotFiles : public ::testing::TestWithParam<ScreenshotFile> {};

// A signal that ends the program comes half-way through writing (the file size limit's SIGXFSZ,
// as a SIGHUP might): the program ends, but only once the save has removed what it made, so no
// krivon-*.png is left, partial or otherwise, nor a folder made for it.
TEST_P(ScreenshotFiles, ASaveStoppedHalfWayLeavesNoScreenshot) {
    draw_view(-5.0f, 5.0f);
    Folder folder;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit no_core{0, 0}, limit{1000, 1000};
        setrlimit(RLIMIT_CORE, &no_core);
        signal(SIGXFSZ, SIG_DFL);
        setrlimit(RLIMIT_FSIZE, &limit);
        save_screenshot(surface_pixels(), folder.path() + "/new", 1766400000, "", GetParam());
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the signal ended the program";
    EXPECT_EQ(everything_in(folder.path()), std::vector<std::string>{}) << "what the save made was removed first";
}

// Either way of making the file saves the frame under the same names, and leaves nothing else.
TEST_P(ScreenshotFiles, SavesUnderTheFirstFreeNameAndNothingElse) {
    draw_view(-5.0f, 5.0f);
    Folder folder;
    const ScreenshotResult first = save_screenshot(surface_pixels(), folder.path(), 1766400000, "", GetParam());
    const ScreenshotResult second = save_screenshot(surface_pixels(), folder.path(), 1766400000, "", GetParam());
    ASSERT_TRUE(first.saved()) << first.report();
    ASSERT_TRUE(second.saved()) << second.report();
    EXPECT_EQ(second.path, first.path.substr(0, first.path.size() - 4) + "-2.png");
    IndexedImage image;
    ASSERT_TRUE(read_palette_png(second.path, image).ok());
    EXPECT_EQ(image.pixels, screen_now());
    std::vector<std::string> names = everything_in(folder.path()), expected = {fs::path(first.path).filename(),
                                                                                fs::path(second.path).filename()};
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

// Either way, the file says what it shows: the program, the view, the version, and when.
TEST_P(ScreenshotFiles, CarriesTheViewInItsTextChunks) {
    draw_view(-5.0f, 5.0f);
    Folder folder;
    const std::string readout = "x -5 to 5, y -5.98266 to 5.9932766";
    const ScreenshotResult saved = save_screenshot(surface_pixels(), folder.path(), 1766400000, readout, GetParam());
    ASSERT_TRUE(saved.saved()) << saved.report();
    std::vector<PngText> texts;
    ASSERT_TRUE(read_png_texts(saved.path, texts).ok());
    std::map<std::string, std::string> chunks;
    for (const PngText& t : texts) chunks[t.key] = t.text;
    const std::map<std::string, std::string> expected = {
        {"Title", "Krivon v1.2"},
        {"Description", readout},
        {"Software", "krivon 1.2"},
        {"Creation Time", "Mon, 22 Dec 2025 10:40:00 GMT"},
    };
    EXPECT_EQ(chunks, expected);
    EXPECT_EQ(texts.size(), expected.size()) << "each chunk once";
    IndexedImage image;
    ASSERT_TRUE(read_palette_png(saved.path, image).ok());
    EXPECT_EQ(image.pixels, screen_now()) << "the chunks leave the pixels as they are";
}

INSTANTIATE_TEST_SUITE_P(Screenshot, ScreenshotFiles,
                         ::testing::Values(ScreenshotFile::unnamed_first, ScreenshotFile::temporary_name),
                         [](const ::testing::TestParamInfo<ScreenshotFile>& info) {
                             return info.param == ScreenshotFile::unnamed_first ? "unnamed" : "temporary_name";
                         });

}  // namespace
