// The golden frames' folder: the names of the frames in it, and each frame's palette indices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The names (without ".png") of the PNG files in `folder`, sorted.
std::vector<std::string> golden_frame_names(const std::string& folder);

// The indices of `folder`/`name`.png, row by row; empty when it cannot be read.
std::vector<uint8_t> golden_frame(const std::string& folder, const std::string& name);
