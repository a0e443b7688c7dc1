/*
 * Reads a whole file into memory within a byte limit and reports file errors as a status with a
 * short reason. The path is opened first and then checked through the open descriptor, so the file
 * checked is the file read even if the name is replaced meanwhile. The size from fstat only picks
 * the first buffer; the read loop applies the limit again to what really arrives.
 */
#include "host/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace host {

namespace {

std::string errnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    // Closes the descriptor on every return path of readInputFile; a failed open leaves -1, which
    // is not closed.
    ~Fd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

InputFile readInputFile(const std::filesystem::path& file, std::size_t maxBytes, bool noFollow) {
    InputFile out;
    // Drops bytes already read, so a failed result carries no partial content; `error` stays as
    // set before the call.
    auto fail = [&out](InputFile::Status status, std::string why) {
        out.status = status;
        out.why = std::move(why);
        out.bytes.clear();
        return out;
    };
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below anyway.
    const int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (noFollow ? O_NOFOLLOW : 0);
    const Fd fd(::open(file.c_str(), flags));
    if (fd.get() < 0) {
        // Copied at once, since later calls may overwrite errno.
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR) {
            return fail(InputFile::Status::Missing, "not found");
        }
        if (err == ELOOP && noFollow) {
            return fail(InputFile::Status::NotRegular, "is a symbolic link, not a regular file");
        }
        out.error = err;
        return fail(InputFile::Status::CannotOpen, "cannot be opened: " + errnoText(err));
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        out.error = errno;
        return fail(InputFile::Status::CannotOpen, "cannot be opened: " + errnoText(out.error));
    }
    if (S_ISDIR(st.st_mode)) {
        return fail(InputFile::Status::Directory, "is a directory, not a file");
    }
    if (!S_ISREG(st.st_mode)) {
        return fail(InputFile::Status::NotRegular, "is not a regular file");
    }
    const std::string tooLarge = "is larger than " + std::to_string(maxBytes) + " bytes";
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        return fail(InputFile::Status::TooLarge, tooLarge);
    }
    // One byte past the limit tells a file that grew since fstat.
    out.bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t got = 0;
    while (true) {
        // A full buffer is not yet the end of the file. If fstat gave 100 bytes, the buffer starts
        // at 101; should that fill, it grows to 101 * 2 + 4096 = 4298, but never beyond one byte
        // past the limit.
        if (got == out.bytes.size()) {
            if (got > maxBytes) {
                return fail(InputFile::Status::TooLarge, tooLarge);
            }
            out.bytes.resize(std::min(maxBytes + 1, got * 2 + 4096));
        }
        const ssize_t n = ::read(fd.get(), out.bytes.data() + got, out.bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            out.error = errno;
            return fail(InputFile::Status::ReadError, "cannot be read: " + errnoText(out.error));
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes) {
        return fail(InputFile::Status::TooLarge, tooLarge);
    }
    out.bytes.resize(got);
    out.status = InputFile::Status::Ok;
    return out;
}

}  // namespace host
