#pragma once
// The program's pictures are compiled into the static Qt library; a static library's
// resources must be registered by hand before the first use.

namespace kaldren::qt {

void ensureResources();

}  // namespace kaldren::qt
