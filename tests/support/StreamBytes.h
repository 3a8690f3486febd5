// SPDX-License-Identifier: MIT
// MPEG bytes built by hand for the tests, as a string of bytes: hex pairs,
// the start of a system stream, its packets and a video sequence header.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// "FF FB 90 44" -> the four bytes; spaces anywhere between pairs.
std::string HexBytes(std::string_view hex);

// A 12-byte MPEG-1 pack header, then the system header start code and the
// eight bytes at offsets 16 to 23: header_length (high byte 0, low byte
// given), rate_bound with its marker bits, bytes 21 and 22, then FF.
std::string SystemStart(int nHeaderLengthLow, uint32_t nRateBound, int nByte21, int nByte22);
// A system stream packet with the single no-time-stamp byte and the data.
std::string Packet(int nStreamId, const std::string& strData);
// A video sequence header with its eight bytes, then a start code that is no
// user data.
std::string SequenceHeader(const std::string& strHex);
