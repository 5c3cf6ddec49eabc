/*
 * Looks the path's reader up; a path without one gives None.
 */
#include "data/file_kind.h"

#include "data/readers.h"

namespace kaldren {

FileKind fileKindOf(std::string_view path) {
  const Reader* r = readerOfPath(path);
  return r ? r->kind : FileKind::None;
}

}  // namespace kaldren
