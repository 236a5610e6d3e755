// How assistive technology meets the program: the main window as a frame
// named by its title (the toolkit reports a plain widget as a filler); its
// buttons, check box and separator-mode box, whose actions answer at once
// and whose names say what they are; the items of its context menus; and
// the application, which lists an open context menu beside its windows.
#pragma once

namespace AccessibleWindow {

// Installs the interfaces, once, for the main window of the given class (its
// meta-object's name) and its controls. Runs before the controls are made,
// and before the toolkit first asks for the application's interface, which
// it then keeps.
void install(const char *windowClass);

} // namespace AccessibleWindow
