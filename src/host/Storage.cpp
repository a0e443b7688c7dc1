#include "host/Storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "host/DebugOutput.h"
#include "host/HostInternal.h"
#include "host/InputFile.h"
#include "host/Printable.h"

namespace host {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxNameBytes = 100;
constexpr std::size_t kMaxPathBytes = 400;
constexpr std::size_t kMaxPathSegments = 16;

// A save's path as the log shows it: the folder comes from the command line or the environment.
std::string shown(const fs::path& file) {
    return printable(file.string());
}

std::string errnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

// Why a file that is there cannot be read, for the player: the system's words, lower case.
std::string reasonFor(const InputFile& in, const fs::path& file) {
    std::error_code ec;
    switch (in.status) {
        case InputFile::Status::Directory:
            return "a folder is in its place";
        case InputFile::Status::NotRegular:
            return fs::is_symlink(fs::symlink_status(file, ec)) ? "it is a symbolic link"
                                                                : "it is not a regular file";
        default: {
            std::string text = errnoText(in.error);
            if (!text.empty()) {
                text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
            }
            return text;
        }
    }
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

// Depth of a value the game built, counted as the reader counts it (a structured value is one
// level), without unbounded recursion (stops past the limit).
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

constexpr std::string_view kTempMark = ".json.tmp-";
constexpr std::chrono::seconds kStaleTempAge{60};

// A temporary file a save makes next to its file: <name>.json.tmp-XXXXXX.
bool isTempName(const std::string& name) {
    const auto at = name.find(kTempMark);
    return at != std::string::npos && at > 0;
}

// Writes `bytes` as the file: a temporary file beside it, fsync, rename over it, fsync of the
// folder. Returns why it failed, with the previous file left as it was and no temporary file
// left behind; nullopt once the new file is in place.
std::optional<std::string> writeSaveFile(const fs::path& file, std::string_view bytes,
                                         const SaveFault& fault) {
    auto failed = [&fault](SaveStep s) { return fault && fault(s); };
    const fs::path dir = file.parent_path();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!ec && failed(SaveStep::CreateFolder)) {
        ec = std::make_error_code(std::errc::io_error);
    }
    if (ec) {
        return ec.message();
    }
    // mkostemp picks a name no other file has, so neither an earlier run's leftover nor a
    // reused process id can make the save fail.
    std::string temp = file.string() + ".tmp-XXXXXX";
    const int fd =
        failed(SaveStep::CreateTemp) ? (errno = EIO, -1) : ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        return "cannot create a temporary file: " + errnoText(errno);
    }
    bool ok = true;
    int err = 0;
    // Runs one step unless an earlier one failed; a step a test makes fail is not run.
    auto step = [&](SaveStep s, auto&& run) {
        if (!ok) {
            return;
        }
        if (failed(s)) {
            ok = false;
            err = EIO;
        } else if (!run()) {
            ok = false;
            err = errno;
        }
    };
    // Half the bytes, then the fault hook: a failing Write leaves a half-written file, as a
    // full disk does.
    const std::size_t half = bytes.size() / 2;
    if (!writeAll(fd, bytes.substr(0, half))) {
        ok = false;
        err = errno;
    } else if (failed(SaveStep::Write)) {
        ok = false;
        err = ENOSPC;
    } else if (!writeAll(fd, bytes.substr(half))) {
        ok = false;
        err = errno;
    }
    // Saves were created 0644 before; mkostemp makes 0600.
    step(SaveStep::Write, [&] { return ::fchmod(fd, 0644) == 0; });
    step(SaveStep::Sync, [&] { return ::fsync(fd) == 0; });
    const bool closed = ::close(fd) == 0;
    step(SaveStep::Close, [&] { return closed; });
    step(SaveStep::Rename, [&] { return ::rename(temp.c_str(), file.c_str()) == 0; });
    if (!ok) {
        ::unlink(temp.c_str());
        return errnoText(err);
    }
    // Make the rename itself durable. The new file is in place, whatever the hook says.
    (void)failed(SaveStep::SyncFolder);
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return std::nullopt;
}

}  // namespace

namespace detail {

// One save on its way to the disk, and what came of it.
struct SaveJob {
    fs::path file;
    std::string bytes;
    SaveDone done;
    std::optional<std::string> error;  // why it failed, set by the writer
};

// The writer thread: takes saves in the order handed over and writes them one at a time. It
// starts with the first save, so a storage that never saves has no thread.
class SaveWriter {
  public:
    SaveWriter() = default;
    ~SaveWriter() { stop(); }
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    void submit(SaveJob job) {
        std::unique_lock lock(mutex_);
        if (stopped_) {
            // The storage is gone: write on the caller's thread rather than lose the save.
            const SaveFault fault = fault_;
            lock.unlock();
            job.error = writeSaveFile(job.file, job.bytes, fault);
            lock.lock();
            finished_.push_back(std::move(job));
            return;
        }
        queue_.push_back(std::move(job));
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { run(); });
        }
        wake_.notify_one();
    }

    // Returns once every save handed over is written.
    void waitIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
    }

    std::vector<SaveJob> takeFinished() {
        std::lock_guard lock(mutex_);
        return std::exchange(finished_, {});
    }

    // The caller has waited for the saves in flight.
    void setFault(SaveFault fault) {
        std::lock_guard lock(mutex_);
        fault_ = std::move(fault);
    }

    // Writes what is queued and ends the thread.
    void stop() {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) {
            thread_.join();
        }
    }

  private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return !queue_.empty() || stopped_; });
            if (queue_.empty()) {
                return;  // stopped, and nothing left to write
            }
            SaveJob job = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
            const SaveFault fault = fault_;
            lock.unlock();
            job.error = writeSaveFile(job.file, job.bytes, fault);
            lock.lock();
            finished_.push_back(std::move(job));
            busy_ = false;
            if (queue_.empty()) {
                idle_.notify_all();
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<SaveJob> queue_;
    std::vector<SaveJob> finished_;
    bool busy_ = false;
    bool stopped_ = false;
    SaveFault fault_;
    std::thread thread_;
};

namespace {

// On the game thread: the debug line of each failed save, then its `done` (unless there is
// nothing left to call it on), in order.
void deliverFinished(SaveWriter& writer, DebugOutput& debug, bool callDone = true) {
    for (SaveJob& job : writer.takeFinished()) {
        if (job.error) {
            debug.line("Storage: cannot save " + job.file.string() + ": " + *job.error);
        }
        if (callDone && job.done) {
            job.done(!job.error);
        }
    }
}

}  // namespace

}  // namespace detail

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
        return fail(printable(e.what()));
    }
    if (!value.is_object()) {
        return fail(std::string("not an object but ") + value.type_name());
    }
    return value;
}

SharedObject::SharedObject(fs::path file, DebugOutput& debug,
                           std::shared_ptr<detail::SaveWriter> writer)
    : file_(std::move(file)), debug_(debug), writer_(std::move(writer)) {
    load();
}

void SharedObject::load() {
    InputFile in = readInputFile(file_, kMaxStoredBytes, /*noFollow=*/true);
    std::string why = in.why;
    switch (in.status) {
        case InputFile::Status::Missing:
            return;  // nothing saved yet
        case InputFile::Status::Ok:
            if (auto value = parseStoredObject(in.bytes, &why)) {
                data_ = std::move(*value);
                return;
            }
            break;  // read whole and not a save: moved aside below
        case InputFile::Status::TooLarge:
            break;  // larger than any save that was written: not a save either
        case InputFile::Status::CannotOpen:
        case InputFile::Status::ReadError:
        case InputFile::Status::Directory:
        case InputFile::Status::NotRegular:
            // Perhaps a good save that cannot be read just now: never moved or replaced.
            unreadable_ = true;
            unreadableReason_ = reasonFor(in, file_);
            debug_.line("Storage: cannot read " + shown(file_) + " (" + why +
                        "); left as it is, and saves to it are refused for this run");
            return;
    }
    if (!moveAside(why)) {
        unreadable_ = true;
        unreadableReason_ = "damaged, and it cannot be moved aside";
        debug_.line("Storage: cannot read " + shown(file_) + " (" + why +
                    ") and cannot move it aside; starting empty, saves to it are refused");
    }
}

// Keeps the file for whoever wants to recover it: <file>.corrupt-<n>, the first free n.
bool SharedObject::moveAside(const std::string& why) {
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        fs::path aside = file_;
        aside += ".corrupt-" + std::to_string(n);
        if (fs::exists(fs::symlink_status(aside, ec))) {
            continue;
        }
        // link + unlink never replaces an existing file, unlike rename.
        if (::link(file_.c_str(), aside.c_str()) == 0) {
            ::unlink(file_.c_str());
            debug_.line("Storage: cannot use " + shown(file_) + " (" + why + "); kept as " +
                        shown(aside) + ", starting empty");
            return true;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    return false;
}

bool SharedObject::keepAside(std::string_view why) {
    if (unreadable_) {
        return false;
    }
    writer_->waitIdle();
    std::error_code ec;
    if (fs::symlink_status(file_, ec).type() == fs::file_type::not_found) {
        return true;
    }
    if (!moveAside(std::string(why))) {
        debug_.line("Storage: cannot move " + shown(file_) + " aside (" + std::string(why) +
                    "); it is left as it is");
        return false;
    }
    return true;
}

bool SharedObject::flushLater(SaveDone done) {
    const std::string where = "Storage: cannot save " + shown(file_) + ": ";
    if (unreadable_) {
        debug_.line(where + "an unreadable earlier file is in the way");
        return false;
    }
    if (!data_.is_object()) {
        debug_.line(where + "the data is not an object");
        return false;
    }
    if (!valueDepthWithin(data_, kMaxStoredDepth)) {
        debug_.line(where + "nested deeper than " + std::to_string(kMaxStoredDepth) + " levels");
        return false;
    }
    // Invalid UTF-8 in texts is replaced rather than failing the whole save.
    std::string bytes = data_.dump(-1, ' ', false, Value::error_handler_t::replace);
    if (bytes.size() > kMaxStoredBytes) {
        debug_.line(where + "larger than " + std::to_string(kMaxStoredBytes) + " bytes");
        return false;
    }
    writer_->submit(
        {.file = file_, .bytes = std::move(bytes), .done = std::move(done), .error = std::nullopt});
    return true;
}

bool SharedObject::flush() {
    bool written = false;
    if (!flushLater([&written](bool ok) { written = ok; })) {
        return false;
    }
    writer_->waitIdle();
    detail::deliverFinished(*writer_, debug_);
    return written;
}

void SharedObject::clear() {
    data_ = Value::object();
    if (unreadable_) {
        return;  // the unreadable file is kept for recovery, never deleted here
    }
    writer_->waitIdle();  // a save in flight must not bring the file back
    std::error_code ec;
    fs::remove(file_, ec);
    if (ec) {
        debug_.line("Storage: cannot delete " + shown(file_) + ": " + ec.message());
    }
}

Storage::Storage(fs::path directory, DebugOutput& debug)
    : directory_(std::move(directory)),
      debug_(debug),
      writer_(std::make_shared<detail::SaveWriter>()) {
    // Temporary files of saves killed part way: the save they belonged to never happened.
    std::error_code ec;
    if (!fs::is_directory(directory_, ec)) {
        return;
    }
    std::size_t removed = 0;
    for (fs::recursive_directory_iterator it(directory_, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it.depth() > static_cast<int>(kMaxPathSegments)) {
            it.disable_recursion_pending();
            continue;
        }
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc) || it->is_symlink(fileEc) ||
            !isTempName(it->path().filename().string())) {
            continue;
        }
        // A save lasts milliseconds: an older temporary file belongs to no save still running
        // (another game on the same folder may be saving right now).
        const auto written = fs::last_write_time(it->path(), fileEc);
        if (!fileEc && fs::file_time_type::clock::now() - written > kStaleTempAge &&
            fs::remove(it->path(), fileEc)) {
            ++removed;
        }
    }
    if (removed > 0) {
        debug_.line("Storage: removed " + std::to_string(removed) +
                    " temporary file(s) left by an interrupted save");
    }
}

Storage::~Storage() {
    writer_->stop();
    // What would run the `done` calls may be gone already; the failures still reach the log.
    detail::deliverFinished(*writer_, debug_, /*callDone=*/false);
}

void Storage::deliver() {
    detail::deliverFinished(*writer_, debug_);
}

void Storage::finishWrites() {
    writer_->waitIdle();
    deliver();
}

void Storage::setSaveFault(SaveFault fault) {
    writer_->waitIdle();
    writer_->setFault(std::move(fault));
}

std::optional<Value> Storage::readStored(std::string_view name, std::string* why) const {
    if (!isSafeSegment(name)) {
        if (why != nullptr) {
            *why = "not a save name";
        }
        return std::nullopt;
    }
    writer_->waitIdle();
    const InputFile in =
        readInputFile(directory_ / (std::string(name) + ".json"), kMaxStoredBytes, true);
    if (!in.ok()) {
        if (why != nullptr) {
            *why = in.status == InputFile::Status::Missing ? "no such file" : in.why;
        }
        return std::nullopt;
    }
    return parseStoredObject(in.bytes, why);
}

std::shared_ptr<SharedObject> Storage::getLocal(std::string_view name, std::string_view path) {
    const auto segments = splitStoragePath(path);
    if (!isSafeSegment(name) || !segments) {
        const std::string quoted = std::string(name) + "\" path \"" + std::string(path);
        debug_.line("Storage: refused name \"" + printable(quoted).substr(0, 200) + "\"");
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
    writer_->waitIdle();  // what the object reads is what was handed over before
    auto object = std::make_shared<SharedObject>(std::move(file), debug_, writer_);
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
