/*
 * Replaces a file through a temporary beside it, and reads one back under a size limit. Writing
 * goes in a fixed order: folder, temporary, data, flush, rename, then a flush of the folder. A
 * failure after the temporary is opened removes it and leaves the target alone. Both functions
 * report failure through `error`, which must point to a string.
 */
#include "platform/files/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace qv::files {

namespace {

// Reads errno, so it has to run before a close or unlink can overwrite the failed call's value.
std::string why(const char* what, const std::filesystem::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

bool write_all(int fd, std::string_view bytes) {
    // A write may take fewer bytes than offered: if 6 of 10 go out, the next pass offers the last
    // 4. A result of 0 counts as failure, so the loop cannot spin.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

bool write_atomically(const std::filesystem::path& path, std::string_view bytes,
                      std::string* error) {
    std::error_code ec;
    const std::filesystem::path folder = path.parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec) {
        *error = "cannot make " + folder.string() + ": " + ec.message();
        return false;
    }
    const std::filesystem::path temp = path.string() + ".part";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = why("cannot write", temp);
        return false;
    }
    // The data must be on the disk before the rename, or a crash could leave the final name on
    // incomplete contents.
    const bool written = write_all(fd, bytes) && ::fsync(fd) == 0;
    if (!written) *error = why("cannot write", temp);
    ::close(fd);
    if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
        if (written) *error = why("cannot rename into", path);
        ::unlink(temp.c_str());
        return false;
    }
#ifndef __EMSCRIPTEN__
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
#endif
    return true;
}

std::optional<std::string> read_whole(const std::filesystem::path& path, std::size_t max_bytes,
                                      std::string* error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        *error = std::filesystem::exists(path, ec) ? "not a file" : "no such file";
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        *error = "cannot read it: " + ec.message();
        return std::nullopt;
    }
    // Checked before the buffer is allocated; a file of exactly `max_bytes` passes.
    if (size > max_bytes) {
        *error = "it is " + std::to_string(size) + " bytes, more than the " +
                 std::to_string(max_bytes) + " any run takes";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // A file that shrank since its size was taken fails here. An empty file succeeds with an empty
    // string, which differs from nullopt.
    if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(size))) {
        *error = "cannot read it";
        return std::nullopt;
    }
    return bytes;
}

}  // namespace qv::files
