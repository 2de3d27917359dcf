#include "app/application.h"

#include <QGuiApplication>

void describeApplication()
{
    QGuiApplication::setApplicationName("Tintwright");
    QGuiApplication::setApplicationVersion(TINTWRIGHT_VERSION);
    QGuiApplication::setDesktopFileName("org.larkmoor.Tintwright");
}
