/*
 * Reads the GL_RENDERER text from a short-lived OpenGL ES 2 context made through EGL, without any
 * window. probe_gl_renderer opens and initialises a display, lets renderer_of make the context and
 * read the name, then terminates the display. A failed step leaves the name empty, and only then
 * does the lack of a render node decide whether software drawing is reported.
 */
#include "platform/gl_probe.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstring>
#include <filesystem>

namespace lumvik {
namespace {

// Matches whole words of a space-separated list: a plain strstr for "EGL_KHR_image" would also hit
// "EGL_KHR_image_base". A null list counts as empty.
bool has_extension(const char* list, const char* name) {
  if (!list) return false;
  const std::size_t length = std::strlen(name);
  for (const char* at = std::strstr(list, name); at; at = std::strstr(at + 1, name)) {
    const bool starts = at == list || at[-1] == ' ';
    const bool ends = at[length] == '\0' || at[length] == ' ';
    if (starts && ends) return true;
  }
  return false;
}

// A display that needs no window: Mesa's surfaceless platform when offered, else the default.
EGLDisplay open_display() {
  // Asked without a display, EGL lists its client extensions, or gives null where it cannot;
  // has_extension takes that as none.
  const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (has_extension(client, "EGL_MESA_platform_surfaceless") && has_extension(client, "EGL_EXT_platform_base")) {
    auto get_platform_display =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (get_platform_display) {
      EGLDisplay display = get_platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
      if (display != EGL_NO_DISPLAY) return display;
    }
  }
  return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

std::string renderer_of(EGLDisplay display) {
  if (!eglBindAPI(EGL_OPENGL_ES_API)) return {};
  const EGLint config_wanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  eglChooseConfig(display, config_wanted, &config, 1, &count);
  const bool configless = has_extension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_no_config_context");
  // With no matching config a context can still be made if the display allows one without a
  // config.
  if (count < 1 && !configless) return {};
  const EGLint context_wanted[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  EGLContext context = eglCreateContext(display, count > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, context_wanted);
  if (context == EGL_NO_CONTEXT) return {};
  // Surfaceless when the display allows it, else on a one-pixel buffer.
  EGLSurface surface = EGL_NO_SURFACE;
  if (!has_extension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context") && count > 0) {
    const EGLint size[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    surface = eglCreatePbufferSurface(display, config, size);
  }
  std::string name;
  if (eglMakeCurrent(display, surface, surface, context)) {
    // glGetString needs a current context and gives null without one, which must not reach the
    // string.
    if (const auto* text = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) name = text;
    // A context that is still current would not be freed by eglDestroyContext until it is let go.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  }
  if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
  eglDestroyContext(display, context);
  return name;
}

}  // namespace

bool has_gpu_device() {
  std::error_code error;
  // With the error code passed, a missing /dev/dri gives an empty range instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

GlRenderer probe_gl_renderer() {
  GlRenderer found;
  EGLDisplay display = open_display();
  EGLint major = 0;
  EGLint minor = 0;
  if (display != EGL_NO_DISPLAY && eglInitialize(display, &major, &minor)) {
    found.name = renderer_of(display);
    eglTerminate(display);
    eglReleaseThread();
  }
  if (found.name.empty() && !has_gpu_device()) found.name = "software (no GPU device)";
  return found;
}

}  // namespace lumvik
