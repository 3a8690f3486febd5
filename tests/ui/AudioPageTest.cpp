// SPDX-License-Identifier: MIT
// The Audio page on the real widgets: the indicators, texts and bar for
// example headers, the invalid-header message and its once-per-showing rule.
#include "CAnalyzerApp.h"
#include "CAudioPage.h"
#include "CMother.h"
#include "COpenPage.h"
#include "ControlIds.h"
#include "Globals.h"
#include "PageTestSupport.h"
#include "TestSeam.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

const std::vector<int> kIndicators = {IDC_COPYRIGHT, IDC_ORIGINAL,  IDC_PADDING, IDC_PROTECTION, IDC_LAYER_I,
                                      IDC_LAYER_II,  IDC_LAYER_III, IDC_MONO,    IDC_STEREO,     IDC_DUAL,
                                      IDC_JOINT,     IDC_BANDS_4,   IDC_BANDS_8, IDC_BANDS_12,   IDC_BANDS_16,
                                      IDC_BANDS,     IDC_STD_1,     IDC_STD_2,   IDC_STD_25};

constexpr COLORREF kBarColour = RGB(0, 0, 127);
const std::string kInvalid = "This is not a valid MPEG audio header!";

class AudioPageTest : public testing::Test {
protected:
    void SetUp() override { ResetProgramState(); }
};

CAudioPage* AudioPage() { return GetAnalyzerApp()->m_pAudioPage; }

bool AnyBarColour(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsColour(image, x, y, kBarColour)) return true;
    return false;
}

}  // namespace

TEST_F(AudioPageTest, ExampleHeadersLightTheirIndicatorsAndRaiseTheBar) {
    const struct {
        const char* pszHeader;
        std::set<int> lit;
        const char* pszBitrate;
        const char* pszSampleFreq;
        int nKbps;
    } kCases[] = {
        {"FF FB 90 44",
         {IDC_STD_1, IDC_LAYER_III, IDC_PROTECTION, IDC_JOINT, IDC_BANDS, IDC_BANDS_4, IDC_ORIGINAL},
         "128 kbit/s",
         "44.1 kHz",
         128},
        // 384 kbit/s: the bar is taller than its frame.
        {"FF FD E0 C0", {IDC_STD_1, IDC_LAYER_II, IDC_PROTECTION, IDC_MONO}, "384 kbit/s", "44.1 kHz", 384},
        {"FF FD 00 00", {IDC_STD_1, IDC_LAYER_II, IDC_PROTECTION, IDC_STEREO}, "0 kbit/s", "44.1 kHz", 0},
        // A mode extension outside joint stereo lights no band.
        {"FF FB 90 30", {IDC_STD_1, IDC_LAYER_III, IDC_PROTECTION, IDC_STEREO}, "128 kbit/s", "44.1 kHz", 128},
        {"FF FB 70 B0", {IDC_STD_1, IDC_LAYER_III, IDC_PROTECTION, IDC_DUAL}, "96 kbit/s", "44.1 kHz", 96},
        {"FF FB 90 F0", {IDC_STD_1, IDC_LAYER_III, IDC_PROTECTION, IDC_MONO}, "128 kbit/s", "44.1 kHz", 128},
        {"FF F3 82 6C",
         {IDC_STD_2, IDC_LAYER_III, IDC_PROTECTION, IDC_PADDING, IDC_JOINT, IDC_BANDS, IDC_BANDS_12, IDC_COPYRIGHT,
          IDC_ORIGINAL},
         "64 kbit/s",
         "22.05 kHz",
         64},
        {"FF E2 48 80", {IDC_STD_25, IDC_LAYER_III, IDC_DUAL}, "32 kbit/s", "8 kHz", 32},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszHeader);
        ResetProgramState();
        const std::string file = WriteTempFile("audio.mp3", HexBytes(c.pszHeader) + std::string(64, '\0'));
        RunProgram(file, [&] {
            ASSERT_EQ(ActiveTabCaption(), "Audio 01");
            CAudioPage* page = AudioPage();
            PaintNow(page);
            EXPECT_EQ(LitAmong(page, kIndicators), c.lit);
            EXPECT_EQ(Text(page, IDC_AUDIO_BITRATE), c.pszBitrate);
            EXPECT_EQ(Text(page, IDC_SAMPLE_FREQ), c.pszSampleFreq);

            // The bar stands on the frame's bottom, (height - 6) * kbit/s / 224 tall.
            const QImage image = Grab(page);
            const CRect frame = ControlRect(page, IDC_AUDIO_BAR_FRAME);
            const int x = int(frame.left + frame.right) / 2;
            const int nTop = int(frame.bottom - ((frame.Height() - 6) * c.nKbps) / 224);
            if (c.nKbps == 0) {
                EXPECT_FALSE(AnyBarColour(image));
            } else if (nTop < frame.top) {
                EXPECT_TRUE(IsColour(image, x, 0, kBarColour));
                EXPECT_TRUE(IsColour(image, x, int(frame.top) - 1, kBarColour));
                EXPECT_TRUE(IsColour(image, x, int(frame.top + frame.bottom) / 2, kBarColour));
            } else {
                EXPECT_TRUE(IsColour(image, x, nTop, kBarColour));
                EXPECT_FALSE(IsColour(image, x, nTop - 1, kBarColour));
                EXPECT_TRUE(IsColour(image, x, int(frame.bottom) - 4, kBarColour));
            }
            if (c.nKbps == 128) {
                EXPECT_EQ(frame.bottom - nTop, (frame.Height() - 6) * 128 / 224);
            }
        });
        EXPECT_TRUE(Seam().boxes.empty());
    }
}

TEST_F(AudioPageTest, AnInvalidHeaderIsReportedOnceEachTimeThePageIsShown) {
    const std::string file = WriteTempFile("invalid.mp3", HexBytes("FF FB F0 00") + std::string(64, '\0'));
    std::string strAppName;
    CWnd* pSheet = nullptr;
    // Closing a box repaints the page under it.
    Seam().onBox = [](const TestSeam::Box&) { AudioPage()->Invalidate(); };
    RunProgram(file, [&] {
        strAppName = AfxGetApp()->m_pszAppName;
        pSheet = g_pSheet;
        CAudioPage* page = AudioPage();
        PaintNow(page);
        EXPECT_EQ(BoxesSaying(kInvalid), 1u);
        // Repaints, also the one after the box, raise it no more.
        ProcessEvents();
        PaintNow(page);
        const QImage image = Grab(page);
        EXPECT_EQ(BoxesSaying(kInvalid), 1u);
        EXPECT_TRUE(LitAmong(page, kIndicators).empty());
        EXPECT_EQ(Text(page, IDC_AUDIO_BITRATE), "0 Mbit/s");
        EXPECT_FALSE(AnyBarColour(image));

        // Shown again: reported again, once.
        g_pSheet->SetActivePage(g_pOpenPage);
        ShowPage(page);
        PaintNow(page);
        EXPECT_EQ(BoxesSaying(kInvalid), 2u);
    });
    ASSERT_EQ(Seam().boxes.size(), 2u);
    EXPECT_EQ(Seam().boxes[0].strCaption, strAppName);
    EXPECT_EQ(strAppName, "orvane");  // whatever the binary is called
    EXPECT_EQ(Seam().boxes[0].nType, UINT(MB_OK));
    EXPECT_EQ(Seam().boxes[0].pOwner, pSheet);
}

TEST_F(AudioPageTest, AHeaderCutShortByTheEndOfTheFileIsInvalid) {
    // The RIFF search finds FF FB 90 at offset 4; the file ends there.
    const std::string file = WriteTempFile("short.wav", "RIFF" + HexBytes("FF FB 90"));
    RunProgram(file, [&] {
        ASSERT_EQ(ActiveTabCaption(), "Audio 01");
        PaintNow(AudioPage());
        EXPECT_EQ(BoxesSaying(kInvalid), 1u);
        EXPECT_TRUE(LitAmong(AudioPage(), kIndicators).empty());
        EXPECT_EQ(Text(AudioPage(), IDC_AUDIO_BITRATE), "0 Mbit/s");
    });
}
