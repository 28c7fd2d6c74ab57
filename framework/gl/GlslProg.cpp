/*
 * Builds GLSL programs from file or in-memory stage text and wraps the program in a shared,
 * non-copyable Obj whose destructor deletes it. Each stage is read, compiled and attached by
 * attachShader, then link() binds any requested attribute locations, links, records the link
 * status and hands the Obj to the GlslProg. Compile failures throw, but link failures do not: they
 * only set `linked`. Uniform lookups go through a name-to-location map in the Obj, so every copy
 * of a handle shares one cache.
 */
#include "framework/gl/GlslProg.h"

#include <cassert>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "framework/gl/Extensions.h"
#include "framework/gl/GlslProgCompileExc.h"

namespace reef::gl {

// Non-copyable so that exactly one Obj owns a program handle and deletes it once.
struct GlslProg::Obj {
    Obj() = default;
    Obj(const Obj&) = delete;
    Obj& operator=(const Obj&) = delete;
    ~Obj() {
        if (handle != 0) {
            glDeleteProgram(handle);
        }
    }

    GLuint handle = 0;
    // Lookups on a program that failed to link would raise GL errors; they
    // answer -1 without asking GL instead.
    bool linked = false;
    // Filled lazily by getUniformLocation; it holds names that were not found (-1) as well as
    // found ones.
    std::map<std::string, GLint> uniformLocations;
};

namespace {

// Only file-backed sources are accepted. The file is read whole in binary mode so its bytes reach
// GL unchanged.
std::string readSource(const DataSource& source) {
    if (!source.isFilePath()) {
        throw Exception("shader source is not a readable file");
    }
    std::ifstream in(source.getFilePath(), std::ios::binary);
    if (!in) {
        throw Exception(source.getFilePath() + ": cannot open shader source");
    }
    // std::string keeps the NUL terminator GL expects after the bytes.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // bad() reports a read failure. Reaching end of file sets only eof/fail, so a complete read
    // does not throw here.
    if (in.bad()) {
        throw Exception(source.getFilePath() + ": cannot read shader source");
    }
    return text;
}

// Compiles one stage and attaches it; the shader object then lives as long as
// the program (deleting an attached shader only flags it).
void attachShader(GLuint program, const std::string& text, GLenum type) {
    // glCreateShader gives 0 when the stage type is not supported.
    const GLuint shader = glCreateShader(type);
    if (shader == 0) {
        throw GlslProgCompileExc("this OpenGL cannot create the shader stage", type);
    }
    const GLchar* sources[] = {text.c_str()};
    // A null length array tells GL that each source string is NUL-terminated.
    glShaderSource(shader, 1, sources, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        std::string log;
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        if (length > 0) {
            // One extra zeroed byte keeps the log terminated even if the driver writes no
            // terminator.
            std::vector<GLchar> buffer(static_cast<size_t>(length) + 1, '\0');
            glGetShaderInfoLog(shader, length, nullptr, buffer.data());
            log = buffer.data();
        }
        // The failed shader is deleted here. Shaders attached earlier stay on the program, and the
        // caller's Obj deletes them with it as the exception unwinds.
        glDeleteShader(shader);
        throw GlslProgCompileExc(log, type);
    }
    glAttachShader(program, shader);
    glDeleteShader(shader);
}

}  // namespace

// Delegates with an empty attribute list, so no locations are bound and the linker assigns them.
GlslProg::GlslProg(DataSourceRef vertexShader, DataSourceRef fragmentShader,
                   DataSourceRef geometryShader, GLint geometryInputType, GLint geometryOutputType,
                   GLint geometryOutputVertices)
    : GlslProg(std::move(vertexShader), std::move(fragmentShader), std::move(geometryShader),
               geometryInputType, geometryOutputType, geometryOutputVertices, AttribLocations()) {}

GlslProg GlslProg::withAttribLocations(DataSourceRef vertexShader, DataSourceRef fragmentShader,
                                       const AttribLocations& locations) {
    // No geometry stage, so the three geometry arguments are never used.
    return GlslProg(std::move(vertexShader), std::move(fragmentShader), DataSourceRef(), GL_POINTS,
                    GL_TRIANGLES, 0, locations);
}

GlslProg::GlslProg(DataSourceRef vertexShader, DataSourceRef fragmentShader,
                   DataSourceRef geometryShader, GLint geometryInputType, GLint geometryOutputType,
                   GLint geometryOutputVertices, const AttribLocations& locations) {
    // Owned from the start, so a stage that throws deletes the partial program.
    auto obj = std::make_shared<Obj>();
    obj->handle = glCreateProgram();
    // A null DataSourceRef skips that stage. Stages are compiled in the order vertex, fragment,
    // geometry, and the first failure throws before the later ones are read.
    if (vertexShader) {
        attachShader(obj->handle, readSource(*vertexShader), GL_VERTEX_SHADER);
    }
    if (fragmentShader) {
        attachShader(obj->handle, readSource(*fragmentShader), GL_FRAGMENT_SHADER);
    }
    if (geometryShader) {
        attachShader(obj->handle, readSource(*geometryShader), GL_GEOMETRY_SHADER_EXT);
        // The entry point exists only with the extension; without it the stage
        // above has already failed to compile.
        if (isExtensionAvailable("GL_EXT_geometry_shader4")) {
            glProgramParameteriEXT(obj->handle, GL_GEOMETRY_INPUT_TYPE_EXT, geometryInputType);
            glProgramParameteriEXT(obj->handle, GL_GEOMETRY_OUTPUT_TYPE_EXT, geometryOutputType);
            glProgramParameteriEXT(obj->handle, GL_GEOMETRY_VERTICES_OUT_EXT,
                                   geometryOutputVertices);
        }
    }
    // Reached only when every present stage compiled; link() then owns the Obj.
    link(std::move(obj), locations);
}

GlslProg GlslProg::fromSources(const std::string& vertexSource, const std::string& fragmentSource,
                               const AttribLocations& locations) {
    // Both stages are required and take the text as given, with no file read.
    auto obj = std::make_shared<Obj>();
    obj->handle = glCreateProgram();
    attachShader(obj->handle, vertexSource, GL_VERTEX_SHADER);
    attachShader(obj->handle, fragmentSource, GL_FRAGMENT_SHADER);
    // The handle is built empty and filled by link(), because the private constructor takes data
    // sources, not text.
    GlslProg program;
    program.link(std::move(obj), locations);
    return program;
}

void GlslProg::link(std::shared_ptr<Obj> obj, const AttribLocations& locations) {
    // Bindings take effect only at the next link, so they must come before glLinkProgram.
    for (const auto& [name, location] : locations) {
        glBindAttribLocation(obj->handle, location, name.c_str());
    }
    glLinkProgram(obj->handle);
    GLint linked = GL_FALSE;
    glGetProgramiv(obj->handle, GL_LINK_STATUS, &linked);
    obj->linked = linked == GL_TRUE;
    // obj_ is set only after the link, so a GlslProg never holds a program that has not been
    // through glLinkProgram.
    obj_ = std::move(obj);
}

void GlslProg::bind() const {
    glUseProgram(getHandle());
}

void GlslProg::unbind() {
    glUseProgram(0);
}

GLuint GlslProg::getHandle() const {
    return obj_ ? obj_->handle : 0;
}

bool GlslProg::isLinked() const {
    return obj_ && obj_->linked;
}

std::string GlslProg::getLinkLog() const {
    if (!obj_) {
        return std::string();
    }
    GLint length = 0;
    // The reported length includes the terminator; zero means there is no log.
    glGetProgramiv(obj_->handle, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0) {
        return std::string();
    }
    std::vector<GLchar> buffer(static_cast<size_t>(length) + 1, '\0');
    glGetProgramInfoLog(obj_->handle, length, nullptr, buffer.data());
    return buffer.data();
}

GLint GlslProg::getUniformLocation(const std::string& name) const {
    assert(obj_ && "uniform lookup on an empty GlslProg");
    // Example: the first lookup of "time" asks GL and stores, say, 3; later lookups return 3
    // without a GL call. An unknown name stores -1 and is answered from the cache from then on.
    const auto found = obj_->uniformLocations.find(name);
    if (found != obj_->uniformLocations.end()) {
        return found->second;
    }
    // An unlinked program answers -1 without asking GL, and that -1 is cached too.
    const GLint location = obj_->linked ? glGetUniformLocation(obj_->handle, name.c_str()) : -1;
    obj_->uniformLocations[name] = location;
    return location;
}

GLint GlslProg::getAttribLocation(const std::string& name) const {
    assert(obj_ && "attribute lookup on an empty GlslProg");
    return obj_->linked ? glGetAttribLocation(obj_->handle, name.c_str()) : -1;
}

void GlslProg::uniform(const std::string& name, int value) const {
    // GL ignores a location of -1, which is how missing names are skipped silently.
    glUniform1i(getUniformLocation(name), value);
}

void GlslProg::uniform(const std::string& name, float value) const {
    glUniform1f(getUniformLocation(name), value);
}

void GlslProg::uniform(const std::string& name, const Vec2f& value) const {
    glUniform2f(getUniformLocation(name), value.x, value.y);
}

void GlslProg::uniform(const std::string& name, const Vec3f& value) const {
    glUniform3f(getUniformLocation(name), value.x, value.y, value.z);
}

void GlslProg::uniform(const std::string& name, const Vec3f* values, int count) const {
    glUniform3fv(getUniformLocation(name), count, &values->x);
}

}  // namespace reef::gl
