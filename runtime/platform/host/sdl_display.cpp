#include "sdl_display.h"

#include <SDL.h>

#include "dac.h"
#include "machine_numbers.h"
#include "set1_scan_codes.h"
#include "shown_frame.h"

namespace {

constexpr uint8_t escape_make = 0x01;
constexpr uint8_t escape_break = 0x81;
// How long the first sizing waits for the window manager's borders: 0.3 s.
constexpr int border_wait_steps = 30;
constexpr int border_wait_step_ms = 10;

}  // namespace

SdlDisplay::~SdlDisplay() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

std::optional<std::string> SdlDisplay::open(const std::string& name) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return std::string(SDL_GetError());
    // Without a display SDL falls back to drivers that draw into memory only:
    // a window there would play unseen, with no key to end it.
    const std::string driver = SDL_GetCurrentVideoDriver();
    if (driver == "offscreen" || driver == "dummy") return "no display, only SDL's " + driver + " video driver";
    const std::string title = name + ": Esc ends, Alt+Enter full screen";
    // Shown at the smallest size first: the borders that the window manager
    // adds are known only once the window is on the desktop.
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, shown_frame::width(1),
                               shown_frame::height(1), SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!window_) return std::string(SDL_GetError());
    SDL_SetWindowMinimumSize(window_, shown_frame::width(1), shown_frame::height(1));
    // No vertical sync: the virtual PC paces the frames at its own 70 Hz
    // retrace, which a 60 Hz monitor's sync would slow down. Made before the
    // window is placed, since a renderer may make the window anew.
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) return std::string(SDL_GetError());
    SDL_ShowWindow(window_);
    size_to_desktop();
    if (!fit_to_output()) return error_;
    SDL_StopTextInput();
    return std::nullopt;
}

// The largest whole scale at which the window and its borders fit the
// desktop that panels leave free.
void SdlDisplay::size_to_desktop() {
    SDL_Rect usable{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &usable) != 0) return;
    int top = 0, left = 0, bottom = 0, right = 0;
    // The window manager tells the borders a moment after it has framed the
    // window. A desktop that cannot tell them (Wayland draws them in the
    // window) gives none.
    for (int wait = 0; wait < border_wait_steps; ++wait) {
        if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
        if (top || left || bottom || right) break;
        SDL_PumpEvents();
        SDL_Delay(border_wait_step_ms);
    }
    const shown_frame::Placement place = shown_frame::placement_in(usable.w - left - right, usable.h - top - bottom);
    SDL_SetWindowSize(window_, shown_frame::width(place.scale), shown_frame::height(place.scale));
    SDL_SetWindowPosition(window_, usable.x + left + place.x, usable.y + top + place.y);
}

bool SdlDisplay::fit_to_output() {
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) {
        error_ = SDL_GetError();
        return false;
    }
    const shown_frame::Placement place = shown_frame::placement_in(width, height);
    const bool same_scale = texture_ && place.scale == place_.scale;
    place_ = place;
    if (same_scale) return true;
    const int scale = place_.scale;
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 shown_frame::width(scale), shown_frame::height(scale));
    if (!texture_) {
        error_ = SDL_GetError();
        return false;
    }
    pixels_.assign(static_cast<size_t>(shown_frame::width(scale)) * shown_frame::height(scale), 0xFF000000u);
    return true;
}

bool SdlDisplay::show(const pc::PresentedFrame& frame) {
    if (!fit_to_output()) return false;
    uint32_t colours[palette_entries];
    for (int i = 0; i < palette_entries; ++i) {
        const uint8_t* dac = &frame.palette[3 * i];
        colours[i] = 0xFF000000u | uint32_t{pc::dac_to_8bit(dac[0])} << 16 | uint32_t{pc::dac_to_8bit(dac[1])} << 8 |
                     pc::dac_to_8bit(dac[2]);
    }
    const int scale = place_.scale;
    shown_frame::scale_into(frame.pixels.data(), scale, pixels_.data(), [&](uint8_t index) { return colours[index]; });
    const int pitch = shown_frame::width(scale) * static_cast<int>(sizeof(uint32_t));
    // The texture is copied at its own size, so the renderer never scales
    // (and never blends) a pixel; the rest of the window is cleared to black.
    const SDL_Rect place{place_.x, place_.y, shown_frame::width(scale), shown_frame::height(scale)};
    if (SDL_UpdateTexture(texture_, nullptr, pixels_.data(), pitch) != 0 ||
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255) != 0 || SDL_RenderClear(renderer_) != 0 ||
        SDL_RenderCopy(renderer_, texture_, nullptr, &place) != 0) {
        error_ = SDL_GetError();
        return false;
    }
    SDL_RenderPresent(renderer_);
    return true;
}

void SdlDisplay::toggle_full_screen() {
    const bool full_screen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    if (!full_screen) SDL_GetWindowSize(window_, &windowed_width_, &windowed_height_);
    if (SDL_SetWindowFullscreen(window_, full_screen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return;
    // Back in a window, the size it had: a desktop without a window manager
    // would otherwise keep the window as large as the screen.
    if (full_screen) SDL_SetWindowSize(window_, windowed_width_, windowed_height_);
}

bool SdlDisplay::take_window_key(SDL_Scancode key, bool pressed, bool repeat, uint16_t modifiers) {
    if (held_window_keys_[key]) {
        if (!pressed) held_window_keys_[key] = false;
        return true;
    }
    const bool toggles = key == SDL_SCANCODE_F11 || (key == SDL_SCANCODE_RETURN && (modifiers & KMOD_ALT));
    if (!pressed || repeat || !toggles) return false;
    held_window_keys_[key] = true;
    toggle_full_screen();
    return true;
}

void SdlDisplay::poll_input() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT && !closing_) {
            closing_ = true;
            vpc::queue_scan_code(escape_make);
            vpc::queue_scan_code(escape_break);
        }
        // Once the window is closing, no later key may undo its Esc.
        if (closing_ || (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP)) continue;
        const SDL_Keysym& key = event.key.keysym;
        const bool pressed = event.type == SDL_KEYDOWN;
        if (take_window_key(key.scancode, pressed, event.key.repeat != 0, key.mod)) continue;
        // A held key's repeats arrive as further presses, as typematic make codes.
        for (uint8_t code : set1_bytes(key.scancode, pressed)) vpc::queue_scan_code(code);
    }
}
