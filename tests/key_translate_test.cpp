/*
 * Builds SDL events by hand, passes them to translate_key_event and compares the codes, window
 * command and wheel flag that come back; no event is taken from SDL's queue. Typed characters are
 * expected from text events, and the presses of those keys give nothing, so one keystroke is not
 * delivered twice. Keys without a character give a pair of codes, and the window's own keys give a
 * command without codes. Most tests are tables run through one loop that prints the case's name on
 * failure. The last test derives its events from the command table, so the table and the
 * translation have to agree.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "commands.h"
#include "key_codes.h"
#include "key_translate.h"

namespace {

// The scancode is the key's place on the keyboard and sym its meaning in the layout; they are
// passed separately so that a case can make them differ, as the German Ctrl-Z does with the Y
// key's place. The event is zeroed first, which leaves `repeat` at 0: a first press, not a held
// key.
SDL_Event key_down(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Copying at most size - 1 bytes into a zeroed event keeps the text terminated; a longer one
    // would be cut.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}

// Only the first `count` entries of the result are taken, so the comparisons check the number of
// codes and their order as well as their values.
std::vector<int> codes(const SDL_Event& e) {
    const KeyTranslation t = translate_key_event(e);
    return std::vector<int>(t.codes, t.codes + t.count);
}

// One event and the exact codes it has to give; an empty list means that the event delivers
// nothing.
struct Case {
    std::string name;
    SDL_Event event;
    std::vector<int> expected;
};

TEST(KeyTranslation, EventsGiveTheConsoleCodes) {
    // Ctrl with a letter counts on from Ctrl-A and follows the layout's letter, not the key's
    // place: C is +2, Z is +25. Keys without a character give no_character_key and then a scan
    // code, with F10 nine after F1 but F11 at a constant of its own. Keypad 4 depends on Num Lock:
    // with it the press waits for text, without it the key is the left arrow. Modifiers pressed
    // alone give nothing.
    const Case cases[] = {
        {"Escape", key_down(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), {esc_key}},
        {"Enter", key_down(SDL_SCANCODE_RETURN, SDLK_RETURN), {enter_key}},
        {"keypad Enter", key_down(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER), {enter_key}},
        {"Backspace", key_down(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), {backspace_key}},
        {"Tab", key_down(SDL_SCANCODE_TAB, SDLK_TAB), {tab_key}},
        {"Ctrl-C", key_down(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL), {ctrl_a_key + 2}},
        {"Ctrl-A", key_down(SDL_SCANCODE_A, SDLK_a, KMOD_RCTRL), {ctrl_a_key}},
        {"Ctrl-Shift-Z", key_down(SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL | KMOD_LSHIFT), {ctrl_a_key + 25}},
        {"Ctrl-Z on a German layout (Y key)", key_down(SDL_SCANCODE_Y, SDLK_z, KMOD_LCTRL), {ctrl_a_key + 25}},
        {"letter key press waits for its text", key_down(SDL_SCANCODE_K, SDLK_k, KMOD_LSHIFT), {}},
        {"'=' press before Shift's text", key_down(SDL_SCANCODE_EQUALS, SDLK_EQUALS, KMOD_LSHIFT), {}},
        {"non-ASCII layout key waits for its text", key_down(SDL_SCANCODE_2, 0xE9), {}},
        {"keypad plus press waits for its text", key_down(SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS), {}},
        {"keypad minus press waits for its text", key_down(SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS), {}},
        {"keypad 4 with Num Lock types", key_down(SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_NUM), {}},
        {"text '+'", text("+"), {plus_key}},
        {"text '-'", text("-"), {minus_key}},
        {"text 'K'", text("K"), {'K'}},
        {"text 'M'", text("M"), {'M'}},
        {"non-ASCII text has no code", text("\xc3\xa9"), {}},
        {"left", key_down(SDL_SCANCODE_LEFT, SDLK_LEFT), {no_character_key, left_scan_code}},
        {"right", key_down(SDL_SCANCODE_RIGHT, SDLK_RIGHT), {no_character_key, right_scan_code}},
        {"up", key_down(SDL_SCANCODE_UP, SDLK_UP), {no_character_key, up_scan_code}},
        {"down", key_down(SDL_SCANCODE_DOWN, SDLK_DOWN), {no_character_key, down_scan_code}},
        {"Home", key_down(SDL_SCANCODE_HOME, SDLK_HOME), {no_character_key, home_scan_code}},
        {"End", key_down(SDL_SCANCODE_END, SDLK_END), {no_character_key, end_scan_code}},
        {"PgUp", key_down(SDL_SCANCODE_PAGEUP, SDLK_PAGEUP), {no_character_key, page_up_scan_code}},
        {"PgDn", key_down(SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN), {no_character_key, page_down_scan_code}},
        {"Insert", key_down(SDL_SCANCODE_INSERT, SDLK_INSERT), {no_character_key, insert_scan_code}},
        {"Delete", key_down(SDL_SCANCODE_DELETE, SDLK_DELETE), {no_character_key, delete_scan_code}},
        {"F1", key_down(SDL_SCANCODE_F1, SDLK_F1), {no_character_key, f1_scan_code}},
        {"F10", key_down(SDL_SCANCODE_F10, SDLK_F10), {no_character_key, f1_scan_code + 9}},
        {"F11", key_down(SDL_SCANCODE_F11, SDLK_F11), {no_character_key, f11_scan_code}},
        {"F12 is the window's, as Print Screen", key_down(SDL_SCANCODE_F12, SDLK_F12), {}},
        {"keypad 4 without Num Lock is left", key_down(SDL_SCANCODE_KP_4, SDLK_KP_4), {no_character_key, left_scan_code}},
        {"keypad 6 without Num Lock is right", key_down(SDL_SCANCODE_KP_6, SDLK_KP_6), {no_character_key, right_scan_code}},
        {"a key the PC lacks", key_down(SDL_SCANCODE_MENU, SDLK_MENU), {no_character_key, unknown_scan_code}},
        {"Shift alone", key_down(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT), {}},
        {"Ctrl alone", key_down(SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL), {}},
        {"Alt alone", key_down(SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT), {}},
        {"Num Lock", key_down(SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR), {}},
        {"Alt+Enter is the window's", key_down(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT), {}},
        {"Print Screen is the window's", key_down(SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(codes(c.event), c.expected) << c.name;
}

TEST(KeyTranslation, KeyReleasesDeliverNothing) {
    SDL_Event e = key_down(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    // Only the type differs from a press that does give a code, so the type alone has to silence
    // it.
    e.type = SDL_KEYUP;
    EXPECT_TRUE(codes(e).empty());
}

// In SDL a positive y is a turn away from the user and a positive x a turn to the right;
// SDL_MOUSEWHEEL_FLIPPED says that both signs are reversed.
SDL_Event wheel(Sint32 x, Sint32 y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.x = x;
    e.wheel.y = y;
    e.wheel.direction = direction;
    return e;
}

TEST(KeyTranslation, WheelNotchesZoomUpAndDownAndPanSideways) {
    // The axis with the larger movement decides, whatever its sign, and a tie goes to the zoom:
    // (3, -1) pans right, (1, -3) zooms out, (-2, 2) zooms in. The amount does not multiply the
    // command, so (0, 3) gives a single '+'.
    const Case cases[] = {
        {"away from the user", wheel(0, 1), {'+'}},
        {"towards the user", wheel(0, -1), {'-'}},
        {"several notches at once are one command", wheel(0, 3), {'+'}},
        {"flipped: the same finger movement, the other sign", wheel(0, -1, SDL_MOUSEWHEEL_FLIPPED), {'+'}},
        {"sideways to the right: the right arrow", wheel(2, 0), {0, 77}},
        {"sideways to the left: the left arrow", wheel(-1, 0), {0, 75}},
        {"sideways, flipped", wheel(1, 0, SDL_MOUSEWHEEL_FLIPPED), {0, 75}},
        {"more sideways than down: a pan", wheel(3, -1), {0, 77}},
        {"more down than sideways: a zoom", wheel(1, -3), {'-'}},
        {"as much either way: a zoom", wheel(-2, 2), {'+'}},
        {"no movement", wheel(0, 0), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(codes(c.event), c.expected) << c.name;
        // The flag has to be set exactly when the wheel produced codes, so an event without
        // movement leaves it clear.
        EXPECT_EQ(translate_key_event(c.event).from_wheel, !c.expected.empty()) << c.name;
    }
    // A typed '+' has the same code as a wheel notch; the flag is what tells the two apart.
    EXPECT_FALSE(translate_key_event(text("+")).from_wheel);
}

TEST(KeyTranslation, WindowCommandsAndQuit) {
    EXPECT_EQ(translate_key_event(key_down(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_RALT)).command,
              WindowCommand::toggle_fullscreen);
    EXPECT_EQ(translate_key_event(key_down(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_LALT)).command,
              WindowCommand::toggle_fullscreen);
    EXPECT_EQ(translate_key_event(key_down(SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN)).command,
              WindowCommand::save_screenshot);
    EXPECT_EQ(translate_key_event(key_down(SDL_SCANCODE_F12, SDLK_F12)).command, WindowCommand::save_screenshot);
    // Quit gives both a command and Escape's code, unlike Alt+Enter, Print Screen and F12, which
    // give a command alone.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    const KeyTranslation t = translate_key_event(quit);
    EXPECT_EQ(t.command, WindowCommand::quit);
    EXPECT_EQ(std::vector<int>(t.codes, t.codes + t.count), std::vector<int>{esc_key});
}

// Holding a key down repeats what it types, never a save or a switch between full screen and a
// window: SDL marks the repeats, and they deliver nothing.
TEST(KeyTranslation, HeldKeysRepeatNoWindowCommand) {
    // Command and codes are both stated for each case, because a repeat may have to drop the one
    // and keep the other.
    struct Held {
        std::string name;
        SDL_Event event;
        WindowCommand command;
        std::vector<int> codes;
    };
    // The event is taken by value, so the caller's stays a first press.
    const auto repeated = [](SDL_Event e) {
        e.key.repeat = 1;
        return e;
    };
    // The last two cases are first presses of keys that also appear held above: they show that the
    // repeat mark, not the key, suppresses the command.
    const Held cases[] = {
        {"Alt+Enter held", repeated(key_down(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT)), WindowCommand::none, {}},
        {"Alt+keypad Enter held", repeated(key_down(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RALT)),
         WindowCommand::none, {}},
        {"Print Screen held", repeated(key_down(SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN)), WindowCommand::none, {}},
        {"F12 held", repeated(key_down(SDL_SCANCODE_F12, SDLK_F12)), WindowCommand::none, {}},
        {"Enter held repeats Enter", repeated(key_down(SDL_SCANCODE_RETURN, SDLK_RETURN)), WindowCommand::none,
         {enter_key}},
        {"left held repeats left", repeated(key_down(SDL_SCANCODE_LEFT, SDLK_LEFT)), WindowCommand::none,
         {no_character_key, left_scan_code}},
        {"Escape held is still Escape", repeated(key_down(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE)), WindowCommand::none,
         {esc_key}},
        {"Alt+Enter pressed", key_down(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT), WindowCommand::toggle_fullscreen,
         {}},
        {"F12 pressed", key_down(SDL_SCANCODE_F12, SDLK_F12), WindowCommand::save_screenshot, {}},
    };
    for (const Held& c : cases) {
        EXPECT_EQ(translate_key_event(c.event).command, c.command) << c.name;
        EXPECT_EQ(codes(c.event), c.codes) << c.name;
    }
}

}  // namespace

namespace {

// The SDL event of one of the command table's X key names ("plus", "Left", "ctrl+c", "shift+F12"):
// a character key's text, else its key press with the modifiers named.
SDL_Event event_of_x_key(const std::string& x_key) {
    std::string name = x_key;
    Uint16 mod = KMOD_NONE;
    const std::pair<const char*, Uint16> modifiers[] = {{"ctrl+", KMOD_LCTRL}, {"alt+", KMOD_LALT}, {"shift+", KMOD_LSHIFT}};
    // Passes are repeated until one strips no prefix, so modifiers may stand in any order:
    // "shift+ctrl+c" loses "ctrl+" only in the second pass, after "shift+" has gone from the
    // front.
    for (bool found = true; found;) {
        found = false;
        for (const auto& [prefix, bit] : modifiers) {
            // rfind with position 0 can match only at the start, so this asks whether the name
            // begins with the prefix.
            if (name.rfind(prefix, 0) == 0) {
                name = name.substr(std::strlen(prefix));
                mod |= bit;
                found = true;
            }
        }
    }
    // These characters have X names longer than the character itself, so the single-character rule
    // below would miss them.
    const std::pair<const char*, const char*> characters[] = {{"plus", "+"}, {"minus", "-"}, {"equal", "="}, {"question", "?"}};
    for (const auto& [x, text_of_key] : characters) {
        // With a modifier held the key goes on to the key press below instead: "ctrl+c" has to
        // arrive as a press, not as the text "c".
        if (name == x && mod == KMOD_NONE) return text(text_of_key);
    }
    if (name.size() == 1 && mod == KMOD_NONE) return text(name.c_str());
    // X calls the key "Print" where SDL's name for it is "PrintScreen", so it is the one name
    // translated by hand.
    const SDL_Scancode sc = name == "Print" ? SDL_SCANCODE_PRINTSCREEN : SDL_GetScancodeFromName(name.c_str());
    // A name that SDL does not know fails here with the table's spelling, which is easier to trace
    // than a wrong code later.
    EXPECT_NE(sc, SDL_SCANCODE_UNKNOWN) << x_key;
    return key_down(sc, SDL_GetKeyFromName(name == "Print" ? "PrintScreen" : name.c_str()), mod);
}

// Every key of the command table gives, in the window, the codes the table says, or the window's
// command for the commands the window carries out itself.
TEST(KeyTranslation, EveryKeyOfTheCommandTableGivesItsCodes) {
    // Display commands are matched by name. One that is not listed here is expected to give
    // WindowCommand::none, so a new window command has to be added to this list too.
    const std::pair<const char*, WindowCommand> window_commands[] = {
        {"fullscreen", WindowCommand::toggle_fullscreen}, {"save", WindowCommand::save_screenshot},
        {"report", WindowCommand::save_report}};
    int checked = 0;
    for (const Command& c : commands()) {
        // A command has two key slots, and x_keys[i] belongs to codes[i]; an empty name marks an
        // unused slot.
        for (int i = 0; i < 2; ++i) {
            if (!*c.x_keys[i]) continue;
            const KeyTranslation t = translate_key_event(event_of_x_key(c.x_keys[i]));
            ++checked;
            // The window carries out display commands itself, so their keys must deliver no codes
            // at all.
            if (c.kind == CommandKind::display) {
                WindowCommand expected = WindowCommand::none;
                for (const auto& [name, command] : window_commands) {
                    if (std::string(name) == c.name) expected = command;
                }
                EXPECT_EQ(t.command, expected) << c.x_keys[i];
                EXPECT_EQ(t.count, 0) << c.x_keys[i];
                continue;
            }
            const KeyCodes& k = c.codes[i];
            std::vector<int> expected = {k.first};
            // A negative second code means that the key has only one. Zero still counts as a code,
            // hence >= and not >.
            if (k.second >= 0) expected.push_back(k.second);
            EXPECT_EQ(std::vector<int>(t.codes, t.codes + t.count), expected) << c.name << ": " << c.x_keys[i];
        }
    }
    // Guards against a table that is empty or mostly skipped, with which the loop would pass after
    // checking little or nothing.
    EXPECT_GT(checked, 12);
}

}  // namespace
