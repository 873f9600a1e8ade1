/*
 * Claims a save for one game by taking an exclusive flock on a file beside it, so save.db is
 * guarded by save.db.lock. The attempt returns a lock object that owns the descriptor, the in-use
 * flag, or an error text.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/store/SaveLock.h"

namespace qv {

namespace {

class FileLock : public SaveLock {
public:
    explicit FileLock(int fd) : fd_(fd) {}
    ~FileLock() override { ::close(fd_); }  // closing the descriptor releases the flock

private:
    int fd_;
};

}  // namespace

SaveLockAttempt lock_file_beside(const std::filesystem::path& save_file) {
    std::filesystem::path lock_path = save_file;
    lock_path += ".lock";
    SaveLockAttempt out;
    int fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // In a read-only folder an existing lock file still serves: flock needs no write access.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        fd = ::open(lock_path.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0) {
        out.error = "cannot open " + lock_path.string() + ": " + std::strerror(errno);
        return out;
    }
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK, where a plain flock would wait for
    // the other game to quit.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Copied first, since close() may change errno.
        const int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK) {
            out.in_use = true;
        } else {
            out.error = "cannot lock " + lock_path.string() + ": " + std::strerror(e);
        }
        return out;
    }
    out.lock = std::make_unique<FileLock>(fd);
    return out;
}

}  // namespace qv
