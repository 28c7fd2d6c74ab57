#pragma once
// The state of the 3-D passes: the camera's matrices (pushed), culling, depth
// test and depth writes on; all of it off again and the matrices popped when
// it ends.

#include "framework/Camera.h"

namespace thalorin {

class SceneState {
public:
    explicit SceneState(const reef::CameraPersp& camera);
    ~SceneState();
    SceneState(const SceneState&) = delete;
    SceneState& operator=(const SceneState&) = delete;
};

}  // namespace thalorin
