// Tells assistive technology that the main window is a frame, named by its
// title; the toolkit reports a plain widget as a filler.
#pragma once

class QWidget;

namespace AccessibleWindow {

// Reports widgets of the given class (its meta-object's name) as windows.
void reportAsFrame(const char *className);

} // namespace AccessibleWindow
