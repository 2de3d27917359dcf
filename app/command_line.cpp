#include "app/command_line.h"

#include "texts/catalog.h"

#include <QCommandLineParser>

#ifndef TINTWRIGHT_VERSION
#error "TINTWRIGHT_VERSION is set by the build"
#endif

using tw::words::tr;

namespace
{

// A paragraph of the help, broken at spaces into lines of at most this many
// characters, so that it reads on an 80-column terminal in any language.
constexpr qsizetype helpColumns = 76;
// Where an option's description starts: "  -h, --help     display ...".
constexpr qsizetype descriptionColumn = 17;

// `paragraph` broken at its spaces into lines of at most `columns`
// characters, each line after the first led by `indent` spaces.
QString wrapped(const QString& paragraph, qsizetype columns, qsizetype indent = 0)
{
    QStringList lines { QString() };
    for (const QString& word : paragraph.split(' ', Qt::SkipEmptyParts)) {
        QString& line = lines.back();
        if (!line.isEmpty() && line.size() + 1 + word.size() > columns)
            lines << word;
        else
            line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    return lines.join('\n' + QString(indent, ' ')) + '\n';
}

// "  -h, --help     display this help and exit", the description wrapped
// within 79 columns under its first line.
QString optionLine(const QString& names, const char* description)
{
    constexpr qsizetype lastColumn = 79;
    const QString start = QStringLiteral("  ") + names;
    const QString pad(std::max<qsizetype>(1, descriptionColumn - start.size()), ' ');
    return start + pad + wrapped(QString::fromUtf8(description), lastColumn - descriptionColumn, descriptionColumn);
}

} // namespace

StartRequest parseArguments(const QStringList& arguments)
{
    const QCommandLineOption help({ "h", "help" }, tr("display this help and exit"));
    const QCommandLineOption version({ "v", "version" }, tr("output version information and exit"));
    QCommandLineParser parser;
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument("file", tr("CG15 file"));
    const bool parsed = parser.parse(QStringList { "tintwright" } + arguments);

    // --help and --version answer whatever else is on the line.
    StartRequest request;
    if (parser.isSet(help)) {
        request.action = StartRequest::Action::Help;
    } else if (parser.isSet(version)) {
        request.action = StartRequest::Action::Version;
    } else if (!parsed) {
        request.action = StartRequest::Action::Usage;
        // Qt's own words for the common refusal would be English before
        // the application exists; the program words it itself.
        const QStringList unknown = parser.unknownOptionNames();
        if (unknown.size() == 1)
            request.error = QString::fromStdString(
                // TRANSLATORS: the value is the option as it was typed, without its dashes.
                tw::words::fill(tr("Unknown option '%s'."), { unknown.first().toStdString() }));
        else if (unknown.size() > 1)
            request.error = QString::fromStdString(
                // TRANSLATORS: the value lists the options as they were typed, parted by ", ".
                tw::words::fill(tr("Unknown options: %s."), { unknown.join(", ").toStdString() }));
        else
            request.error = parser.errorText();
    } else if (parser.positionalArguments().size() > 1) {
        request.action = StartRequest::Action::Usage;
        request.error = tr("Only one CG15 file can be opened.");
    } else if (!parser.positionalArguments().isEmpty()) {
        request.file = parser.positionalArguments().first();
        if (request.file.isEmpty()) {
            request.action = StartRequest::Action::Usage;
            request.error = tr("The CG15 file name is empty.");
        }
    }
    return request;
}

QString helpText()
{
    // TRANSLATORS: the first line of --help; OPTION and FILE stand for what the user types.
    return wrapped(tr("Usage: tintwright [OPTION]... [FILE]"), helpColumns)
        + wrapped(tr("Replace the colour styles of a phone's CG15 firmware file (*.smg) with styles from "
                     "SpColour files (*.sch), in a window."),
            helpColumns)
        + '\n'
        // TRANSLATORS: Load CG15 File is the window's button of that name; MultiFontInfo.Data is a file name.
        + wrapped(tr("With FILE, the window opens with that CG15 file loaded, as Load CG15 File would load it; its "
                     "folder becomes the current folder, where the style backups, the FPA patch and "
                     "MultiFontInfo.Data are written and looked for."),
            helpColumns)
        + '\n' + wrapped(tr("Options:"), helpColumns) + optionLine("-h, --help", tr("display this help and exit"))
        + optionLine("-v, --version", tr("output version information and exit")) + '\n'
        + wrapped(tr("The same work without a window: tintwright-cli --help"), helpColumns);
}

QString versionText()
{
    // The literals are joined at compile time, so TINTWRIGHT_VERSION has to be a quoted string.
    return QStringLiteral("tintwright " TINTWRIGHT_VERSION "\n");
}
