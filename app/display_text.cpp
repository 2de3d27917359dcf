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

namespace
{

// The texts that carry a file name, split around the name so that a message
// can be matched against them.
struct NamedFileText {
    QByteArray before, after;
};

NamedFileText split(const std::string& text, const std::string& marker)
{
    const size_t at = text.find(marker);
    return { QByteArray::fromStdString(text.substr(0, at)),
        QByteArray::fromStdString(text.substr(at + marker.size())) };
}

QString withPathShown(const QByteArray& text)
{
    static const std::string marker = "\x01";
    static const NamedFileText texts[]
        = { split(tw::text::unableToOpen(marker), marker), split(tw::text::unableToCreate(marker), marker) };
    for (const NamedFileText& t : texts) {
        if (text.size() >= t.before.size() + t.after.size() && text.startsWith(t.before) && text.endsWith(t.after)) {
            const QByteArray path = text.mid(t.before.size(), text.size() - t.before.size() - t.after.size());
            return QString::fromLatin1(t.before) + shownPath(path) + QString::fromLatin1(t.after);
        }
    }
    return QString::fromLatin1(text);
}

} // namespace

QString messageText(const QByteArray& text)
{
    return withPathShown(text).replace("\r\n", "\n");
}
