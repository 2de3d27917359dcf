#pragma once

class QWidget;

// The application's identity for the desktop: its name (the title of its
// message boxes) and its desktop entry. No display name is set: on X11,
// Wayland and Windows Qt would append it to every window title.
void describeApplication();

// Shows `window` centred on its screen's free area, frame included. The
// window manager adds the frame only once the window is up, so the window is
// centred again, once, when the frame is known.
void showCentred(QWidget* window);
