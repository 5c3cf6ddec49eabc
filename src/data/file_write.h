#pragma once
// Writing a file whole without ever leaving it half written: the bytes go to a
// temporary file beside the target, which then replaces it in one rename. A failed
// write (a full disk, a vanished folder) leaves the old file as it was.
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

namespace kaldren {

// How the bytes reach the disk; tests pass one that fails part way.
using WriteFn = std::function<ssize_t(int fd, const char* data, size_t size)>;

// Replaces the file at `path` by `bytes`. A target that exists must be writable: a
// read-only file is refused (also for the superuser, whom the system would let through)
// and left alone. The new file keeps the target's permission bits; a new file gets
// the usual ones (0666 less the umask). A symbolic link is followed, so the file it
// names is replaced and the link stays. Throws Error naming the file and the reason:
// "Cannot write file \"<path>\". <reason>".
void writeFileReplacing(const std::string& path, const std::string& bytes,
                        const WriteFn& write = {});

}  // namespace kaldren
