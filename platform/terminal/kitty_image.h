// The frame in the kitty graphics protocol: a 16-colour PNG, sent in base64 pieces.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// `pixels` (SURFACE_WIDTH x SURFACE_HEIGHT palette indices), each drawn as a `scale` x `scale`
// square, as a 4-bit palette PNG in the surface's colours (written by png_file.h's writer); empty
// if that fails.
std::vector<uint8_t> sixteen_colour_png(const uint8_t* pixels, int scale);

// The escape sequences that show the PNG at the cursor as image `image_id` (placement 1), its
// pixels one to one, without moving the cursor and without a reply; pieces of at most 4096 base64
// characters, as the protocol asks.
std::string kitty_image(const std::vector<uint8_t>& png, int image_id);

// Removes image `image_id` and its placements.
std::string kitty_delete_image(int image_id);

// Removes every image shown, without a reply.
inline constexpr const char* kitty_delete_all_images = "\x1b_Ga=d,d=A,q=2\x1b\\";
