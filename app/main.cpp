#include "app/unit1.h"

#include <QApplication>
#include <QScreen>
#include <cstdio>
#include <cstdlib>

namespace {

bool displayAvailable()
{
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char* argv[])
{
    if (!displayAvailable()) {
        std::fputs("tintwright: no display found; run it from a desktop session (or set DISPLAY), "
                   "or try it headless with QT_QPA_PLATFORM=offscreen\n",
                   stderr);
        return 1;
    }
    QApplication::setApplicationName("Tintwright");
    QApplication::setApplicationDisplayName("Tintwright");
    QApplication app(argc, argv);

    TForm1 form;
    if (const QScreen* screen = form.screen())
        form.move(screen->availableGeometry().center() - form.frameGeometry().center());
    form.show();
    form.activateWindow();
    return app.exec();
}
