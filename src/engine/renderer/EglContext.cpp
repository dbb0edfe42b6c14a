/*
 * Makes an OpenGL ES context that needs no window and hands it out as a GlContext through
 * CreateHeadless. The constructor takes the shared display, picks a configuration, creates the
 * context and makes it current on the calling thread, so GL calls can follow at once. Each failing
 * step throws, and the destructor gives back the context but leaves the display alone.
 */
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <stdexcept>

#include "engine/renderer/GlContext.h"

namespace engine::render {
namespace {

// The surfaceless display, initialised once and kept for the life of the process: terminating it
// would unload the driver each time a context ends (and leave its allocations unreachable).
EGLDisplay SurfacelessDisplay() {
    // If the initialiser throws, the static stays uninitialised and the next call tries again.
    static const EGLDisplay display = [] {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) throw std::runtime_error("EGL: eglGetPlatformDisplayEXT is missing");
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d == EGL_NO_DISPLAY || !eglInitialize(d, nullptr, nullptr))
            throw std::runtime_error("EGL: no surfaceless display");
        return d;
    }();
    return display;
}

// A GLES 3.0 context current without any surface (EGL_KHR_surfaceless_context).
class EglContext : public GlContext {
public:
    EglContext() : display_(SurfacelessDisplay()) {
        if (!eglBindAPI(EGL_OPENGL_ES_API)) throw std::runtime_error("EGL: OpenGL ES is not available");
        // EGL_SURFACE_TYPE defaults to EGL_WINDOW_BIT, which would rule out configurations without
        // window support; EGL_DONT_CARE lifts that filter.
        const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_DONT_CARE,
                                           EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        if (!eglChooseConfig(display_, configAttributes, &config, 1, &count) || count == 0)
            throw std::runtime_error("EGL: no OpenGL ES 3 configuration");
        const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
        context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttributes);
        if (context_ == EGL_NO_CONTEXT) throw std::runtime_error("EGL: cannot make an OpenGL ES 3.0 context");
        if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
            // The destructor does not run when the constructor throws, so the context is destroyed
            // here.
            eglDestroyContext(display_, context_);
            throw std::runtime_error("EGL: cannot make the OpenGL ES 3.0 context current");
        }
    }
    ~EglContext() override {
        // A context that is still current is only marked for destruction, so it is released from
        // the thread first.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
    }
    void Present(RenderDevice&, const Framebuffer&) override {}

private:
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
};

} // namespace

std::unique_ptr<GlContext> GlContext::CreateHeadless() { return std::make_unique<EglContext>(); }

} // namespace engine::render
