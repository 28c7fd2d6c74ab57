#pragma once
// Failures of framebuffer creation. InvalidSpecification carries a message
// naming why the framebuffer is incomplete (at most 255 characters).

#include <string>

#include "framework/Exception.h"

namespace reef::gl {

class FboExc : public Exception {
public:
    using Exception::Exception;
};

class FboInvalidSpecificationExc : public FboExc {
public:
    explicit FboInvalidSpecificationExc(const std::string& message)
        : FboExc(message.substr(0, 255)) {}
};

}  // namespace reef::gl
