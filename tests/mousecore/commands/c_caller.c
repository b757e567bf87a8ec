/* Passes the by-value records as a C program does, which also shows that the header is C. */
#include "mousecore.h"

uint8_t set_performance_from_c(int32_t profile, const PerformanceSettings* settings) {
  return Set_performance_settings(profile, *settings);
}

uint8_t preview_lighting_from_c(int32_t profile, const LightingSettings* lighting) {
  return Update_lighting_settings_dont_save(profile, *lighting);
}
