/*
 * Picks text colours by measured contrast and writes them into widget palettes. fill passes the
 * wanted text through readableOn, and dimWhenDisabled goes through dimmedOn, which uses readableOn
 * for its target; clear takes the text as given. Each of the three drops the palette roles set on
 * the widget before, so the last call decides its palette.
 */
#include "app/colours.h"

#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace colours
{

namespace
{

// Relative luminance of an sRGB colour.
double luminance(const QColor& colour)
{
    // The weights below hold for linear light, so the sRGB curve is undone first. They sum to 1:
    // black gives 0, white 1.
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

void setColours(QWidget* widget, const QColor* background, const QColor& text)
{
    // Only these two roles are the widget's own; the others keep following
    // the window's palette.
    QPalette palette = widget->palette();
    palette.setResolveMask(0);
    if (background != nullptr)
        palette.setColor(widget->backgroundRole(), *background);
    palette.setColor(widget->foregroundRole(), text);
    widget->setPalette(palette);
    // Turned off again for clear, else a widget filled before would still paint a background over
    // what lies behind it.
    widget->setAutoFillBackground(background != nullptr);
}

} // namespace

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor& background, const QColor& preferred)
{
    if (contrast(background, preferred) >= minimumContrast)
        return preferred;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // At the worst background, of luminance about 0.179, both reach about 4.58, so the better one
    // stays above minimumContrast.
    return contrast(background, black) >= contrast(background, white) ? black : white;
}

QColor dimmedOn(const QColor& background, const QColor& preferred, const QColor& text)
{
    if (contrast(background, preferred) >= disabledContrast)
        return preferred;
    const QColor target = readableOn(background, text);
    const auto towards = [&](double t) {
        return QColor::fromRgbF(float(background.redF() + t * (target.redF() - background.redF())),
            float(background.greenF() + t * (target.greenF() - background.greenF())),
            float(background.blueF() + t * (target.blueF() - background.blueF())));
    };
    // The contrast grows with each step towards the target, which itself
    // reads at minimumContrast; so some step does.
    for (int step = 1; step < 20; ++step) {
        // For black text on white, step 9 gives about 3.35 and fails; step 10 gives about 3.98 and
        // is returned.
        const QColor candidate = towards(step / 20.0);
        if (contrast(background, candidate) >= disabledContrast)
            return candidate;
    }
    return target;
}

QColor panelBackground(const QPalette& palette)
{
    const QColor base = palette.color(QPalette::Base);
    // Luminance is not the channel value: a grey of 0.7 per channel has about 0.45 and is kept as
    // dark.
    return luminance(base) > 0.5 ? QColor(Qt::white) : base;
}

void fill(QWidget* widget, const QColor& background, const QColor& text)
{
    setColours(widget, &background, readableOn(background, text));
}

void clear(QWidget* widget, const QColor& text)
{
    setColours(widget, nullptr, text);
}

void dimWhenDisabled(QWidget* widget, const QColor& background, const QColor& preferred, const QColor& text)
{
    const QColor dimmed = dimmedOn(background, preferred, text);
    QPalette palette = widget->palette();
    palette.setResolveMask(0);
    // Styles draw a check box's caption in one of these roles.
    for (QPalette::ColorRole role : { QPalette::WindowText, QPalette::ButtonText, QPalette::Text })
        palette.setColor(QPalette::Disabled, role, dimmed);
    widget->setPalette(palette);
}

} // namespace colours
