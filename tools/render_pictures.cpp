// Draws the three pictures the window embeds and writes them as BMP files:
// the icon (64 x 64, 24-bit), the handset (164 x 350, 8-bit palette) and the
// banner (300 x 50, 24-bit). It also draws the desktop icon of the same box on
// a transparent background, as SVG and as PNGs for the hicolor theme, under
// icons/hicolor/. Run it when a picture is to change:
//   render_pictures resources/
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <cstdio>

namespace
{

QImage icon()
{
    QImage img(64, 64, QImage::Format_RGB888);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor outline(120, 90, 10);
    p.setPen(QPen(outline, 2));
    // A cardboard box seen from the front right: front, side, open flaps.
    p.setBrush(QColor(250, 205, 40));
    p.drawPolygon(QPolygonF({ { 8, 24 }, { 40, 24 }, { 40, 58 }, { 8, 58 } }));
    p.setBrush(QColor(225, 175, 25));
    p.drawPolygon(QPolygonF({ { 40, 24 }, { 56, 14 }, { 56, 46 }, { 40, 58 } }));
    p.setBrush(QColor(255, 225, 90));
    p.drawPolygon(QPolygonF({ { 8, 24 }, { 24, 14 }, { 56, 14 }, { 40, 24 } }));
    p.drawPolygon(QPolygonF({ { 8, 24 }, { 2, 12 }, { 18, 4 }, { 24, 14 } }));
    p.drawPolygon(QPolygonF({ { 40, 24 }, { 48, 34 }, { 62, 24 }, { 56, 14 } }));
    p.setPen(QPen(QColor(190, 140, 20), 3));
    p.drawLine(QPointF(24, 24), QPointF(24, 58));
    return img;
}

// The desktop icon on a 16-unit grid. Every edge lies on a half unit, so an
// outline one unit wide covers whole pixels at 16, 32 and 48 px, and half a
// unit wide at 64 px and above, where the box is drawn with a finer line.
// At 16 px the flaps would be a blur of half pixels, so the box stays closed.
constexpr int iconGrid = 16;

void paintDesktopIcon(QPainter& p, qreal outlineWidth, bool flaps)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(110, 78, 8), outlineWidth, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    const QColor front(250, 205, 40), side(222, 168, 22), inside(168, 118, 14), flap(255, 226, 96);
    p.setBrush(inside); // the open top, seen from above
    p.drawPolygon(QPolygonF({ { 1.5, 6.5 }, { 5.5, 3.5 }, { 14.5, 3.5 }, { 10.5, 6.5 } }));
    if (flaps) {
        p.setBrush(flap);
        p.drawPolygon(QPolygonF({ { 1.5, 6.5 }, { 0.5, 2.5 }, { 4.5, 0.5 }, { 5.5, 3.5 } }));
    }
    p.setBrush(front);
    p.drawPolygon(QPolygonF({ { 1.5, 6.5 }, { 10.5, 6.5 }, { 10.5, 15.5 }, { 1.5, 15.5 } }));
    p.setBrush(side);
    p.drawPolygon(QPolygonF({ { 10.5, 6.5 }, { 14.5, 3.5 }, { 14.5, 12.5 }, { 10.5, 15.5 } }));
    if (flaps) {
        p.setBrush(flap);
        p.drawPolygon(QPolygonF({ { 10.5, 6.5 }, { 12.5, 9.5 }, { 15.5, 7.5 }, { 14.5, 3.5 } }));
    }
    // A stripe of colours across the front: the styles the box holds.
    const QColor stripes[] = { { 60, 120, 220 }, { 40, 170, 90 }, { 220, 60, 60 } };
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        p.setBrush(stripes[i]);
        p.drawRect(QRectF(3 + 2 * i, 9, 2, 3));
    }
}

QImage desktopIcon(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    const qreal scale = qreal(size) / iconGrid;
    p.scale(scale, scale);
    paintDesktopIcon(p, size <= 48 ? 1.0 : 0.5, size > 16);
    p.end();
    return img;
}

bool saveDesktopSvg(const QString& path)
{
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setTitle(QStringLiteral("Tintwright"));
    svg.setDescription(QStringLiteral("A box of colour styles"));
    svg.setSize(QSize(iconGrid, iconGrid));
    svg.setViewBox(QRect(0, 0, iconGrid, iconGrid));
    QPainter p;
    if (!p.begin(&svg))
        return false;
    paintDesktopIcon(p, 0.5, true);
    return p.end();
}

QImage handset()
{
    QImage img(164, 350, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 48), 2));
    p.setBrush(QColor(70, 74, 86));
    p.drawRoundedRect(QRectF(22, 6, 120, 336), 26, 26);
    p.setBrush(QColor(30, 30, 36));
    p.drawRoundedRect(QRectF(58, 16, 48, 6), 3, 3); // earpiece
    // Screen with a colour style on it.
    QLinearGradient screen(0, 40, 0, 150);
    screen.setColorAt(0, QColor(60, 120, 220));
    screen.setColorAt(1, QColor(160, 210, 255));
    p.setBrush(screen);
    p.drawRect(QRectF(36, 36, 92, 116));
    p.setBrush(QColor(250, 205, 40));
    p.drawRect(QRectF(36, 36, 92, 14));
    // Navigation pad and soft keys.
    p.setBrush(QColor(180, 184, 196));
    p.drawEllipse(QRectF(64, 166, 36, 28));
    p.drawRoundedRect(QRectF(36, 170, 22, 10), 4, 4);
    p.drawRoundedRect(QRectF(106, 170, 22, 10), 4, 4);
    // Keypad: four rows of three.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRoundedRect(QRectF(40 + col * 30, 210 + row * 28, 24, 18), 6, 6);
    p.setBrush(QColor(30, 30, 36));
    p.drawEllipse(QRectF(78, 328, 8, 6)); // microphone
    p.end();
    return img.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
}

QImage banner()
{
    QImage img(300, 50, QImage::Format_RGB888);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font("DejaVu Serif");
    font.setPixelSize(30);
    font.setItalic(true);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0, 0, 128));
    // The lettering stays within the top 40 rows, which the window shows.
    p.drawText(QRect(0, 2, 300, 36), Qt::AlignCenter, "Larkmoor");
    return img;
}

bool save(const QImage& img, const QString& folder, const char* name, const char* format = "BMP")
{
    const QString path = folder + "/" + name;
    if (img.save(path, format))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

// The hicolor theme's sizes; the installed files keep this tree.
bool saveDesktopIcons(const QString& folder)
{
    const QString theme = folder + "/icons/hicolor";
    const QString name = QStringLiteral("org.larkmoor.Tintwright");
    for (int size : { 16, 32, 48, 64, 128, 256 }) {
        const QString dir = theme + QString("/%1x%1/apps").arg(size);
        if (!QDir().mkpath(dir) || !save(desktopIcon(size), dir, qPrintable(name + ".png"), "PNG"))
            return false;
    }
    const QString scalable = theme + "/scalable/apps";
    if (QDir().mkpath(scalable) && saveDesktopSvg(scalable + "/" + name + ".svg"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(scalable));
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const bool ok = save(icon(), folder, "icon.bmp") && save(handset(), folder, "handset.bmp")
        && save(banner(), folder, "banner.bmp") && saveDesktopIcons(folder);
    return ok ? 0 : 1;
}
