#pragma once
// Reading a file named on the command line or found on disk (art, scripts, saves): only a
// regular file is read, and never more than a stated size, so a device, a FIFO or a huge file
// can neither hang the game nor fill its memory.
#include <cstddef>
#include <filesystem>
#include <string>

namespace host {

struct InputFile {
    enum class Status {
        Ok,
        Missing,     // no such file
        CannotOpen,  // it is there but could not be opened now (permission, too many files)
        Directory,
        NotRegular,  // a device, FIFO, socket or (with noFollow) a symbolic link
        TooLarge,
        ReadError,  // opened, but reading failed part way
    };
    Status status = Status::Missing;
    std::string bytes;  // the whole file when ok()
    std::string why;    // for messages: "is a directory", "is larger than 1048576 bytes", ...
    int error = 0;      // the errno of CannotOpen and ReadError

    bool ok() const { return status == Status::Ok; }
};

// Reads `file` whole if it is a regular file of at most `maxBytes`. With `noFollow` a
// symbolic link is not followed (and reads as not a regular file). Never blocks on a FIFO.
InputFile readInputFile(const std::filesystem::path& file, std::size_t maxBytes,
                        bool noFollow = false);

}  // namespace host
