/*
 * Turns the arguments into one StartRequest and holds the texts that answer --help and --version.
 * Nothing is printed and the process is not ended here, so the caller may parse more than once, as
 * main does before and after Qt takes its own options. The help text is written by hand, apart
 * from the parser's options, so a change to one needs the other.
 */
#include "app/command_line.h"

#include <QCommandLineParser>

#ifndef TINTWRIGHT_VERSION
#error "TINTWRIGHT_VERSION is set by the build"
#endif

StartRequest parseArguments(const QStringList& arguments)
{
    const QCommandLineOption help({ "h", "help" }, "display this help and exit");
    const QCommandLineOption version({ "v", "version" }, "output version information and exit");
    QCommandLineParser parser;
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument("file", "CG15 file");
    // parse() skips the first entry as the program name, so one is put in front. It reports errors
    // by its result, where process() would exit.
    const bool parsed = parser.parse(QStringList { "tintwright" } + arguments);

    // --help and --version answer whatever else is on the line.
    StartRequest request;
    if (parser.isSet(help)) {
        request.action = StartRequest::Action::Help;
    } else if (parser.isSet(version)) {
        request.action = StartRequest::Action::Version;
    } else if (!parsed) {
        request.action = StartRequest::Action::Usage;
        request.error = parser.errorText();
    } else if (parser.positionalArguments().size() > 1) {
        request.action = StartRequest::Action::Usage;
        request.error = "Only one CG15 file can be opened.";
    } else if (!parser.positionalArguments().isEmpty()) {
        request.file = parser.positionalArguments().first();
        // An empty file in the request means that none was given, so an argument of "" is refused
        // here; otherwise the window would open without a word about it.
        if (request.file.isEmpty()) {
            request.action = StartRequest::Action::Usage;
            request.error = "The CG15 file name is empty.";
        }
    }
    return request;
}

QString helpText()
{
    return QStringLiteral("Usage: tintwright [OPTION]... [FILE]\n"
                          "Replace the colour styles of a phone's CG15 firmware file (*.smg) with\n"
                          "styles from SpColour files (*.sch), in a window.\n"
                          "\n"
                          "With FILE, the window opens with that CG15 file loaded, as Load CG15 File\n"
                          "would load it; its folder becomes the current folder, where the style\n"
                          "backups, the FPA patch and MultiFontInfo.Data are written and looked for.\n"
                          "\n"
                          "Options:\n"
                          "  -h, --help     display this help and exit\n"
                          "  -v, --version  output version information and exit\n"
                          "\n"
                          "The same work without a window: tintwright-cli --help\n");
}

QString versionText()
{
    // The literals are joined at compile time, so TINTWRIGHT_VERSION has to be a quoted string.
    return QStringLiteral("tintwright " TINTWRIGHT_VERSION "\n");
}
