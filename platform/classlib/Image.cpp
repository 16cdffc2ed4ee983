#include "Image.h"

#include <QBitmap>
#include <QLabel>
#include <QPixmap>

#include "QtText.h"
#include "Resources.h"

namespace {

class ImageWidget : public QLabel {
public:
    QPixmap picture;
    bool transparent = false, stretch = false, center = false;
    ImageWidget() { setAlignment(Qt::AlignLeft | Qt::AlignTop); }
    void refresh() {
        setScaledContents(stretch);
        setAlignment(center ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
        if (picture.isNull()) {
            clear();
            return;
        }
        QPixmap shown = picture;
        // Bitmaps have no alpha: their white is the transparent colour.
        if (transparent && !shown.hasAlphaChannel())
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
    setWidget(new ImageWidget);
}

void TImage::LoadPicture(const AnsiString& resourceName) {
    QPixmap pm;
    if (!pm.load(ResourcePath(resourceName)))
        throw Exception("Cannot load the picture " + resourceName);
    auto* w = WidgetOf<ImageWidget>(this);
    w->picture = pm;
    w->refresh();
}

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
