// The frame in the kitty graphics protocol: a PNG, sent in base64 pieces.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "terminal_picture.h"

// `picture` as a PNG (written by png_file.h's writer): a 4-bit palette PNG in the surface's
// colours where it is palette indices, else an 8-bit RGB PNG; empty if that fails.
std::vector<uint8_t> picture_png(const TerminalPicture& picture);

// The escape sequences that show the PNG at the cursor as image `image_id` (placement 1), its
// pixels one to one, without moving the cursor and without a reply; pieces of at most 4096 base64
// characters, as the protocol asks.
std::string kitty_image(const std::vector<uint8_t>& png, int image_id);

// Removes image `image_id` and its placements.
std::string kitty_delete_image(int image_id);

// Removes every image shown, without a reply.
inline constexpr const char* kitty_delete_all_images = "\x1b_Ga=d,d=A,q=2\x1b\\";
