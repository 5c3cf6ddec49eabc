#include "qt/resources_init.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares a function of the global namespace.
static void initResources() { Q_INIT_RESOURCE(resources); }

namespace kaldren::qt {

void ensureResources() {
  static const bool done = (initResources(), true);
  (void)done;
}

}  // namespace kaldren::qt
