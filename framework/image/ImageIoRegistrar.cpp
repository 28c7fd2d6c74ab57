/*
 * Builds the process-wide decoder registry and picks a decoder for an image. Factories for the
 * lower-cased extension are tried in priority order, then the general ones, and the first non-null
 * source wins. A factory that throws is skipped, and its message becomes the text of the final
 * ImageIoFailedLoadExc.
 */
#include "framework/image/ImageIoRegistrar.h"

#include <cctype>
#include <exception>

#include "framework/image/ImageIoExc.h"
#include "framework/image/ImageSourceFile.h"

namespace reef {

namespace {

std::string toLower(std::string text) {
    for (char& c : text) {
        // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative
        // values.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

}  // namespace

const ImageIoRegistrar& ImageIoRegistrar::get() {
    // Built here rather than by a static object in the decoder's file: a static
    // library drops object files nothing refers to, registrations included.
    static const ImageIoRegistrar registrar = [] {
        ImageIoRegistrar r;
        r.registerSourceGeneric(&ImageSourceFile::create, 2);
        return r;
    }();
    return registrar;
}

void ImageIoRegistrar::registerSourceType(const std::string& extension, SourceCreationFunc func,
                                          int32_t priority) {
    // Equal priorities keep insertion order in the multimap, so a later registration at the same
    // priority is tried after earlier ones.
    sources_[toLower(extension)].emplace(priority, std::move(func));
}

void ImageIoRegistrar::registerSourceGeneric(SourceCreationFunc func, int32_t priority) {
    genericSources_.emplace(priority, std::move(func));
}

ImageSourceRef ImageIoRegistrar::createSource(DataSourceRef dataSource,
                                              ImageSource::Options options,
                                              std::string extension) const {
    extension = toLower(std::move(extension));
    // Only the last thrown message survives; when every factory returns null without throwing,
    // this default is what gets thrown.
    std::string lastError = "no decoder for this image";

    auto tryList = [&](const PriorityList& list) -> ImageSourceRef {
        for (const auto& entry : list) {
            try {
                if (ImageSourceRef source = entry.second(dataSource, options)) {
                    return source;
                }
            } catch (const std::exception& e) {
                lastError = e.what();
            }
        }
        return nullptr;
    };

    if (!extension.empty()) {
        const auto it = sources_.find(extension);
        if (it != sources_.end()) {
            if (ImageSourceRef source = tryList(it->second)) {
                return source;
            }
        }
    }
    if (ImageSourceRef source = tryList(genericSources_)) {
        return source;
    }
    throw ImageIoFailedLoadExc(lastError);
}

}  // namespace reef
