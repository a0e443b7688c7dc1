#include "host/Storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include "host/DebugOutput.h"
#include "host/HostInternal.h"

namespace host {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxNameBytes = 100;
constexpr std::size_t kMaxPathBytes = 400;
constexpr std::size_t kMaxPathSegments = 16;

std::string errnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

// One file or directory name taken from the game: it must stay a single name inside the save
// directory, so no separators, no "." or "..", no control characters.
bool isSafeSegment(std::string_view s) {
    if (s.empty() || s.size() > kMaxNameBytes || s == "." || s == "..") {
        return false;
    }
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F || ch == '/' || ch == '\\') {
            return false;
        }
    }
    return detail::isValidUtf8(s);
}

// The path is a storage path, rooted at the save directory: "/" (or "") is the directory
// itself, "/a/b" a folder inside it. Returns the segments, or nullopt when any is unsafe.
std::optional<std::vector<std::string>> splitStoragePath(std::string_view path) {
    if (path.size() > kMaxPathBytes) {
        return std::nullopt;
    }
    std::vector<std::string> segments;
    std::string_view rest = path;
    if (!rest.empty() && rest.front() == '/') {
        rest.remove_prefix(1);
    }
    if (!rest.empty() && rest.back() == '/') {
        rest.remove_suffix(1);
    }
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        if (!isSafeSegment(segment) || segments.size() == kMaxPathSegments) {
            return std::nullopt;
        }
        segments.emplace_back(segment);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    return segments;
}

// Nesting depth of the JSON text, ignoring brackets inside strings; stops counting at `limit`+1
// so the scan is linear and the parser never sees deeper input.
bool nestingWithin(std::string_view bytes, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : bytes) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// Depth of a value the game built, counted without unbounded recursion (stops past the limit).
bool valueDepthWithin(const Value& v, int limit) {
    if (!v.is_structured()) {
        return true;
    }
    if (limit <= 0) {
        return false;
    }
    for (const auto& item : v) {
        if (!valueDepthWithin(item, limit - 1)) {
            return false;
        }
    }
    return true;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::atomic<unsigned> tempCounter{0};

}  // namespace

std::optional<Value> parseStoredObject(std::string_view bytes, std::string* why) {
    auto fail = [why](std::string reason) -> std::optional<Value> {
        if (why != nullptr) {
            *why = std::move(reason);
        }
        return std::nullopt;
    };
    if (bytes.size() > kMaxStoredBytes) {
        return fail("larger than " + std::to_string(kMaxStoredBytes) + " bytes");
    }
    if (!nestingWithin(bytes, kMaxStoredDepth)) {
        return fail("nested deeper than " + std::to_string(kMaxStoredDepth) + " levels");
    }
    // The parser rejects invalid UTF-8, NaN/Infinity tokens and numbers that overflow a double.
    Value value;
    try {
        value = Value::parse(bytes.begin(), bytes.end());
    } catch (const Value::exception& e) {
        return fail(e.what());
    }
    if (!value.is_object()) {
        return fail(std::string("not an object but ") + value.type_name());
    }
    return value;
}

SharedObject::SharedObject(fs::path file, DebugOutput& debug)
    : file_(std::move(file)), debug_(debug) {
    load();
}

void SharedObject::load() {
    std::error_code ec;
    const auto status = fs::symlink_status(file_, ec);
    if (ec || status.type() == fs::file_type::not_found) {
        return;  // nothing saved yet
    }
    std::string why;
    if (status.type() != fs::file_type::regular) {
        why = "not a regular file";
    } else if (const auto size = fs::file_size(file_, ec); ec) {
        why = ec.message();
    } else if (size > kMaxStoredBytes) {
        why = "larger than " + std::to_string(kMaxStoredBytes) + " bytes";
    } else {
        // Read at most one byte past the measured size: the file may have grown since.
        std::ifstream in(file_, std::ios::binary);
        std::string bytes(static_cast<std::size_t>(size) + 1, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<std::size_t>(in.gcount()));
        if (in.bad()) {
            why = "read error";
        } else if (auto value = parseStoredObject(bytes, &why)) {
            data_ = std::move(*value);
            return;
        }
    }

    // Unreadable: keep the file for whoever wants to recover it, and start empty.
    for (int n = 1; n < 1000; ++n) {
        fs::path aside = file_;
        aside += ".corrupt-" + std::to_string(n);
        if (fs::exists(fs::symlink_status(aside, ec))) {
            continue;
        }
        // link + unlink never replaces an existing file, unlike rename.
        if (::link(file_.c_str(), aside.c_str()) == 0) {
            ::unlink(file_.c_str());
            debug_.line("Storage: cannot read " + file_.string() + " (" + why + "); kept as " +
                        aside.string() + ", starting empty");
            return;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    unreadableInPlace_ = true;
    debug_.line("Storage: cannot read " + file_.string() + " (" + why +
                ") and cannot move it aside; starting empty, saves to it are refused");
}

bool SharedObject::flush() {
    const std::string where = "Storage: cannot save " + file_.string() + ": ";
    if (unreadableInPlace_) {
        debug_.line(where + "an unreadable earlier file is in the way");
        return false;
    }
    if (!data_.is_object()) {
        debug_.line(where + "the data is not an object");
        return false;
    }
    if (!valueDepthWithin(data_, kMaxStoredDepth - 1)) {
        debug_.line(where + "nested deeper than " + std::to_string(kMaxStoredDepth) + " levels");
        return false;
    }
    // Invalid UTF-8 in texts is replaced rather than failing the whole save.
    const std::string bytes = data_.dump(-1, ' ', false, Value::error_handler_t::replace);
    if (bytes.size() > kMaxStoredBytes) {
        debug_.line(where + "larger than " + std::to_string(kMaxStoredBytes) + " bytes");
        return false;
    }

    const fs::path dir = file_.parent_path();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        debug_.line(where + ec.message());
        return false;
    }
    fs::path temp = file_;
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(tempCounter++);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        debug_.line(where + errnoText(errno));
        return false;
    }
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int err = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.c_str(), file_.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        debug_.line(where + errnoText(err));
        return false;
    }
    // Make the rename itself durable.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

void SharedObject::clear() {
    data_ = Value::object();
    if (unreadableInPlace_) {
        return;  // the unreadable file is kept for recovery, never deleted here
    }
    std::error_code ec;
    fs::remove(file_, ec);
    if (ec) {
        debug_.line("Storage: cannot delete " + file_.string() + ": " + ec.message());
    }
}

Storage::Storage(fs::path directory, DebugOutput& debug)
    : directory_(std::move(directory)), debug_(debug) {}

std::shared_ptr<SharedObject> Storage::getLocal(std::string_view name, std::string_view path) {
    const auto segments = splitStoragePath(path);
    if (!isSafeSegment(name) || !segments) {
        std::string shown;
        for (const char ch : std::string(name) + "\" path \"" + std::string(path)) {
            const auto c = static_cast<unsigned char>(ch);
            shown += (c < 0x20 || c == 0x7F) ? '?' : ch;
        }
        debug_.line("Storage: refused name \"" + shown.substr(0, 200) + "\"");
        return nullptr;
    }
    fs::path file = directory_;
    std::string key;
    for (const auto& segment : *segments) {
        file /= segment;
        key += segment;
        key += '/';
    }
    key += name;
    if (auto it = open_.find(key); it != open_.end()) {
        return it->second;
    }
    file /= std::string(name) + ".json";
    auto object = std::make_shared<SharedObject>(std::move(file), debug_);
    open_.emplace(std::move(key), object);
    return object;
}

fs::path Storage::defaultDirectory(std::string_view variable, std::string_view folder) {
    const std::string name(variable);
    if (const char* dir = std::getenv(name.c_str()); dir != nullptr && *dir != '\0') {
        return dir;
    }
    // XDG: a relative value is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
        return fs::path(xdg) / folder;
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return fs::path(home) / ".local" / "share" / folder;
    }
    return fs::path("." + std::string(folder) + "-saves");
}

std::size_t Storage::removeSaves(const fs::path& directory, DebugOutput& debug) {
    std::size_t removed = 0;
    std::error_code ec;
    if (!fs::is_directory(directory, ec)) {
        return 0;
    }
    // Symlinked folders are not followed: only files that really are under the directory go.
    for (fs::recursive_directory_iterator it(directory, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->is_regular_file(ec) && !it->is_symlink(ec) && it->path().extension() == ".json") {
            if (fs::remove(it->path(), ec)) {
                ++removed;
            } else if (ec) {
                debug.line("Storage: cannot delete " + it->path().string() + ": " + ec.message());
                ec.clear();
            }
        }
    }
    if (ec) {
        debug.line("Storage: cannot list " + directory.string() + ": " + ec.message());
    }
    return removed;
}

}  // namespace host
