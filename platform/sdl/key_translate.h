// Turns SDL's keyboard events into the console's key codes (see console.h).
#pragma once

#include <SDL.h>

enum class WindowCommand { none, toggle_fullscreen, save_screenshot, save_report, quit };

struct KeyTranslation {
    int codes[2] = {0, 0};
    int count = 0;  // 0: the event delivers no key code
    WindowCommand command = WindowCommand::none;
    bool from_wheel = false;  // the codes stand for a notch of the mouse wheel
};

// A key that types a character delivers nothing at its key press: the character comes with the
// SDL_TEXTINPUT event that follows it, so Shift and the keyboard layout are respected and one
// press never arrives twice. Keys without a character deliver 0 and their PC scan code (0 for a
// key the PC keyboard does not have). Alt+Enter, Print Screen and F12 (for desktops that keep Print
// Screen for themselves), and Shift+F12 (the report picture, with its rulers) deliver no code but a
// command for the window, and nothing at all while
// held down (SDL's key repeats). SDL_QUIT (close button, SIGINT, SIGTERM) delivers ESC and `quit`.
// One notch of the mouse wheel (however many SDL counts in the event) away from the user delivers
// '+', towards the user '-'; sideways to the right (X button 7, a trackpad's scroll) the right
// arrow's code, to the left the left arrow's; each marked `from_wheel`. A notch both ways counts for
// the way it goes further, up and down on a tie.
KeyTranslation translate_key_event(const SDL_Event& event);
