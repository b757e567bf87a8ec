/*
 * configure_mouse [FIRMWARE]: reads the mouse's versions, stores a macro on button 4 of profile 1, waits for
 * an event and, if it is given a file, updates the firmware.
 *
 *   gcc configure_mouse.c -Idist/include dist/x64/mousecore.lib
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include "mousecore.h"

#define CHECK(condition)                    \
  do {                                      \
    if (!(condition)) {                     \
      printf("\nFailed: %s\n", #condition); \
      exit(EXIT_FAILURE);                   \
    }                                       \
  } while (0)

/* Callbacks run on the library's threads, and hand their news over through these. */
static HANDLE event_arrived, update_ended;
static volatile uint8_t event_code, event_value, update_status;
static volatile uint16_t new_version;

static void show_versions(void) {
  uint16_t firmware, bootloader;
  CHECK(Get_fw_version(&firmware) == MOUSE_OK);
  CHECK(Get_bl_version(&bootloader) == MOUSE_OK);
  printf("Versions:  firmware %u, bootloader %u\n", firmware, bootloader);
}

static void store_macro(void) {
  static const MacroEntry steps[] = {
      {0x12, 'H', 1, 20}, {0x12, 'H', 0, 20}, {0x12, 'I', 1, 20}, {0x12, 'I', 0, 20}};
  static ProfileData profile, stored;
  ButtonSettings* button = &profile.buttons[3];

  CHECK(Read_profile_data_path(1, &profile, NULL) == MOUSE_OK);
  profile.stages[0].dpi_x = profile.stages[0].dpi_y = 1200;
  button->type = MOUSE_ASSIGN_MACRO;
  button->op = 0;
  button->macro_count = sizeof steps / sizeof *steps;
  memcpy(button->macro_entries, steps, sizeof steps);
  CHECK(Write_profile_data(1, &profile) == MOUSE_OK);

  CHECK(Read_profile_data_path(1, &stored, NULL) == MOUSE_OK);
  button = &stored.buttons[3];
  CHECK(stored.stages[0].dpi_x == 1200 && button->macro_count == 4 && button->macro_entries[2].key == 'I');
  printf("Profile 1: written and read back with %u DPI and a macro of %u steps on button %d\n",
         stored.stages[0].dpi_x, button->macro_count, (int)button->button);
}

static void MOUSECALL on_event(uint8_t* code, uint8_t* value) {
  event_code = *code;
  event_value = *value;
  SetEvent(event_arrived);
}

static void await_event(void) {
  event_arrived = CreateEvent(NULL, TRUE, FALSE, NULL);
  CHECK(Capture_cb_data(on_event) == MOUSE_CAPTURE_STARTED);
  CHECK(WaitForSingleObject(event_arrived, 60000) == WAIT_OBJECT_0);
  Close_device();
  printf("Event:     code 0x%02X, value %u\n", event_code, event_value);
}

static void MOUSECALL on_progress(uint8_t* status, uint16_t* value) {
  static int drawn;
  if (*status == MOUSE_FIRMWARE_PROGRESS) {
    for (; drawn < *value * 40 / 100; ++drawn) putchar('#');
    return;
  }
  update_status = *status;
  new_version = *value;
  SetEvent(update_ended);
}

static void update_firmware(const char* path) {
  /* One byte more, so that a file too large is refused, not cut. */
  static uint8_t image[MOUSE_MAX_FIRMWARE_SIZE + 1];
  FILE* file = fopen(path, "rb");
  CHECK(file != NULL);
  const uint32_t size = (uint32_t)fread(image, 1, sizeof image, file);
  CHECK(!ferror(file));
  fclose(file);

  update_ended = CreateEvent(NULL, TRUE, FALSE, NULL);
  printf("Firmware:  [");
  CHECK(Firmware_update_progress(on_progress) == MOUSE_OK);
  CHECK(Update_firmware(size, image) == MOUSE_OK);
  /* A run can end without a last report, so the wait has a limit. */
  CHECK(WaitForSingleObject(update_ended, 180000) == WAIT_OBJECT_0);
  CHECK(update_status == MOUSE_FIRMWARE_FINISHED);
  printf("] now at version %u\n", new_version);
}

int main(int argc, char** argv) {
  setvbuf(stdout, NULL, _IONBF, 0);
  show_versions();
  store_macro();
  await_event();
  if (argc > 1) update_firmware(argv[1]);
  Close_device();
  return EXIT_SUCCESS;
}
