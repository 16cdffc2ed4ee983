// The image: a picture compiled into the executable.
#pragma once

#include "Control.h"

class TImage : public TControl {
public:
    explicit TImage(TComponent* owner);
    Property<bool> Transparent;  // white drawn transparent; bitmaps only
    Property<bool> Stretch;
    Property<bool> Center;
    // Loads a picture from the resources by file name; its kind follows the extension:
    // bmp, ico and png through Qt, jpg and jpeg through TJPEGImage. Without Stretch or
    // Center the picture is drawn at its own size from the top-left corner, clipped to
    // the control.
    void LoadPicture(const AnsiString& resourceName);
    static const LayoutClass& Layout();
    const LayoutClass& ClassLayout() const override { return Layout(); }
};
