// SPDX-License-Identifier: MIT
// Searches of the open file (or a payload read like it) for a start code: 00 00 01 and a code byte.
// Each reads 2048-byte blocks from the current position, the blocks
// overlapping by three bytes, and leaves the file just after the four bytes
// of the code found, or at its end when none is found.
#pragma once

#include <cstdint>

class CReader;

// A code byte of 0x40 or above; returns it, or 0 when none is found.
uint8_t FindStreamStartCode(CReader& file);
// Only the code byte given; returns nonzero when found.
int FindGivenStartCode(CReader& file, uint8_t nCode);
// Any code byte, 0x00 included; returns it, 0 also when none is found.
uint8_t FindAnyStartCode(CReader& file);
