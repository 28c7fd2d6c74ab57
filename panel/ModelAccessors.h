#pragma once
// The accessor-bound geometry entries: their setters store the value and
// rebuild the whole model at once.

#include <functional>
#include <string>

#include "framework/params/CallbackMenu.h"

namespace thalorin::panel {

// Adds one entry bound to `target`, a field of the settings the model is
// built from: its setter stores the value, then runs `rebuild`, which may
// store a limited value back (AnemoneModel::rebuild). The target must stay
// alive, at a fixed address, while the entry exists.
template <typename T>
void addGeometryParam(reef::params::CallbackMenu& panel, const std::string& label, T* target,
                      const std::function<void()>& rebuild, const std::string& options) {
    panel.addParam<T>(
        label,
        [target, rebuild](T value) {
            *target = value;
            rebuild();
        },
        [target] { return *target; }, options);
}

}  // namespace thalorin::panel
