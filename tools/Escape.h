// SPDX-License-Identifier: MIT
// Texts for the terminal and for JSON: names and texts from a file are bytes
// that may hold anything.
#pragma once

#include <string>

// The length of the valid UTF-8 sequence at str[i], 0 when there is none
// (a stray continuation byte, a cut or overlong sequence, a surrogate, a
// code point above U+10FFFF). nCodePoint receives the decoded value.
size_t Utf8SequenceAt(const std::string& str, size_t i, char32_t& nCodePoint);
bool IsValidUtf8(const std::string& str);

// Every byte that is not part of printable, valid UTF-8 escaped, so that a
// report cannot steer the terminal: control characters (C0, DEL and C1) as
// \n, \r, \t or \xNN of the code point, bytes of no valid sequence as \xNN
// of the byte, and the backslash itself as \\. The rest as it is.
std::string EscapeForTerminal(const std::string& str);

// Bytes as upper-case hex pairs separated by single blanks ("FF FB 90 44").
std::string HexBytes(const unsigned char* p, size_t n);
inline std::string HexBytes(const std::string& str) {
    return HexBytes(reinterpret_cast<const unsigned char*>(str.data()), str.size());
}
