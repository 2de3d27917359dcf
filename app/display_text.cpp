#include "app/display_text.h"

#include "commands/names.h"
#include "fileio/error.h"

#include <QFile>

QString shownText(const std::string& bytes)
{
    // The same text the command line and the page show: a control byte in
    // a name would otherwise break a panel's line or draw nothing.
    return QString::fromStdString(tw::commands::latin1Name(bytes).text);
}

QString buttonCaption(const std::string& bytes)
{
    return shownText(bytes).replace('&', "&&");
}

QString shownPath(const QByteArray& path)
{
    const QString decoded = QFile::decodeName(path);
    return QFile::encodeName(decoded) == path ? decoded : QString::fromLatin1(path);
}

QString plainToolTip(const QString& text)
{
    return "<p style='white-space:pre'>" + text.toHtmlEscaped() + "</p>";
}

QString messageText(const QByteArray& text)
{
    return QString::fromLatin1(text).replace("\r\n", "\n");
}

QString errorText(const tw::Error& error)
{
    if (!error.namesFile())
        return messageText(QByteArray(error.what()));
    const tw::Error::AroundFile around = tw::Error::textAround(error.kind());
    return QString::fromLatin1(around.before) + shownPath(QByteArray::fromStdString(error.path()))
        + QString::fromLatin1(around.after);
}
