// SPDX-License-Identifier: MIT
#include "StartCode.h"
#include "CFile.h"
#include "PartPool.h"
#include "PrefixList.h"
#include "StartCodePrefix.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <random>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

struct SearchCase {
    const char* pszName;
    Bytes bytes;
    int nVariant;  // 0 stream, 1 given B3, 2 any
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
        {"stream passes over codes below 0x40", Hex("00 00 01 00 00 00 01 3F 00 00 01 01 00 00 01 40"), 0, 0x40, 16},
        {"given passes over other codes", Hex("00 00 01 B2 41 00 00 01 B8 00 00 01 B3"), 1, 1, 13},
        {"any accepts 00 and gives 0", Hex("00 00 01 00 00 00 01 B3"), 2, 0, 4},
        {"none found: file at its end", Repeat(0xAA, 5000), 0, 0, 5000},
        {"empty file", Bytes{}, 2, 0, 0},
        {"three bytes", Hex("00 00 01"), 2, 0, 3},
        {"prefix without code byte at the end", Repeat(0xAA, 10) + Hex("00 00 01"), 2, 0, 13},
        {"start code at n-4 of the first block", Repeat(0xAA, 2044) + Hex("00 00 01 C0") + Repeat(0xAA, 10), 0, 0xC0,
         2048},
        {"start code across the block end", Repeat(0xAA, 2046) + Hex("00 00 01 E0") + Repeat(0xAA, 10), 0, 0xE0, 2050},
        {"start code in the last three bytes of a full block", Repeat(0xAA, 2045) + Hex("00 00 01 E0"), 0, 0xE0, 2049},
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

}  // namespace

namespace {

// The block procedure written out plainly: the reference the search must match.
struct Found {
    int nCode;
    uint32_t nPos;
};
Found ReferenceSearch(const Bytes& file, uint32_t nPos, int nVariant) {
    for (;;) {
        const uint32_t n = static_cast<uint32_t>(std::min<size_t>(2048, file.size() > nPos ? file.size() - nPos : 0));
        if (n < 4) return {-1, static_cast<uint32_t>(std::max<size_t>(nPos + n, nPos))};
        for (uint32_t i = 0; i + 4 <= n; ++i) {
            const unsigned char* b = file.data() + nPos + i;
            const bool bAccept = nVariant == 0 ? (b[3] & 0xC0) != 0 : nVariant == 1 ? b[3] == 0xB3 : true;
            if (b[0] == 0 && b[1] == 0 && b[2] == 1 && bAccept) return {b[3], nPos + i + 4};
        }
        nPos += n - 3;
    }
}

TEST(StartCode, MatchesThePlainProcedureOnDenseRandomFiles) {
    std::mt19937 rng(7);
    const unsigned char kAlphabet[] = {0x00, 0x00, 0x00, 0x01, 0xB3, 0x42, 0x3F, 0xFF};
    for (int nFile = 0; nFile < 60; ++nFile) {
        Bytes bytes;
        if (nFile % 3 == 2) {
            // Payload with isolated pieces of codes at every alignment.
            static const Bytes kPieces[] = {Hex("00 00 01 B3"), Hex("00 00 01 00"),    Hex("00 00 02"),
                                            Hex("00"),          Hex("00 00 00 01 42"), Hex("00 00 01")};
            while (bytes.size() < 9000) {
                bytes = bytes + Repeat(0xAA, 20 + rng() % 90);
                bytes = bytes + kPieces[rng() % 6];
            }
        } else {
            bytes.resize(rng() % 9000);
            for (auto& b : bytes)  // mostly payload, or dense with codes
                b = nFile % 3 == 0 && rng() % 50 != 0 ? static_cast<unsigned char>(rng() | 0x02) : kAlphabet[rng() % 8];
        }
        TempFile tmp(bytes);
        for (int nVariant = 0; nVariant < 3; ++nVariant) {
            CFile file;
            tmp.OpenIn(file);
            uint32_t nPos = 0;
            for (int nStep = 0; nStep < 10000; ++nStep) {
                const Found want = ReferenceSearch(bytes, nPos, nVariant);
                const int nGot = RunSearch(file, nVariant);
                ASSERT_EQ(file.GetPosition(), want.nPos) << nFile << "/" << nVariant;
                if (want.nCode < 0) {
                    ASSERT_EQ(nGot, 0);
                    break;
                }
                ASSERT_EQ(nGot, nVariant == 1 ? 1 : want.nCode) << nFile << "/" << nVariant;
                nPos = want.nPos;
            }
        }
    }
}

}  // namespace

namespace {

TEST(StartCode, FindsALoneCodeAtEveryPlaceNearTheEndOfAShortBlock) {
    for (uint32_t n : {67u, 127u, 128u, 130u, 131u, 193u, 2047u}) {
        for (uint32_t p = n > 80 ? n - 80 : 0; p + 4 <= n; ++p) {
            TempFile tmp(Repeat(0xAA, p) + Hex("00 00 01 B3") + Repeat(0xAA, n - p - 4));
            CFile file;
            tmp.OpenIn(file);
            ASSERT_EQ(FindGivenStartCode(file, 0xB3), 1) << n << "/" << p;
            ASSERT_EQ(file.GetPosition(), p + 4) << n << "/" << p;
        }
    }
}

}  // namespace

namespace {

TEST(StartCode, SearchesBackOverBytesSearchedBeforeFindWhatTheFileHolds) {
    // Long stretches without any prefix, between codes of every kind (some
    // that one variant passes over and another stops at); searches of all
    // variants from positions before, inside and after stretches searched
    // before, on the same open file, as the system and video analyses do.
    std::mt19937 rng(11);
    static const Bytes kCodes[] = {Hex("00 00 01 20"), Hex("00 00 01 B3"), Hex("00 00 01 E0"), Hex("00 00 00 01 00")};
    Bytes bytes = Repeat(0xAA, 9000);
    for (int i = 0; i < 6; ++i) bytes = bytes + Repeat(0xAA, 1000 + rng() % 7000) + kCodes[rng() % 4];
    bytes = bytes + Repeat(0xAA, 5000);
    TempFile tmp(bytes);
    CFile file;
    tmp.OpenIn(file);
    for (int nStep = 0; nStep < 300; ++nStep) {
        const uint32_t nFrom = static_cast<uint32_t>(rng() % (bytes.size() + 2));
        const int nVariant = static_cast<int>(rng() % 3);
        file.Seek(static_cast<int32_t>(nFrom), CFile::begin);
        const Found want = ReferenceSearch(bytes, nFrom, nVariant);
        const int nGot = RunSearch(file, nVariant);
        ASSERT_EQ(file.GetPosition(), want.nPos) << nStep << ": from " << nFrom << ", variant " << nVariant;
        ASSERT_EQ(nGot, want.nCode < 0 ? 0 : nVariant == 1 ? 1 : want.nCode) << nStep;
    }
    // What was learnt of one file is forgotten when another is opened.
    file.Seek(0, CFile::begin);
    FindAnyStartCode(file);
    TempFile other(Repeat(0xAA, 4000) + Hex("00 00 01 B3") + Repeat(0xAA, bytes.size() - 4004));
    other.OpenIn(file);
    file.Seek(100, CFile::begin);
    EXPECT_EQ(FindGivenStartCode(file, 0xB3), 1);
    EXPECT_EQ(file.GetPosition(), 4004u);
}

}  // namespace

namespace {

TEST(StartCode, ASearchOverAFileThatShrankEndsAtItsNewEnd) {
    // Truncated after the open, behind the search's back: the search finds
    // what the file still holds, or ends at the new end, and does not crash.
    struct Case {
        const char* pszName;
        size_t nNewSize;
        int nCode;
        uint32_t nPosAfter;
    };
    const size_t nSize = 3 * CFile::kMapWindow;
    const Bytes bytes = Repeat(0xAA, 50000) + Hex("00 00 01 B3") + Repeat(0xAA, nSize - 50004);
    const Case cases[] = {
        {"inside a page, before the code", 20000 + 100, 0, 20100},
        {"page-aligned, before the code", 8 * 4096, 0, 8 * 4096},
        {"after the code", 60000, 0xB3, 50004},
        {"in a later window", CFile::kMapWindow + 333, 0xB3, 50004},
    };
    for (const Case& c : cases) {
        TempFile tmp(bytes);
        CFile file;
        tmp.OpenIn(file);
        unsigned char ab[16];
        ASSERT_EQ(file.Read(ab, sizeof ab), sizeof ab);  // the mapping is in use
        ASSERT_EQ(truncate(tmp.Path().c_str(), static_cast<off_t>(c.nNewSize)), 0);
        EXPECT_EQ(FindAnyStartCode(file), c.nCode) << c.pszName;
        EXPECT_EQ(file.GetPosition(), c.nPosAfter) << c.pszName;
    }
}

}  // namespace

namespace {

// A view of the mapped window long enough to be scanned in parts: codes
// on each side of every place where one part ends and the next begins (the
// head, scanned first, is part 0 here), in a later part than bytes of other
// prefixes, at the view's last place and across its end, and none at all,
// each found as one scan from the start finds it. The parts are those of
// this machine's threads; on one processor the view is scanned in one, and
// the places are its quarters.
TEST(StartCode, AViewScannedInPartsFindsTheFirstCodeAsOneScanDoes) {
    const uint32_t n = static_cast<uint32_t>(CFile::kMapWindow);  // the first view: the whole first window
    const size_t nSize = n + (size_t{2} << 20);
    uint32_t anParts[kMaxSearchParts + 1];
    std::vector<uint32_t> bounds;
    if (const unsigned nParts = SearchParts(n, anParts); nParts > 0) bounds.assign(anParts, anParts + nParts);
    else bounds = {0, n / 4, n / 2, n / 4 * 3};
    struct Case {
        std::string strName;
        std::vector<std::pair<uint32_t, Bytes>> codes;
        int nResult;
        uint64_t nPosAfter;
    };
    const Bytes kB3 = Hex("00 00 01 B3"), kB2 = Hex("00 00 01 B2");
    std::vector<Case> cases;
    for (size_t k = 0; k < bounds.size(); ++k) {
        const uint32_t nBound = bounds[k];
        if (nBound < 5000) continue;
        for (int d = -3; d <= 0; ++d) {
            const uint32_t nAt = nBound + static_cast<uint32_t>(d);
            cases.push_back({"across part " + std::to_string(k) + " at " + std::to_string(d), {{nAt, kB3}}, 1, nAt + 4});
            cases.push_back({"after another prefix, part " + std::to_string(k) + " at " + std::to_string(d),
                             {{nBound - 5000, kB2}, {nAt, kB2}, {nAt + 7, kB3}}, 1, nAt + 11});
        }
    }
    cases.push_back({"the first of two parts' codes", {{bounds[1] + 100, kB3}, {n - 100, kB3}}, 1, bounds[1] + 104});
    const uint32_t nInHead = std::max(bounds[0], 5000u) - 100;
    cases.push_back({"in the head, before every part", {{nInHead, kB3}, {bounds[1] + 9, kB3}}, 1, nInHead + 4});
    cases.push_back({"at the view's last place", {{1000, kB2}, {n - 4, kB3}}, 1, n});
    cases.push_back({"across the view's end", {{n - 3, kB3}}, 1, n + 1});
    cases.push_back({"in the next window only", {{n + 5000, kB3}}, 1, n + 5004});
    cases.push_back({"none, other prefixes only", {{77, kB2}, {n - 50, kB2}}, 0, nSize});

    TempFile tmp(Repeat(0xAA, nSize));
    const int fd = open(tmp.Path().c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    for (const Case& c : cases) {
        for (const auto& [nAt, code] : c.codes)
            ASSERT_EQ(pwrite(fd, code.data(), code.size(), nAt), static_cast<ssize_t>(code.size()));
        CFile file;
        tmp.OpenIn(file);
        EXPECT_EQ(FindGivenStartCode(file, 0xB3), c.nResult) << c.strName;
        EXPECT_EQ(file.GetPosition(), c.nPosAfter) << c.strName;
        const Bytes fill = Repeat(0xAA, 4);
        for (const auto& [nAt, code] : c.codes) ASSERT_EQ(pwrite(fd, fill.data(), 4, nAt), 4);
    }
    close(fd);
}

// Every scan this processor runs, the vector ones included that the search
// does not pick here, against the plain one: prefixes at each place around
// the vector steps and the end, inside runs of zeros and of ones, from
// several starting points.
TEST(StartCode, EveryPrefixScanFindsWhatThePlainOneFinds) {
    std::mt19937 rng(11);
    const unsigned char kAlphabet[] = {0x00, 0x00, 0x00, 0x01, 0x01, 0xAA};
    for (int nBuffer = 0; nBuffer < 400; ++nBuffer) {
        Bytes bytes(rng() % 700);
        if (nBuffer % 2 == 0) {
            for (auto& b : bytes) b = kAlphabet[rng() % 6];
        } else {  // zeros, or ones, with one prefix, often at the end, in sizes around the steps
            bytes.resize(128 * (rng() % 5) + rng() % 8);
            std::fill(bytes.begin(), bytes.end(), nBuffer % 4 == 1 ? 0x00 : 0x01);
            if (bytes.size() >= 4) {
                const size_t p = nBuffer % 8 < 4 ? bytes.size() - 3 - nBuffer % 8 / 2 : rng() % (bytes.size() - 2);
                bytes[p] = bytes[p + 1] = 0x00;
                bytes[p + 2] = 0x01;
            }
        }
        const auto n = static_cast<uint32_t>(bytes.size());
        for (uint32_t nFrom : {0u, 1u, 3u, 127u, 200u}) {
            if (nFrom > n) continue;
            const int nWant = kPrefixScans[0].pfnFind(bytes.data(), nFrom, n);
            for (const PrefixScan& scan : kPrefixScans) {
                if (scan.pfnFind == nullptr) continue;
                ASSERT_EQ(scan.pfnFind(bytes.data(), nFrom, n), nWant) << scan.pszName << " " << nBuffer << "/" << nFrom;
            }
        }
    }
}

}  // namespace

namespace {

// Buffers of a few prefix-rich kinds: the alphabet above, runs of zeros
// with prefixes in them (00 00 01 00 00 01 ...: prefixes three bytes
// apart, the most a buffer holds), and one prefix at the very end.
std::vector<Bytes> PrefixBuffers(std::mt19937& rng, int nCount, size_t nMaxSize) {
    const unsigned char kAlphabet[] = {0x00, 0x00, 0x00, 0x01, 0x01, 0xAA};
    std::vector<Bytes> buffers;
    for (int nBuffer = 0; nBuffer < nCount; ++nBuffer) {
        Bytes bytes(rng() % nMaxSize);
        if (nBuffer % 3 == 0) {
            for (auto& b : bytes) b = kAlphabet[rng() % 6];
        } else if (nBuffer % 3 == 1) {
            for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = i % 3 == 2 ? 0x01 : 0x00;
        } else if (bytes.size() >= 4) {
            std::fill(bytes.begin(), bytes.end(), 0xFF);
            bytes[bytes.size() - 4] = bytes[bytes.size() - 3] = 0x00;
            bytes[bytes.size() - 2] = 0x01;
        }
        buffers.push_back(std::move(bytes));
    }
    return buffers;
}

std::vector<uint32_t> PlainPrefixes(const Bytes& bytes, uint32_t nFrom, uint32_t n) {
    std::vector<uint32_t> v;
    for (int k = kPrefixScans[0].pfnFind(bytes.data(), nFrom, n); k >= 0;
         k = kPrefixScans[0].pfnFind(bytes.data(), static_cast<uint32_t>(k) + 1, n))
        v.push_back(static_cast<uint32_t>(k));
    return v;
}

// Every lister this processor runs lists what the plain scan finds one by
// one, from several starting points and up to several ends, around the
// vector steps (64 and 256 bytes) and the last step that ends at n.
TEST(StartCode, EveryPrefixListerListsWhatThePlainScanFinds) {
    std::mt19937 rng(5);
    for (const Bytes& bytes : PrefixBuffers(rng, 300, 900)) {
        const auto nSize = static_cast<uint32_t>(bytes.size());
        for (uint32_t nFrom : {0u, 1u, 2u, 63u, 64u, 65u, 300u}) {
            for (uint32_t n : {nSize, nSize > 70 ? nSize - 70 : 0u, nSize > 1 ? nSize - 1 : 0u}) {
                if (nFrom > n) continue;
                const std::vector<uint32_t> want = PlainPrefixes(bytes, nFrom, n);
                for (const PrefixLister& lister : kPrefixListers) {
                    if (lister.pfnList == nullptr) continue;
                    std::vector<uint32_t> got((n - nFrom) / 3 + 1);
                    got.resize(lister.pfnList(bytes.data(), nFrom, n, got.data()));
                    ASSERT_EQ(got, want) << lister.pszName << " size " << nSize << " from " << nFrom << " to " << n;
                }
            }
        }
    }
}

// The list a few KiB at a time, asked as the walks ask: forward with gaps
// (packets passed over), spans of payloads across the chunks' edges, and
// now and then a query that goes back; against the plain scan.
TEST(StartCode, PrefixListAnswersAsThePlainScan) {
    std::mt19937 rng(9);
    PrefixList list;
    for (const Bytes& bytes : PrefixBuffers(rng, 30, 40000)) {
        const auto n = static_cast<uint32_t>(bytes.size());
        const std::vector<uint32_t> all = PlainPrefixes(bytes, 0, n);
        list.Reset(bytes.data(), bytes.size());
        uint32_t i = 0;
        for (int nStep = 0; i < n + 8 && nStep < 400; ++nStep) {
            const uint32_t nWant = [&] {
                const auto it = std::lower_bound(all.begin(), all.end(), i);
                return it == all.end() ? PrefixList::kNone : *it;
            }();
            ASSERT_EQ(list.Next(i), nWant) << "size " << n << " at " << i;
            const uint32_t a = i + static_cast<uint32_t>(rng() % 16), b = a + static_cast<uint32_t>(rng() % 6000);
            const PrefixList::Span s = list.Within(a, b);
            std::vector<uint32_t> want;
            for (const uint32_t q : all)
                if (q >= a && q + 4 <= b) want.push_back(q);
            ASSERT_EQ(std::vector<uint32_t>(s.pPos, s.pPos + s.nCount), want) << "size " << n << " in " << a << ".." << b;
            i = rng() % 8 == 0 && i > 3000 ? i - 3000 : b + static_cast<uint32_t>(rng() % 3000);
        }
    }
}

}  // namespace
