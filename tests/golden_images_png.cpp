/*
 * Reports that images are read; lookups go to golden_frame.
 */
#include "golden_folder.h"
#include "golden_images.h"

bool golden_images_read() { return true; }

std::vector<uint8_t> golden_image(const std::string& folder, const std::string& name) { return golden_frame(folder, name); }
