#include "app/menus.h"

namespace brambling {

// The context menu offers the models (CalculatorView); program, engine and
// display commands are not built yet.
void installMenus(Application&) {}

}  // namespace brambling
