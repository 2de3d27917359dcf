#include "app/application.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <QWidget>

void describeApplication()
{
    QGuiApplication::setApplicationName("Tintwright");
    QGuiApplication::setApplicationVersion(TINTWRIGHT_VERSION);
    QGuiApplication::setDesktopFileName("org.larkmoor.Tintwright");
}

namespace
{

// Moves the window so that its frame's centre is the centre of the screen's
// free area. A top-level widget's position is that of its frame.
void centre(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (screen == nullptr)
        return;
    window->move(window->pos() + screen->availableGeometry().center() - window->frameGeometry().center());
}

// Waits for the window manager's frame: once the window's frame is larger
// than the window, it centres the window again and goes.
class CentreWhenFramed : public QObject
{
public:
    explicit CentreWhenFramed(QWidget* window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = static_cast<QWidget*>(watched);
        if ((event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show)
            && window->frameGeometry().size() != window->size()) {
            window->removeEventFilter(this);
            centre(window);
            deleteLater();
        }
        return false;
    }
};

} // namespace

void showCentred(QWidget* window)
{
    centre(window); // without a frame yet: right where none is added
    new CentreWhenFramed(window);
    window->show();
}
