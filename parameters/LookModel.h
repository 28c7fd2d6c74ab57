#pragma once
// A look and the model built from it, with no panel and no GL: storing a look
// rebuilds the model, so that its limits apply as they do in the running
// program. For the command line, the gallery's thumbnails, tests and tools.

#include "model/AnemoneModel.h"
#include "parameters/LookSettings.h"

namespace thalorin::parameters {

class LookModel {
public:
    LookModel() = default;
    LookModel(const LookModel&) = delete;
    LookModel& operator=(const LookModel&) = delete;

    // Takes the look and rebuilds; the model writes the values it holds to
    // its limits back into look().
    void store(const LookSettings& look) {
        look_ = look;
        rebuild();
    }
    // Builds the model from the look as it stands.
    void rebuild() { model_.rebuild(look_.anemone); }

    const LookSettings& look() const { return look_; }
    model::AnemoneModel& model() { return model_; }

private:
    model::AnemoneModel model_;
    LookSettings look_;
};

}  // namespace thalorin::parameters
