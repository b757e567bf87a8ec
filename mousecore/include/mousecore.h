/*
 * mousecore: configures the USB mouse and updates its firmware. This header is valid C and C++.
 *
 * Threads     Every function runs on its caller's thread. Those that talk to the mouse hold one
 *             process-wide lock, so they may be called from any thread and wait for each other.
 *             Callbacks run on the library's threads without that lock, and may call the library.
 * Connection  The library serves one mouse: the first it finds. A command opens the connection if it is
 *             closed and leaves it open. After the mouse was unplugged, commands answer MOUSE_FAILED until
 *             the connection is closed or opened anew; the device listener closes it by itself.
 * Time        "Blocks 50 ms" is the pause the mouse needs between a request and its reply. The transfers
 *             come on top, and so do up to 350 ms for each request when transfers fail or the mouse is busy.
 * Pointers    The caller owns what it passes in. Pointers are not tested for null unless it says so.
 *             Out-parameters are written only on MOUSE_OK unless it says otherwise.
 * Unloading   Once the library has started a thread, it stays loaded until the process ends.
 */
#ifndef MOUSECORE_H
#define MOUSECORE_H

#include <stddef.h>
#include <stdint.h>

#ifdef _WIN32
#define MOUSECALL __cdecl
#else
#define MOUSECALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Answers ---- */

/* What the functions that return a uint8_t answer. */
enum {
  MOUSE_OK = 1,
  MOUSE_BAD_ARGUMENT = 2,         /* An argument is out of range; nothing was sent. */
  MOUSE_CAPTURE_STARTED = 5,      /* Capture_cb_data only. */
  MOUSE_FAILED = 20,              /* No mouse, a failed transfer, or a request that the mouse refused. */
  MOUSE_NO_EVENT_COLLECTION = 255 /* Capture_cb_data only. */
};

/* What Get_device_status and the device-change callback report. */
enum { MOUSE_STATE_PRESENT = 1, MOUSE_STATE_BOOTLOADER = 2, MOUSE_STATE_ABSENT = 255 };

/* ---- Records: the same layout in both widths, except where they hold a pointer ---- */

enum {
  MOUSE_STAGE_COUNT = 6,
  MOUSE_COLOUR_COUNT = 13,
  MOUSE_BUTTON_COUNT = 9,
  MOUSE_MAX_MACRO_ENTRIES = 74,
  MOUSE_BLOCK_SIZE = 1024,
  MOUSE_MAX_FIRMWARE_SIZE = 102400
};

#pragma pack(push, 8)

typedef struct DpiStage {
  uint16_t dpi_x;
  uint16_t dpi_y;
  uint8_t red;
  uint8_t green;
  uint8_t blue;
} DpiStage;

/* The four scalar settings go to the mouse as they are; each is named after its byte in the request. */
typedef struct PerformanceSettings {
  int32_t polling_rate; /* 125, 250 or 500 Hz; any other value means 1000. */
  uint8_t setting17;
  int32_t setting19; /* 0 or 1. */
  uint8_t setting20;
  uint8_t setting21;
  DpiStage stages[MOUSE_STAGE_COUNT];
} PerformanceSettings;

/* 47 bytes, without padding at the end. The parameters are named after their offsets. */
#pragma pack(push, 1)
typedef struct LightingSettings {
  int32_t effect;                         /* 0, 1, 2, 4, 5, 6, 7, 9, 15 or 19; any other value means 6. */
  uint8_t colours[MOUSE_COLOUR_COUNT][3]; /* Red, green, blue. */
  uint8_t param43;
  uint8_t param44;
  uint8_t param45;
  uint8_t param46;
} LightingSettings;
#pragma pack(pop)

/*
 * One step of a macro. `key` is translated like the key of a MOUSE_ASSIGN_KEY, except that 8 with kind
 * 0x10 is sent as it is. With kind 0x10 the values 4, 8 and 16 read back as 65, 69 and 77, which write
 * the same bytes again; 42 reads back as 8, which does not.
 */
typedef struct MacroEntry {
  uint8_t kind;   /* 0x10, 0x11 or 0x12; any other value means 0. */
  uint16_t key;   /* A Windows virtual-key code. */
  uint8_t flag;   /* Sent as it is. */
  uint32_t delay; /* Only the low 24 bits are sent. */
} MacroEntry;

/*
 * ButtonSettings.type, with what `op` and `value` mean for it. An op that is not listed selects a fixed
 * fallback (a macro's is sent as it is) and may read back as a listed one. Any other type means mouse
 * button 1.
 */
enum {
  MOUSE_ASSIGN_FUNCTION_FF = 10,
  /* `value` is a virtual-key code and `op` is sent as it is. A code that is not a key of the US keyboard
     (or Volume Up or Down) is sent untranslated and may read back as another key; so may, when written
     back, such a key that other software stored. Break reads back as Pause. */
  MOUSE_ASSIGN_KEY = 16,
  /* `op` is the mouse's play mode 0, 1 or 2; the macro_ fields hold the macro. */
  MOUSE_ASSIGN_MACRO = 17,
  /* `op`: 0 Email, 1 Calculator, 2 This PC, 3 Browser, 4 Home, 5 Refresh, 7 Stop, 8 Back, 9 Forward,
     16 Search, MOUSE_OP_RUN_PROGRAM, MOUSE_OP_RUN_BROWSER. */
  MOUSE_ASSIGN_APPLICATION = 18,
  /* `op`: 1, 2, 4, 8, 16 a button bit; 17, 18 a wheel step of +1, -1; 19 to 22 device functions, of
     which 20 takes `value`. */
  MOUSE_ASSIGN_MOUSE = 19,
  /* `op`: 0, 1, 3, 4 device functions; 10 one that takes `value`, with 0 meaning 400. */
  MOUSE_ASSIGN_DEVICE = 20,
  /* `op`: 1 Media Player, 2 Play/Pause, 3 Next, 4 Previous, 5 Stop, 6 Mute, 7 Volume Up, 8 Volume Down. */
  MOUSE_ASSIGN_MEDIA = 21,
  MOUSE_ASSIGN_FUNCTION_21 = 22,
  MOUSE_ASSIGN_FUNCTION_22 = 23
};

enum { MOUSE_OP_RUN_PROGRAM = 35, MOUSE_OP_RUN_BROWSER = 36 };

typedef struct ButtonSettings {
  int32_t button; /* 1 to 9. A macro is stored under this number, also within an array of nine. */
  int32_t type;   /* MOUSE_ASSIGN_... */
  uint8_t op;
  uint16_t value;
  uint8_t macro_param;  /* Sent with a macro. A read puts it into `value`. */
  uint16_t macro_count; /* 0 to 74 for a macro. For other types it is ignored, and a read may set it. */
  uint8_t param16;      /* Never sent. Read_profile_data_path sets it to a macro's `op`. */
  MacroEntry macro_entries[MOUSE_MAX_MACRO_ENTRIES];
} ButtonSettings;

typedef struct RunProgramRequest {
  int32_t profile;  /* 1 to 3. */
  int32_t button;   /* 1 to 6. */
  const void* data; /* Stored in the mouse for the application to read back; not read if `length` is 0. */
  uint16_t length;  /* 0 to 1024. */
} RunProgramRequest;

typedef struct ProfileData {
  int32_t profile;      /* Stored in the profile; the `profile` argument says where it goes. */
  int32_t polling_rate; /* Read as 8, 4, 2 or 1 (the interval in ms); written as that or in Hz. */
  uint8_t setting17;
  int32_t setting19;
  uint8_t setting20;
  uint8_t setting21;
  DpiStage stages[MOUSE_STAGE_COUNT];
  uint8_t reserved[2]; /* Neither read nor written. */
  LightingSettings lighting;
  ButtonSettings buttons[MOUSE_BUTTON_COUNT];
} ProfileData;

/* One entry of the list that hid_enumerate answers. A text that the device does not give is null. */
typedef struct HidDeviceInfo {
  char* path;
  uint16_t vendor_id;
  uint16_t product_id;
  wchar_t* serial_number;
  uint16_t release_number;
  wchar_t* manufacturer;
  wchar_t* product;
  uint16_t usage_page; /* Both 0 when the device's capabilities cannot be read. */
  uint16_t usage;
  int32_t interface_number; /* -1 when the path names none. */
  struct HidDeviceInfo* next;
} HidDeviceInfo;

#pragma pack(pop)

/* ---- Connection: no pauses; a search takes as long as Windows needs to list its HID devices ---- */

/* Close the connection and search afresh for the mouse in normal mode (qd) or in its bootloader (qdbl).
   They answer 1 when it was found, else 0. Commands go to whichever was opened. */
int32_t MOUSECALL Open_qd_device(void);
int32_t MOUSECALL Open_qdbl_device(void);

/* Opens the mouse's event collection and holds it until the next call. Answers 1 when it was found, else 0.
 */
int32_t MOUSECALL Open_qdCompliant_device(void);

/* One function under two names: closes the connection. Answers 1. */
int32_t MOUSECALL Close_qd_device(void);
int32_t MOUSECALL Close_qdbl_device(void);

/* Closes the connection, ends event capture and runs hid_exit. Answers MOUSE_OK. */
uint8_t MOUSECALL Close_device(void);

/* Writes MOUSE_STATE_PRESENT and answers MOUSE_OK, or MOUSE_STATE_ABSENT and MOUSE_FAILED. An open
   connection is trusted: the mouse is not asked. */
uint8_t MOUSECALL Get_device_status(uint16_t* state);

/* ---- Versions ---- */

/* Writes the library's version, 46. Answers 1. */
int32_t MOUSECALL Get_dll_version(uint16_t* version);

/* The version's digits as a decimal number: 1.23 is 123. They answer MOUSE_OK or MOUSE_FAILED. */
uint8_t MOUSECALL Get_fw_version(uint16_t* version); /* Blocks 50 ms. */
uint8_t MOUSECALL Get_bl_version(uint16_t* version); /* Blocks 30 ms. */

/*
 * ---- Settings ----
 * From here to the end of "Profiles", `profile` is 1 to 3 and every function answers MOUSE_OK (the mouse
 * accepted all of it), MOUSE_BAD_ARGUMENT or MOUSE_FAILED.
 */

/* `rate` is 125, 250 or 500 Hz; any other value means 1000. Blocks 50 ms. */
uint8_t MOUSECALL Set_polling_rate(int32_t profile, int32_t rate);

/* `value` is 2, 4, 6, 8, 10 or 12. Blocks 50 ms. */
uint8_t MOUSECALL Set_button_response_time(int32_t profile, uint8_t value);

/* The lift-off setting; `value` is 0 or 1. Blocks 50 ms. */
uint8_t MOUSECALL Set_lod(int32_t profile, int32_t value);

/* `value` is 0 or 1. Blocks 30 ms. */
uint8_t MOUSECALL Set_angle_snapping(int32_t profile, int32_t value);

/* Does nothing and answers MOUSE_FAILED at once. The DPI stages are set by Set_performance_settings. */
uint8_t MOUSECALL Set_dpi_settings(void);

/* Blocks 50 ms. */
uint8_t MOUSECALL Set_performance_settings(int32_t profile, PerformanceSettings settings);

/* Switch the lighting as a whole. They block 100 ms. */
uint8_t MOUSECALL Set_led_on(void);
uint8_t MOUSECALL Set_led_off(void);

/* Limits param43 to 1..7 for effect 1 and to 1..2 for effect 19. Blocks 100 ms. */
uint8_t MOUSECALL Update_lighting_settings(int32_t profile, const LightingSettings* lighting);

/* Lighting that the mouse does not save. Sends only colours 1 to 8, param44, param45 and the low byte of
   `effect`, which it does not translate as Update_lighting_settings does. Blocks 10 ms. */
uint8_t MOUSECALL Update_lighting_settings_dont_save(int32_t profile, LightingSettings lighting);

/*
 * ---- Buttons ----
 * A macro's steps follow its assignment in a request of their own, which blocks 100 ms (550 ms if all
 * four tries are needed). When they are refused the answer is MOUSE_FAILED, and the mouse holds the new
 * assignment with its old steps. A macro of more than 74 steps is a MOUSE_BAD_ARGUMENT.
 */

/* Blocks 50 ms, plus 100 ms for a macro. */
uint8_t MOUSECALL Set_button_settings(int32_t profile, const ButtonSettings* settings);

/* Takes nine records. They travel in a whole profile that has the library's default performance and
   lighting values; Write_profile_data sends the caller's. Blocks 50 ms, plus 100 ms for each macro. */
uint8_t MOUSECALL Set_all_button_settings(int32_t profile, const ButtonSettings* settings);

/* Bind a button to an event (MOUSE_EVENT_RUN_...) and store the request's bytes with it. The button number
   is tested only once the mouse was found. They block 150 ms and 180 ms. */
uint8_t MOUSECALL Set_button_run_program(const RunProgramRequest* request);
uint8_t MOUSECALL Set_button_run_browser(const RunProgramRequest* request);

/* ---- Profiles: these block 50 ms unless it says otherwise ---- */

uint8_t MOUSECALL Get_current_profile_id(uint8_t* current);
uint8_t MOUSECALL Set_current_profile_id(int32_t profile); /* Blocks 100 ms. */
uint8_t MOUSECALL Add_profile(int32_t profile);
uint8_t MOUSECALL Delete_profile(int32_t profile);
uint8_t MOUSECALL Copy_profile_data(int32_t first, int32_t second);
uint8_t MOUSECALL Sync_profile(int32_t profile); /* Takes 1 to 6. */
uint8_t MOUSECALL Reset_profile_default(int32_t profile);
uint8_t MOUSECALL Reset_factory_default(void);

/* A count outside 1..5 is written too, but answers MOUSE_FAILED. Blocks 60 ms. */
uint8_t MOUSECALL Get_number_of_profiles_in_mouse(uint8_t* count);

/* Reads the settings, and of each button its number, type, op, value and macro_count. The other macro
   fields keep what they held, so do not write such a record back if it has a macro. Blocks 80 ms. */
uint8_t MOUSECALL Read_profile_data(int32_t profile, ProfileData* data);

/* The buffer of Read_profile_data_path. Button n has its MOUSE_BLOCK_SIZE bytes at
   MOUSE_BLOCK_SIZE * (n - 1), and its 16-bit `value` at MOUSE_BLOCK_VALUES_OFFSET + 2 * (n - 1). That value
   is 0: the length of a run binding cannot be read back. */
enum { MOUSE_BLOCK_VALUES_OFFSET = 9216, MOUSE_BLOCK_BUFFER_SIZE = 9228 };

/*
 * Read_profile_data, and for buttons 1 to 6 also the macros, and into `blocks` (which may be null) the
 * bytes of the run bindings. A button whose steps or bytes cannot be read keeps the ones it had, the rest
 * is still filled in, and the answer is MOUSE_FAILED. Blocks 80 ms, plus 10 ms for each macro
 * and run binding that it reads.
 *
 * Writing the record back keeps all that was read. Mind what is not read: a macro on buttons 7 to 9 comes
 * without its steps and macro_param, and Write_profile_data sends whatever the record holds there.
 */
uint8_t MOUSECALL Read_profile_data_path(int32_t profile, ProfileData* data, uint8_t* blocks);

/* Writes the profile and then each macro, as under "Buttons". A run binding is written without its bytes
   and their length: only Set_button_run_program and Set_button_run_browser send those. Blocks 80 ms,
   plus 100 ms for each macro. */
uint8_t MOUSECALL Write_profile_data(int32_t profile, const ProfileData* data);

/* ---- Firmware ---- */

/* What the progress callback reports. Every status after the second ends the run. A refused image starts
   no run, and its report may come after the first ones of a run that is started right away. */
enum {
  MOUSE_FIRMWARE_PROGRESS = 1,         /* The value is 1 to 100. */
  MOUSE_FIRMWARE_BAD_IMAGE = 0x50,     /* Update_firmware answered MOUSE_BAD_ARGUMENT. */
  MOUSE_FIRMWARE_ENTRY_REFUSED = 0x51, /* The mouse would not start its bootloader. */
  MOUSE_FIRMWARE_NO_BOOTLOADER = 0x52,
  MOUSE_FIRMWARE_BEGIN_REFUSED = 0x53,
  MOUSE_FIRMWARE_BLOCK_REFUSED = 0x54,
  MOUSE_FIRMWARE_END_REFUSED = 0x55,
  MOUSE_FIRMWARE_NO_MOUSE = 0x56, /* After 48 s of searching. */
  MOUSE_FIRMWARE_FINISHED = 0x60  /* The value is the new version, as Get_fw_version gives it. */
};

/* Called on the firmware thread. The pointers are valid during the call. */
typedef void(MOUSECALL* FirmwareProgressCallback)(uint8_t* status, uint16_t* value);

/* Replaces the callback and answers MOUSE_OK; MOUSE_FAILED for null. Does not block. */
uint8_t MOUSECALL Firmware_update_progress(FirmwareProgressCallback callback);

/*
 * Copies the image and writes it to the mouse on a thread of its own, in about 2 s plus 90 ms for each
 * 1024 bytes. Does not block. Answers MOUSE_OK when the run has started; MOUSE_BAD_ARGUMENT for an image that
 * is null, empty or over MOUSE_MAX_FIRMWARE_SIZE; MOUSE_FAILED, with no report, while another run lasts or
 * when the thread cannot be started. The next run may be started as soon as a report ends this one.
 *
 * Send no commands and do not close the connection meanwhile, and let the device-change callback return at
 * once: the close that follows it must not meet the bootloader's connection. A failed run may leave the mouse
 * in its bootloader, where the next run finds it. After the last progress report the mouse is looked for
 * every 250 ms for at least 30 s. If it is not back, or does not tell its version, the run ends in silence.
 */
uint8_t MOUSECALL Update_firmware(uint32_t size, const uint8_t* image);

/* ---- Events ---- */

/* The event codes are these two, for buttons with a run binding, and 1 to 5. */
enum { MOUSE_EVENT_RUN_PROGRAM = 0x23, MOUSE_EVENT_RUN_BROWSER = 0x24 };

/* Called on a capture thread, which takes one event in 80 ms. The pointers are valid during the call.
   Changing a MOUSE_EVENT_RUN_PROGRAM code to another event code brings a second call at once. */
typedef void(MOUSECALL* CaptureCallback)(uint8_t* code, uint8_t* value);

/*
 * Starts passing the mouse's events to `callback`. Blocks for one search. Answers MOUSE_CAPTURE_STARTED,
 * MOUSE_NO_EVENT_COLLECTION, or MOUSE_FAILED for null or when the thread cannot be started. Call it again
 * after the mouse was replugged; the event collection may appear a moment after MOUSE_STATE_PRESENT.
 *
 * A capture that Close_device or a further call has ended still delivers the one event it was waiting for,
 * to the latest callback. After a further call that event thus arrives twice, on two threads at once.
 */
uint8_t MOUSECALL Capture_cb_data(CaptureCallback callback);

/* Called on the listener thread with a MOUSE_STATE_... byte, which is valid during the call. */
typedef void(MOUSECALL* DeviceChangeCallback)(uint8_t* state);

/* Replaces the callback and answers MOUSE_OK; MOUSE_FAILED for null. Does not block. */
uint8_t MOUSECALL Device_change_message(DeviceChangeCallback callback);

/* Starts the thread that reports the mouse's arrival and removal, and runs Close_device after reporting a
   removal. Does not block, so the thread is listening only a moment later. Answers MOUSE_OK, also when it
   already runs, or MOUSE_FAILED when it cannot be started. */
uint8_t MOUSECALL Start_device_listener(void);

/*
 * ---- HID access ----
 * Direct access to HID collections, outside the library's lock. A device is used by one thread at a time.
 * The functions block until Windows has finished the transfer. On failure they answer null or -1, and
 * hid_error tells why if there is a device.
 */

typedef struct HidDevice HidDevice;

/* Bind and release the system's HID library; they answer 0. Listing and opening bind by themselves, and
   open devices outlive hid_exit. */
int32_t MOUSECALL hid_init(void);
int32_t MOUSECALL hid_exit(void);

/* Lists the collections with these IDs, 0 meaning any; null if there are none. The whole list is
   released by hid_free_enumeration, which takes null too. */
HidDeviceInfo* MOUSECALL hid_enumerate(uint16_t vendor_id, uint16_t product_id);
void MOUSECALL hid_free_enumeration(HidDeviceInfo* list);

/* Opens the event collection (usage page 0xFF02, usage 1) of the device with exactly these IDs and,
   unless it is null, this serial number. hid_open_path opens any collection. */
HidDevice* MOUSECALL hid_open(uint16_t vendor_id, uint16_t product_id, const wchar_t* serial_number);
HidDevice* MOUSECALL hid_open_path(const char* path);

/* Takes null too. No other thread may be inside a call on the device. */
void MOUSECALL hid_close(HidDevice* device);

/* Writes an output report, padded with zeros to the device's length. Answers the bytes written. */
int32_t MOUSECALL hid_write(HidDevice* device, const uint8_t* data, size_t length);

/* Reads one input report, without its first byte if that is 0, and cut to `length`. Answers the bytes
   delivered, or 0 if none came within `milliseconds`; a negative time waits without limit. */
int32_t MOUSECALL hid_read_timeout(HidDevice* device, uint8_t* buffer, size_t length, int32_t milliseconds);

/* hid_read waits without limit, or not at all after hid_set_nonblocking(device, 1), which answers 0. */
int32_t MOUSECALL hid_read(HidDevice* device, uint8_t* buffer, size_t length);
int32_t MOUSECALL hid_set_nonblocking(HidDevice* device, int32_t nonblocking);

/* Byte 0 is the report ID. Sending answers `length`; getting answers the driver's count plus 1, which
   can exceed `length`. */
int32_t MOUSECALL hid_send_feature_report(HidDevice* device, const uint8_t* data, size_t length);
int32_t MOUSECALL hid_get_feature_report(HidDevice* device, uint8_t* buffer, size_t length);

/* `capacity` is in characters. They answer 0. */
int32_t MOUSECALL hid_get_manufacturer_string(HidDevice* device, wchar_t* buffer, size_t capacity);
int32_t MOUSECALL hid_get_product_string(HidDevice* device, wchar_t* buffer, size_t capacity);
int32_t MOUSECALL hid_get_serial_number_string(HidDevice* device, wchar_t* buffer, size_t capacity);
int32_t MOUSECALL hid_get_indexed_string(HidDevice* device, int32_t index, wchar_t* buffer, size_t capacity);

/* Windows' text for the device's last failure, or null. Valid until its next failure or its close. */
const wchar_t* MOUSECALL hid_error(HidDevice* device);

#ifdef __cplusplus
}
#endif

#endif /* MOUSECORE_H */
