// The golden frames' images for the frame sweep: where the build can read PNG files, each frame's
// palette indices; elsewhere (the page's build, which has no libpng) none.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Whether this build reads the images at all.
bool golden_images_read();

// The indices of `folder`/`name`.png, row by row; empty when it cannot be read or is not read here.
std::vector<uint8_t> golden_image(const std::string& folder, const std::string& name);
