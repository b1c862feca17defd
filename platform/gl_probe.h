#pragma once
// What draws the pages' WebGL on this machine, as the native side can tell and the pages
// cannot (WebKit masks the renderer's name): the GL renderer of a small EGL context made at
// start, or, when none can be made and the machine has no GPU device, that drawing is done
// in software.

#include <string>

namespace lumvik {

struct GlRenderer {
  // The GL_RENDERER text ("llvmpipe (LLVM 15.0.6, 256 bits)", "Mesa Intel(R) UHD ..."), or
  // "software (no GPU device)", or empty when nothing could be learnt.
  std::string name;
};

// Makes and drops one EGL context; takes some tens of milliseconds, so callers run it off
// the main thread.
GlRenderer probe_gl_renderer();

// True when the machine has a GPU render node (/dev/dri/renderD*).
bool has_gpu_device();

}  // namespace lumvik
