#pragma once

#include <QColor>

class QPalette;
class QWidget;

// Colours that keep every text readable whatever the desktop's palette: the
// window's light design where the palette is light, the palette's own dark
// colours where it is dark, and text of at least this contrast everywhere.
namespace colours
{

inline constexpr double minimumContrast = 4.5;

// The contrast ratio of two colours, from 1 (equal) to 21 (black on white).
double contrast(const QColor& a, const QColor& b);
// `preferred` where it reads on `background`, else black or white, whichever
// reads better (one of them always does).
QColor readableOn(const QColor& background, const QColor& preferred);

// The text of a disabled control: dimmer than enabled text, yet readable.
inline constexpr double disabledContrast = 3.5;
// `preferred` (the palette's own disabled text) where it reads on
// `background` at disabledContrast, else the least step from `background`
// towards readable `text` that does.
QColor dimmedOn(const QColor& background, const QColor& preferred, const QColor& text);

// The white panels: white as designed under a light palette, the palette's
// base colour under a dark one.
QColor panelBackground(const QPalette& palette);

// Gives `widget` its own background and a text colour that reads on it.
void fill(QWidget* widget, const QColor& background, const QColor& text);
// Lets `widget` show what lies behind it and gives it a text colour.
void clear(QWidget* widget, const QColor& text);
// Gives `widget`, drawn on `background`, a disabled text colour that reads;
// its other colours keep following the window's palette.
void dimWhenDisabled(QWidget* widget, const QColor& background, const QColor& preferred, const QColor& text);

} // namespace colours
