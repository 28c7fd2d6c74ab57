#pragma once
// A shared handle to an OpenGL buffer object (GL 1.5) for one target
// (GL_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER); the last handle deletes it.
// Every call that fills the buffer leaves it bound to its target.

#include <epoxy/gl.h>

#include <cstddef>
#include <memory>

namespace reef::gl {

class BufferObj {
public:
    BufferObj() = default;
    // Generates the name; no storage until the first fill.
    explicit BufferObj(GLenum target);

    explicit operator bool() const { return static_cast<bool>(obj_); }

    void bind() const;
    // Binds 0 to the target, so that pointers given to GL are client memory again.
    void unbind() const;

    // New storage of `bytes` with `usage`, its contents undefined: the driver
    // can hand out fresh memory while draws still read the old ("orphaning").
    void orphan(size_t bytes, GLenum usage);
    // Writes `bytes` at `offset` of the current storage.
    void write(size_t offset, size_t bytes, const void* data) const;

    GLenum getTarget() const;
    GLuint getId() const;
    // Bytes of the current storage.
    size_t getSize() const;

private:
    struct Obj;
    std::shared_ptr<Obj> obj_;
};

}  // namespace reef::gl
