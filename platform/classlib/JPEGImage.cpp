#include "JPEGImage.h"

#include <QFile>
#include <QImage>
#include <QImageReader>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "QtText.h"
#include "Resources.h"
#include "Windows.h"

// libjpeg's default error handler ends the process. Ours longjmps back to the step that
// called libjpeg and the message becomes an EJPEG there. A warning (corrupt data, a
// truncated stream that libjpeg would pad with grey) ends the decoding the same way.
//
// longjmp skips destructors, so the frames it crosses hold none: each step that calls
// libjpeg sets its own jump point and works on plain structs only, and the C++ objects
// (the QImage, the exception) live in the caller, which longjmp never crosses.

namespace {

struct ErrorTrap {
    jpeg_error_mgr manager;  // first: libjpeg hands us &manager as cinfo->err
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void failDecoding(j_common_ptr cinfo) {
    ErrorTrap* trap = reinterpret_cast<ErrorTrap*>(cinfo->err);
    cinfo->err->format_message(cinfo, trap->message);
    std::longjmp(trap->jump, 1);
}

void onMessage(j_common_ptr cinfo, int level) {
    if (level < 0) {  // a warning; trace messages (level >= 0) are dropped
        cinfo->err->num_warnings++;
        failDecoding(cinfo);
    }
}

void printNothing(j_common_ptr) {}

// Reads the headers and starts the decompression to RGB (or grey).
bool startDecoding(jpeg_decompress_struct* cinfo, ErrorTrap* trap, const unsigned char* data,
                   unsigned long size) {
    if (setjmp(trap->jump)) return false;
    jpeg_create_decompress(cinfo);
    jpeg_mem_src(cinfo, data, size);
    jpeg_read_header(cinfo, TRUE);
    cinfo->out_color_space = cinfo->jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(cinfo);
    return true;
}

// Decodes every row into `pixels` (rows `stride` bytes apart), then checks the end of the
// stream.
bool readRows(jpeg_decompress_struct* cinfo, ErrorTrap* trap, unsigned char* pixels,
              std::size_t stride) {
    if (setjmp(trap->jump)) return false;
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = pixels + cinfo->output_scanline * stride;
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

struct DecompressGuard {
    jpeg_decompress_struct* cinfo;
    ~DecompressGuard() { jpeg_destroy_decompress(cinfo); }  // frees every pool of libjpeg
};

QImage decode(const unsigned char* data, std::size_t size, bool& progressive) {
    ErrorTrap trap{};
    jpeg_decompress_struct cinfo{};  // zeroed, so destroying it is safe whatever failed
    cinfo.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = failDecoding;
    trap.manager.emit_message = onMessage;
    trap.manager.output_message = printNothing;
    DecompressGuard guard{&cinfo};

    if (!startDecoding(&cinfo, &trap, data, static_cast<unsigned long>(size)))
        throw EJPEG(trap.message);

    // A header may claim up to 65500 x 65500 pixels; refuse what Qt's own image readers
    // would refuse, rather than ask for gigabytes on the word of a damaged file.
    const int components = cinfo.output_components;
    const QImage::Format format =
        components == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGB888;
    const double bytes = double(cinfo.output_width) * cinfo.output_height * components;
    const int limitMB = QImageReader::allocationLimit();
    if (limitMB > 0 && bytes > double(limitMB) * 1024 * 1024)
        throw EJPEG("JPEG picture too large: " + IntToStr(cinfo.output_width) + " x " +
                    IntToStr(cinfo.output_height) + " pixels");
    if (components != 1 && components != 3)
        throw EJPEG("Unsupported JPEG color space");
    QImage image(int(cinfo.output_width), int(cinfo.output_height), format);
    if (image.isNull()) throw EJPEG("Not enough memory for the JPEG picture");

    if (!readRows(&cinfo, &trap, image.bits(), std::size_t(image.bytesPerLine())))
        throw EJPEG(trap.message);
    progressive = cinfo.progressive_mode;
    return image;
}

QByteArray readWhole(const QString& name, const AnsiString& shownName) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception("Cannot open file \"" + shownName + "\"");
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Exception("Cannot read file \"" + shownName + "\"");
    return bytes;
}

}  // namespace

TJPEGImage::TJPEGImage()
    : Width([this] { return picture_->width(); }),
      Height([this] { return picture_->height(); }),
      Empty([this] { return picture_->isNull(); }),
      Grayscale([this] { return picture_->format() == QImage::Format_Grayscale8; }),
      ProgressiveEncoding([this] { return progressive_; }),
      picture_(std::make_unique<QImage>()) {}

TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::LoadFromMemory(const void* data, std::size_t size) {
    bool progressive = false;
    QImage image = decode(static_cast<const unsigned char*>(data), size, progressive);
    *picture_ = std::move(image);
    progressive_ = progressive;
}

void TJPEGImage::LoadFromFile(const AnsiString& fileName) {
    QByteArray bytes = readWhole(QString::fromStdString(NativePath(fileName)), fileName);
    LoadFromMemory(bytes.constData(), std::size_t(bytes.size()));
}

void TJPEGImage::LoadFromResourceName(const AnsiString& resourceName) {
    QByteArray bytes = readWhole(ResourcePath(resourceName), resourceName);
    LoadFromMemory(bytes.constData(), std::size_t(bytes.size()));
}

const QImage& TJPEGImage::Picture() const { return *picture_; }
