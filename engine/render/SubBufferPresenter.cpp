#include "engine/render/SubBufferPresenter.h"

#include <GL/glx.h>
#include <SDL.h>

#include <cstring>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {
namespace {

// From GLX_MESA_copy_sub_buffer and GLX_MESA_query_renderer.
using CopySubBuffer = void (*)(Display*, GLXDrawable, int x, int y, int width, int height);
using QueryCurrentRendererInteger = Bool (*)(int attribute, unsigned int* value);
constexpr int kRendererAccelerated = 0x8186;

bool HasExtension(const char* list, std::string_view name) {
    for (std::string_view rest = list != nullptr ? list : ""; !rest.empty();) {
        const auto end = rest.find(' ');
        if (rest.substr(0, end) == name) return true;
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return false;
}

// Errors of the copy while it is checked; the main thread's alone.
int copyErrors = 0;
int CountCopyError(Display*, XErrorEvent*) {
    ++copyErrors;
    return 0;
}

template <typename Function>
Function Lookup(const char* name) {
    return reinterpret_cast<Function>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

}  // namespace

struct SubBufferPresenter::Glx {
    SDL_Renderer* renderer = nullptr;
    Display* display = nullptr;
    GLXDrawable drawable = 0;
    CopySubBuffer copySubBuffer = nullptr;
};

SubBufferPresenter::SubBufferPresenter(std::unique_ptr<Glx> parts) : glx(std::move(parts)) {}

SubBufferPresenter::~SubBufferPresenter() = default;

std::unique_ptr<SubBufferPresenter> SubBufferPresenter::Create(SDL_Window* window, SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    const char* video = SDL_GetCurrentVideoDriver();
    if (window == nullptr || SDL_GetRendererInfo(renderer, &info) != 0 || std::strcmp(info.name, "opengl") != 0 ||
        video == nullptr || std::strcmp(video, "x11") != 0) {
        return nullptr;
    }
    // SDL may have drawn through EGL instead; then no GLX context is current.
    auto parts = std::make_unique<Glx>();
    parts->renderer = renderer;
    parts->display = glXGetCurrentDisplay();
    parts->drawable = glXGetCurrentDrawable();
    if (glXGetCurrentContext() == nullptr || parts->display == nullptr || parts->drawable == 0) return nullptr;
    const char* extensions = glXQueryExtensionsString(parts->display, DefaultScreen(parts->display));
    if (!HasExtension(extensions, "GLX_MESA_copy_sub_buffer") || !HasExtension(extensions, "GLX_MESA_query_renderer"))
        return nullptr;
    const auto queryRenderer = Lookup<QueryCurrentRendererInteger>("glXQueryCurrentRendererIntegerMESA");
    unsigned int accelerated = 1;
    if (queryRenderer == nullptr || !queryRenderer(kRendererAccelerated, &accelerated) || accelerated != 0)
        return nullptr;
    parts->copySubBuffer = Lookup<CopySubBuffer>("glXCopySubBufferMESA");
    if (parts->copySubBuffer == nullptr) return nullptr;
    Log::Info("Renderer: the GL is drawn by the CPU; the window keeps its frame and shows only what changed");
    return std::unique_ptr<SubBufferPresenter>(new SubBufferPresenter(std::move(parts)));
}

bool SubBufferPresenter::Show(const SDL_Rect& area) {
    // Sending the drawing makes this renderer's context current, so the copy flushes it first.
    SDL_RenderFlush(glx->renderer);
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(glx->renderer, &width, &height) != 0) return false;
    // The X server refuses a copy beyond the back buffer (the window was resized since it was sized),
    // which would end the program; that error is caught here instead.
    XSync(glx->display, False);
    copyErrors = 0;
    const auto previous = XSetErrorHandler(CountCopyError);
    // GLX counts rows from the bottom.
    glx->copySubBuffer(glx->display, glx->drawable, area.x, height - (area.y + area.h), area.w, area.h);
    XSync(glx->display, False);
    XSetErrorHandler(previous);
    return copyErrors == 0;
}

}  // namespace engine
