#pragma once

#include <cstddef>

// The room a decoded record may need: the decoder never writes more than the record it reads.
inline size_t DecodedCapacityFor(size_t recordLength) { return recordLength + 1; }
