// Renders every picture of 熟語落下 from code: the layout pictures compiled
// into the program (src/app/pictures), the banners and the egg tofu block
// loaded at run time (data/), and the installation icons (packaging/icons).
//
// Usage: render-art REPO_ROOT [PREVIEW_DIR]
//
// The game keys out the colour of a picture's bottom-left pixel, so every
// keyed picture is painted on a transparent layer first and then laid on pure
// black (0,0,0). Pixels that belong to the subject are never exactly black:
// dark outlines use tones of 1..30, and each subject gets a thin near-black
// rim so that its anti-aliased edge fades into the key colour instead of
// leaving a light fringe on the navy playfield.
//
// With PREVIEW_DIR, each keyed picture is also written there as a PNG with
// the key colour replaced by the playfield navy, the way the game shows it.
//
// Everything is deterministic: randomness comes from fixed seeds, fonts are
// loaded from fixed files.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

// Layers with less coverage than this (out of 255) fall into the key colour.
constexpr int kKeyAlpha = 24;

// The one font file used for all lettering: its heavy strokes stay legible
// at icon sizes and carry the outlines and depth of the banners.
constexpr const char* kHeavyFile = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
constexpr const char* kHeavyFamily = "Noto Sans CJK JP";

QString gRoot;     // repository root the outputs go under
int gScale = 1;    // device pixels per picture pixel: 1, or 2 for the high-DPI twins
QString gPreviews; // optional folder for navy previews

[[noreturn]] void fail(const QString& why)
{
    std::fprintf(stderr, "render-art: %s\n", qPrintable(why));
    std::exit(1);
}

// ---------------------------------------------------------------------------
// Deterministic randomness

// splitmix64: small, fast and identical on every platform (unlike the
// standard distributions, whose output is implementation-defined).
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t next()
    {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }

private:
    uint64_t state_;
};

// Lattice hash in [0,1] for value noise.
double latticeValue(int x, int y, uint32_t seed)
{
    uint32_t h = seed * 0x9E3779B1u;
    h ^= uint32_t(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= uint32_t(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h / 4294967295.0;
}

double smoothStep(double t) { return t * t * (3.0 - 2.0 * t); }
double lerp(double a, double b, double t) { return a + (b - a) * t; }

double valueNoise(double x, double y, uint32_t seed)
{
    const double fx0 = std::floor(x), fy0 = std::floor(y);
    const int xi = int(fx0), yi = int(fy0);
    const double fx = smoothStep(x - fx0), fy = smoothStep(y - fy0);
    const double a = latticeValue(xi, yi, seed), b = latticeValue(xi + 1, yi, seed);
    const double c = latticeValue(xi, yi + 1, seed), d = latticeValue(xi + 1, yi + 1, seed);
    return lerp(lerp(a, b, fx), lerp(c, d, fx), fy);
}

// Fractal sum of value noise, result in [0,1].
double fbm(double x, double y, uint32_t seed, int octaves)
{
    double sum = 0.0, amp = 0.5, norm = 0.0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * valueNoise(x, y, seed + uint32_t(i) * 101u);
        norm += amp;
        x *= 2.0;
        y *= 2.0;
        amp *= 0.5;
    }
    return sum / norm;
}

QColor mix(const QColor& a, const QColor& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(lerp(a.redF(), b.redF(), t)), float(lerp(a.greenF(), b.greenF(), t)),
                            float(lerp(a.blueF(), b.blueF(), t)), float(lerp(a.alphaF(), b.alphaF(), t)));
}

// ---------------------------------------------------------------------------
// Layers and output files

// A layer of w x h picture pixels. At gScale 2 it holds four device pixels for each
// and painters draw on it in picture pixels, so one drawing makes both sizes.
QImage newLayer(int w, int h)
{
    QImage img(w * gScale, h * gScale, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(gScale);
    img.fill(Qt::transparent);
    return img;
}

// Puts a rim of `colour` under the subject, `radius` pixels wide, by dilating
// the layer's coverage with an anti-aliased disc.
void addRim(QImage& img, double radius, const QColor& colour)
{
    const int w = img.width(), h = img.height();
    radius *= img.devicePixelRatio();
    const int reach = int(std::ceil(radius + 0.5));
    std::vector<std::pair<QPoint, double>> disc;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const double cover = std::clamp(radius + 0.5 - std::hypot(dx, dy), 0.0, 1.0);
            if (cover > 0.0)
                disc.push_back({QPoint(dx, dy), cover});
        }

    QImage rim(w, h, QImage::Format_ARGB32_Premultiplied);
    rim.setDevicePixelRatio(img.devicePixelRatio());
    for (int y = 0; y < h; ++y) {
        auto* out = reinterpret_cast<QRgb*>(rim.scanLine(y));
        for (int x = 0; x < w; ++x) {
            double a = 0.0;
            for (const auto& [d, cover] : disc) {
                const int sx = x + d.x(), sy = y + d.y();
                if (sx < 0 || sy < 0 || sx >= w || sy >= h)
                    continue;
                const QRgb s = reinterpret_cast<const QRgb*>(img.constScanLine(sy))[sx];
                a = std::max(a, qAlpha(s) / 255.0 * cover);
            }
            const int ai = int(std::lround(a * colour.alphaF() * 255.0));
            out[x] = qPremultiply(qRgba(colour.red(), colour.green(), colour.blue(), ai));
        }
    }
    QPainter p(&rim);
    p.drawImage(0, 0, img);
    p.end();
    img = rim;
}

// Lays a transparent layer on the key colour: opaque RGB32, faint coverage
// becomes pure black, everything else is the colour over black but never
// exactly (0,0,0). The bottom-left pixel must come out as the key colour.
QImage keyedOnBlack(const QImage& layer, const char* name)
{
    const QImage src = layer.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out(src.size(), QImage::Format_RGB32);
    for (int y = 0; y < src.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const QRgb p = in[x]; // premultiplied = the colour laid over black
            if (qAlpha(p) < kKeyAlpha) {
                o[x] = qRgb(0, 0, 0);
                continue;
            }
            int r = qRed(p), g = qGreen(p), b = qBlue(p);
            if (r == 0 && g == 0 && b == 0)
                r = g = b = 1;
            o[x] = qRgb(r, g, b);
        }
    }
    if ((out.pixel(0, out.height() - 1) & 0xFFFFFF) != 0)
        fail(QStringLiteral("%1: bottom-left pixel is not the key colour").arg(name));
    return out;
}

QString outPath(const QString& rel)
{
    const QString path = gRoot + QLatin1Char('/') + rel;
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

void writeFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        fail(QStringLiteral("cannot write %1").arg(path));
}

void putLe16(QByteArray& b, uint16_t v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}

void putLe32(QByteArray& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// Uncompressed 24-bit BMP: BITMAPFILEHEADER + BITMAPINFOHEADER, bottom-up
// rows padded to four bytes, no palette. Written by hand so the layout never
// depends on a library's choices.
void writeBmp24(const QImage& img, const QString& rel)
{
    const int w = img.width(), h = img.height();
    const int stride = (w * 3 + 3) & ~3;
    const uint32_t pixelBytes = uint32_t(stride) * uint32_t(h);
    QByteArray b;
    b.reserve(int(54 + pixelBytes));
    b.append("BM");
    putLe32(b, 54 + pixelBytes); // file size
    putLe32(b, 0);               // reserved
    putLe32(b, 54);              // offset to pixels
    putLe32(b, 40);              // BITMAPINFOHEADER
    putLe32(b, uint32_t(w));
    putLe32(b, uint32_t(h)); // positive: bottom-up
    putLe16(b, 1);           // planes
    putLe16(b, 24);          // bits per pixel
    putLe32(b, 0);           // BI_RGB
    putLe32(b, pixelBytes);
    putLe32(b, 2835); // 72 dpi
    putLe32(b, 2835);
    putLe32(b, 0); // colours used
    putLe32(b, 0); // important colours
    for (int y = h - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            b.append(char(qBlue(row[x])));
            b.append(char(qGreen(row[x])));
            b.append(char(qRed(row[x])));
        }
        for (int pad = w * 3; pad < stride; ++pad)
            b.append('\0');
    }
    writeFileBytes(outPath(rel), b);
}

void writePreview(const QImage& keyed, const QString& name)
{
    if (gPreviews.isEmpty())
        return;
    QImage shown = keyed.convertToFormat(QImage::Format_RGB32);
    const QRgb key = shown.pixel(0, shown.height() - 1);
    for (int y = 0; y < shown.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(shown.scanLine(y));
        for (int x = 0; x < shown.width(); ++x)
            if (row[x] == key)
                row[x] = qRgb(0, 0, 128);
    }
    QDir().mkpath(gPreviews);
    shown.save(gPreviews + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG");
}

// A keyed picture: lay on black, write as BMP, and preview on navy.
void emitKeyedBmp(const QImage& layer, const QString& rel)
{
    const QString name = QFileInfo(rel).completeBaseName();
    const QImage keyed = keyedOnBlack(layer, qPrintable(rel));
    writeBmp24(keyed, rel);
    writePreview(keyed, name);
}

void emitPng(const QImage& img, const QString& rel)
{
    QImageWriter w(outPath(rel), "png");
    w.setCompression(100); // Qt scales 0..100 onto zlib levels 0..9
    if (!w.write(img.convertToFormat(QImage::Format_ARGB32)))
        fail(QStringLiteral("cannot write %1: %2").arg(rel, w.errorString()));
}

// Windows icon (.ico) holding one 32-bpp image: BGRA rows bottom-up, then
// the 1-bit AND mask (set where the icon is fully see-through) for readers
// that ignore alpha. The window icon is compiled in from this file.
void emitIco(const QImage& icon, const QString& rel)
{
    const QImage img = icon.convertToFormat(QImage::Format_ARGB32);
    const int w = img.width(), h = img.height();
    const int maskStride = ((w + 31) / 32) * 4;
    const uint32_t colourBytes = uint32_t(w * h * 4);
    const uint32_t imageBytes = 40 + colourBytes + uint32_t(maskStride * h);
    QByteArray b;
    putLe16(b, 0); // reserved
    putLe16(b, 1); // icon
    putLe16(b, 1); // one image
    b.append(char(w));
    b.append(char(h));
    b.append('\0'); // no palette
    b.append('\0');
    putLe16(b, 1);  // planes
    putLe16(b, 32); // bits per pixel
    putLe32(b, imageBytes);
    putLe32(b, 6 + 16); // image follows the one directory entry
    putLe32(b, 40);
    putLe32(b, uint32_t(w));
    putLe32(b, uint32_t(h * 2)); // colour rows plus mask rows
    putLe16(b, 1);
    putLe16(b, 32);
    putLe32(b, 0); // BI_RGB
    putLe32(b, colourBytes);
    putLe32(b, 0);
    putLe32(b, 0);
    putLe32(b, 0);
    putLe32(b, 0);
    for (int y = h - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            b.append(char(qBlue(row[x])));
            b.append(char(qGreen(row[x])));
            b.append(char(qRed(row[x])));
            b.append(char(qAlpha(row[x])));
        }
    }
    for (int y = h - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        QByteArray bits(maskStride, '\0');
        for (int x = 0; x < w; ++x)
            if (qAlpha(row[x]) == 0)
                bits[x / 8] = char(bits[x / 8] | (0x80 >> (x % 8)));
        b.append(bits);
    }
    writeFileBytes(outPath(rel), b);
}

// ---------------------------------------------------------------------------
// Fonts and text

QFont fontFor(const char* family, double pixelSize, bool bold)
{
    QFont f(QString::fromLatin1(family));
    f.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

QFont heavyFont(double px) { return fontFor(kHeavyFamily, px, true); }

void loadFonts()
{
    if (QFontDatabase::addApplicationFont(QString::fromLatin1(kHeavyFile)) < 0)
        fail(QStringLiteral("cannot load font %1").arg(QString::fromLatin1(kHeavyFile)));
    const QFontInfo info(heavyFont(20));
    if (info.family() != QString::fromLatin1(kHeavyFamily) || !info.bold())
        fail(QStringLiteral("font %1 resolved to %2").arg(QString::fromLatin1(kHeavyFamily), info.family()));
}

// Outline of a string, with its pen position at the origin.
QPainterPath textPath(const QString& text, const QFont& font)
{
    QPainterPath path;
    path.addText(QPointF(0, 0), font, text);
    return path;
}

// Scales a path uniformly so its ink fits `box`, and centres it there.
QPainterPath fitPath(const QPainterPath& path, const QRectF& box)
{
    const QRectF ink = path.boundingRect();
    const double s = std::min(box.width() / ink.width(), box.height() / ink.height());
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.scale(s, s);
    t.translate(-ink.center().x(), -ink.center().y());
    return t.map(path);
}

// ---------------------------------------------------------------------------
// 3-D lettering: a face with a metallic gradient, a bright outline, a solid
// extrusion towards the lower right and a dark rim around it all.

struct LetterStyle {
    QColor faceTop, faceMid, faceLow, faceBottom; // face gradient, top to bottom
    QColor lineLight, lineDark;                   // outline gradient
    double lineWidth = 3.0;                       // outline width outside the face (px)
    QColor deepNear, deepFar;                     // extrusion, next to the face .. far end
    int depth = 7;                                // extrusion length in 1-px steps
    QPointF step{0.55, 1.0};                      // extrusion direction per step
    QColor bevelShade{20, 10, 40, 90};            // inner shade on the lower-right edges
    QColor rim{14, 8, 22};                        // near-black rim
    double rimWidth = 2.0;
};

// `lines` are drawn as one piece, but each line gets its own gradients so a
// two-line banner shines the same way on both lines.
void draw3dLetters(QImage& img, const std::vector<QPainterPath>& lines, const LetterStyle& s)
{
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    // Extrusion: far end first, so nearer slices cover it.
    for (int i = s.depth; i >= 1; --i) {
        const double t = s.depth > 1 ? (i - 1) / double(s.depth - 1) : 0.0;
        const QColor c = mix(s.deepNear, s.deepFar, t);
        p.setPen(QPen(c, s.lineWidth * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(c);
        for (const QPainterPath& glyphs : lines)
            p.drawPath(glyphs.translated(s.step * i));
    }

    for (const QPainterPath& glyphs : lines) {
        const QRectF box = glyphs.boundingRect();

        // Outline, with a bright band top and bottom like polished metal.
        QLinearGradient line(box.topLeft(), box.bottomLeft());
        line.setColorAt(0.0, s.lineLight);
        line.setColorAt(0.45, s.lineDark);
        line.setColorAt(0.75, s.lineLight);
        line.setColorAt(1.0, s.lineDark);
        p.setPen(QPen(QBrush(line), s.lineWidth * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(glyphs);

        // Face.
        QLinearGradient face(box.topLeft(), box.bottomLeft());
        face.setColorAt(0.0, s.faceTop);
        face.setColorAt(0.48, s.faceMid);
        face.setColorAt(0.52, s.faceLow);
        face.setColorAt(1.0, s.faceBottom);
        p.setPen(Qt::NoPen);
        p.setBrush(face);
        p.drawPath(glyphs);

        // Bevel: light along the inner upper-left edges, shade along the
        // lower-right ones, both kept inside the face.
        p.save();
        p.setClipPath(glyphs);
        const double bevel = std::max(1.0, s.lineWidth * 0.5);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 255, 255, 150), bevel * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(glyphs.translated(bevel, bevel));
        p.setPen(QPen(s.bevelShade, bevel * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(glyphs.translated(-bevel, -bevel));
        p.restore();
    }
    p.end();

    addRim(img, s.rimWidth, s.rim);
}

void draw3dLetters(QImage& img, const QPainterPath& glyphs, const LetterStyle& s)
{
    draw3dLetters(img, std::vector<QPainterPath>{glyphs}, s);
}

// The banners' family look: grey faces, gold outline, purple depth.
LetterStyle bannerStyle()
{
    LetterStyle s;
    s.faceTop = QColor(250, 250, 252);
    s.faceMid = QColor(196, 198, 206);
    s.faceLow = QColor(160, 162, 172);
    s.faceBottom = QColor(222, 224, 230);
    s.lineLight = QColor(255, 236, 140);
    s.lineDark = QColor(196, 132, 24);
    s.lineWidth = 3.0;
    s.deepNear = QColor(150, 70, 200);
    s.deepFar = QColor(62, 16, 96);
    s.depth = 7;
    return s;
}

// A four-pointed sparkle with a hot centre.
void drawSparkle(QPainter& p, QPointF c, double r, const QColor& core, const QColor& tip)
{
    const double k = r * 0.16;
    QPainterPath star;
    star.moveTo(c.x(), c.y() - r);
    star.quadTo(c.x() + k, c.y() - k, c.x() + r, c.y());
    star.quadTo(c.x() + k, c.y() + k, c.x(), c.y() + r);
    star.quadTo(c.x() - k, c.y() + k, c.x() - r, c.y());
    star.quadTo(c.x() - k, c.y() - k, c.x(), c.y() - r);
    QRadialGradient g(c, r);
    g.setColorAt(0.0, core);
    g.setColorAt(0.35, core);
    g.setColorAt(1.0, tip);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(star);
}

// ---------------------------------------------------------------------------
// Tofu blocks

struct TofuColours {
    QColor topBack, topFront;     // top face, far edge .. near edge
    QColor crease;                // where top and front faces meet
    QColor faceTop, faceBottom;   // front face
    QColor outline;
};

TofuColours whiteTofu()
{
    return {QColor(196, 201, 210), QColor(226, 229, 235), QColor(150, 156, 168),
            QColor(255, 255, 253), QColor(240, 240, 235), QColor(22, 24, 32)};
}

TofuColours eggTofu()
{
    return {QColor(226, 160, 30), QColor(246, 192, 62), QColor(190, 122, 14),
            QColor(255, 232, 118), QColor(250, 208, 70), QColor(40, 26, 6)};
}

// Outline of a block seen slightly from above. `r` runs through the middle of
// the outline stroke; the top face is the trapezoid of height `band` whose far
// edge is `chamfer` shorter at each end; the lower corners are softly rounded.
QPainterPath tofuBody(const QRectF& r, double band, double chamfer, double round)
{
    QPainterPath body;
    body.moveTo(r.left() + chamfer, r.top());
    body.lineTo(r.right() - chamfer, r.top());
    body.lineTo(r.right(), r.top() + band);
    body.lineTo(r.right(), r.bottom() - round);
    body.arcTo(QRectF(r.right() - 2 * round, r.bottom() - 2 * round, 2 * round, 2 * round), 0, -90);
    body.lineTo(r.left() + round, r.bottom());
    body.arcTo(QRectF(r.left(), r.bottom() - 2 * round, 2 * round, 2 * round), 270, -90);
    body.lineTo(r.left(), r.top() + band);
    body.closeSubpath();
    return body;
}

void drawTofuBlock(QPainter& p, const QRectF& r, const TofuColours& c, double band, double chamfer,
                   double round, double line)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath body = tofuBody(r, band, chamfer, round);

    QLinearGradient face(0, r.top() + band, 0, r.bottom());
    face.setColorAt(0.0, c.faceTop);
    face.setColorAt(0.55, c.faceTop);
    face.setColorAt(1.0, c.faceBottom);
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    p.drawPath(body);

    QPolygonF top;
    top << QPointF(r.left() + chamfer, r.top()) << QPointF(r.right() - chamfer, r.top())
        << QPointF(r.right(), r.top() + band) << QPointF(r.left(), r.top() + band);
    QLinearGradient topShade(0, r.top(), 0, r.top() + band);
    topShade.setColorAt(0.0, c.topBack);
    topShade.setColorAt(1.0, c.topFront);
    p.setBrush(topShade);
    p.drawPolygon(top);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c.crease, line * 0.9, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(r.left(), r.top() + band), QPointF(r.right(), r.top() + band));
    p.setPen(QPen(c.outline, line, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPath(body);
    p.restore();
}

// A small tofu cube in three-quarter view for decorations: front, top and
// right faces, centred on `c`, edge length `s`, turned by `angle` degrees.
void drawTofuCube(QPainter& p, QPointF c, double s, double angle, const TofuColours& col, double line)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(c);
    p.rotate(angle);
    const double d = s * 0.38; // receding depth
    const QPointF off(d * 0.8, -d * 0.6);
    const QRectF front(-s / 2 - off.x() / 2, -s / 2 - off.y() / 2, s, s * 0.9);
    QPolygonF top, side;
    top << front.topLeft() << front.topLeft() + off << front.topRight() + off << front.topRight();
    side << front.topRight() << front.topRight() + off << front.bottomRight() + off << front.bottomRight();

    const QPen pen(col.outline, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    QLinearGradient tg(front.topLeft() + off, front.topLeft());
    tg.setColorAt(0, col.topBack);
    tg.setColorAt(1, col.topFront);
    p.setBrush(tg);
    p.drawPolygon(top);
    QLinearGradient sg(front.topRight(), front.topRight() + off);
    sg.setColorAt(0, mix(col.faceBottom, col.crease, 0.45));
    sg.setColorAt(1, mix(col.faceBottom, col.crease, 0.8));
    p.setBrush(sg);
    p.drawPolygon(side);
    QLinearGradient fg(front.topLeft(), front.bottomLeft());
    fg.setColorAt(0, col.faceTop);
    fg.setColorAt(1, col.faceBottom);
    p.setBrush(fg);
    p.drawRect(front);
    p.restore();
}

// ---------------------------------------------------------------------------
// Wood

// A plank's worth of grain, `w` along the board by `h` across it: wavy rings,
// one knot, and fine fibres running lengthwise.
QImage woodTexture(int w, int h, uint32_t seed, const QColor& light, const QColor& dark, double rings,
                   QPointF knot)
{
    // Sampled once per device pixel, in picture pixels; specks stay one picture pixel.
    QImage img(w * gScale, h * gScale, QImage::Format_ARGB32_Premultiplied);
    for (int py = 0; py < img.height(); ++py) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(py));
        for (int px = 0; px < img.width(); ++px) {
            const double x = double(px) / gScale, y = double(py) / gScale;
            const double v = y / h;
            // Rings drift slowly across the plank and sway a little.
            const double drift = (fbm(x * 0.004, y * 0.015, seed, 3) - 0.5) * 1.4;
            const double sway = 0.12 * std::sin(x * 0.021 + v * 3.0);
            const double kx = (x - knot.x()) / 16.0, ky = (y - knot.y()) / 6.0;
            const double knotDist = kx * kx + ky * ky;
            const double knotBump = 1.3 * std::exp(-knotDist * 0.25);
            const double ring = v * rings + drift + sway + knotBump;
            const double f = ring - std::floor(ring);
            // Early wood light, late wood darkening to a soft line.
            const double late = std::exp(-std::pow((f - 0.82) / 0.09, 2.0));
            const double fibre = fbm(x * 0.02, y * 0.7, seed + 17, 3);
            const double speck = latticeValue(px / gScale, py / gScale, seed + 29);
            double t = 0.12 + 0.22 * f + 0.45 * late + 0.30 * (fibre - 0.5) + 0.05 * (speck - 0.5);
            t += 0.45 * std::exp(-knotDist * 1.5); // the knot's dark heart
            row[px] = mix(light, dark, t).rgba();
        }
    }
    return img;
}

// ---------------------------------------------------------------------------
// Pictures compiled into the program

// One white tofu block, 50x45, filling the picture; the game stretches it to
// the block size and prints the idiom character on the front face.
QImage tofuBlockPicture(const TofuColours& colours)
{
    QImage img = newLayer(50, 45);
    QPainter p(&img);
    // Outline through pixel centres: crisp one-pixel lines on every edge.
    drawTofuBlock(p, QRectF(0.5, 0.5, 49, 44), colours, 6.0, 3.0, 3.0, 1.0);
    p.end();
    return img;
}

// The catching board: a plank seen from above the front, 371x52.
QImage boardPicture()
{
    QImage img = newLayer(371, 52);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    // Geometry in pixels: top face 32 high, front edge 16 high, one clear
    // pixel row and column left at the bottom and left for the key colour.
    const double l = 1.5, r = 369.5, backInset = 13.0;
    const double yBack = 1.5, yEdge = 33.5, yBottom = 49.5;
    const QPolygonF topFace({QPointF(l + backInset, yBack), QPointF(r - backInset, yBack), QPointF(r, yEdge),
                             QPointF(l, yEdge)});
    const QRectF frontEdge(QPointF(l, yEdge), QPointF(r, yBottom));

    const QImage topGrain = woodTexture(371, 64, 7, QColor(222, 168, 104), QColor(142, 84, 40), 5.0,
                                        QPointF(250, 30));
    const QImage edgeGrain = woodTexture(371, 24, 11, QColor(176, 112, 58), QColor(104, 56, 24), 2.0,
                                         QPointF(-100, -100));

    // Top face: the grain image mapped onto the trapezoid.
    QTransform topMap;
    QTransform::quadToQuad(QPolygonF(QRectF(0, 0, topGrain.width(), topGrain.height())), topFace, topMap);
    QBrush topBrush(topGrain);
    topBrush.setTransform(topMap);
    p.setPen(Qt::NoPen);
    p.setBrush(topBrush);
    p.drawPolygon(topFace);

    // Light from the front: the far part of the top face is a little darker.
    QLinearGradient farShade(0, yBack, 0, yEdge);
    farShade.setColorAt(0.0, QColor(40, 18, 4, 90));
    farShade.setColorAt(0.6, QColor(40, 18, 4, 0));
    p.setBrush(farShade);
    p.drawPolygon(topFace);

    QTransform edgeMap;
    QTransform::quadToQuad(QPolygonF(QRectF(0, 0, edgeGrain.width(), edgeGrain.height())), QPolygonF(frontEdge),
                           edgeMap);
    QBrush edgeBrush(edgeGrain);
    edgeBrush.setTransform(edgeMap);
    p.setBrush(edgeBrush);
    p.drawRect(frontEdge);
    QLinearGradient edgeShade(0, yEdge, 0, yBottom);
    edgeShade.setColorAt(0.0, QColor(255, 230, 190, 70));
    edgeShade.setColorAt(0.3, QColor(0, 0, 0, 0));
    edgeShade.setColorAt(1.0, QColor(30, 12, 0, 110));
    p.setBrush(edgeShade);
    p.drawRect(frontEdge);

    // Rounded-off front edge catches the light.
    p.setPen(QPen(QColor(248, 214, 160), 1.0));
    p.drawLine(QPointF(l + 1, yEdge + 1), QPointF(r - 1, yEdge + 1));

    // Outline.
    const QColor ink(26, 14, 6);
    p.setPen(QPen(ink, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    QPolygonF whole({QPointF(l + backInset, yBack), QPointF(r - backInset, yBack), QPointF(r, yEdge),
                     QPointF(r, yBottom), QPointF(l, yBottom), QPointF(l, yEdge)});
    p.drawPolygon(whole);
    p.setPen(QPen(QColor(70, 38, 14), 1.0));
    p.drawLine(QPointF(l, yEdge), QPointF(r, yEdge));
    p.end();
    return img;
}

// Crumbled tofu: four irregular chunks, white with light brown broken edges,
// 198x178.
QImage crumblePicture()
{
    QImage img = newLayer(198, 178);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Rng rng(20240611);

    struct Chunk {
        QPointF centre;
        double radius;
        int corners;
    };
    const Chunk chunks[] = {
        {{58, 52}, 40, 7},
        {{146, 44}, 30, 6},
        {{138, 122}, 34, 7},
        {{62, 132}, 24, 5},
    };
    const QColor brownEdge(198, 150, 92), brownDeep(150, 102, 52), side(226, 218, 198);
    for (const Chunk& ch : chunks) {
        // Broken outline: a few straight fracture faces at jittered angles,
        // some of them with a small bite taken out of the middle.
        QPolygonF top;
        const double turn = rng.range(0, 2 * kPi);
        std::vector<QPointF> corners;
        for (int i = 0; i < ch.corners; ++i) {
            const double a = turn + (i + rng.range(-0.3, 0.3)) * 2 * kPi / ch.corners;
            const double rad = ch.radius * rng.range(0.66, 1.0);
            corners.push_back(ch.centre + QPointF(std::cos(a) * rad, std::sin(a) * rad * 0.78));
        }
        for (size_t i = 0; i < corners.size(); ++i) {
            const QPointF a = corners[i], b = corners[(i + 1) % corners.size()];
            top << a;
            if (rng.unit() < 0.5) {
                const QPointF mid = a + (b - a) * rng.range(0.35, 0.65);
                top << mid + (ch.centre - mid) * rng.range(0.08, 0.18);
            }
        }
        const double thick = ch.radius * 0.28;

        // Broken sides: the outline swept downwards.
        p.setPen(QPen(brownDeep, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(side);
        for (double k = thick; k > 0; k -= 1.0)
            p.drawPolygon(top.translated(0, k));
        p.setPen(Qt::NoPen);
        for (double k = thick; k > 0; k -= 1.0)
            p.drawPolygon(top.translated(0, k));

        // Top face, with a few soft pores.
        QLinearGradient g(ch.centre - QPointF(0, ch.radius), ch.centre + QPointF(0, ch.radius));
        g.setColorAt(0.0, QColor(255, 255, 252));
        g.setColorAt(1.0, QColor(236, 232, 220));
        p.setBrush(g);
        p.setPen(QPen(brownEdge, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolygon(top);
        p.save();
        QPainterPath clip;
        clip.addPolygon(top);
        p.setClipPath(clip);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < int(ch.radius / 3); ++i) {
            const QPointF at = ch.centre + QPointF(rng.range(-1, 1) * ch.radius * 0.7, rng.range(-1, 1) * ch.radius * 0.5);
            const double s = rng.range(0.8, 1.8);
            p.setBrush(QColor(212, 204, 186, 150));
            p.drawEllipse(at, s, s * 0.7);
        }
        // A hairline crack into the chunk from one broken corner.
        p.setPen(QPen(brownEdge, 1.0, Qt::SolidLine, Qt::RoundCap));
        const QPointF from = top[int(rng.range(0, top.size() - 0.01))];
        p.drawLine(from, from + (ch.centre - from) * rng.range(0.35, 0.55));
        p.restore();
    }
    p.end();
    addRim(img, 1.2, QColor(24, 16, 8));
    return img;
}

QImage bannerPicture(int w, int h, const QString& text, const LetterStyle& style, double sparkles)
{
    QImage img = newLayer(w, h);
    // Room for outline and rim on the top/left, plus the extrusion below right.
    const double pad = style.lineWidth + style.rimWidth + 2;
    const QRectF box(pad + 40, pad, w - 2 * pad - 80 - style.depth * style.step.x(),
                     h - 2 * pad - style.depth * style.step.y());
    const QPainterPath glyphs = fitPath(textPath(text, heavyFont(96)), box);
    if (sparkles > 0) {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF ink = glyphs.boundingRect();
        const double cy = h / 2.0;
        drawSparkle(p, QPointF(ink.left() - 34, cy - 10), 16 * sparkles, QColor(255, 255, 236), QColor(255, 200, 60));
        drawSparkle(p, QPointF(ink.left() - 16, cy + 22), 8 * sparkles, QColor(255, 255, 236), QColor(255, 200, 60));
        drawSparkle(p, QPointF(ink.right() + 36, cy - 16), 12 * sparkles, QColor(255, 255, 236), QColor(255, 200, 60));
        drawSparkle(p, QPointF(ink.right() + 26, cy + 20), 16 * sparkles, QColor(255, 255, 236), QColor(255, 200, 60));
    }
    draw3dLetters(img, glyphs, style);
    return img;
}

// Credit strip, 250x30 JPEG: green lettering on textured dark red.
QImage creditStrip()
{
    const int w = 250, h = 30;
    QImage img(w * gScale, h * gScale, QImage::Format_RGB32);
    const QColor deep(92, 10, 16), warm(138, 24, 30);
    for (int py = 0; py < img.height(); ++py) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(py));
        for (int px = 0; px < img.width(); ++px) {
            const double x = double(px) / gScale, y = double(py) / gScale;
            // Hand-made paper: cloudy fibres plus a fine grain.
            const double cloud = fbm(x * 0.045, y * 0.09, 501, 4);
            const double fibre = fbm(x * 0.012, y * 0.8, 502, 2);
            const double grain = latticeValue(px / gScale, py / gScale, 503);
            const double edge = std::min({x, w - 1 - x, y * 4, (h - 1 - y) * 4}) / 12.0;
            double t = 0.25 + 1.0 * (cloud - 0.5) + 0.45 * (fibre - 0.5) + 0.16 * (grain - 0.5);
            t *= 0.75 + 0.25 * std::min(1.0, edge);
            row[px] = mix(deep, warm, t + 0.35).rgb();
        }
    }
    img.setDevicePixelRatio(gScale);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 4, 8), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1.5, 1.5, w - 3, h - 3));

    const QPainterPath words = fitPath(textPath(QStringLiteral("熟語落下 ― 豆腐工房"), heavyFont(18)),
                                       QRectF(20, 6.5, w - 40, 17));
    p.setPen(QPen(QColor(20, 30, 10, 170), 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(words.translated(1, 1));
    p.setPen(QPen(QColor(8, 40, 12), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(words);
    QLinearGradient g(0, 7, 0, 23);
    g.setColorAt(0.0, QColor(170, 255, 150));
    g.setColorAt(1.0, QColor(60, 200, 80));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(words);
    p.end();
    return img;
}

// ---------------------------------------------------------------------------
// Icons: the white tofu block with 熟 on its face, drawn afresh at each size.

QImage iconPicture(int size)
{
    QImage img = newLayer(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double S = size;
    const double line = std::max(1.0, std::round(S / 36.0));
    const double half = line / 2.0;
    const double shadowRoom = size >= 48 ? std::round(S * 0.06) : 0.0;
    const double side = size >= 48 ? std::round(S * 0.04) : 0.0;
    const double topGap = size >= 32 ? std::round(S * 0.05) : size >= 22 ? 1.0 : 0.0;

    if (shadowRoom > 0) {
        // Soft contact shadow under the block.
        const QRectF shadow(side + S * 0.04, S - shadowRoom * 2.2, S - 2 * side - S * 0.08, shadowRoom * 2.0);
        QRadialGradient g(shadow.center(), shadow.width() / 2);
        g.setColorAt(0.0, QColor(0, 0, 0, 110));
        g.setColorAt(1.0, QColor(0, 0, 0, 0));
        p.save();
        p.translate(shadow.center());
        p.scale(1.0, shadow.height() / shadow.width());
        p.translate(-shadow.center());
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(shadow.center(), shadow.width() / 2, shadow.width() / 2);
        p.restore();
    }

    const QRectF block(side + half, topGap + half, S - 2 * side - line, S - topGap - shadowRoom - line);
    const double band = std::max(2.0, std::round(block.height() * 0.15));
    const double chamfer = std::max(2.0, std::round(band * 0.55));
    const double round = std::max(1.0, S / 14.0);
    drawTofuBlock(p, block, whiteTofu(), band, chamfer, round, line);

    // The character, sized to the front face and centred on its ink.
    const QRectF face(block.left() + line, block.top() + band + line, block.width() - 2 * line,
                      block.height() - band - 2 * line);
    const QFont font = size >= 48 ? heavyFont(face.height() * 0.86) : heavyFont(std::round(face.height() * (size < 22 ? 1.05 : 0.98)));
    const QString ch = QStringLiteral("熟");
    if (size >= 48) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(18, 18, 22));
        const QRectF target = face.adjusted(face.width() * 0.12, face.height() * 0.08, -face.width() * 0.12,
                                            -face.height() * 0.08);
        p.drawPath(fitPath(textPath(ch, font), target));
    } else {
        // Small sizes: hinted text rendering stays crisper than a path.
        const QFontMetricsF fm(font);
        const QRectF ink = fm.tightBoundingRect(ch);
        const QPointF at(std::round(face.center().x() - ink.center().x()),
                         std::round(face.center().y() - ink.center().y()));
        p.setFont(font);
        p.setPen(QColor(0, 0, 0));
        p.drawText(at, ch);
    }
    p.end();
    return img;
}

// ---------------------------------------------------------------------------
// Stage pictures loaded from data/

// Title: 熟語落下 in big 3-D letters, the last two tumbling down like the
// game's blocks, with a tofu cube dropping beside them. 566x160.
QImage titlePicture()
{
    QImage img = newLayer(566, 160);
    const QFont font = heavyFont(112);
    const QString word = QStringLiteral("熟語落下");
    // Per character: left edge, drop below the first, tilt in degrees.
    const double lefts[4] = {14, 124, 236, 350};
    const double drops[4] = {0, 4, 14, 24};
    const double tilts[4] = {0, 0, -7, 6};
    QPainterPath glyphs;
    for (int i = 0; i < 4; ++i) {
        QPainterPath one = textPath(word.mid(i, 1), font);
        const QRectF ink = one.boundingRect();
        QTransform t;
        t.translate(lefts[i] + ink.width() / 2, 10 + drops[i] + ink.height() / 2);
        t.rotate(tilts[i]);
        t.translate(-ink.center().x(), -ink.center().y());
        glyphs.addPath(t.map(one));
    }

    // Decoration: a tofu cube falling at the right with speed lines.
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(255, 246, 210), 3.0, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 3; ++i) {
            const double x = 500 + i * 14;
            p.drawLine(QPointF(x, 12 + i * 5), QPointF(x, 40 + i * 7));
        }
        drawTofuCube(p, QPointF(516, 84), 44, 12, whiteTofu(), 2.0);
        drawTofuCube(p, QPointF(530, 134), 26, -6, whiteTofu(), 1.6);
    }

    LetterStyle s;
    s.faceTop = QColor(255, 255, 255);
    s.faceMid = QColor(246, 242, 228);
    s.faceLow = QColor(226, 218, 196);
    s.faceBottom = QColor(252, 248, 236);
    s.lineLight = QColor(255, 214, 90);
    s.lineDark = QColor(226, 110, 20);
    s.lineWidth = 4.0;
    s.deepNear = QColor(196, 72, 36);
    s.deepFar = QColor(96, 22, 12);
    s.depth = 9;
    s.bevelShade = QColor(150, 70, 10, 70);
    s.rim = QColor(20, 8, 6);
    s.rimWidth = 2.2;
    draw3dLetters(img, glyphs, s);
    return img;
}

// Whole game cleared: two lines of gold letters with sparkles. 566x150.
QImage gameClearPicture()
{
    QImage img = newLayer(566, 150);
    LetterStyle s = bannerStyle();
    s.faceTop = QColor(255, 252, 220);
    s.faceMid = QColor(255, 214, 80);
    s.faceLow = QColor(228, 150, 20);
    s.faceBottom = QColor(255, 228, 120);
    s.lineLight = QColor(255, 250, 250);
    s.lineDark = QColor(240, 84, 150);
    s.deepNear = QColor(168, 56, 190);
    s.deepFar = QColor(60, 12, 92);
    s.bevelShade = QColor(120, 50, 0, 80);

    const std::vector<QPainterPath> lines = {
        fitPath(textPath(QStringLiteral("全ステージ"), heavyFont(64)), QRectF(130, 8, 300, 50)),
        fitPath(textPath(QStringLiteral("クリア！"), heavyFont(96)), QRectF(95, 66, 370, 68)),
    };
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor core(255, 255, 240), tip(255, 196, 60), pink(255, 150, 210);
        drawSparkle(p, QPointF(60, 48), 24, core, tip);
        drawSparkle(p, QPointF(96, 110), 12, core, pink);
        drawSparkle(p, QPointF(34, 110), 9, core, tip);
        drawSparkle(p, QPointF(502, 40), 16, core, pink);
        drawSparkle(p, QPointF(510, 106), 24, core, tip);
        drawSparkle(p, QPointF(462, 22), 9, core, tip);
        drawSparkle(p, QPointF(112, 18), 8, core, pink);
    }
    draw3dLetters(img, lines, s);
    return img;
}

LetterStyle coldStyle()
{
    LetterStyle s = bannerStyle();
    s.faceTop = QColor(236, 244, 255);
    s.faceMid = QColor(168, 186, 214);
    s.faceLow = QColor(118, 136, 170);
    s.faceBottom = QColor(190, 204, 228);
    s.lineLight = QColor(214, 240, 255);
    s.lineDark = QColor(84, 132, 184);
    s.deepNear = QColor(112, 108, 178);
    s.deepFar = QColor(40, 34, 84);
    s.rim = QColor(6, 8, 20);
    return s;
}

// The layout pictures compiled into the program, at gScale: "name.ext", or
// "name@2x.ext" for the twins a high-DPI screen shows. Returns the right-answer
// banner, which data/ shares.
QImage renderLayoutPictures()
{
    const QString twin = gScale == 1 ? QString() : QStringLiteral("@%1x").arg(gScale);
    const auto name = [&](const char* base, const char* ext) {
        return QStringLiteral("src/app/pictures/%1%2.%3").arg(QLatin1String(base), twin, QLatin1String(ext));
    };
    emitKeyedBmp(tofuBlockPicture(whiteTofu()), name("ImgTofu0", "bmp"));
    emitKeyedBmp(boardPicture(), name("ImgIta", "bmp"));
    emitKeyedBmp(crumblePicture(), name("ImgHisan", "bmp"));
    const QImage rightAnswer = bannerPicture(566, 98, QStringLiteral("正解！"), bannerStyle(), 1.0);
    emitKeyedBmp(rightAnswer, name("ImgClear", "bmp"));

    QImageWriter jpeg(outPath(name("ImgRogo", "jpg")), "jpeg");
    jpeg.setQuality(90);
    jpeg.setProgressiveScanWrite(false);
    jpeg.setOptimizedWrite(false);
    const QImage credit = creditStrip();
    if (!jpeg.write(credit))
        fail(QStringLiteral("cannot write ImgRogo.jpg: %1").arg(jpeg.errorString()));
    if (!gPreviews.isEmpty())
        credit.save(gPreviews + QStringLiteral("/ImgRogo%1.png").arg(twin), "PNG");

    const QImage windowIcon = iconPicture(32);
    if (gScale == 1)
        emitPng(windowIcon, QStringLiteral("src/app/pictures/icon.png"));
    emitIco(windowIcon, name("icon", "ico"));
    return rightAnswer;
}

void renderAll()
{
    gScale = 2;
    renderLayoutPictures();
    gScale = 1;
    const QImage rightAnswer = renderLayoutPictures();

    // Installation icons.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        emitPng(iconPicture(size), QStringLiteral("packaging/icons/%1.png").arg(size));

    // Stage pictures, all 566 wide so they line up under the title.
    emitKeyedBmp(titlePicture(), QStringLiteral("data/Title.bmp"));
    emitKeyedBmp(rightAnswer, QStringLiteral("data/Clear.bmp"));
    emitKeyedBmp(bannerPicture(566, 98, QStringLiteral("ステージクリア"), bannerStyle(), 0.0),
                 QStringLiteral("data/StageClear.bmp"));
    emitKeyedBmp(bannerPicture(566, 98, QStringLiteral("ゲームオーバー"), coldStyle(), 0.0),
                 QStringLiteral("data/GameOver.bmp"));
    emitKeyedBmp(gameClearPicture(), QStringLiteral("data/GameClear.bmp"));
    emitKeyedBmp(tofuBlockPicture(eggTofu()), QStringLiteral("data/玉子豆腐.bmp"));
}

} // namespace

int main(int argc, char** argv)
{
    // Offscreen: the renderer needs fonts but never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3)
        fail(QStringLiteral("usage: render-art REPO_ROOT [PREVIEW_DIR]"));
    gRoot = QDir(args.at(1)).absolutePath();
    if (args.size() == 3)
        gPreviews = QDir(args.at(2)).absolutePath();
    loadFonts();
    renderAll();
    return 0;
}
