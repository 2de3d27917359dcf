#include "app/display_text.h"

#include "commands/error_words.h"
#include "commands/names.h"
#include "fileio/error.h"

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
    return QString::fromStdString(tw::commands::pathName(path.toStdString()).text);
}

QString plainToolTip(const QString& text)
{
    return "<p style='white-space:pre'>" + text.toHtmlEscaped() + "</p>";
}

QString messageText(const QByteArray& text)
{
    using tw::commands::Lines;
    return QString::fromStdString(tw::commands::latin1Name(text.toStdString(), Lines::Several).text)
        .replace("\r\n", "\n");
}

QString errorText(const tw::Error& error)
{
    const tw::commands::WindowText text = tw::commands::describe(error).window;
    if (!text.file)
        return messageText(QByteArray::fromStdString(text.before));
    return messageText(QByteArray::fromStdString(text.before)) + shownPath(QByteArray::fromStdString(*text.file))
        + messageText(QByteArray::fromStdString(text.after));
}
