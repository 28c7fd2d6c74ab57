/*
 * Holds each GL buffer name in one shared, non-copyable record whose destructor deletes it. Copies
 * of a BufferObj share the name and its recorded storage size.
 */
#include "framework/gl/BufferObj.h"

#include <cassert>

namespace reef::gl {

struct BufferObj::Obj {
    Obj() = default;
    Obj(const Obj&) = delete;
    Obj& operator=(const Obj&) = delete;
    ~Obj() {
        if (id != 0) {
            glDeleteBuffers(1, &id);
        }
    }

    GLenum target = GL_ARRAY_BUFFER;
    GLuint id = 0;
    // Bytes given to the last orphan(); write checks against it.
    size_t size = 0;
};

BufferObj::BufferObj(GLenum target) : obj_(std::make_shared<Obj>()) {
    obj_->target = target;
    glGenBuffers(1, &obj_->id);
}

void BufferObj::bind() const {
    assert(obj_ && "binding an empty buffer handle");
    glBindBuffer(obj_->target, obj_->id);
}

void BufferObj::unbind() const {
    assert(obj_ && "unbinding an empty buffer handle");
    glBindBuffer(obj_->target, 0);
}

void BufferObj::orphan(size_t bytes, GLenum usage) {
    bind();
    glBufferData(obj_->target, static_cast<GLsizeiptr>(bytes), nullptr, usage);
    // Recorded after the call whether or not the driver could allocate the storage.
    obj_->size = bytes;
}

void BufferObj::write(size_t offset, size_t bytes, const void* data) const {
    assert(offset + bytes <= getSize() && "writing past the buffer's storage");
    // An empty write returns before binding anything.
    if (bytes == 0) {
        return;
    }
    bind();
    glBufferSubData(obj_->target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes),
                    data);
}

GLenum BufferObj::getTarget() const {
    // An empty handle reports target, name and size as 0.
    return obj_ ? obj_->target : 0;
}

GLuint BufferObj::getId() const {
    return obj_ ? obj_->id : 0;
}

size_t BufferObj::getSize() const {
    return obj_ ? obj_->size : 0;
}

}  // namespace reef::gl
