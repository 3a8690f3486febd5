#include "CFile.h"
#include "StartCode.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

namespace {

struct SearchCase {
    const char* pszName;
    Bytes bytes;
    int nVariant;          // 0 stream, 1 given B3, 2 any
    int nResult;
    uint32_t nPosAfter;
};

int RunSearch(CFile& file, int nVariant) {
    switch (nVariant) {
    case 0: return FindStreamStartCode(file);
    case 1: return FindGivenStartCode(file, 0xB3);
    default: return FindAnyStartCode(file);
    }
}

TEST(StartCode, SearchTable) {
    const SearchCase cases[] = {
        {"code at 0", Hex("00 00 01 BA 00"), 0, 0xBA, 4},
        {"run of zeros matches at the last two", Hex("00 00 00 01 B3"), 1, 1, 5},
        {"stream passes over codes below 0x40",
         Hex("00 00 01 00 00 00 01 3F 00 00 01 01 00 00 01 40"), 0, 0x40, 16},
        {"given passes over other codes", Hex("00 00 01 B2 41 00 00 01 B8 00 00 01 B3"), 1, 1, 13},
        {"any accepts 00 and gives 0", Hex("00 00 01 00 00 00 01 B3"), 2, 0, 4},
        {"none found: file at its end", Repeat(0xAA, 5000), 0, 0, 5000},
        {"empty file", Bytes{}, 2, 0, 0},
        {"three bytes", Hex("00 00 01"), 2, 0, 3},
        {"prefix without code byte at the end", Repeat(0xAA, 10) + Hex("00 00 01"), 2, 0, 13},
        {"start code at n-4 of the first block",
         Repeat(0xAA, 2044) + Hex("00 00 01 C0") + Repeat(0xAA, 10), 0, 0xC0, 2048},
        {"start code across the block end",
         Repeat(0xAA, 2046) + Hex("00 00 01 E0") + Repeat(0xAA, 10), 0, 0xE0, 2050},
        {"start code in the last three bytes of a full block",
         Repeat(0xAA, 2045) + Hex("00 00 01 E0"), 0, 0xE0, 2049},
        {"many blocks later", Repeat(0x00, 9000) + Hex("01 B3"), 1, 1, 9002},
    };
    for (const SearchCase& c : cases) {
        TempFile tmp(c.bytes);
        CFile file;
        tmp.OpenIn(file);
        EXPECT_EQ(RunSearch(file, c.nVariant), c.nResult) << c.pszName;
        EXPECT_EQ(file.GetPosition(), c.nPosAfter) << c.pszName;
    }
}

TEST(StartCode, SearchesFromTheCurrentPositionAndAtTheEnd) {
    TempFile tmp(Hex("00 00 01 BA 00 00 01 BB 00 00 01 C0"));
    CFile file;
    tmp.OpenIn(file);
    EXPECT_EQ(FindStreamStartCode(file), 0xBA);
    EXPECT_EQ(FindStreamStartCode(file), 0xBB);
    EXPECT_EQ(FindStreamStartCode(file), 0xC0);
    EXPECT_EQ(FindStreamStartCode(file), 0);
    EXPECT_EQ(file.GetPosition(), 12u);
    EXPECT_EQ(FindAnyStartCode(file), 0);  // starting at the end reads nothing
    EXPECT_EQ(file.GetPosition(), 12u);
}

} // namespace
