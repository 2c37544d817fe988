/*
 * Reports that no images are read; each lookup is empty.
 */
#include "golden_images.h"

bool golden_images_read() { return false; }

std::vector<uint8_t> golden_image(const std::string&, const std::string&) { return {}; }
