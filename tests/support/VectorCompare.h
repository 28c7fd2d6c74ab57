#pragma once
// One near-comparison of vectors and quaternions for every test, whichever
// type holds them: the framework's and the model's (fields x, y, z) and the
// physics library's (methods x(), y(), z()). A failure names the component.

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

namespace thalorin::test {

namespace detail {

template <class V, class = void>
struct HasComponentMethods : std::false_type {};
template <class V>
struct HasComponentMethods<V, std::void_t<decltype(std::declval<const V&>().x())>>
    : std::true_type {};

template <class V>
double x(const V& v) {
    if constexpr (HasComponentMethods<V>::value) {
        return v.x();
    } else {
        return v.x;
    }
}
template <class V>
double y(const V& v) {
    if constexpr (HasComponentMethods<V>::value) {
        return v.y();
    } else {
        return v.y;
    }
}
template <class V>
double z(const V& v) {
    if constexpr (HasComponentMethods<V>::value) {
        return v.z();
    } else {
        return v.z;
    }
}

// Keeps `expected` out of the deduction, so that it may be built in place.
template <class T>
struct Same {
    using type = T;
};

}  // namespace detail

template <class V>
void expectVecNear(const V& actual, const typename detail::Same<V>::type& expected,
                   double tolerance) {
    EXPECT_NEAR(detail::x(actual), detail::x(expected), tolerance) << "x";
    EXPECT_NEAR(detail::y(actual), detail::y(expected), tolerance) << "y";
    EXPECT_NEAR(detail::z(actual), detail::z(expected), tolerance) << "z";
}

// Quaternions with fields x, y, z and w.
template <class Q>
void expectQuatNear(const Q& actual, const typename detail::Same<Q>::type& expected,
                    double tolerance) {
    expectVecNear(actual, expected, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance) << "w";
}

}  // namespace thalorin::test
