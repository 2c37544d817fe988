#include "headless_display.h"

#include <cstddef>
#include <utility>

#include "display.h"

namespace {

struct Script {
    std::vector<int> codes;
    size_t next = 0;
    bool ran_out = false;
    bool fail_next_open = false;
    int waits = 0;
    std::function<void(const uint8_t*)> observer;
    const uint8_t* shown = nullptr;
    std::string view;
    std::vector<PointerCommand> commands;
    size_t next_command = 0;
    FrameNotes notes;
    std::vector<std::string> copied, help;
    bool (*idle_work)() = nullptr;
    int idle_steps = 0;
    std::function<void()> after_idle_step;
};

Script script;

}  // namespace

void headless_set_keys(std::vector<int> codes) {
    script.codes = std::move(codes);
    script.next = 0;
    script.ran_out = false;
    script.waits = 0;
    script.idle_steps = 0;
    script.after_idle_step = {};
    script.copied.clear();
    script.help.clear();
}

bool headless_keys_ran_out() { return script.ran_out; }

void headless_run_idle_work(int steps, std::function<void()> after_step) {
    script.idle_steps = steps;
    script.after_idle_step = std::move(after_step);
}

void display_set_idle_work(bool (*work)()) { script.idle_work = work; }

void headless_fail_next_open() { script.fail_next_open = true; }

void headless_on_key_wait(std::function<void(const uint8_t*)> observer) { script.observer = std::move(observer); }

const std::string& headless_shown_view() { return script.view; }

const std::vector<std::string>& headless_copied_texts() { return script.copied; }

const std::vector<std::string>& headless_shown_help() { return script.help; }

int headless_key_waits() { return script.waits; }

void headless_set_pointer_commands(std::vector<PointerCommand> commands) {
    script.commands = std::move(commands);
    script.next_command = 0;
}

const FrameNotes& headless_shown_notes() { return script.notes; }

void display_show_notes(const FrameNotes& notes) { script.notes = notes; }

PointerCommand display_take_pointer_command() {
    if (script.next_command < script.commands.size()) return script.commands[script.next_command++];
    return {};
}

bool display_open() {
    if (script.fail_next_open) {
        script.fail_next_open = false;
        return false;
    }
    return true;
}

void display_close() {}

void display_show_view(const char* readout) { script.view = readout; }

void display_copy_text(const char* text) { script.copied.emplace_back(text); }

void display_show_help(const std::vector<std::string>& lines) { script.help = lines; }

void display_present(const uint8_t* pixels) { script.shown = pixels; }

int display_wait_key() {
    ++script.waits;
    if (script.observer) script.observer(script.shown);
    for (int i = 0; script.idle_work && (script.idle_steps < 0 || i < script.idle_steps); ++i) {
        if (!script.idle_work()) {
            script.idle_work = nullptr;
            break;
        }
        if (script.after_idle_step) script.after_idle_step();
    }
    if (script.next < script.codes.size()) return script.codes[script.next++];
    script.ran_out = true;
    return esc_key;
}
