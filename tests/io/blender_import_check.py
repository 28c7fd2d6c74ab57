# blender -b --factory-startup --python-exit-code 1 --python blender_import_check.py -- FILE.glb
# Blender's own glTF importer reads an animated export written with --units m
# and finds what a user expects: one armature, one action ("sway..."), the
# tentacle mesh skinned to that armature with a colour attribute that feeds
# its material's Base Color, a model of a sea anemone's height in metres, and
# a pose that moves between two frames. Any failure raises, which makes
# Blender exit 1.
import sys

import bpy
import numpy

# Blender 3.4's glTF importer still names numpy.bool, which numpy 1.24 took
# away: the alias it stood for puts it back.
if "bool" not in numpy.__dict__:
    numpy.bool = bool

path = sys.argv[sys.argv.index("--") + 1]

# The factory scene's cube, camera and light are not the file's.
for obj in list(bpy.data.objects):
    bpy.data.objects.remove(obj)
bpy.ops.import_scene.gltf(filepath=path)

armatures = [o for o in bpy.data.objects if o.type == "ARMATURE"]
meshes = [o for o in bpy.data.objects if o.type == "MESH"]
actions = list(bpy.data.actions)
print("imported: %d objects, %d armatures, %d meshes, %d actions (%s)" % (
    len(bpy.data.objects), len(armatures), len(meshes), len(actions),
    ", ".join(a.name for a in actions)))
assert len(armatures) == 1, "expected one armature, found %d" % len(armatures)
assert len(actions) == 1, "expected one action, found %d" % len(actions)
assert actions[0].name.startswith("sway"), "the action is named %r" % actions[0].name
armature = armatures[0]
print("armature: %r, %d bones" % (armature.name, len(armature.data.bones)))
assert armature.animation_data is not None and armature.animation_data.action == actions[0], \
    "the action does not drive the armature"

# The skinned mesh: the one an armature modifier binds to the armature.
skinned = [o for o in meshes
           if any(m.type == "ARMATURE" and m.object == armature for m in o.modifiers)]
assert len(skinned) == 1, "expected one mesh skinned to the armature, found %d" % len(skinned)
tentacles = skinned[0]
assert len(tentacles.data.color_attributes) >= 1, "the tentacle mesh has no colour attribute"
assert tentacles.active_material is not None, "the tentacle mesh has no material"


def feeds_from_colour_attribute(socket, seen=()):
    """Whether a colour attribute node is upstream of the socket."""
    for link in socket.links:
        node = link.from_node
        if node.type in ("VERTEX_COLOR", "ATTRIBUTE"):
            return True
        if node not in seen and any(feeds_from_colour_attribute(i, seen + (node,))
                                    for i in node.inputs):
            return True
    return False


for obj in meshes:
    material = obj.active_material
    assert material is not None and material.use_nodes, "%s has no node material" % obj.name
    bsdf = [n for n in material.node_tree.nodes if n.type == "BSDF_PRINCIPLED"]
    assert len(bsdf) == 1, "%s: %d principled shaders" % (obj.name, len(bsdf))
    base = bsdf[0].inputs["Base Color"]
    assert base.is_linked and feeds_from_colour_attribute(base), \
        "%s: Base Color is not linked from a colour attribute" % obj.name
    print("%s: material %r, Base Color from its colour attribute" % (obj.name, material.name))


def world_bounds():
    """The lowest and highest world z of every mesh as evaluated (posed)."""
    graph = bpy.context.evaluated_depsgraph_get()
    low, high = float("inf"), float("-inf")
    for obj in meshes:
        evaluated = obj.evaluated_get(graph)
        mesh = evaluated.to_mesh()
        for v in mesh.vertices:
            z = (evaluated.matrix_world @ v.co).z
            low, high = min(low, z), max(high, z)
        evaluated.to_mesh_clear()
    return low, high


def pose(frame):
    bpy.context.scene.frame_set(frame)
    return [b.matrix.copy() for b in armature.pose.bones]


scene = bpy.context.scene
first, last = int(actions[0].frame_range[0]), int(actions[0].frame_range[1])
start = pose(first)
low, high = world_bounds()
print("height: %.4f m (z from %.4f to %.4f) at frame %d" % (high - low, low, high, first))
assert 0.2 <= high - low <= 0.5, "the model is %.4f m tall" % (high - low)

later = pose(last)
moved = max(max(abs(a[r][c] - b[r][c]) for r in range(4) for c in range(4))
            for a, b in zip(start, later))
print("frames: %d to %d, bones move up to %.3g" % (first, last, moved))
assert moved > 1e-4, "the pose does not change between frames %d and %d" % (first, last)
print("blender import: all checks passed")
