#pragma once
// What the program needs of the OpenGL driver: framebuffer objects for its
// passes, buffer objects for the model's meshes, floating-point textures for
// the normal-depth and occlusion targets, and GLSL for its shaders. Needs a
// current context.

#include <string>

namespace thalorin::render {

// The features the current context lacks, named for a person with the
// extension in brackets ("framebuffer objects (GL_EXT_framebuffer_object)"),
// joined with ", "; empty when it has them all.
std::string missingGlFeatures();

}  // namespace thalorin::render
