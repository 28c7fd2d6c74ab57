// Texture directories: which entries become textures, their names, order and
// parameters, and what is left out when a file cannot be read.

#include "render/TextureDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/GlTestEnvironment.h"
#include "tests/support/GlTestUtil.h"
#include "tests/support/TestImages.h"

namespace thalorin::test {
namespace {

using reef::test::solidRgbPng;
using reef::test::TempDir;
using reef::test::texParameter;

// Fixture for loadTextureDirectory; TearDown unbinds GL_TEXTURE_2D before the base teardown, so a
// texture a test leaves bound does not carry into the next one.
class TextureDirectoryGLTest : public GlTest {
protected:
    void TearDown() override {
        glBindTexture(GL_TEXTURE_2D, 0);
        GlTest::TearDown();
    }

    // Turns a string into the byte vector TempDir::write takes, for files that are not images.
    std::vector<uint8_t> text(const std::string& s) { return {s.begin(), s.end()}; }
};

TEST_F(TextureDirectoryGLTest, LoadsRegularFilesInNameOrderNamedWithoutExtension) {
    TempDir dir;
    // Widths tell the textures apart.
    dir.write("skin.png", solidRgbPng(2, 1, 200, 100, 50));
    dir.write("rock.png", solidRgbPng(3, 1, 10, 20, 30));
    // A file with no extension still becomes a texture, and a.b.png drops only its last extension,
    // giving the name a.b.
    dir.write("plain", solidRgbPng(4, 1, 0, 0, 255));
    dir.write("a.b.png", solidRgbPng(5, 1, 0, 255, 0));
    // Neither the subdirectory nor the file inside it gives a texture: only the directory's own
    // regular files load.
    std::filesystem::create_directory(dir.path() + "/sub");
    dir.write("sub/inner.png", solidRgbPng(6, 1, 1, 1, 1));

    // Both lists start non-empty; four results with no "stale" entry show that the lists are
    // replaced, not appended to.
    std::vector<reef::gl::Texture> textures(1);
    std::vector<std::string> names{"stale"};
    render::loadTextureDirectory(dir.path() + "/", textures, names, GL_REPEAT);

    const struct {
        const char* name;
        int width;
    } expected[] = {{"a.b", 5}, {"plain", 4}, {"rock", 3}, {"skin", 2}};
    ASSERT_EQ(textures.size(), std::size(expected));
    ASSERT_EQ(names.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(names[i], expected[i].name);
        ASSERT_TRUE(textures[i]);
        EXPECT_EQ(textures[i].getWidth(), expected[i].width);
        // An RGB PNG gives GL_RGB8; both wrap modes follow the mode passed in, and filtering is
        // GL_LINEAR both ways.
        EXPECT_EQ(textures[i].getInternalFormat(), GL_RGB8);
        EXPECT_EQ(texParameter(textures[i], GL_TEXTURE_WRAP_S), GL_REPEAT);
        EXPECT_EQ(texParameter(textures[i], GL_TEXTURE_WRAP_T), GL_REPEAT);
        EXPECT_EQ(texParameter(textures[i], GL_TEXTURE_MIN_FILTER), GL_LINEAR);
        EXPECT_EQ(texParameter(textures[i], GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    }
}

TEST_F(TextureDirectoryGLTest, UnreadableFileIsLeftOutAndTheOthersLoad) {
    const std::vector<uint8_t> png = solidRgbPng(4, 4, 1, 2, 3);
    const struct {
        const char* name;
        const char* file;
        std::vector<uint8_t> bytes;
        const char* why;
    } cases[] = {
        {"text with an image name", "b.png", text("not an image"), "not a PNG or JPEG image"},
        {"text without an image name", "b.txt", text("not an image either"),
         "not a PNG or JPEG image"},
        {"empty file", "b", {}, "file is empty"},
        {"PNG cut short", "b.png", std::vector<uint8_t>(png.begin(), png.begin() + 40),
         "PNG: file is truncated"},
    };
    // Each case gets a fresh directory with the bad file named b, so it sorts between a.png and
    // c.png and loading must go on past it; b.txt shows that a non-image extension does not stop a
    // file from being tried.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("a.png", solidRgbPng(1, 1, 1, 2, 3));
        dir.write(c.file, c.bytes);
        dir.write("c.png", solidRgbPng(1, 1, 4, 5, 6));
        std::vector<reef::gl::Texture> textures;
        std::vector<std::string> names;
        // The skipped list holds one "path: reason" entry per left-out file, the path being the
        // directory string as passed plus the file name.
        const std::vector<std::string> skipped =
            render::loadTextureDirectory(dir.path() + "/", textures, names, GL_REPEAT);
        EXPECT_EQ(names, (std::vector<std::string>{"a", "c"}));
        EXPECT_EQ(textures.size(), 2u);
        EXPECT_EQ(skipped,
                  std::vector<std::string>{dir.path() + "/" + c.file + ": " + c.why});
    }
}

TEST_F(TextureDirectoryGLTest, PathWithoutTrailingSeparatorStillFindsTheFiles) {
    TempDir dir;
    dir.write("only.png", solidRgbPng(1, 1, 9, 9, 9));
    std::vector<reef::gl::Texture> textures;
    std::vector<std::string> names;
    // No "/" after the path here, unlike the other tests.
    render::loadTextureDirectory(dir.path(), textures, names, GL_REPEAT);
    EXPECT_EQ(names, std::vector<std::string>{"only"});
}

TEST_F(TextureDirectoryGLTest, RelativeDirectoryIsResolvedThroughTheAssetSearch) {
    TempDir dir;
    dir.write("found.png", solidRgbPng(1, 1, 9, 9, 9));
    // The resolver knows only "normalMaps/" and answers anything else with an empty string.
    const render::AssetPathResolver resolve = [&](const std::string& relative) {
        return relative == "normalMaps/" ? dir.path() + "/" : std::string();
    };
    // An empty file written beside found.png, to show how skipped entries are named.
    dir.write("stray.png", {});
    std::vector<reef::gl::Texture> textures;
    std::vector<std::string> names;
    const std::vector<std::string> skipped =
        render::loadTextureDirectory(resolve, "normalMaps/", textures, names, GL_REPEAT);
    EXPECT_EQ(names, std::vector<std::string>{"found"});
    // Named as the caller asked for it, not by where the search found it.
    EXPECT_EQ(skipped, std::vector<std::string>{"normalMaps/stray.png: file is empty"});
}

TEST_F(TextureDirectoryGLTest, EmptyDirectoryGivesEmptyLists) {
    TempDir dir;
    // Prefilled lists, and GL_CLAMP_TO_EDGE instead of GL_REPEAT; both lists come back empty since
    // the directory holds nothing.
    std::vector<reef::gl::Texture> textures(2);
    std::vector<std::string> names{"x", "y"};
    render::loadTextureDirectory(dir.path() + "/", textures, names, GL_CLAMP_TO_EDGE);
    EXPECT_TRUE(textures.empty());
    EXPECT_TRUE(names.empty());
}

}  // namespace
}  // namespace thalorin::test
