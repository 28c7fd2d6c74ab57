#include "model/GeometryPrimitives.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace thalorin::model {

using reef::Quatf;
using reef::Vec2f;
using reef::Vec3f;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// A ring without segments has one vertex; 2 pi / 0 would put it at a NaN angle,
// so it sits at angle 0 instead.
float ringStep(int n) {
    return n > 0 ? static_cast<float>(kTwoPi / n) : 0.0f;
}

float ringU(int64_t j, int n) {
    return n > 0 ? static_cast<float>(j) / static_cast<float>(n) : 0.0f;
}

float heightFor(float height, const Vec3f& centre) {
    return height >= 0 ? height : centre.y;
}

float waveFactor(float theta, int numWaves, float waveSize, float clampMinusV) {
    return static_cast<float>(1.0 + std::cos((kPi - static_cast<double>(theta)) * numWaves) *
                                        static_cast<double>(waveSize) *
                                        static_cast<double>(clampMinusV));
}

// The direction (cos theta, 0, sin theta), scaled by the wave factor when
// waved, turned by q (not renormalised: a waved normal keeps its length).
Vec3f ringDirection(float theta, bool waves, int numWaves, float waveSize, float clampMinusV,
                    const Quatf& q) {
    float c = static_cast<float>(std::cos(static_cast<double>(theta)));
    float s = static_cast<float>(std::sin(static_cast<double>(theta)));
    if (waves) {
        const float k = waveFactor(theta, numWaves, waveSize, clampMinusV);
        c *= k;
        s *= k;
    }
    return q.rotate(Vec3f(c, 0.0f, s));
}

// The new entries of one primitive's vertices: the four arrays grow once and
// are filled in place.
struct VertexRun {
    Vec3f* positions;
    Vec3f* normals;
    Vec2f* texCoords;
    float* heights;
    size_t first;  // index of the first new vertex
};

VertexRun growVertices(const GeometryTarget& t, size_t count) {
    const size_t first = t.positions.size();
    t.positions.resize(first + count);
    t.normals.resize(first + count);
    t.texCoords.resize(first + count);
    t.heights.resize(first + count);
    return {t.positions.data() + first, t.normals.data() + first, t.texCoords.data() + first,
            t.heights.data() + first, first};
}

VertexRun growVertices(GeometryRange& r, size_t count) {
    assert(count <= r.vertexCapacity - r.vertexCount && "a primitive wrote past its range");
    const size_t k = r.vertexCount;
    r.vertexCount += count;
    return {r.positions + k, r.normals + k, r.texCoords + k, r.heights + k, r.firstVertex + k};
}

// A growable target never holds anything before the primitive writes it.
bool constantsInPlace(const GeometryTarget&) {
    return false;
}

bool constantsInPlace(const GeometryRange& r) {
    return r.constantsInPlace;
}

uint32_t* growIndices(const GeometryTarget& t, size_t count) {
    const size_t start = t.indices.size();
    t.indices.resize(start + count);
    return t.indices.data() + start;
}

// Null when the range's indices are in place already.
uint32_t* growIndices(GeometryRange& r, size_t count) {
    assert(count <= r.indexCapacity - r.indexCount && "a primitive wrote past its range");
    uint32_t* out = r.indices != nullptr ? r.indices + r.indexCount : nullptr;
    r.indexCount += count;
    return out;
}

// Fills the run with a ring of angles.segments() + 1 vertices at texture row
// v and height h (those two left alone when `constants` are in place), whose
// position and normal at angle j `vertex` gives from the angle's cosine and
// sine. Goes in chunks through arrays of one coordinate each, which the
// compiler fills several vertices at a time; the run's arrays interleave the
// coordinates.
template <class Vertex>
void fillRing(const VertexRun& run, const RingAngles& angles, float v, float h, bool constants,
              Vertex vertex) {
    constexpr int64_t kChunk = 32;
    float px[kChunk], py[kChunk], pz[kChunk], nx[kChunk], ny[kChunk], nz[kChunk];
    const int64_t n = angles.segments();
    for (int64_t j0 = 0; j0 <= n; j0 += kChunk) {
        const int64_t count = std::min(kChunk, n + 1 - j0);
        for (int64_t k = 0; k < count; ++k) {
            Vec3f position;
            Vec3f normal;
            vertex(angles.cosAt(j0 + k), angles.sinAt(j0 + k), position, normal);
            px[k] = position.x;
            py[k] = position.y;
            pz[k] = position.z;
            nx[k] = normal.x;
            ny[k] = normal.y;
            nz[k] = normal.z;
        }
        for (int64_t k = 0; k < count; ++k) {
            const int64_t j = j0 + k;
            run.positions[j] = Vec3f(px[k], py[k], pz[k]);
            run.normals[j] = Vec3f(nx[k], ny[k], nz[k]);
        }
        if (constants) {
            continue;
        }
        for (int64_t k = 0; k < count; ++k) {
            const int64_t j = j0 + k;
            run.texCoords[j] = Vec2f(angles.uAt(j), v);
            run.heights[j] = h;
        }
    }
}

// The connection rule for a ring of n + 1 vertices starting at `first`: vertex
// K = first + j (j >= 1) and K - 1 join P = K - (n + 1) and P - 1. Vertices
// without a P - 1 in the target (a first ring asked to connect) get no
// triangles rather than wrapped-around indices.
template <class Target>
void connectRing(Target& t, size_t first, int n) {
    const uint64_t span = static_cast<uint64_t>(n) + 1;
    const uint64_t jFirst = first >= span ? 1 : span + 1 - first;
    if (jFirst > static_cast<uint64_t>(n)) {
        return;
    }
    uint32_t* out = growIndices(t, 6 * (static_cast<uint64_t>(n) - jFirst + 1));
    if (out == nullptr) {
        return;
    }
    for (uint64_t j = jFirst; j <= static_cast<uint64_t>(n); ++j) {
        const uint32_t K = static_cast<uint32_t>(first + j);
        const uint32_t P = static_cast<uint32_t>(first + j - span);
        *out++ = K;
        *out++ = P;
        *out++ = K - 1;
        *out++ = P;
        *out++ = P - 1;
        *out++ = K - 1;
    }
}

// Local normal profile of a dome ring at angle alpha: the ellipsoid normal
// (w, s) / |(w, s)| with w = cos(alpha) / f. For f = 0 (a flat dome), or an f so
// small that w^2 overflows, the same normal is taken in the form
// (cos, f sin) / |(cos, f sin)| in double, which needs no division by f.
void domeNormalProfile(float cosA, float sinA, float f, float* ny, float* nr) {
    const float w = cosA / f;
    const float len = std::sqrt(w * w + sinA * sinA);
    if (std::isfinite(len) && len > 0) {
        *ny = w / len;
        *nr = sinA / len;
        return;
    }
    const double c = cosA;
    const double s = sinA;
    const double fd = f;
    const double den = std::sqrt(c * c + fd * fd * s * s);
    if (den > 0 && std::isfinite(den)) {
        *ny = static_cast<float>(std::copysign(1.0, fd) * c / den);
        *nr = static_cast<float>(std::fabs(fd) * s / den);
    } else {
        *ny = 0.0f;
        *nr = 1.0f;
    }
}

// The primitives, written once for both kinds of target.

// The primitives take their vectors by value: the arrays they write could
// hold a referenced vector, so the compiler would have to read it again
// after every vertex.

template <class Target>
void ringInto(Target& target, int n, const Vec3f centre, float v, bool connect, bool waves,
              int numWaves, float waveSize, float clampMinusV, float height, const Quatf q,
              float radius) {
    if (n < 0) {
        return;
    }
    const float step = ringStep(n);
    const float h = heightFor(height, centre);
    const bool constants = constantsInPlace(target);
    const VertexRun run = growVertices(target, static_cast<size_t>(n) + 1);
    for (int64_t j = 0; j <= n; ++j) {
        const Vec3f d =
            ringDirection(static_cast<float>(j) * step, waves, numWaves, waveSize, clampMinusV, q);
        run.positions[j] = centre + d * radius;
        run.normals[j] = d;
        if (!constants) {
            run.texCoords[j] = Vec2f(ringU(j, n), v);
            run.heights[j] = h;
        }
    }
    if (connect) {
        connectRing(target, run.first, n);
    }
}

template <class Target>
void soleDiscInto(Target& target, int n, const Vec3f centre, bool waves, int numWaves,
                  float waveSize, float clampMinusV, float height, const Quatf q, float radius) {
    const Vec3f down(0.0f, -1.0f, 0.0f);
    const float h = heightFor(height, centre);
    const size_t rim = n >= 0 ? static_cast<size_t>(n) + 1 : 0;
    const bool constants = constantsInPlace(target);
    const VertexRun run = growVertices(target, 1 + rim);
    run.positions[0] = centre;
    run.normals[0] = down;
    if (!constants) {
        run.texCoords[0] = Vec2f(0.5f, 0.5f);
        run.heights[0] = h;
    }
    if (n < 0) {
        return;
    }
    const float step = ringStep(n);
    for (int64_t j = 0; j <= n; ++j) {
        const Vec3f d =
            ringDirection(static_cast<float>(j) * step, waves, numWaves, waveSize, clampMinusV, q);
        run.positions[1 + j] = centre + d * radius;
        run.normals[1 + j] = down;
        // The rim's texture coordinates follow the disc's turn.
        run.texCoords[1 + j] = Vec2f((d.x + 1.0f) * 0.5f, (d.z + 1.0f) * 0.5f);
        if (!constants) {
            run.heights[1 + j] = h;
        }
    }
    // The fan (C, K - 1, K) for every rim vertex K after the first.
    const uint32_t C = static_cast<uint32_t>(run.first);
    uint32_t* out = growIndices(target, 3 * static_cast<size_t>(n));
    if (out == nullptr) {
        return;
    }
    for (int64_t j = 1; j <= n; ++j) {
        const uint32_t K = C + 1 + static_cast<uint32_t>(j);
        *out++ = C;
        *out++ = K - 1;
        *out++ = K;
    }
}

template <class Target>
void profileRingInto(Target& target, const RingAngles& angles, const Vec3f centre, float v,
                     bool connect, float height, const Quatf q, float ny, float nr, float radius) {
    const int n = angles.segments();
    if (n < 0) {
        return;
    }
    const float h = heightFor(height, centre);
    const VertexRun run = growVertices(target, static_cast<size_t>(n) + 1);
    fillRing(run, angles, v, h, constantsInPlace(target),
             [&](float c, float s, Vec3f& position, Vec3f& normal) {
                 position = centre + q.rotate(Vec3f(c, 0.0f, s)) * radius;
                 normal = q.rotate(Vec3f(nr * c, -ny, nr * s));
             });
    if (connect) {
        connectRing(target, run.first, n);
    }
}

// N = 0 would give an infinite angle step; the dome is then one point-sized
// ring at angle 0 (arc.segments() is N).
template <class Target>
void domeCapInto(Target& target, float radius, const Vec3f& centre, const RingAngles& angles,
                 const ArcAngles& arc, float f, float height, const Quatf& q) {
    const int N = arc.segments();
    const float D = radius * f;
    for (int64_t i = N / 2; i <= N; ++i) {
        const float cosA = arc.cosAt(i);
        const float sinA = arc.sinAt(i);
        const Vec3f ringCentre = centre + q.rotate(Vec3f(0.0f, D * (1.0f - cosA), 0.0f));
        float ny = 0.0f;
        float nr = 0.0f;
        domeNormalProfile(cosA, sinA, f, &ny, &nr);
        const float row = N > 0 ? static_cast<float>(i) / static_cast<float>(N) : 0.0f;
        profileRingInto(target, angles, ringCentre, row, i > 0, height, q, ny, nr, radius * sinA);
    }
}

template <class Target>
void sphereRingInto(Target& target, const RingAngles& angles, const Vec3f centre, float v,
                    bool connect, float height, float radius, const Vec3f sphereCentre) {
    const int n = angles.segments();
    if (n < 0) {
        return;
    }
    // The offset from the sphere's centre is formed before adding the ring's
    // own offset, so the normal does not lose digits to large coordinates.
    const Vec3f lift = centre - sphereCentre;
    const VertexRun run = growVertices(target, static_cast<size_t>(n) + 1);
    fillRing(run, angles, v, height, constantsInPlace(target),
             [&](float c, float s, Vec3f& position, Vec3f& normal) {
                 const Vec3f offset(radius * c, 0.0f, radius * s);
                 position = centre + offset;
                 // Vec3f::normalized(), dividing either way, so that the compiler can
                 // take several vertices at a time.
                 const Vec3f outward = lift + offset;
                 const float length = std::sqrt(outward.lengthSquared());
                 const Vec3f unit = outward / length;
                 normal = length > 0 ? unit : outward;
             });
    if (connect) {
        connectRing(target, run.first, n);
    }
}

// N = 0 would give an infinite angle step: the sphere is then its bottom
// pole (arc.segments() is N).
template <class Target>
void tipSphereInto(Target& target, float radius, const Vec3f& centre, const RingAngles& angles,
                   const ArcAngles& arc, float height) {
    const int N = arc.segments();
    // Rows run over i / (n / 2); below two segments that divisor would be 0.
    const int half = angles.segments() / 2;
    const float rowDivisor = half > 0 ? static_cast<float>(half) : 1.0f;
    for (int64_t i = 0; i <= N; ++i) {
        const float cosA = arc.cosAt(i);
        const float sinA = arc.sinAt(i);
        const Vec3f ringCentre(centre.x, centre.y - cosA * radius, centre.z);
        sphereRingInto(target, angles, ringCentre, static_cast<float>(i) / rowDivisor, i > 0,
                       height, sinA * radius, centre);
    }
}

}  // namespace

void addTriangle(const GeometryTarget& target, uint32_t a, uint32_t b, uint32_t c) {
    target.indices.push_back(a);
    target.indices.push_back(b);
    target.indices.push_back(c);
}

void addRing(const GeometryTarget& target, int n, const Vec3f& centre, float v, bool connect,
             bool waves, int numWaves, float waveSize, float clampMinusV, float height,
             const Quatf& q, float radius) {
    ringInto(target, n, centre, v, connect, waves, numWaves, waveSize, clampMinusV, height, q,
             radius);
}

void addRing(GeometryRange& target, int n, const Vec3f& centre, float v, bool connect, bool waves,
             int numWaves, float waveSize, float clampMinusV, float height, const Quatf& q,
             float radius) {
    ringInto(target, n, centre, v, connect, waves, numWaves, waveSize, clampMinusV, height, q,
             radius);
}

void addSoleDisc(const GeometryTarget& target, int n, const Vec3f& centre, bool waves, int numWaves,
                 float waveSize, float clampMinusV, float height, const Quatf& q, float radius) {
    soleDiscInto(target, n, centre, waves, numWaves, waveSize, clampMinusV, height, q, radius);
}

void addSoleDisc(GeometryRange& target, int n, const Vec3f& centre, bool waves, int numWaves,
                 float waveSize, float clampMinusV, float height, const Quatf& q, float radius) {
    soleDiscInto(target, n, centre, waves, numWaves, waveSize, clampMinusV, height, q, radius);
}

void addProfileRing(const GeometryTarget& target, int n, const Vec3f& centre, float v, bool connect,
                    float height, const Quatf& q, float ny, float nr, float radius) {
    profileRingInto(target, RingAngles(n), centre, v, connect, height, q, ny, nr, radius);
}

void addProfileRing(const GeometryTarget& target, const RingAngles& angles, const Vec3f& centre,
                    float v, bool connect, float height, const Quatf& q, float ny, float nr,
                    float radius) {
    profileRingInto(target, angles, centre, v, connect, height, q, ny, nr, radius);
}

void addProfileRing(GeometryRange& target, const RingAngles& angles, const Vec3f& centre, float v,
                    bool connect, float height, const Quatf& q, float ny, float nr, float radius) {
    profileRingInto(target, angles, centre, v, connect, height, q, ny, nr, radius);
}

void addDomeCap(const GeometryTarget& target, float radius, const Vec3f& centre, int n, int N,
                float f, float height, const Quatf& q) {
    domeCapInto(target, radius, centre, RingAngles(n), ArcAngles(N), f, height, q);
}

void addDomeCap(const GeometryTarget& target, float radius, const Vec3f& centre,
                const RingAngles& angles, int N, float f, float height, const Quatf& q) {
    domeCapInto(target, radius, centre, angles, ArcAngles(N), f, height, q);
}

void addDomeCap(GeometryRange& target, float radius, const Vec3f& centre, const RingAngles& angles,
                int N, float f, float height, const Quatf& q) {
    domeCapInto(target, radius, centre, angles, ArcAngles(N), f, height, q);
}

void addDomeCap(const GeometryTarget& target, float radius, const Vec3f& centre,
                const RingAngles& angles, const ArcAngles& arc, float f, float height,
                const Quatf& q) {
    domeCapInto(target, radius, centre, angles, arc, f, height, q);
}

void addDomeCap(GeometryRange& target, float radius, const Vec3f& centre, const RingAngles& angles,
                const ArcAngles& arc, float f, float height, const Quatf& q) {
    domeCapInto(target, radius, centre, angles, arc, f, height, q);
}

void addTipSphere(const GeometryTarget& target, float radius, const Vec3f& centre, int n, int N,
                  float height) {
    tipSphereInto(target, radius, centre, RingAngles(n), ArcAngles(N), height);
}

void addTipSphere(const GeometryTarget& target, float radius, const Vec3f& centre,
                  const RingAngles& angles, int N, float height) {
    tipSphereInto(target, radius, centre, angles, ArcAngles(N), height);
}

void addTipSphere(GeometryRange& target, float radius, const Vec3f& centre,
                  const RingAngles& angles, int N, float height) {
    tipSphereInto(target, radius, centre, angles, ArcAngles(N), height);
}

void addTipSphere(const GeometryTarget& target, float radius, const Vec3f& centre,
                  const RingAngles& angles, const ArcAngles& arc, float height) {
    tipSphereInto(target, radius, centre, angles, arc, height);
}

void addTipSphere(GeometryRange& target, float radius, const Vec3f& centre,
                  const RingAngles& angles, const ArcAngles& arc, float height) {
    tipSphereInto(target, radius, centre, angles, arc, height);
}

void addSphereRing(const GeometryTarget& target, int n, const Vec3f& centre, float v, bool connect,
                   float height, float radius, const Vec3f& sphereCentre) {
    sphereRingInto(target, RingAngles(n), centre, v, connect, height, radius, sphereCentre);
}

void addSphereRing(const GeometryTarget& target, const RingAngles& angles, const Vec3f& centre,
                   float v, bool connect, float height, float radius, const Vec3f& sphereCentre) {
    sphereRingInto(target, angles, centre, v, connect, height, radius, sphereCentre);
}

}  // namespace thalorin::model
