#pragma once
// Writing a file whole without ever leaving it half written: the bytes go to a
// temporary file beside the target (".kaldren-save-XXXXXX"), which then replaces it in
// one rename. A failed write (a full disk, a vanished folder) leaves the old file as it
// was and no temporary file behind. A write that is killed leaves its temporary file;
// the next write into that folder removes it. While a temporary file is written its
// writer holds an advisory lock on it (flock), and only a temporary file whose lock can
// be taken is removed, so another running copy's write is never disturbed.
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace kaldren {

// The system calls a replacing write makes, one per step, so that tests can make any
// step fail as the system would: -1 (or a negative count) with errno set. The default
// implementations are the system's own.
class FileOps {
 public:
  virtual ~FileOps() = default;
  // Creates and opens a new private file from `pathTemplate` (ending in "XXXXXX",
  // replaced by the name made), as mkstemp does; the descriptor or -1.
  virtual int createTemp(std::string& pathTemplate);
  virtual int setMode(int fd, mode_t mode);
  // Writes up to `size` bytes; the count written or -1. Short counts are allowed.
  virtual ssize_t write(int fd, const char* data, size_t size);
  // Puts the file's bytes on the disk (where a full disk may only show).
  virtual int sync(int fd);
  virtual int close(int fd);
  virtual int rename(const std::string& from, const std::string& to);
  virtual int remove(const std::string& path);
  // Takes the temporary file's lock (an exclusive flock that does not wait); 0 or -1.
  // A write whose lock cannot be taken (a file system without locks) goes on without.
  virtual int lock(int fd);
};

// The system's calls.
FileOps& systemFileOps();

// How the bytes reach the disk; tests pass one that fails part way.
using WriteFn = std::function<ssize_t(int fd, const char* data, size_t size)>;

// Replaces the file at `path` by `bytes`. A target that exists must be writable: a
// read-only file is refused (also for the superuser, whom the system would let through)
// and left alone. The new file keeps the target's permission bits; a new file gets
// the usual ones (0666 less the umask). A symbolic link is followed, so the file it
// names is replaced and the link stays. Throws Error naming the file and the reason:
// "Cannot write file \"<path>\". <reason>".
void writeFileReplacing(const std::string& path, const std::string& bytes,
                        FileOps& ops = systemFileOps());
// The bytes handed over a piece at a time: each call gives the next piece, an empty one
// once they are all given.
using ByteSource = std::function<std::string_view()>;
// The same with the bytes `source` gives, each piece written as it comes, so that the
// whole file is never held. A source that throws fails the write as the disk would.
void writeFileReplacing(const std::string& path, const ByteSource& source,
                        FileOps& ops = systemFileOps());
// The same with the system's calls but for the writes, which go through `write`.
void writeFileReplacing(const std::string& path, const std::string& bytes, const WriteFn& write);

// Removes the file at `path` (a link itself, not the file it names); a file that is not
// there is no failure. Throws Error "Cannot remove file \"<path>\". <reason>".
void removeFileIfThere(const std::string& path, FileOps& ops = systemFileOps());

// Removes the temporary files that killed writes left beside the file at `path` (a
// link followed, as a write follows it): this user's files of that name whose lock
// can be taken, so none that a running write holds. Every write does it first; a
// program calls it at start for a file it writes on closing. Fails silently: what
// cannot be removed stays.
void removeLeftoverTemporaryFiles(const std::string& path);

}  // namespace kaldren
