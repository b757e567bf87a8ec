# Which mouse the library serves. The default IDs are from a range kept for private testing.
set(MOUSE_VENDOR_ID 0x1209 CACHE STRING "The mouse's USB vendor ID")
set(MOUSE_PRODUCT_ID 0x000A CACHE STRING "Its USB product ID in normal mode")
set(MOUSE_BOOTLOADER_PRODUCT_ID 0x000B CACHE STRING "Its USB product ID while the bootloader runs")
set(MOUSE_BOOTLOADER_GUARD 0x42,0x4F,0x54 CACHE STRING "The three bytes that go with a request to start the bootloader")

add_library(identity INTERFACE)
target_compile_definitions(identity INTERFACE
  MOUSE_VENDOR_ID=${MOUSE_VENDOR_ID}
  MOUSE_PRODUCT_ID=${MOUSE_PRODUCT_ID}
  MOUSE_BOOTLOADER_PRODUCT_ID=${MOUSE_BOOTLOADER_PRODUCT_ID}
  MOUSE_BOOTLOADER_GUARD=${MOUSE_BOOTLOADER_GUARD})
