/*
 * Draws each tentacle link in its own world matrix as a capsule along local +Y, from two spheres
 * and a cylinder.
 */
#include "render/CapsulesPass.h"

#include <epoxy/gl.h>

#include "framework/gl/Draw.h"
#include "framework/gl/State.h"

namespace thalorin::render {

using reef::Vec3f;

void CapsulesPass::draw(const model::AnemoneModel& model) const {
    glColor4f(0, 0, 0, 1);
    for (const physics::TentacleChain& chain : model.tentacleChains()) {
        const float radius = chain.radius();
        const float height = chain.height();
        for (size_t k = 0; k < chain.linkCount(); ++k) {
            reef::gl::pushModelView();
            reef::gl::multiplyModelView(chain.linkMatrix(k));
            // Cap spheres at ±height/2 on the axis; height 20 puts them at y -10 and 10.
            reef::gl::drawSphere(Vec3f(0, -height / 2, 0), radius, 12);
            reef::gl::drawSphere(Vec3f(0, height / 2, 0), radius, 12);
            // From the lower cap centre the cylinder reaches the upper one.
            reef::gl::translate(Vec3f(0, -height / 2, 0));
            reef::gl::drawCylinder(radius, radius, height, 12, 1);
            reef::gl::popModelView();
        }
    }
}

}  // namespace thalorin::render
