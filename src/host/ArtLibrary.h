#pragma once
// The art library: symbols from the JSON art files (assets/art/README.md), created by name.
// Each symbol is compiled once at load into a shared timeline, so creating art is cheap.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/ArtFormat.h"
#include "host/Printable.h"

namespace host {

struct TextFormat;

class DisplayObject;
class MovieClip;
class SimpleButton;

// No art of that name, or art of another kind than asked for. Callers that skip optional art
// catch it; others let it through.
class MissingArt : public std::runtime_error {
  public:
    MissingArt(std::string name, const std::string& message)
        : std::runtime_error(printable(message)), name_(std::move(name)) {}
    const std::string& name() const { return name_; }

  private:
    std::string name_;
};

// A load failure (bad file, duplicate name, unknown child symbol, a symbol containing itself).
using ArtLoadError = art::ArtError;

enum class ArtKind { Clip, Button, Bitmap };

class ArtLibrary {
  public:
    // Makes the code class of a bound symbol; the library then gives it the symbol's timeline
    // (MovieClip::setTimeline), so its constructor may already add frame scripts.
    using ClassFactory = std::function<std::shared_ptr<MovieClip>()>;
    // Turns a bitmap symbol into a display object. The default, makeLibraryBitmap, shows the
    // symbol's PNG file; setBitmapFactory replaces it (an empty factory: bitmaps cannot be made).
    using BitmapFactory = std::function<std::shared_ptr<DisplayObject>(
        const std::string& name, const std::filesystem::path& file)>;

    ArtLibrary();
    ~ArtLibrary();
    ArtLibrary(const ArtLibrary&) = delete;
    ArtLibrary& operator=(const ArtLibrary&) = delete;

    // Loads every *.json file of the folder (in name order) as one batch. Throws ArtLoadError;
    // on an error nothing of the batch is added.
    void loadDirectory(const std::filesystem::path& folder);
    // The art the program ships: the data folder's art/ (the game's art and the art the build
    // drew from it). Throws ArtLoadError when it is not there.
    void loadBuiltInArt(const std::filesystem::path& dataFolder);
    // Loads one file; its symbols may use symbols loaded before.
    void loadFile(const std::filesystem::path& file);
    // Loads art text directly (tests, tools); `label` names it in messages.
    void loadText(const std::string& text, const std::string& label,
                  const std::filesystem::path& folder = ".");

    bool has(std::string_view name) const;
    std::optional<ArtKind> kindOf(std::string_view name) const;
    std::vector<std::string> names() const;  // sorted
    // The formats of the art's text children, each once (what text warms up ahead).
    std::vector<TextFormat> textFormats() const;
    // The symbol as loaded (families expanded); null when unknown.
    const art::Symbol* symbol(std::string_view name) const;

    // A new instance. Throws MissingArt for an unknown name, and for a bitmap whose image cannot
    // be made (an unreadable file, or no bitmap factory).
    std::shared_ptr<DisplayObject> create(std::string_view name) const;
    // Throws MissingArt also when the symbol is not a clip (or a button).
    std::shared_ptr<MovieClip> createClip(std::string_view name) const;
    std::shared_ptr<SimpleButton> createButton(std::string_view name) const;
    // Optional art: null, not MissingArt, when no art of that name (and kind) exists. Faults
    // in making art that exists (a bound class that makes nothing) still throw.
    std::shared_ptr<DisplayObject> tryCreate(std::string_view name) const;
    std::shared_ptr<MovieClip> tryCreateClip(std::string_view name) const;

    // Makes `factory`'s class the class of the symbol: every instance, whether created by
    // name or placed inside other art, is made by it. May be called before the art is loaded.
    void bindClass(std::string symbol, ClassFactory factory);
    bool isBound(std::string_view symbol) const;

    void setBitmapFactory(BitmapFactory factory);
    // Makes each bitmap of the art once, as the application does after loading it: every image
    // file is read now, not by the first screen to show it (a gallery of fifty thumbnails in
    // one frame), and the images kept do not grow as a run shows more of them. A file that
    // cannot be made is reported when it is used, as before.
    void warmBitmaps() const;

  private:
    struct Entry;
    struct State;
    void addBatch(std::vector<art::Symbol> symbols);
    const Entry* find(std::string_view name) const;
    // A new instance; MissingArt when the name is unknown or (with `kind`) of another kind.
    std::shared_ptr<DisplayObject> make(std::string_view name, std::optional<ArtKind> kind) const;
    std::shared_ptr<State> state_;
};

}  // namespace host
