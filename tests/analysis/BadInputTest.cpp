// Every analysis ends, without crash or hang, on bytes that are no proper
// stream. Run under the sanitizers by the fuzz target as well.
#include "AudioHeader.h"
#include "CFile.h"
#include "FileKind.h"
#include "SequenceHeader.h"
#include "StreamLayout.h"
#include "SystemStream.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Runs identification and every analysis the pages would run, as they would.
void RunAll(const Bytes& bytes) {
    TempFile tmp(bytes);
    CFile file;
    tmp.OpenIn(file);
    StreamLayout layout{0, 0};
    unsigned char ab[4];
    const FileKind kind = DetectFileKind(file, layout, ab);
    FormatNotMpegReport(ab);
    if (kind == FileKindSystem)
        AnalyzeSystemStream(file, layout, [](const char*) {});
    SequenceHeaderInfo info;
    ReadSequenceHeader(file, layout, info);
    unsigned char abHeader[4] = {};
    file.Seek(layout.m_nAudioOffset, CFile::begin);
    file.Read(abHeader, 4);
    DecodeAudioHeader(abHeader);
}

TEST(BadInput, EndsOnAnyBytes) {
    std::mt19937 rng(20261218);
    std::vector<Bytes> inputs = {
        {},
        Hex("00"),
        Hex("00 00 01"),
        Hex("52 49 46 46"),
        Hex("00 00 01 BA"),
        Hex("00 00 01 B3"),
        Hex("00 00 01 B3 16 01 20 C3 02 D0 20 A4 00 00 01 B2"),
        Hex("00 00 01 BA") + Repeat(0xFF, 5000),
        Hex("00 00 01 BA") + Repeat(0x00, 30) + Hex("00 00 01 C0 00 10") + Repeat(0xFF, 70000),
    };
    Bytes codes;  // a file that is all 00 00 01 codes
    for (int i = 0; i < 4000; ++i) codes = codes + Bytes{0, 0, 1, static_cast<unsigned char>(i)};
    inputs.push_back(codes);
    inputs.push_back(Hex("00 00 01 BA") + codes);
    for (int n = 0; n < 200; ++n) {
        Bytes r(rng() % 6000);
        for (auto& b : r) b = static_cast<unsigned char>(rng() % 4 == 0 ? rng() % 3 : rng());
        static const Bytes kStarts[] = {Hex("00 00 01 BA"), Hex("00 00 01 B3"), Hex("FF FB"), Hex("52 49 46 46")};
        inputs.push_back(kStarts[n % 4] + r);
    }
    for (const Bytes& in : inputs) RunAll(in);
    SUCCEED();
}

} // namespace
