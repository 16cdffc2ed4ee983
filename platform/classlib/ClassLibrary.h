// Our class library: the application object, forms and the controls the program uses,
// over Qt 6 Widgets. Names, properties and event rules are the class library's. This is
// the one header the program includes; each unit behind it holds one concern.
#pragma once

#include "SysUtils.h"
#include "Property.h"
#include "Dispatch.h"
#include "Components.h"
#include "Graphics.h"
#include "Control.h"
#include "Forms.h"
#include "StandardControls.h"
#include "ListControls.h"
#include "StringGrid.h"
#include "DateTimePicker.h"
#include "SpinEdit.h"
#include "Image.h"

// The layer's process entry calls the program's WinMain.
#include "Windows.h"
int WinMain(HINSTANCE, HINSTANCE, LPSTR, int);
