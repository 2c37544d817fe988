/*
 * Lists a folder's PNG names and loads one frame by such a name.
 */
#include "golden_folder.h"

#include <algorithm>
#include <filesystem>

#include "png_file.h"

std::vector<std::string> golden_frame_names(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // With `error` passed, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".png") names.push_back(entry.path().stem().string());
    }
    // Directory order is unspecified.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<uint8_t> golden_frame(const std::string& folder, const std::string& name) {
    IndexedImage image;
    if (!read_palette_png(folder + "/" + name + ".png", image).ok()) return {};
    return image.pixels;
}
