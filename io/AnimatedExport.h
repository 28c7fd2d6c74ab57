#pragma once
// A recorded sway as an animated glTF 2.0 file, binary .glb or .gltf with its
// buffer embedded. The body is a static mesh as in the static export. The
// tentacles are one skinned mesh, "tentacles", with one skin, every vertex
// bound with weight 1 to one joint; every tentacle's joints are children of
// one root node, so that an importer makes one armature of them. (Past the
// 65536 joints a skin can index, the tentacles that do not fit make further
// meshes and skins under the same root.) One animation, "sway", moves every
// joint: translations and rotations, sampled linearly at the recording's
// times, counted from 0 at the first sample. The bind pose, and the joints'
// place without the animation, is the recording's (SwayRecording::bindPose:
// the simulation's at the start, also when a loop blends the first samples).
// Lengths are written times a scale, the meshes' and the joints' alike. The
// file is written as it is made, its poses read back from the recording's
// spool: memory holds its JSON and a block of poses, never the whole file.

#include <cstddef>
#include <string>

#include "io/AtomicFile.h"
#include "io/MeshExport.h"
#include "io/SwayRecorder.h"

namespace thalorin::model {
class AnemoneModel;
}  // namespace thalorin::model

namespace thalorin::io {

// Most bytes an animated file may take: a file of that size already takes
// some seconds to load.
constexpr double kMaxSwayBytes = 1024.0 * 1024.0 * 1024.0;

// The bytes the buffer takes for `samples` samples of the model's tentacles
// as they stand, at most.
double swayBufferBytes(const model::AnemoneModel& model, size_t samples);
// The file's bytes at most: its buffer as written (base64 text in a .gltf,
// a third more), its JSON and the container's headers.
double swayFileBytes(const model::AnemoneModel& model, size_t samples, MeshFormat format);

// Writes the file to `out` as it goes, every length times `scale`
// (lengthScale): the buffer's poses come from the recording's spool a block
// at a time. Throws std::invalid_argument for a format other than glTF's,
// FileWriteExc when the spool cannot be read.
void writeSway(const SwayRecording& recording, MeshFormat format, const ByteSink& out,
               double scale = 1.0);

// Writes the file into `file`'s temporary file, which the caller commits;
// messages name `path`. Throws FileWriteExc ("path: reason").
void writeSwayInto(PendingFile& file, const std::string& path, const SwayRecording& recording,
                   MeshFormat format, double scale = 1.0);

// Writes the file atomically, in the format of its extension. Throws
// FileWriteExc ("path: reason") when the extension is not .glb or .gltf or
// the file cannot be written; an existing file then stays as it was.
void writeSwayFile(const std::string& path, const SwayRecording& recording, double scale = 1.0);

}  // namespace thalorin::io
