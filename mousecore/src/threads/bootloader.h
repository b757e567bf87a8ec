// The four commands of a firmware update. Each holds the library lock for its one exchange, on whatever
// connection is open, and answers whether the mouse accepted it.
#pragma once

#include "codec/bytes.h"

namespace mousecore {

bool enter_bootloader();
bool firmware_begin(uint8_t block_count, uint32_t sum);
bool firmware_write_block(uint8_t number, const Block& block);
bool firmware_end();

}  // namespace mousecore
