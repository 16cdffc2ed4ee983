/*
 * Shows a picture resource in a QLabel that holds both the unaltered pixmap and the display flags.
 * LoadPicture picks a decoder by extension and stores the result in the widget; the property
 * setters store a flag there. Both then call refresh(), which rebuilds what is shown from the
 * whole state, so the picture and the flags may be set in any order.
 */
#include "Image.h"

#include <QBitmap>
#include <QLabel>
#include <QPixmap>

#include <algorithm>
#include <cctype>

#include "JPEGImage.h"
#include "QtText.h"
#include "Resources.h"

namespace {

class ImageWidget : public QLabel {
public:
    QPixmap picture;
    bool bitmap = false;  // the picture came from a .bmp
    bool transparent = false, stretch = false, center = false;
    ImageWidget() { setAlignment(Qt::AlignLeft | Qt::AlignTop); }
    void refresh() {
        // With scaled contents the pixmap fills the label, so the alignment set next shows no
        // effect while Stretch is on.
        setScaledContents(stretch);
        setAlignment(center ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
        // This is the state before the first load: flags set by then are kept and take effect once
        // a picture arrives.
        if (picture.isNull()) {
            clear();
            return;
        }
        // The mask goes on a copy, so turning Transparent off again brings back the white pixels
        // from the untouched picture.
        QPixmap shown = picture;
        // Bitmaps have no alpha: their white is the transparent colour. Other kinds
        // ignore Transparent.
        if (transparent && bitmap && !shown.hasAlphaChannel())
            shown.setMask(shown.createMaskFromColor(Qt::white));
        setPixmap(shown);
    }
};

}  // namespace

// ---- TImage ------------------------------------------------------------------------------

TImage::TImage(TComponent* owner)
    : TControl(owner),
      Transparent([this] { return WidgetOf<ImageWidget>(this)->transparent; },
                  [this](const bool& v) {
                      auto* w = WidgetOf<ImageWidget>(this);
                      w->transparent = v;
                      w->refresh();
                  }),
      Stretch([this] { return WidgetOf<ImageWidget>(this)->stretch; },
              [this](const bool& v) {
                  auto* w = WidgetOf<ImageWidget>(this);
                  w->stretch = v;
                  w->refresh();
              }),
      Center([this] { return WidgetOf<ImageWidget>(this)->center; },
             [this](const bool& v) {
                 auto* w = WidgetOf<ImageWidget>(this);
                 w->center = v;
                 w->refresh();
             }) {
    // The property accessors look the widget up when they are called, so it must be in place
    // before any of them is used.
    setWidget(new ImageWidget);
}

namespace {

// Gives the lower-case text after the last dot: "a.b.JPG" yields "jpg". A name with no dot, or
// ending in one, yields an empty string.
AnsiString ExtensionOf(const AnsiString& name) {
    std::size_t dot = name.rfind('.');
    if (dot == AnsiString::npos) return AnsiString();
    AnsiString ext = name.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

}  // namespace

// The new picture is built in a local pixmap and reaches the widget only after every step has
// succeeded, so an exception leaves the old picture showing.
void TImage::LoadPicture(const AnsiString& resourceName) {
    const AnsiString ext = ExtensionOf(resourceName);
    QPixmap pm;
    if (ext == "jpg" || ext == "jpeg") {
        // Decoded by our own decoder, which refuses a damaged stream (EJPEG) where Qt's
        // reader would show it padded with grey.
        TJPEGImage jpeg;
        jpeg.LoadFromResourceName(resourceName);
        // The pixmap is made here because the decoder, which owns the image, is destroyed at the
        // end of this block.
        pm = QPixmap::fromImage(jpeg.Picture());
    } else {
        // The reader is named by the extension, so a file's contents never pick another.
        const char* format = ext == "bmp"   ? "BMP"
                             : ext == "ico" ? "ICO"
                             : ext == "png" ? "PNG"
                                            : nullptr;
        // A name without an extension ends here too, since the empty string matches none of the
        // kinds.
        if (!format) throw Exception("Unknown picture kind: " + resourceName);
        if (!pm.load(ResourcePath(resourceName), format))
            throw Exception("Cannot load the picture " + resourceName);
    }
    auto* w = WidgetOf<ImageWidget>(this);
    w->picture = pm;
    // Reset on each load, so a PNG loaded after a bitmap is no longer masked by Transparent.
    w->bitmap = ext == "bmp";
    w->refresh();
}

// The table is built on the first call and shared from then on; its Picture entry loads the
// resource while the layout is being applied, so a failed load throws from there.
const LayoutClass& TImage::Layout() {
    static const LayoutClass table =
        LayoutTable<TImage>("TImage", TControl::Layout())
            .Set("Picture", [](TImage& c, const LayoutEntry& e) { c.LoadPicture(LayoutString(e)); })
            .Value("Transparent", &TImage::Transparent)
            .Value("Stretch", &TImage::Stretch)
            .Value("Center", &TImage::Center)
            .Ignore("AutoSize", LayoutBool)
            .Ignore("Proportional", LayoutBool);
    return table;
}

namespace {

// The class is known to the loader from the start.
const bool known = (TImage::Layout(), true);

}  // namespace
