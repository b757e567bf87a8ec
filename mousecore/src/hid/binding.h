// The functions of hid.dll that the HID access layer binds at run time.
#pragma once

#include <optional>

#include "system/hid_api.h"

namespace mousecore {

using HidStringGetter = decltype(&HidD_GetProductString);

// The library also links hid.dll, so these stay callable after hid_exit.
struct HidFunctions {
  decltype(&HidD_GetAttributes) get_attributes;
  HidStringGetter get_serial_number_string;
  HidStringGetter get_manufacturer_string;
  HidStringGetter get_product_string;
  decltype(&HidD_SetFeature) set_feature;
  decltype(&HidD_GetFeature) get_feature;  // Only has to be present.
  decltype(&HidD_GetIndexedString) get_indexed_string;
  decltype(&HidD_GetPreparsedData) get_preparsed_data;
  decltype(&HidD_FreePreparsedData) free_preparsed_data;
  decltype(&HidP_GetCaps) get_caps;
  decltype(&HidD_SetNumInputBuffers) set_num_input_buffers;
};

// Binds unless the layer is bound. The answer is a copy, which no other thread's hid_exit can disturb.
std::optional<HidFunctions> bind_hid_functions();

std::optional<HIDP_CAPS> read_capabilities(const HidFunctions& hid, HANDLE device);

}  // namespace mousecore
