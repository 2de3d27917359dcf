// Time from the start of the program to the window's first activation, on
// whatever Qt platform is set (offscreen in CI). Prints; never fails on it.
#include "app/main_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <cstdio>

int main(int argc, char* argv[])
{
    QElapsedTimer clock;
    clock.start();
    QApplication::setApplicationName("Tintwright");
    QApplication app(argc, argv);
    const qint64 toolkit = clock.nsecsElapsed();
    MainWindow form;
    form.show();
    form.activateWindow();
    // The first activation sets the version labels.
    while (form.internalVersionLabel->text() == "Label9" && clock.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const qint64 activated = clock.nsecsElapsed();
    std::printf("window start-up: toolkit %.1f ms, first activation at %.1f ms\n", double(toolkit) / 1e6,
        double(activated) / 1e6);
    return 0;
}
