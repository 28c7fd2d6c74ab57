// The lighting the model's lit shaders share (phong, bumpGrad), taken in with
//     #pragma include "lighting.glsl"
// after the stage's own declarations: baseColor() reads the stage's tex0
// (noise), tex1 (gradient), texAlpha and the varying height.

const vec2 kNoiseRepeat = vec2(4.0, 2.0);
// Share of the diffuse light that wraps round past the terminator.
const float kWrap = 0.5;
const float kDiffuseGain = 1.6;

vec3 baseColor() {
    vec3 gradient = texture2D(tex1, vec2(clamp(height, 0.0, 1.0), 0.5)).rgb;
    float noise = texture2D(tex0, gl_TexCoord[0].st * kNoiseRepeat).r;
    // The noise averages about 0.5, so the mottling keeps the mean brightness.
    return gradient * mix(1.0, 0.5 + noise, texAlpha);
}

// Soft fill, so that the side turned away from light 0 still shows its
// gradient colours: a sky-to-ground hemisphere about eye-space up, plus a
// light from the viewer.
const float kSkyFill = 0.45;
const float kGroundFill = 0.12;
const float kHeadlight = 0.35;

vec3 fillLight(vec3 N, vec3 V) {
    float sky = mix(kGroundFill, kSkyFill, 0.5 + 0.5 * N.y);
    return vec3(sky + kHeadlight * max(dot(N, V), 0.0));
}

// Unit vector halfway between the light and eye directions; zero (no
// highlight) where they are opposite and the sum vanishes.
vec3 halfwayVector(vec3 L, vec3 V) {
    vec3 halfway = L + V;
    float len = length(halfway);
    return len > 1e-4 ? halfway / len : vec3(0.0);
}
