#pragma once
// Spherical interpolation of unit quaternions, and the side a turn is taken on.

#include <cmath>

#include "framework/math/Quaternion.h"

namespace reef {

// `q` or `-q`, which turn alike: the one on `reference`'s side, so that
// interpolating from `reference` to it takes the short way round.
template <class Q, class R>
Q onSideOf(const Q& q, const R& reference) {
    if (q.x * reference.x + q.y * reference.y + q.z * reference.z + q.w * reference.w < 0) {
        return {-q.x, -q.y, -q.z, -q.w};
    }
    return q;
}

// The turn a fraction t of the way from unit `a` to unit `b` along the
// shorter arc (q and -q turn alike, so `b` is taken on `a`'s side), at an
// even pace; unit length. t = 0 gives `a` as it is. In double, so that a
// blend of floats rounds once.
inline Quatf slerp(const Quatf& a, const Quatf& b, float t) {
    if (t == 0.0f) {
        return a;
    }
    double dot = double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z + double(a.w) * b.w;
    const double sign = dot < 0 ? -1.0 : 1.0;
    dot = std::fabs(dot);
    double ka = 1.0 - t;
    double kb = t;
    // Nearly the same turn: sin(angle) vanishes, and the straight line is as good.
    if (dot < 0.9999) {
        const double angle = std::acos(dot);
        const double s = std::sin(angle);
        ka = std::sin((1.0 - t) * angle) / s;
        kb = std::sin(t * angle) / s;
    }
    kb *= sign;
    const double x = ka * a.x + kb * b.x;
    const double y = ka * a.y + kb * b.y;
    const double z = ka * a.z + kb * b.z;
    const double w = ka * a.w + kb * b.w;
    const double length = std::sqrt(x * x + y * y + z * z + w * w);
    return {float(x / length), float(y / length), float(z / length), float(w / length)};
}

}  // namespace reef
