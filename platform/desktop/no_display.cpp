// display.h for the program that writes views without any screen (krivon --save, --table): there
// is no display to open, and nothing is ever shown or asked of one. Its frames are drawn on the
// surface alone (draw_view_frame), which needs none.
#include "display.h"

bool display_open() { return false; }
void display_close() {}
void display_present(const uint8_t*) {}
void display_show_view(const char*) {}
void display_show_notes(const FrameNotes&) {}
PointerCommand display_take_pointer_command() { return {}; }
void display_copy_text(const char*) {}
void display_show_help(const std::vector<std::string>&) {}
int display_wait_key() { return esc_key; }
void display_set_idle_work(bool (*)()) {}
