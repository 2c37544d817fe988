// Status, and the PNG writer: what it writes reads back, a write that fails half way leaves nothing behind in
// memory or on the disk, and a replaced file is either the old one or the new one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "palette.h"
#include "png_file.h"

namespace fs = std::filesystem;

namespace {

constexpr int width = 64, height = 48;

// Palette indices that look random (and so compress little), different for each `seed`.
std::vector<uint8_t> pattern(uint32_t seed) {
    std::vector<uint8_t> pixels(width * height);
    uint32_t state = seed * 2654435761u + 1;
    for (uint8_t& p : pixels) {
        state = state * 1664525u + 1013904223u;
        p = static_cast<uint8_t>(state >> 28);
    }
    return pixels;
}

std::string bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

class Folder {
public:
    Folder() {
        char name[] = "/tmp/krivon-png-XXXXXX";
        path_ = mkdtemp(name);
    }
    ~Folder() { fs::remove_all(path_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Files stop growing at `bytes` while it lives, as on a full disk: a write past it fails with
// EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before_);
        old_handler_ = signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, before_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before_);
        signal(SIGXFSZ, old_handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
    sighandler_t old_handler_ = SIG_DFL;
};

PngPicture picture_of(const std::vector<uint8_t>& pixels) {
    return {.pixels = pixels.data(),
            .width = width,
            .height = height,
            .texts = {{"Title", "Krivon v1.2"}, {"Description", std::string(400, 'd')}}};
}

// libpng reports a failed write by a long jump out of the writer. The write fails once the
// signature is out (a full disk) or after part of the pixels (a file size limit); either way the
// reason is the system's, and nothing the writer made is left allocated (the sanitizer build runs
// this with leak detection).
TEST(PngWriter, AWriteThatFailsHalfWayGivesTheSystemsReasonAndFreesEverything) {
    const std::vector<uint8_t> pixels = pattern(0);
    Folder folder;
    {
        const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
        ASSERT_GE(full, 0) << "/dev/full stands for a full disk";
        const Status status = write_png_to(full, picture_of(pixels));
        close(full);
        EXPECT_EQ(status.error_number, ENOSPC) << status.reason;
        EXPECT_EQ(status.reason, "No space left on device");
    }
    {
        const std::string path = folder.path() + "/cut.png";
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        Status status;
        {
            const FileSizeLimit limit(1000);
            status = write_png_to(fd, picture_of(pixels));
        }
        close(fd);
        EXPECT_EQ(status.error_number, EFBIG) << status.reason;
        EXPECT_EQ(fs::file_size(path), 1000u) << "the write stopped half way";
    }
}

// Every way the writer is asked for writes a PNG that reads back as the same picture.
TEST(PngWriter, WritesWhatReadsBack) {
    const std::vector<uint8_t> pixels = pattern(3);
    Folder folder;
    const std::string path = folder.path() + "/p.png";
    ASSERT_TRUE(write_png(path, picture_of(pixels), WhenTaken::fail).ok());
    IndexedImage indexed;
    ASSERT_TRUE(read_palette_png(path, indexed).ok());
    EXPECT_EQ(indexed.pixels, pixels);
    std::vector<PngText> texts;
    ASSERT_TRUE(read_png_texts(path, texts).ok());
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, std::string(400, 'd'));

    // The quick compression: other bytes (zlib searched less), the same picture.
    PngPicture quick = picture_of(pixels);
    quick.compression = PngCompression::quick;
    const std::string quick_path = folder.path() + "/quick.png";
    ASSERT_TRUE(write_png(quick_path, quick, WhenTaken::fail).ok());
    EXPECT_NE(bytes_of(quick_path), bytes_of(path)) << "zlib worked as for the smallest file";
    IndexedImage quick_read;
    ASSERT_TRUE(read_palette_png(quick_path, quick_read).ok());
    EXPECT_EQ(quick_read.pixels, pixels);

    // Scaled 2 x 2 into 4-bit indices in memory, then as colours: each pixel a square of its colour.
    std::vector<uint8_t> png;
    PngPicture scaled = picture_of(pixels);
    scaled.scale = 2;
    scaled.palette_bits = 4;
    scaled.filtered = false;
    ASSERT_TRUE(write_png_to_memory(scaled, png).ok());
    const std::string small = folder.path() + "/scaled.png";
    std::ofstream(small, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    RgbImage rgb;
    ASSERT_TRUE(read_png_rgb(small, rgb).ok());
    ASSERT_EQ(rgb.width, 2 * width);
    ASSERT_EQ(rgb.height, 2 * height);
    const std::string colours = folder.path() + "/colours.png";
    ASSERT_TRUE(write_png(colours, {.pixels = rgb.rgb.data(), .width = rgb.width, .height = rgb.height,
                                    .colours = PngColours::rgb},
                          WhenTaken::fail)
                    .ok());
    RgbImage again;
    ASSERT_TRUE(read_png_rgb(colours, again).ok());
    EXPECT_EQ(again.rgb, rgb.rgb);
    int differing = 0;
    for (int y = 0; y < rgb.height; ++y) {
        for (int x = 0; x < rgb.width; ++x) {
            const Rgb c = vga_palette[pixels[static_cast<size_t>(y / 2 * width + x / 2)]];
            const uint8_t* got = &rgb.rgb[static_cast<size_t>(y * rgb.width + x) * 3];
            differing += got[0] != c.r || got[1] != c.g || got[2] != c.b;
        }
    }
    EXPECT_EQ(differing, 0) << "each pixel of the picture is a 2 x 2 square";
}

// A replace writes the new file under another name and renames it over the old one: one that
// fails half way leaves the old file as it was and nothing else; one that succeeds leaves only
// the new file, and a link under the name is replaced, its target untouched.
TEST(PngWriter, AReplaceIsTheOldFileOrTheNewOneNeverAPart) {
    Folder folder;
    const std::string path = folder.path() + "/frame.png";
    const std::vector<uint8_t> old_pixels = pattern(1), new_pixels = pattern(2);
    ASSERT_TRUE(write_png(path, picture_of(old_pixels), WhenTaken::fail).ok());
    const std::string old_bytes = bytes_of(path);
    ASSERT_GT(old_bytes.size(), 1000u);

    Status failed;
    {
        const FileSizeLimit limit(1000);
        failed = write_png(path, picture_of(new_pixels), WhenTaken::replace);
    }
    EXPECT_EQ(failed.error_number, EFBIG) << failed.reason;
    EXPECT_TRUE(bytes_of(path) == old_bytes) << "the old file is whole";
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"frame.png"}) << "no part of the new one is left";

    const Status taken = write_png(path, picture_of(new_pixels), WhenTaken::fail);
    EXPECT_EQ(taken.error_number, EEXIST) << taken.reason;
    EXPECT_TRUE(bytes_of(path) == old_bytes) << "the old file is as it was";
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"frame.png"});

    ASSERT_TRUE(write_png(path, picture_of(new_pixels), WhenTaken::replace).ok());
    IndexedImage image;
    ASSERT_TRUE(read_palette_png(path, image).ok());
    EXPECT_EQ(image.pixels, new_pixels);
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"frame.png"});

    const std::string link = folder.path() + "/link.png";
    fs::create_symlink(path, link);
    ASSERT_TRUE(write_png(link, picture_of(old_pixels), WhenTaken::replace).ok());
    EXPECT_FALSE(fs::is_symlink(link)) << "the link itself is replaced";
    EXPECT_TRUE(bytes_of(link) == old_bytes) << "the new file is under the link's name";
    ASSERT_TRUE(read_palette_png(path, image).ok());
    EXPECT_EQ(image.pixels, new_pixels) << "the link's target is untouched";
}

// A path the file cannot go to fails with the system's reason and makes nothing.
TEST(PngWriter, APathThatCannotBeWrittenMakesNothing) {
    Folder folder;
    const std::vector<uint8_t> pixels = pattern(0);
    struct Case {
        std::string path;
        int error_number;
    };
    const Case cases[] = {
        {folder.path() + "/missing/frame.png", ENOENT},
        {folder.path() + "/", EISDIR},
        {folder.path() + "/..", EISDIR},
    };
    for (const Case& c : cases) {
        for (const WhenTaken taken : {WhenTaken::fail, WhenTaken::replace}) {
            const Status status = write_png(c.path, picture_of(pixels), taken);
            EXPECT_EQ(status.error_number, c.error_number) << c.path << ": " << status.reason;
        }
    }
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{});
}

}  // namespace

namespace {

// A Status says why in words, the system's after what failed; a failure never reads as success,
// even when its reason was left empty.
TEST(Status, SaysWhyAndNeverFailsSilently) {
    EXPECT_TRUE(Status{}.ok());
    const Status system = Status::from_errno(ENOENT, "no terminal: /dev/tty");
    EXPECT_FALSE(system.ok());
    EXPECT_EQ(system.reason, "no terminal: /dev/tty: No such file or directory");
    EXPECT_EQ(system.error_number, ENOENT);
    EXPECT_EQ(Status::from_errno(EACCES).reason, "Permission denied");
    const Status unexplained = Status::failure("");
    EXPECT_FALSE(unexplained.ok());
    EXPECT_EQ(unexplained.reason, "failed, with no reason given");
    EXPECT_EQ(unexplained.error_number, 0);
}

}  // namespace
