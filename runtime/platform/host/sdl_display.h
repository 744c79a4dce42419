// The window in which a host program plays: the virtual PC's video
// memory shown through its DAC palette at the monitor's 4:3 shape, and the
// host's keyboard fed to the virtual keyboard controller as scan codes.
// The window is resizable and goes full screen on Alt+Enter or F11; at any
// size it shows the frame at the largest whole scale that fits, centred on
// black. Those two keys are the window's: the program never sees them.
#pragma once

#include <SDL_scancode.h>

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shown_frame.h"
#include "virtual_pc.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

class SdlDisplay {
public:
    SdlDisplay() = default;
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;
    ~SdlDisplay();

    // Opens the window for the program `name`; gives the reason when there is
    // no display to open it on.
    std::optional<std::string> open(const std::string& name);

    // Shows one presented frame; false when the window can no longer be drawn.
    bool show(const pc::PresentedFrame& frame);

    // Hands every key event since the last call to the keyboard controller,
    // less the window's own keys. Closing the window presses and releases
    // Esc, which ends the program.
    void poll_input();

    // Why show() failed.
    const std::string& error() const { return error_; }

private:
    void size_to_desktop();
    // Follows the window's drawable size: the scale, the place and the
    // texture of that scale; false (with error_) when the texture cannot be made.
    bool fit_to_output();
    void toggle_full_screen();
    // True for a key event that belongs to the window rather than the program.
    bool take_window_key(SDL_Scancode key, bool pressed, bool repeat, uint16_t modifiers);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    // Where the frame goes in the window's drawable area, at the texture's scale.
    shown_frame::Placement place_{0, 0, 0};
    // The window's size before it went full screen.
    int windowed_width_ = 0;
    int windowed_height_ = 0;
    bool closing_ = false;
    // Window keys that are down: their repeats and releases are the window's too.
    std::bitset<SDL_NUM_SCANCODES> held_window_keys_;
    std::vector<uint32_t> pixels_;
    std::string error_;
};
