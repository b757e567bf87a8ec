// The one connection to the mouse's configuration collection. Callers hold the library lock.
#pragma once

#include <windows.h>

#include <cstdint>

namespace mousecore {

// Closes the connection, then opens it on the first device with this product ID, if there is one.
bool open_config_interface(uint16_t product_id);

// Trusts an open connection, in either mode. A closed one is opened in normal mode.
bool ensure_config_open();

void close_config_interface();

// Null while the connection is closed.
HANDLE config_handle();

// Opens the event collection and holds it, in place of the one held before.
bool open_compliant_interface();

}  // namespace mousecore
