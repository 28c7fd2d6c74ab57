// Decoder choice: extension decoders before general ones, priority order,
// failing decoders skipped.

#include "framework/image/ImageIoRegistrar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/image/ImageIoExc.h"
#include "framework/image/LoadImage.h"
#include "tests/support/TestImages.h"

namespace reef::test {
namespace {

// Image source that only carries the name of the creation function that made it, so a test can
// tell which decoder won; loading it does nothing.
class NamedSource : public ImageSource {
public:
    explicit NamedSource(std::string name) : name(std::move(name)) {}
    void load(ImageTarget&) override {}
    std::string name;
};

// Creation function that records its name in calls and always succeeds.
ImageIoRegistrar::SourceCreationFunc returning(const std::string& name,
                                               std::vector<std::string>* calls) {
    return [name, calls](DataSourceRef, ImageSource::Options) -> ImageSourceRef {
        calls->push_back(name);
        return std::make_shared<NamedSource>(name);
    };
}

// Creation function that records its name and then throws ImageIoFailedLoadExc, as a decoder that
// rejects the data would.
ImageIoRegistrar::SourceCreationFunc throwing(const std::string& name,
                                              std::vector<std::string>* calls) {
    return [name, calls](DataSourceRef, ImageSource::Options) -> ImageSourceRef {
        calls->push_back(name);
        throw ImageIoFailedLoadExc(name + " cannot read this");
    };
}

// The path x is never read, because every creation function here ignores the data source.
std::string chosen(const ImageIoRegistrar& registrar, const std::string& extension) {
    const ImageSourceRef source = registrar.createSource(std::make_shared<DataSourcePath>("x"),
                                                         ImageSource::Options(), extension);
    // The static_cast holds only because every function registered in these tests returns a
    // NamedSource.
    return static_cast<const NamedSource&>(*source).name;
}

TEST(ImageIoRegistrar, TriesExtensionDecodersThenGeneralOnesInPriorityOrder) {
    std::vector<std::string> calls;
    ImageIoRegistrar registrar;
    // The general decoders are registered with 5 before 2, so a result of general-2 shows that the
    // lower number is tried first, whatever the order of registration.
    registrar.registerSourceGeneric(returning("general-5", &calls), 5);
    registrar.registerSourceGeneric(returning("general-2", &calls), 2);
    registrar.registerSourceType("png", throwing("png-1", &calls), 1);
    // Registered under PNG but matched by png and PnG alike, so extensions are compared in lower
    // case.
    registrar.registerSourceType("PNG", returning("png-3", &calls), 3);
    registrar.registerSourceType("tga", throwing("tga-1", &calls), 1);

    const struct {
        const char* name;
        const char* extension;
        const char* winner;
        std::vector<std::string> calls;
    } cases[] = {
        {"extension decoder after a failing one", "png", "png-3", {"png-1", "png-3"}},
        {"extension compared in lower case", "PnG", "png-3", {"png-1", "png-3"}},
        {"general decoders when the extension's fail", "tga", "general-2", {"tga-1", "general-2"}},
        {"general decoders for an unknown extension", "jpg", "general-2", {"general-2"}},
        {"general decoders without an extension", "", "general-2", {"general-2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // calls is shared by every creation function, so it is emptied before each case.
        calls.clear();
        EXPECT_EQ(chosen(registrar, c.extension), c.winner);
        EXPECT_EQ(calls, c.calls);
    }
}

TEST(ImageIoRegistrar, FailsWhenNoDecoderSucceeds) {
    std::vector<std::string> calls;
    ImageIoRegistrar registrar;
    // With nothing registered, createSource still throws the load failure rather than returning an
    // empty source.
    EXPECT_THROW(chosen(registrar, "png"), ImageIoFailedLoadExc);
    registrar.registerSourceGeneric(throwing("general", &calls), 2);
    EXPECT_THROW(chosen(registrar, "png"), ImageIoFailedLoadExc);
}

TEST(ImageIoRegistrar, LoadImageUsesTheFileDecoderWhateverTheExtension) {
    TempDir dir;
    const std::string path = dir.write("rock.png", solidRgbPng(4, 2, 0, 0, 0));
    // Whatever extension is passed, an unknown one or none at all, the PNG file is decoded and its
    // size read.
    for (const char* extension : {"", "png", "tga", "JPG"}) {
        SCOPED_TRACE(extension);
        const ImageSourceRef source = loadImage(path, ImageSource::Options(), extension);
        ASSERT_TRUE(source);
        EXPECT_EQ(source->getWidth(), 4);
        EXPECT_EQ(source->getHeight(), 2);
    }
}

}  // namespace
}  // namespace reef::test
