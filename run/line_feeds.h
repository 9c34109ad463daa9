#pragma once

#include <cstddef>

// The LFs in [from, to), counted a vector at a time: for the records a filter drops unread,
// which are counted all the same.
size_t CountLineFeeds(const unsigned char* from, const unsigned char* to);
