#pragma once

// Writes a debug line as printf would, cut to 1023 bytes.
[[gnu::format(printf, 1, 2)]] void WriteLogString(const char* format, ...);
