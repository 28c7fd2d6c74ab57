// The tentacles' physics capsules (CapsuleOptions::viewCapsules): every link
// of every chain as a cylinder capped by two spheres, in the ball's black,
// under the scene camera.

#include <epoxy/gl.h>

#include "framework/gl/Draw.h"
#include "framework/gl/State.h"
#include "render/Renderer.h"

namespace thalorin {

using reef::Vec3f;

void Renderer::drawCapsules(const AnemoneModel& model) {
    glColor4f(0, 0, 0, 1);
    for (const TentacleChain& chain : model.getTentacleChains()) {
        const float radius = chain.getRadius();
        const float height = chain.getHeight();
        for (size_t k = 0; k < chain.linkCount(); ++k) {
            reef::gl::pushModelView();
            reef::gl::multiplyModelView(chain.linkMatrix(k));
            reef::gl::drawSphere(Vec3f(0, -height / 2, 0), radius, 12);
            reef::gl::drawSphere(Vec3f(0, height / 2, 0), radius, 12);
            reef::gl::translate(Vec3f(0, -height / 2, 0));
            reef::gl::drawCylinder(radius, radius, height, 12, 1);
            reef::gl::popModelView();
        }
    }
}

}  // namespace thalorin
