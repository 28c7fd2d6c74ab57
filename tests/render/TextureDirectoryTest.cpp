// Texture-directory rules that need no GL: names from file names, and a
// directory that is not there.

#include "render/TextureDirectory.h"

#include <gtest/gtest.h>

#include "framework/Exception.h"
#include "tests/support/TestImages.h"

namespace thalorin::test {
namespace {

// The name is everything before the last dot: "a.b.png" keeps "a.b", a file with no dot keeps its
// whole name, and a trailing dot is simply dropped.
TEST(TextureDirectory, NameIsTheFileNameBeforeItsLastDot) {
    const struct {
        const char* file;
        const char* name;
    } cases[] = {
        {"rock.png", "rock"}, {"skin.tga", "skin"},      {"plain", "plain"},
        {"a.b.png", "a.b"},   {"trailing.", "trailing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(render::textureNameFromFile(c.file), c.name);
    }
}

TEST(TextureDirectory, MissingDirectoryThrowsNamingItAndEmptiesTheLists) {
    const reef::test::TempDir dir;
    // The temporary directory has no "normalMaps" inside it; each case gives a path to load and
    // the text that its error message must contain.
    const std::string missing = dir.path() + "/normalMaps/";
    const struct {
        const char* name;
        std::string path;
        std::string shown;
    } cases[] = {
        {"nonexistent", missing, missing},
        {"a file, not a directory",
         dir.write("file.png", reef::test::solidRgbPng(1, 1, 0, 0, 0)) + "/", "file.png"},
        {"empty path (the asset was not found)", "", "empty path"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists start filled, with one texture and one stale name, so the checks below show
        // that the loader empties them even when it throws.
        std::vector<reef::gl::Texture> textures(1);
        std::vector<std::string> names{"stale"};
        try {
            render::loadTextureDirectory(c.path, textures, names, GL_REPEAT);
            // Reached only when no exception came; ADD_FAILURE records the failure without leaving
            // the loop, so the emptiness checks still run.
            ADD_FAILURE() << "no exception";
        } catch (const reef::Exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.shown), std::string::npos) << e.what();
        }
        EXPECT_TRUE(textures.empty());
        EXPECT_TRUE(names.empty());
    }
}

TEST(TextureDirectory, RelativeDirectoryThatTheAssetSearchCannotFindIsNamed) {
    std::vector<std::string> asked;
    // An empty string from the resolver stands for an asset that was not found; the lambda records
    // each relative path it is asked for.
    const render::AssetPathResolver notFound = [&](const std::string& relative) {
        asked.push_back(relative);
        return std::string();
    };
    std::vector<reef::gl::Texture> textures(1);
    std::vector<std::string> names{"stale"};
    try {
        render::loadTextureDirectory(notFound, "normalMaps/", textures, names, GL_REPEAT);
        ADD_FAILURE() << "no exception";
    } catch (const reef::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("normalMaps/"), std::string::npos) << e.what();
    }
    // Exactly one lookup, with the relative path passed through unchanged.
    EXPECT_EQ(asked, std::vector<std::string>{"normalMaps/"});
    EXPECT_TRUE(textures.empty());
    EXPECT_TRUE(names.empty());
}

}  // namespace
}  // namespace thalorin::test
