// The declarations of hid.dll, which MinGW's headers leave without C linkage.
#pragma once

#include <windows.h>

extern "C" {
#include <hidsdi.h>
}
