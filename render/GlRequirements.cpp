/*
 * Checks the current context's version and extensions one feature at a time, naming each missing
 * feature, and joins the names into one string for the caller to show.
 */
#include "render/GlRequirements.h"

#include <epoxy/gl.h>

#include <vector>

namespace thalorin::render {

std::string missingGlFeatures() {
    const int version = epoxy_gl_version();  // 21 for 2.1
    const auto has = [](const char* extension) { return epoxy_has_gl_extension(extension); };
    std::vector<std::string> missing;
    // From 3.0 framebuffer objects are core; below that, either the EXT or the ARB extension is
    // enough.
    if (version < 30 && !has("GL_EXT_framebuffer_object") &&
        !has("GL_ARB_framebuffer_object")) {
        missing.push_back("framebuffer objects (GL_EXT_framebuffer_object)");
    }
    if (version < 15 && !has("GL_ARB_vertex_buffer_object")) {
        missing.push_back("buffer objects (GL_ARB_vertex_buffer_object)");
    }
    if (version < 30 && !has("GL_ARB_texture_float")) {
        missing.push_back("floating-point textures (GL_ARB_texture_float)");
    }
    // Below 2.0, all three ARB shader extensions must be present; lacking any one of them lists
    // GLSL as missing.
    if (version < 20 && !(has("GL_ARB_shader_objects") && has("GL_ARB_vertex_shader") &&
                          has("GL_ARB_fragment_shader"))) {
        missing.push_back("GLSL shaders (OpenGL 2.0)");
    }
    std::string text;
    for (const std::string& feature : missing) {
        // The separator goes before every name but the first, so two missing features read "a, b".
        text += (text.empty() ? "" : ", ") + feature;
    }
    return text;
}

}  // namespace thalorin::render
