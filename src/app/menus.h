#pragma once

namespace brambling {

class Application;

// Builds the program's menus on the running application: the items added to
// the calculator's context menu after the models (CalculatorView::
// setMenuExtension) and, where the platform has a global menu bar, a
// parentless QMenuBar. Called once, right after the window is created.
void installMenus(Application& application);

}  // namespace brambling
