#include "render/ProgramLoader.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "framework/Exception.h"

namespace thalorin::render {

namespace {

// The log's lines joined with "; ", so that the report stays one line.
std::string oneLine(const std::string& log) {
    std::string line;
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        if (end == std::string::npos) {
            end = log.size();
        }
        const std::string part = log.substr(start, end - start);
        // Blank and whitespace-only lines are dropped: a log of "a", an empty line and "b" gives
        // "a; b".
        if (part.find_first_not_of(" \t\r") != std::string::npos) {
            line += (line.empty() ? "" : "; ") + part;
        }
        start = end + 1;
    }
    // An empty or blank log still gives a readable reason.
    return line.empty() ? "the program does not link" : line;
}

constexpr const char* kIncludeDirective = "#pragma include";

std::string readText(const reef::DataSource& source, const std::string& assetPath) {
    // Read in binary through the source's file path, so the compiler gets the bytes as stored,
    // carriage returns included.
    std::ifstream in(source.getFilePath(), std::ios::binary);
    if (!in) {
        throw reef::Exception(assetPath + ": cannot open shader source");
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        throw reef::Exception(assetPath + ": cannot read shader source");
    }
    return text;
}

// The chunk name of an include line, "" for any other line; throws for an
// include line whose name is not quoted.
std::string includedChunk(const std::string& line, const std::string& where) {
    const size_t start = line.find_first_not_of(" \t");
    // Leading spaces and tabs are allowed; the rest of the line must begin with the directive
    // text.
    if (start == std::string::npos || line.compare(start, std::string(kIncludeDirective).size(),
                                                   kIncludeDirective) != 0) {
        return "";
    }
    const size_t open = line.find('"', start);
    // close stays npos when there is no opening quote. One check thus covers a missing quote pair,
    // and close == open + 1 covers an empty name.
    const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
    if (close == std::string::npos || close == open + 1) {
        throw reef::Exception(where + ": #pragma include needs a chunk name in quotes");
    }
    return line.substr(open + 1, close - open - 1);
}

// The number of the stage's #version line; 110, GLSL's first, without one.
int glslVersion(const std::string& text) {
    const size_t at = text.find("#version");
    // atoi starts just past the eight characters of "#version" and skips the space, so "#version
    // 330" gives 330.
    return at == std::string::npos ? 110 : std::atoi(text.c_str() + at + 8);
}

// A #line directive after which the next line counts as `nextLine` of
// source string `source`. Before GLSL 3.30 the directive names the line
// before the next one.
std::string lineDirective(int nextLine, int source, int version) {
    const int line = version >= 330 ? nextLine : nextLine - 1;
    return "#line " + std::to_string(line) + " " + std::to_string(source) + "\n";
}

// Calls `visit(line, number)` for each line of `text`, its newline included.
template <typename Visit>
void forEachLine(const std::string& text, Visit visit) {
    int number = 0;
    for (size_t start = 0; start < text.size();) {
        const size_t newline = text.find('\n', start);
        const size_t end = newline == std::string::npos ? text.size() : newline + 1;
        // number counts from 1, as the error messages and the #line directives do.
        visit(text.substr(start, end - start), ++number);
        start = end;
    }
}

// The stage's text with each include line replaced by its chunk.
std::string withChunks(const AssetLoader& loadAsset, const std::string& path,
                       const std::string& text) {
    std::string expanded;
    int chunks = 0;
    const int version = glslVersion(text);
    forEachLine(text, [&](const std::string& line, int number) {
        const std::string chunk = includedChunk(line, path + ":" + std::to_string(number));
        if (chunk.empty()) {
            expanded += line;
            return;
        }
        const std::string chunkPath = "shaders/" + chunk;
        const std::string chunkText = readText(*loadAsset(chunkPath), chunkPath);
        forEachLine(chunkText, [&](const std::string& chunkLine, int chunkNumber) {
            const std::string where = chunkPath + ":" + std::to_string(chunkNumber);
            if (!includedChunk(chunkLine, where).empty()) {
                throw reef::Exception(where + ": a chunk takes in no other chunk");
            }
        });
        expanded += lineDirective(1, ++chunks, version) + chunkText;
        // A chunk without a final newline gets one, so the closing #line directive starts a line
        // of its own.
        if (!chunkText.empty() && chunkText.back() != '\n') {
            expanded += '\n';
        }
        expanded += lineDirective(number + 1, 0, version);
    });
    return expanded;
}

}  // namespace

reef::gl::GlslProg loadProgram(const AssetLoader& loadAsset, const std::string& name) {
    const std::string fragmentPath = "shaders/" + name + "_frag.glsl";
    const std::string vertexPath = "shaders/" + name + "_vert.glsl";
    // The fragment path is resolved before the vertex path, so a loader that throws for a missing
    // asset names the fragment file first.
    const reef::DataSourceRef fragment = loadAsset(fragmentPath);
    const reef::DataSourceRef vertex = loadAsset(vertexPath);
    const std::string fragmentSource =
        withChunks(loadAsset, fragmentPath, readText(*fragment, fragmentPath));
    const std::string vertexSource =
        withChunks(loadAsset, vertexPath, readText(*vertex, vertexPath));
    reef::gl::GlslProg program = reef::gl::GlslProg::fromSources(
        vertexSource, fragmentSource, {{"in_height", kHeightAttribLocation}});
    if (!program.isLinked()) {
        throw reef::Exception("LINK: " + vertexPath + ", " + fragmentPath + ": " +
                              oneLine(program.getLinkLog()));
    }
    return program;
}

}  // namespace thalorin::render
