#include "app/application.h"
#include "app/command_line.h"
#include "app/main_window.h"
#include "app/toolkit_words.h"
#include "commands/names.h"
#include "fileio/command_lock.h"
#include "texts/catalog.h"
#include "texts/catalog_language.h"
#include "texts/locale_folder.h"

#include <QApplication>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

bool displayAvailable()
{
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// The refusal quotes the argument it refuses: shown as every other line, a
// control byte in it as "?".
int refuse(const QString& error)
{
    const std::string shown = tw::commands::shownText(error.toLocal8Bit().toStdString());
    std::fprintf(stderr, "tintwright: %s\n%s\n", shown.c_str(),
        // TRANSLATORS: "tintwright --help" is a command, the same in every language.
        tw::words::tr("Try 'tintwright --help' for more information."));
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    tw::words::useLanguageOfEnvironment(tw::words::localeFolderBesideProgram().c_str());
    // --help and --version need no display. Qt's own options (-style, ...)
    // are known only once the application has taken them off the line, so
    // the arguments are read again then.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    const StartRequest early = parseArguments(arguments);
    if (early.action == StartRequest::Action::Help || early.action == StartRequest::Action::Version) {
        const QString text = early.action == StartRequest::Action::Help ? helpText() : versionText();
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (!displayAvailable()) {
        if (early.action == StartRequest::Action::Usage)
            return refuse(early.error);
        std::fprintf(stderr, "tintwright: %s\n",
            // TRANSLATORS: DISPLAY and QT_QPA_PLATFORM=offscreen are what the user sets, the same in every language.
            tw::words::tr("no display found; run it from a desktop session (or set DISPLAY), or try it headless "
                          "with QT_QPA_PLATFORM=offscreen"));
        return 1;
    }
    describeApplication();
    QApplication app(argc, argv);
    // The file dialog's and the message boxes' own words in the same
    // language as the window's.
    useToolkitWords(tw::words::catalogLanguage());
    const StartRequest request = parseArguments(QCoreApplication::arguments().mid(1));
    if (request.action == StartRequest::Action::Usage)
        return refuse(request.error);

    // The name another command that waits for this window is told.
    tw::setCommandName("tintwright");
    MainWindow form;
    showCentred(&form);
    form.activateWindow();
    if (!request.file.isEmpty())
        form.openFromCommandLine(request.file);
    return QApplication::exec();
}
