#pragma once
// Failures of image loading. FailedLoad: the file could not be opened or
// decoded, or its pixel layout is not one the loader maps. IllegalColorModel:
// the image's colour model is one a consumer (the texture upload) cannot take.

#include <string>

#include "framework/Exception.h"

namespace reef {

class ImageIoExc : public Exception {
public:
    using Exception::Exception;
};

class ImageIoFailedLoadExc : public ImageIoExc {
public:
    using ImageIoExc::ImageIoExc;
};

class ImageIoIllegalColorModelExc : public ImageIoExc {
public:
    using ImageIoExc::ImageIoExc;
};

}  // namespace reef
