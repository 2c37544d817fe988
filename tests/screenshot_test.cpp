// Print Screen's file: where it goes, what it holds, and what happens when it cannot be written.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "graphics.h"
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
    EXPECT_EQ(pictures_folder(lookup), "") << "no folder: the current directory";

    fs::create_directory(home.path() + "/Pictures");
    EXPECT_EQ(pictures_folder(lookup), home.path() + "/Pictures");

    fs::create_directory(home.path() + "/.config");
    std::ofstream(home.path() + "/.config/user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                           << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                           << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(pictures_folder(lookup), home.path() + "/Bilder");

    env["XDG_PICTURES_DIR"] = "/srv/shots";
    EXPECT_EQ(pictures_folder(lookup), "/srv/shots");
}

TEST(Screenshot, DecodesToExactlyTheFrameAndNeverOverwrites) {
    draw_view(-5.0f, 5.0f);
    Folder folder;
    const std::time_t when = 1'800'000'000;
    const std::string first = save_screenshot(surface_pixels(), folder.path(), when);
    const std::string second = save_screenshot(surface_pixels(), folder.path(), when);
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string name = folder.path() + "/krivon-" + stamp;
    EXPECT_EQ(first, "krivon: screenshot saved as " + name + ".png");
    EXPECT_EQ(second, "krivon: screenshot saved as " + name + "-2.png");

    IndexedImage image;
    std::string error;
    ASSERT_TRUE(read_palette_png(name + ".png", image, error)) << error;
    EXPECT_EQ(image.width, SURFACE_WIDTH);
    EXPECT_EQ(image.height, SURFACE_HEIGHT);
    EXPECT_EQ(image.pixels, std::vector<uint8_t>(surface_pixels(), surface_pixels() + SURFACE_WIDTH * SURFACE_HEIGHT));
}

TEST(Screenshot, UnwritableFolderIsReportedAndLeavesNoFile) {
    draw_view(-5.0f, 5.0f);
    Folder folder;
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    // Permissions do not stop root; a folder of the kernel's own stops everyone.
    const std::string target = geteuid() == 0 ? "/proc" : folder.path();
    const std::string report = save_screenshot(surface_pixels(), target, std::time(nullptr));
    EXPECT_EQ(report.rfind("krivon: could not save a screenshot in " + target + ": ", 0), 0u) << report;
    EXPECT_TRUE(fs::is_empty(folder.path()));
    const std::string missing = save_screenshot(surface_pixels(), folder.path() + "/no/such/folder", std::time(nullptr));
    EXPECT_NE(missing.find("No such file or directory"), std::string::npos) << missing;
}

}  // namespace
