// Our class library: the application object, forms and the controls the program uses,
// over Qt 6 Widgets. Names, properties and event rules are the class library's. This is
// the one header the program includes; each unit behind it holds one concern.
#pragma once

#include "Components.h"
#include "Control.h"
#include "DateTimePicker.h"
#include "Dispatch.h"
#include "Forms.h"
#include "Graphics.h"
#include "Image.h"
#include "JPEGImage.h"
#include "ListControls.h"
#include "Property.h"
#include "Registry.h"
#include "SpinEdit.h"
#include "StandardControls.h"
#include "StringGrid.h"
#include "SysUtils.h"

// The layer's process entry calls the program's WinMain.
#include "Windows.h"
int WinMain(HINSTANCE, HINSTANCE, LPSTR, int);
