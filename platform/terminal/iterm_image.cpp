/*
 * Builds a single sequence around the PNG; its size key counts the bytes before base64 lengthens
 * them.
 */
#include "iterm_image.h"

#include "base64.h"

std::string iterm_image(const std::vector<uint8_t>& png, int width, int height) {
    return "\x1b]1337;File=inline=1;size=" + std::to_string(png.size()) + ";width=" + std::to_string(width) +
           "px;height=" + std::to_string(height) + "px;preserveAspectRatio=0;doNotMoveCursor=1:" + base64(png) + "\x1b\\";
}
