#pragma once

#include <QByteArray>
#include <QString>
#include <string>

namespace tw
{
class Error;
}

// How the program's 8-bit bytes become text on screen. Names and texts from
// inside files are Latin-1, one character per byte, a control byte shown as
// "?"; paths are shown as the file system names them, a control byte in
// them as "?" too (the same rule as every front's, commands/names.h).

QString shownText(const std::string& bytes);
// The same for a button caption, where "&" stays itself rather than
// marking an access key.
QString buttonCaption(const std::string& bytes);
// A path as the file system names it; bytes that do not decode as such a
// name (a name made from a style name, say) are shown as Latin-1.
QString shownPath(const QByteArray& path);
// A tooltip that shows `text` as characters: Qt takes a tooltip that looks
// like markup, such as one naming the style "<b>Jade</b>", as rich text.
QString plainToolTip(const QString& text);
// A message box text, the window's own text: Latin-1 in English, UTF-8
// under a catalog, "\r\n" a line break, any other control byte "?".
QString messageText(const QByteArray& text);
// The text an error shows: its standard text from the commands' table, with
// the file it names shown as a path ("Unable to open file", "Unable to
// create file").
QString errorText(const tw::Error& error);
