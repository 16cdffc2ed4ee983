// The image: a picture compiled into the executable.
#pragma once

#include "Control.h"

class TImage : public TControl {
public:
    explicit TImage(TComponent* owner);
    Property<bool> Transparent;  // white drawn transparent for bitmaps
    Property<bool> Stretch;
    Property<bool> Center;
    // Loads a picture (bmp, ico, png, jpg) from the resources by file name.
    void LoadPicture(const AnsiString& resourceName);
    static const LayoutClass& Layout();
    const LayoutClass& ClassLayout() const override { return Layout(); }
};
