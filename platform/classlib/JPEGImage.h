// JPEG pictures, decoded by libjpeg.
#pragma once

#include <cstddef>
#include <memory>

#include "Property.h"
#include "SysUtils.h"

class QImage;

// A stream libjpeg cannot decode, including a truncated or damaged one.
class EJPEG : public Exception {
public:
    using Exception::Exception;
};

class TJPEGImage {
public:
    TJPEGImage();
    ~TJPEGImage();
    TJPEGImage(const TJPEGImage&) = delete;
    TJPEGImage& operator=(const TJPEGImage&) = delete;

    // Each load replaces the picture, or raises and keeps the one held before: EJPEG for
    // a stream that does not decode whole, Exception for a file that cannot be read.
    void LoadFromMemory(const void* data, std::size_t size);
    // A file by name in the program's form (backslashes, Windows-1252).
    void LoadFromFile(const AnsiString& fileName);
    // A picture compiled in with the form layouts (forms/), by file name.
    void LoadFromResourceName(const AnsiString& resourceName);

    ReadProperty<int> Width;
    ReadProperty<int> Height;
    ReadProperty<bool> Empty;                // nothing loaded yet
    ReadProperty<bool> Grayscale;            // one component
    ReadProperty<bool> ProgressiveEncoding;  // stored in successive scans

    // The decoded pixels: RGB888, or Grayscale8 for a grey stream; null while Empty.
    const QImage& Picture() const;

private:
    std::unique_ptr<QImage> picture_;
    bool progressive_ = false;
};
