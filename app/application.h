#pragma once

// The application's identity for the desktop: its name (the title of its
// message boxes) and its desktop entry. No display name is set: on X11,
// Wayland and Windows Qt would append it to every window title.
void describeApplication();
