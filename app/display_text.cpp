#include "app/display_text.h"

#include "commands/error_words.h"
#include "commands/names.h"
#include "fileio/error.h"
#include "texts/catalog.h"

#include <QStringDecoder>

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
    // A catalog's words are UTF-8; the English texts are the program's own
    // 8-bit texts, and a text that is no UTF-8 is read as those are.
    if (!tw::words::plainEnglish()) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8.decode(text);
        if (!utf8.hasError())
            return QString::fromStdString(tw::commands::shownText(text.toStdString(), Lines::Several))
                .replace("\r\n", "\n");
    }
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
