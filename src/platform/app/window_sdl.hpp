#pragma once
// The game window: an SDL window with an OpenGL 3.3 core context (OpenGL ES 3.0 where the
// desktop profile is not to be had) and its event pump, which turns keys, mouse, fingers,
// game controllers and the accelerometer into input events. SDL stays in window_sdl.cpp.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/result.hpp"

namespace bayline::input {
class Input;
}

namespace bayline::app {

struct WindowSettings {
    std::string title = "Bayline";
    glm::ivec2 size{1280, 720};
    bool fullscreen = false;
};

// What a pump saw besides input.
struct WindowEvents {
    bool quit = false;      // the window was closed
    bool resized = false;   // the drawable size changed
};

class Window {
public:
    // The error says why (no display, no GL 3.3 or ES 3.0 context).
    static Result<std::unique_ptr<Window>> open(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Pixels of the GL drawable (larger than the window size on high-density screens).
    [[nodiscard]] glm::ivec2 drawableSize() const;
    [[nodiscard]] bool fullscreen() const;
    void setFullscreen(bool fullscreen);
    void setSize(glm::ivec2 size);
    // 0 off, 1 every vertical blank. False when the driver refused to wait for the display.
    bool setVSync(int count);
    void swap();

    // A short rumble of every connected game controller (the desktop's vibration).
    void rumble();
    // Opens an address in the system's browser; false when the system could not.
    static bool openUrl(const std::string& url);
    // True when a touch screen (not a touchpad) is attached.
    [[nodiscard]] static bool hasTouchScreen();

    // Handles the pending events. Device input goes to input (when non-null), positions
    // mapped onto a screen of screenSize pixels (origin bottom left).
    WindowEvents pump(input::Input* input, glm::ivec2 screenSize);

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace bayline::app
