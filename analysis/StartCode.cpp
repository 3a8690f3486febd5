#include "StartCode.h"

#include "CFile.h"

#include <cstring>

namespace {

constexpr uint32_t kBlockSize = 2048;

// Runs the block search; bAccept decides on the code byte. Returns the offset
// into the block just after the match's code byte moved into nCode, or false.
template <typename Accept>
bool SearchStartCode(CFile& file, Accept bAccept, uint8_t& nCode) {
    unsigned char abBlock[kBlockSize];
    for (;;) {
        uint32_t n = file.Read(abBlock, kBlockSize);
        if (n < 4) return false;
        // Position i holds a start code when bytes i..i+2 are 00 00 01 and
        // byte i+3 passes. Candidates are found through the 01 byte at i+2,
        // in increasing order, so the first match is the first position.
        const unsigned char* p = abBlock + 2;
        const unsigned char* pEnd = abBlock + n - 1;  // last i+2 is n-2
        while (p < pEnd) {
            auto* q = static_cast<const unsigned char*>(std::memchr(p, 0x01, pEnd - p));
            if (q == nullptr) break;
            if (q[-1] == 0x00 && q[-2] == 0x00 && bAccept(q[1])) {
                uint32_t i = static_cast<uint32_t>(q - 2 - abBlock);
                file.Seek(static_cast<int32_t>(i + 4) - static_cast<int32_t>(n), CFile::current);
                nCode = q[1];
                return true;
            }
            p = q + 1;
        }
        file.Seek(-3, CFile::current);
    }
}

} // namespace

uint8_t FindStreamStartCode(CFile& file) {
    uint8_t nCode = 0;
    return SearchStartCode(file, [](uint8_t c) { return (c & 0xC0) != 0; }, nCode) ? nCode : 0;
}

int FindGivenStartCode(CFile& file, uint8_t nWanted) {
    uint8_t nCode = 0;
    return SearchStartCode(file, [nWanted](uint8_t c) { return c == nWanted; }, nCode) ? 1 : 0;
}

uint8_t FindAnyStartCode(CFile& file) {
    uint8_t nCode = 0;
    return SearchStartCode(file, [](uint8_t) { return true; }, nCode) ? nCode : 0;
}
