/*
 * Scopes the 3-D state of the passes: the constructor pushes the camera's matrices and turns
 * culling, depth test and depth writes on, and the destructor turns them off and pops the
 * matrices, in reverse order.
 */
#include "render/SceneState.h"

#include <epoxy/gl.h>

#include "framework/gl/State.h"

namespace thalorin {

SceneState::SceneState(const reef::CameraPersp& camera) {
    reef::gl::pushMatrices();
    reef::gl::setCameraMatrices(camera);
    glEnable(GL_CULL_FACE);
    reef::gl::setDepthTest(true);
    reef::gl::setDepthWrite(true);
}

SceneState::~SceneState() {
    reef::gl::setDepthWrite(false);
    reef::gl::setDepthTest(false);
    glDisable(GL_CULL_FACE);
    reef::gl::popMatrices();
}

}  // namespace thalorin
