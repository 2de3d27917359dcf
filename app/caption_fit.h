#pragma once

// The window's design holds its English captions. A longer caption (another
// language's) widens its control instead of being clipped, and the design
// makes room for it: every control to the right of the widened one moves by
// the same amount, every one that spans its right edge (a rule, a wide
// button of another row) grows with it, and so does the window. The font
// never shrinks; nothing moves while every caption fits, as in English.

#include <QStringList>
#include <vector>

class QWidget;

// How many pixels wider `control` (a button, a check box or a label) must be
// to show `text` whole, with its style's margins and box; 0 when it fits.
int missingWidth(const QWidget* control, const QString& text);

// A control and every fixed text it may show (a panel's "CG15 Not Loaded"
// and "Awaiting SpColour File").
struct Caption {
    QWidget* control;
    QStringList texts;
};

// Widens the controls of `client` whose texts do not fit and makes room for
// them, from left to right; answers how much wider the client became.
int widenToFit(QWidget* client, const std::vector<Caption>& captions);
