// Draws the three pictures the window embeds and writes them as BMP files:
// the icon (64 x 64, 24-bit), the handset (164 x 350, 8-bit palette) and the
// banner (300 x 50, 24-bit). Run it when a picture is to change:
//   render_pictures resources/
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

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
    p.drawPolygon(QPolygonF({{8, 24}, {40, 24}, {40, 58}, {8, 58}}));
    p.setBrush(QColor(225, 175, 25));
    p.drawPolygon(QPolygonF({{40, 24}, {56, 14}, {56, 46}, {40, 58}}));
    p.setBrush(QColor(255, 225, 90));
    p.drawPolygon(QPolygonF({{8, 24}, {24, 14}, {56, 14}, {40, 24}}));
    p.drawPolygon(QPolygonF({{8, 24}, {2, 12}, {18, 4}, {24, 14}}));
    p.drawPolygon(QPolygonF({{40, 24}, {48, 34}, {62, 24}, {56, 14}}));
    p.setPen(QPen(QColor(190, 140, 20), 3));
    p.drawLine(QPointF(24, 24), QPointF(24, 58));
    return img;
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
    p.drawRoundedRect(QRectF(58, 16, 48, 6), 3, 3);  // earpiece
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
    p.drawEllipse(QRectF(78, 328, 8, 6));  // microphone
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

}  // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const bool ok = save(icon(), folder, "icon.bmp") && save(handset(), folder, "handset.bmp") &&
                    save(banner(), folder, "banner.bmp") && save(icon(), folder, "org.larkmoor.Tintwright.png", "PNG");
    return ok ? 0 : 1;
}
