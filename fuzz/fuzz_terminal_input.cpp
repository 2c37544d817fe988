// The terminal's bytes, fed whole and split at points taken from the input: the same events, in
// the same order, wherever the splits fall; never more kept than the bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "terminal_input.h"

namespace {

bool same(const std::vector<TerminalEvent>& a, const std::vector<TerminalEvent>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind || a[i].codes != b[i].codes || a[i].values != b[i].values) return false;
    }
    return true;
}

void append(std::vector<TerminalEvent>& to, const std::vector<TerminalEvent>& events) {
    to.insert(to.end(), events.begin(), events.end());
}

}  // namespace

// The first byte says where the bytes are cut: into pieces of 1 to 16 bytes, in turn.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const unsigned cuts = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    TerminalInput whole_input;
    const std::vector<TerminalEvent> whole = whole_input.feed(bytes, 0);
    TerminalInput split_input;
    std::vector<TerminalEvent> split;
    for (size_t at = 0, piece = 0; at < bytes.size(); ++piece) {
        const size_t length = 1 + ((cuts >> (piece % 4 * 2)) & 3) * 5;
        append(split, split_input.feed(bytes.substr(at, length), 0));
        if (split_input.kept_bytes() > max_unfinished_bytes) std::abort();
        at += length;
    }
    if (!same(whole, split) || whole_input.waiting() != split_input.waiting()) std::abort();
    // What is left unfinished settles the same way.
    if (!same(whole_input.expire(unfinished_sequence_ms), split_input.expire(unfinished_sequence_ms))) std::abort();
    return 0;
}
