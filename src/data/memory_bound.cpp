/*
 * Refuses a file whose reading would take more memory than its size allows, by throwing an Error
 * that states need, bound and size; a need equal to the bound still passes.
 */
#include "data/memory_bound.h"

#include <string>

#include "base/error.h"
#include "data/ksdb_reader.h"

namespace kaldren {

void checkMemoryBound(std::string_view source, size_t fileBytes, size_t need) {
  const size_t bound = MemoryBound::forFile(fileBytes);
  if (need <= bound) return;
  throw Error("Cannot load " + sourceForMessage(source) + ": reading it would take " +
              std::to_string(need) + " bytes of memory, more than the " + std::to_string(bound) +
              " bytes (3.5 times its size of " + std::to_string(fileBytes) +
              " bytes, and 32 MiB) a file may take");
}

}  // namespace kaldren
