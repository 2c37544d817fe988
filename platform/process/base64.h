// Bytes as text for protocols that carry only text (the kitty terminal's pictures).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Standard base64 (RFC 4648, the alphabet ending in "+/") with padding, on one line.
std::string base64(const std::vector<uint8_t>& bytes);
