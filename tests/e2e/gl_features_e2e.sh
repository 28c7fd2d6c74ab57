#!/usr/bin/env bash
# A driver without what the program needs: Mesa is told to hide framebuffer
# objects, buffer objects, floating-point textures or GLSL, and the program ends at once with
# a non-zero exit code and one line naming what is missing (Mesa's own
# warnings about the override aside).
#   gl_features_e2e.sh PROGRAM OUT_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/e2e_lib.sh"
binary="$1"
begin_e2e "${2:-}"

# hide WHAT VERSION EXTENSIONS: runs the program under the override.
hide() {
    local what="$1" code=0
    MESA_GL_VERSION_OVERRIDE="$2" MESA_EXTENSION_OVERRIDE="$3" timeout 30 "$binary" \
        > "$out/stdout" 2> "$out/stderr" || code=$?
    grep -v "^Warning: extension '.*' cannot be disabled$" "$out/stderr" > "$out/ours" || true
    [ "$code" != 0 ] && [ "$code" != 124 ] || fail "$what hidden: exit code $code"
    [ "$(wc -l < "$out/ours")" = 1 ] || fail "$what hidden: expected one line, got: $(cat "$out/ours")"
    grep -q "lacks what the program needs: .*$what" "$out/ours" || fail "$what hidden: $(cat "$out/ours")"
    echo "$what hidden: exit $code: $(cat "$out/ours")"
}

hide "framebuffer objects" 2.1 "-GL_EXT_framebuffer_object -GL_ARB_framebuffer_object"
# Below 1.5 buffer objects are the extension's; Mesa then offers no GLSL
# either, and the line names both.
hide "buffer objects" 1.4 "-GL_ARB_vertex_buffer_object"
hide "floating-point textures" 2.1 "-GL_ARB_texture_float"
hide "GLSL" 1.5 "-GL_ARB_shader_objects -GL_ARB_vertex_shader -GL_ARB_fragment_shader"
echo "PASS"
