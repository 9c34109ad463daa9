#pragma once

#include <cstddef>

#include "decode/line_decoder.h"

// The room a decoded record may need: the most the decoder writes for it, and a byte to spare.
inline size_t DecodedCapacityFor(size_t recordLength) { return MaxDecodedLength(recordLength) + 1; }
