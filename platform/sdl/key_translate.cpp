#include "key_translate.h"

#include <cstdlib>

#include "display.h"

namespace {

KeyTranslation code(int c) {
    KeyTranslation t;
    t.codes[0] = c;
    t.count = 1;
    return t;
}

KeyTranslation scan_code(int scan) {
    KeyTranslation t;
    t.codes[0] = no_character_key;
    t.codes[1] = scan;
    t.count = 2;
    return t;
}

KeyTranslation command(WindowCommand c) {
    KeyTranslation t;
    t.command = c;
    return t;
}

bool is_modifier(SDL_Scancode sc) {
    switch (sc) {
        case SDL_SCANCODE_LCTRL: case SDL_SCANCODE_RCTRL: case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT: case SDL_SCANCODE_LALT: case SDL_SCANCODE_RALT:
        case SDL_SCANCODE_LGUI: case SDL_SCANCODE_RGUI: case SDL_SCANCODE_MODE:
        case SDL_SCANCODE_CAPSLOCK: case SDL_SCANCODE_NUMLOCKCLEAR: case SDL_SCANCODE_SCROLLLOCK:
            return true;
        default:
            return false;
    }
}

// The PC scan code of a key without a character; unknown_scan_code where the PC keyboard has no
// such key. (F12 never comes here: it saves a screenshot.)
int pc_scan_code(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) return f1_scan_code + (sc - SDL_SCANCODE_F1);
    switch (sc) {
        case SDL_SCANCODE_F11: return f11_scan_code;
        case SDL_SCANCODE_HOME: case SDL_SCANCODE_KP_7: return home_scan_code;
        case SDL_SCANCODE_UP: case SDL_SCANCODE_KP_8: return up_scan_code;
        case SDL_SCANCODE_PAGEUP: case SDL_SCANCODE_KP_9: return page_up_scan_code;
        case SDL_SCANCODE_LEFT: case SDL_SCANCODE_KP_4: return left_scan_code;
        case SDL_SCANCODE_KP_5: return keypad_5_scan_code;
        case SDL_SCANCODE_RIGHT: case SDL_SCANCODE_KP_6: return right_scan_code;
        case SDL_SCANCODE_END: case SDL_SCANCODE_KP_1: return end_scan_code;
        case SDL_SCANCODE_DOWN: case SDL_SCANCODE_KP_2: return down_scan_code;
        case SDL_SCANCODE_PAGEDOWN: case SDL_SCANCODE_KP_3: return page_down_scan_code;
        case SDL_SCANCODE_INSERT: case SDL_SCANCODE_KP_0: return insert_scan_code;
        case SDL_SCANCODE_DELETE: case SDL_SCANCODE_KP_PERIOD: return delete_scan_code;
        default: return unknown_scan_code;
    }
}

bool is_keypad_digit_or_point(SDL_Scancode sc) {
    return (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_0) || sc == SDL_SCANCODE_KP_PERIOD;
}

// Keypad keys that type their character through text input.
bool is_keypad_text_key(SDL_Scancode sc, Uint16 mod) {
    switch (sc) {
        case SDL_SCANCODE_KP_DIVIDE: case SDL_SCANCODE_KP_MULTIPLY: case SDL_SCANCODE_KP_MINUS:
        case SDL_SCANCODE_KP_PLUS: case SDL_SCANCODE_KP_EQUALS: case SDL_SCANCODE_KP_COMMA:
            return true;
        default:
            return is_keypad_digit_or_point(sc) && (mod & KMOD_NUM);
    }
}

KeyTranslation translate_key_down(const SDL_KeyboardEvent& event) {
    const SDL_Scancode sc = event.keysym.scancode;
    const SDL_Keycode sym = event.keysym.sym;
    const Uint16 mod = event.keysym.mod;
    if (is_modifier(sc)) return {};

    // A held key repeats what it types, never a save or a switch of the window.
    const bool held = event.repeat != 0;
    const bool enter = sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER;
    if (enter && (mod & KMOD_ALT)) return held ? KeyTranslation{} : command(WindowCommand::toggle_fullscreen);
    if (sc == SDL_SCANCODE_F12 && (mod & KMOD_SHIFT)) return held ? KeyTranslation{} : command(WindowCommand::save_report);
    if (sc == SDL_SCANCODE_PRINTSCREEN || sc == SDL_SCANCODE_F12) {
        return held ? KeyTranslation{} : command(WindowCommand::save_screenshot);
    }

    if (sc == SDL_SCANCODE_ESCAPE) return code(esc_key);
    if (enter) return code(enter_key);
    if (sc == SDL_SCANCODE_BACKSPACE) return code(backspace_key);
    if (sc == SDL_SCANCODE_TAB) return code(tab_key);

    // Control characters never come as text: Ctrl+letter is delivered here, by the letter of the
    // layout, whatever else is held with it.
    if ((mod & KMOD_CTRL) && sym >= SDLK_a && sym <= SDLK_z) return code(ctrl_a_key + (sym - SDLK_a));

    if (is_keypad_text_key(sc, mod)) return {};
    const bool character_key = (sym & SDLK_SCANCODE_MASK) == 0 && sym >= ' ' && sym != SDLK_DELETE;
    if (character_key) return {};

    return scan_code(pc_scan_code(sc));
}

}  // namespace

KeyTranslation translate_key_event(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
            return translate_key_down(event.key);
        case SDL_TEXTINPUT: {
            // Only plain ASCII characters have a code; the text of one key press is one character.
            const unsigned char c = static_cast<unsigned char>(event.text.text[0]);
            if (c >= 32 && c <= 126 && event.text.text[1] == '\0') return code(c);
            return {};
        }
        case SDL_MOUSEWHEEL: {
            // A notch that goes more up or down than sideways zooms, the others pan.
            const Sint32 flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            const Sint32 away = flip * event.wheel.y, right = flip * event.wheel.x;
            if (away == 0 && right == 0) return {};
            KeyTranslation t = std::abs(away) >= std::abs(right) ? code(away > 0 ? plus_key : minus_key)
                                                                : scan_code(right > 0 ? right_scan_code : left_scan_code);
            t.from_wheel = true;
            return t;
        }
        case SDL_QUIT: {
            KeyTranslation t = code(esc_key);
            t.command = WindowCommand::quit;
            return t;
        }
        default:
            return {};
    }
}
