#pragma once

#include <memory>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Rect;

namespace engine {

// Shows part of a window's back buffer without swapping it (GLX_MESA_copy_sub_buffer), so the back
// buffer keeps the frame from one present to the next and a small change is drawn and shown alone.
// Offered only where the GL is drawn by the CPU: there, copying the whole frame to the window on
// every present costs more than the change itself; a GPU does that copy for nothing, and keeps its
// swaps in step with the display.
class SubBufferPresenter {
public:
    // nullptr when the window's renderer is not GLX OpenGL drawn by the CPU, or lacks the extension.
    // Call right after the renderer is made, while its context is current.
    static std::unique_ptr<SubBufferPresenter> Create(SDL_Window* window, SDL_Renderer* renderer);
    ~SubBufferPresenter();
    SubBufferPresenter(const SubBufferPresenter&) = delete;
    SubBufferPresenter& operator=(const SubBufferPresenter&) = delete;

    // Sends the renderer's queued drawing, then shows `area` (output pixels from the top left) of the
    // back buffer in the window. False when the back buffer does not have the window's size: it takes
    // the window's size at the next swap.
    bool Show(const SDL_Rect& area);

private:
    struct Glx;
    explicit SubBufferPresenter(std::unique_ptr<Glx> glx);
    std::unique_ptr<Glx> glx;
};

}  // namespace engine
