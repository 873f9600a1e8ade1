#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace qv::test {

// A small tmpfs of the test's own, mounted in a mount namespace private to the test process, so
// the disk can be filled or turned read-only without touching the machine. Needs root or
// unprivileged user namespaces; mount() says why not otherwise.
class SmallDisk {
public:
    ~SmallDisk() {
        if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
    }

    // Empty on success, otherwise what stood in the way.
    std::string mount(const std::filesystem::path& dir, int kib) {
        if (std::string why = private_mounts(); !why.empty()) return why;
        const std::string opts = "size=" + std::to_string(kib) + "k";
        if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, opts.c_str()) != 0) {
            return std::string("mount tmpfs: ") + std::strerror(errno);
        }
        dir_ = dir;
        mounted_ = true;
        return {};
    }

    bool set_read_only(bool ro) {
        const unsigned long flags = MS_REMOUNT | (ro ? MS_RDONLY : 0);
        return ::mount("tmpfs", dir_.c_str(), "tmpfs", flags, nullptr) == 0;
    }

    // Writes a filler file until no byte more fits.
    void fill() {
        std::FILE* f = std::fopen((dir_ / "filler").c_str(), "wb");
        if (!f) return;
        std::setvbuf(f, nullptr, _IONBF, 0);
        static const char block[4096] = {};
        while (std::fwrite(block, 1, sizeof block, f) == sizeof block) {
        }
        while (std::fwrite(block, 1, 1, f) == 1) {
        }
        std::fclose(f);
    }
    void unfill() { std::filesystem::remove(dir_ / "filler"); }

private:
    static std::string private_mounts() {
        static std::string result = [] {
            if (::unshare(CLONE_NEWNS) != 0) {
                const uid_t uid = ::getuid();
                const gid_t gid = ::getgid();
                if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
                    return std::string("no private mount namespace: ") + std::strerror(errno);
                }
                std::ofstream("/proc/self/setgroups") << "deny";
                std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
                std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
            }
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
                return std::string("cannot make mounts private: ") + std::strerror(errno);
            }
            return std::string();
        }();
        return result;
    }

    std::filesystem::path dir_;
    bool mounted_ = false;
};

}  // namespace qv::test
