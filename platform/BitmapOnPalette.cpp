// SPDX-License-Identifier: MIT
#include "BitmapOnPalette.h"

#include <QEvent>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

constexpr double kReadable = 4.5;

double Luminance(QColor c) {
    auto lin = [](double v) {
        v /= 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.red()) + 0.7152 * lin(c.green()) + 0.0722 * lin(c.blue());
}

QColor Mix(QColor a, QColor b, double t) {
    return QColor(int(std::lround(a.red() + (b.red() - a.red()) * t)),
                  int(std::lround(a.green() + (b.green() - a.green()) * t)),
                  int(std::lround(a.blue() + (b.blue() - a.blue()) * t)));
}

// How a colour of the bitmap was made: a share of an ink over the background.
struct Coverage {
    QRgb ink;
    double dShare;
};

// The ink of a colour is the colour of the bitmap farthest from the
// background on the same line (an edge pixel is a mix of the background and
// the ink of its glyph); a colour with none beyond it is an ink itself.
std::map<QRgb, Coverage> Coverages(const std::vector<QRgb>& colours, QRgb bg) {
    std::map<QRgb, Coverage> out;
    const double br = qRed(bg), bgn = qGreen(bg), bb = qBlue(bg);
    for (QRgb c : colours) {
        Coverage best{c, 1.0};
        double dBestLength = -1.0;
        const double cr = qRed(c) - br, cg = qGreen(c) - bgn, cb = qBlue(c) - bb;
        for (QRgb k : colours) {
            const double kr = qRed(k) - br, kg = qGreen(k) - bgn, kb = qBlue(k) - bb;
            const double dLength2 = kr * kr + kg * kg + kb * kb;
            if (dLength2 == 0) continue;
            const double t = (cr * kr + cg * kg + cb * kb) / dLength2;
            if (t <= 0 || t > 1.0 + 1e-9) continue;
            const double er = cr - t * kr, eg = cg - t * kg, eb = cb - t * kb;
            // Within the rounding of a palette of mixes.
            if (er * er + eg * eg + eb * eb > 3.0 * 3.0) continue;
            if (dLength2 > dBestLength) {
                dBestLength = dLength2;
                best = {k, std::min(t, 1.0)};
            }
        }
        out[c] = best;
    }
    return out;
}

// The ink as it is shown on the window colour.
QColor ShownInk(QColor ink, QColor bg, QColor window, QColor windowText) {
    if (ContrastRatio(ink, bg) < kReadable || ContrastRatio(ink, window) >= kReadable) return ink;
    for (int i = 1; i <= 20; ++i) {
        const QColor c = Mix(ink, windowText, i / 20.0);
        if (ContrastRatio(c, window) >= kReadable) return c;
    }
    return windowText;
}

}  // namespace

double ContrastRatio(QColor a, QColor b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QImage BitmapOnPalette(const QImage& source, const QPalette& palette) {
    if (source.isNull()) return source;
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int nWidth = image.width(), nHeight = image.height();
    // Read through the lines, not pixel by pixel: the logo is drawn on the
    // first paint. Runs of one colour are the rule, so the last colour seen
    // is tried first.
    auto row = [&image](int y) { return reinterpret_cast<const QRgb*>(image.constScanLine(y)); };
    const QRgb bg = row(0)[0] | 0xFF000000u;
    std::vector<QRgb> colours;  // in the order they first appear
    for (int y = 0; y < nHeight; ++y) {
        const QRgb* pLine = row(y);
        QRgb last = 0;
        for (int x = 0; x < nWidth; ++x) {
            const QRgb c = pLine[x] | 0xFF000000u;
            if (c == last) continue;
            last = c;
            if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
        }
    }
    const std::map<QRgb, Coverage> coverages = Coverages(colours, bg);
    const QColor window = palette.color(QPalette::Window), windowText = palette.color(QPalette::WindowText);
    std::map<QRgb, QRgb> shown;
    for (const auto& [c, cov] : coverages) {
        if (c == bg) {
            shown[c] = qRgba(0, 0, 0, 0);
            continue;
        }
        const QColor ink = ShownInk(QColor::fromRgb(cov.ink), QColor::fromRgb(bg), window, windowText);
        shown[c] = qRgba(ink.red(), ink.green(), ink.blue(), int(std::lround(cov.dShare * 255)));
    }
    QImage out(image.size(), QImage::Format_ARGB32);
    for (int y = 0; y < nHeight; ++y) {
        const QRgb* pLine = row(y);
        auto* pOut = reinterpret_cast<QRgb*>(out.scanLine(y));
        QRgb last = 0, lastShown = 0;
        for (int x = 0; x < nWidth; ++x) {
            const QRgb c = pLine[x] | 0xFF000000u;
            if (x == 0 || c != last) last = c, lastShown = shown.at(c);
            pOut[x] = lastShown;
        }
    }
    return out;
}

BitmapLabel::BitmapLabel(const QImage& image, QWidget* pParent) : QLabel(pParent), m_image(image) { Render(); }

void BitmapLabel::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::PaletteChange) Render();
    QLabel::changeEvent(pEvent);
}

void BitmapLabel::Render() { setPixmap(QPixmap::fromImage(BitmapOnPalette(m_image, palette()))); }
