/*
 * Compiles parsed art symbols into timelines, drawings and factories, and creates display objects
 * from them by name. Every load ends in addBatch, which checks a whole batch first, then compiles
 * it and only then adds it to the shared state, so a batch that fails a check leaves the library
 * as it was. Creating by name looks up the compiled entry and hands it to the state's instantiate.
 * Symbols placed inside other symbols come back to that same function through weak factories, so
 * nested art is made by the same rules and fails once the library is gone.
 */
#include "host/ArtLibrary.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "host/Bitmap.h"
#include "host/Graphics.h"
#include "host/InputFile.h"
#include "host/MovieClip.h"
#include "host/Shape.h"
#include "host/SimpleButton.h"
#include "host/Sprite.h"
#include "host/TextField.h"
#include "host/Timeline.h"

namespace host {

using Factory = std::function<std::shared_ptr<DisplayObject>()>;

// One symbol, compiled. Placements inside other symbols hold it weakly, so a timeline never
// keeps the library alive and no ownership cycle forms.
struct ArtLibrary::Entry {
    // Kept after compiling: messages, looks, bitmap paths, text formats and later batches' checks
    // still read it. Its name must not change, because the by-name index views that very string.
    art::Symbol source;
    ArtKind kind = ArtKind::Clip;
    // Const and shared by every clip made from this symbol, so an instance must not change it.
    std::shared_ptr<const TimelineDef> timeline;
    std::shared_ptr<const Graphics> ownDrawing;  // the clip's own figures, or null
    // Each call makes a new object. These are set for buttons only and stay empty for the other
    // kinds.
    Factory up, over, down, hit;                 // buttons
    ClassFactory boundClass;
    // Weak because the state owns the entries; a strong pointer back would be a cycle and neither
    // would be freed.
    std::weak_ptr<const State> library;
    // A symbol that refers to no other has 1, and one that holds it has 2. Later batches read this
    // number instead of walking into symbols already loaded.
    int nesting = 1;  // levels of symbols, itself included
};

// The data behind the library, held through a shared pointer so that entries can watch it weakly
// and a nested factory can keep it alive during a call.
struct ArtLibrary::State {
    // The owner of the entries. The transparent comparator allows lookup by string_view without
    // building a string.
    std::map<std::string, std::shared_ptr<Entry>, std::less<>> entries;
    // The same entries by a hash of their names, for creating art by name (each entry keeps
    // its name, and its place, while the library lives).
    std::unordered_map<std::string_view, const Entry*> byName;
    // Holds bindings for names that may not be loaded yet; addBatch copies a match into the new
    // entry.
    std::map<std::string, ClassFactory, std::less<>> bindings;
    BitmapFactory bitmapFactory;

    std::shared_ptr<DisplayObject> instantiate(const Entry& e) const;
};

namespace {

// Replays the commands in order, later figures over earlier ones. Arguments are indexed without a
// length check, so each command must already carry the numbers its kind needs.
void drawInto(Graphics& g, const std::vector<art::DrawCommand>& cmds) {
    for (const auto& c : cmds) {
        const auto& a = c.args;
        if (c.style.stroke) {
            g.lineStyle(c.style.strokeWidth, *c.style.stroke, c.style.strokeAlpha);
        } else {
            // The line style carries over from one figure to the next, so a figure without a
            // stroke has to clear it explicitly.
            g.lineStyle();
        }
        if (c.style.fill) {
            g.beginFill(*c.style.fill, c.style.fillAlpha);
        }
        switch (c.kind) {
            case art::ShapeKind::Rect:
                g.drawRect(a[0], a[1], a[2], a[3]);
                break;
            case art::ShapeKind::RoundRect:
                // With five numbers the corner is as high as it is wide: [0, 0, 50, 20, 8] gives 8
                // by 8 corners.
                g.drawRoundRect(a[0], a[1], a[2], a[3], a[4], a.size() > 5 ? a[5] : a[4]);
                break;
            case art::ShapeKind::Ellipse:
                g.drawEllipse(a[0], a[1], a[2], a[3]);
                break;
            case art::ShapeKind::Circle:
                g.drawCircle(a[0], a[1], a[2]);
                break;
            case art::ShapeKind::Wedge:
                g.drawWedge(a[0], a[1], a[2], a[3], a[4]);
                break;
            case art::ShapeKind::Polygon:
            case art::ShapeKind::Polyline:
            case art::ShapeKind::Line:
                // The first pair is the starting point and the loop draws to each later pair; a
                // polygon then returns to the start. For [0, 0, 10, 0, 10, 10] the lines go to
                // (10, 0), (10, 10) and, for a polygon, back to (0, 0). A lone last number is
                // ignored.
                g.moveTo(a[0], a[1]);
                for (std::size_t i = 2; i + 1 < a.size(); i += 2) {
                    g.lineTo(a[i], a[i + 1]);
                }
                if (c.kind == art::ShapeKind::Polygon) {
                    g.lineTo(a[0], a[1]);
                }
                break;
        }
        if (c.style.fill) {
            g.endFill();
        }
    }
    // Leaves no outline set, so anything drawn later on the same graphics does not inherit the
    // last figure's stroke.
    g.lineStyle();
}

// The result is const because many objects copy from it; an empty list gives a drawing without
// figures, not null.
std::shared_ptr<const Graphics> compileDrawing(const std::vector<art::DrawCommand>& cmds) {
    auto g = std::make_shared<Graphics>();
    drawInto(*g, cmds);
    return g;
}

// Used both for making fields and for listing formats, so the two agree. An alignment other than
// "center" or "right" becomes left.
TextFormat formatOf(const art::TextSpec& t) {
    TextFormat f;
    f.font = t.font;
    f.size = t.size;
    f.bold = t.bold;
    f.color = t.color;
    f.align = t.align == "center"  ? TextAlign::Center
              : t.align == "right" ? TextAlign::Right
                                   : TextAlign::Left;
    f.letterSpacing = t.letterSpacing;
    f.kerning = t.kerning;
    return f;
}

// The spec and format are captured by value, since the factory is kept in a timeline and runs long
// after loading has finished. The box's x and y are not applied here; addBatch adds them to the
// keyframes.
Factory textFactory(const art::TextSpec& spec, bool mouseEnabled) {
    const TextFormat format = formatOf(spec);
    return [spec, format, mouseEnabled]() -> std::shared_ptr<DisplayObject> {
        auto tf = std::make_shared<TextField>();
        tf->setDefaultTextFormat(format);
        tf->setTextFormat(format);
        tf->setMultiline(spec.multiline);
        tf->setWordWrap(spec.wordWrap);
        tf->setType(spec.input ? TextFieldType::Input : TextFieldType::Dynamic);
        tf->setSelectable(spec.selectable);
        tf->setMaxChars(spec.maxChars);
        if (!spec.restrict.empty()) {
            tf->setRestrict(spec.restrict);
        }
        tf->setEmbedFonts(true);
        tf->setWidth(spec.width);
        tf->setHeight(spec.height);
        tf->setText(spec.text);
        if (spec.autoSize != "none") {
            tf->setAutoSize(spec.autoSize == "center"  ? AutoSize::Center
                            : spec.autoSize == "right" ? AutoSize::Right
                                                       : AutoSize::Left);
        }
        tf->setMouseEnabled(mouseEnabled);
        return tf;
    };
}

// The offset shifts every key alike: a key at x 10 with dx 5 becomes 15, so a tween between keys
// keeps its distance.
Keyframe toKeyframe(const art::Key& k, double dx, double dy) {
    Keyframe f;
    f.frame = k.frame;
    f.x = k.x + dx;
    f.y = k.y + dy;
    f.scaleX = k.scaleX;
    f.scaleY = k.scaleY;
    f.rotation = k.rotation;
    f.alpha = k.alpha;
    f.visible = k.visible;
    f.tween = k.tween;
    return f;
}

// Sets only what the art states, so values the object already has, for example from a bound class,
// stay where the art is silent. Button mode is skipped for an object that is not a sprite.
void applyLooks(DisplayObject& o, const art::Looks& looks) {
    if (!looks.filters.empty()) {
        o.setFilters(looks.filters);
    }
    if (looks.blendMode != BlendMode::Normal) {
        o.setBlendMode(looks.blendMode);
    }
    if (looks.buttonMode) {
        if (Sprite* s = o.asSprite()) {
            s->setButtonMode(*looks.buttonMode);
        }
    }
}

// Turns a failed read into ArtLoadError with the path in front. A missing file gets its own
// wording; other failures pass on the reader's reason.
std::string readArtFile(const std::filesystem::path& file) {
    InputFile in = readInputFile(file, art::kMaxArtFileBytes);
    if (!in.ok()) {
        throw ArtLoadError(
            file.string() + ": " +
            (in.status == InputFile::Status::Missing ? "art file not found" : in.why));
    }
    // The explicit move is needed because a member of a local is not moved automatically on
    // return; without it the whole file text would be copied.
    return std::move(in.bytes);
}

std::string kindName(ArtKind k) {
    switch (k) {
        case ArtKind::Clip:
            return "a clip";
        case ArtKind::Button:
            return "a button";
        case ArtKind::Bitmap:
            return "a bitmap";
    }
    return "art";
}

}  // namespace

// Makes one new object from a compiled entry. It never returns null: whatever cannot be made
// throws MissingArt, which lets the placement factories use the result without a check.
std::shared_ptr<DisplayObject> ArtLibrary::State::instantiate(const Entry& e) const {
    const std::string& name = e.source.name;
    switch (e.kind) {
        case ArtKind::Clip: {
            std::shared_ptr<MovieClip> clip;
            // A bound class supplies the object, and the art then gives it its timeline, drawing
            // and looks. Its constructor therefore runs before the timeline is set.
            if (e.boundClass) {
                clip = e.boundClass();
                if (!clip) {
                    throw MissingArt(name, "the class bound to art \"" + name + "\" made nothing");
                }
                clip->setTimeline(e.timeline);
            } else {
                clip = std::make_shared<MovieClip>(e.timeline);
            }
            if (e.ownDrawing) {
                // A copy, so an instance that draws on itself does not alter the drawing shared by
                // the symbol's other instances.
                clip->graphics() = *e.ownDrawing;
            }
            applyLooks(*clip, std::get<art::ClipSymbol>(e.source.body).looks);
            clip->setSymbolName(name);
            return clip;
        }
        case ArtKind::Button: {
            // All four states are created together with the button, so a state that fails to build
            // fails the whole button.
            auto b = std::make_shared<SimpleButton>(e.up(), e.over(), e.down(), e.hit());
            b->setSymbolName(name);
            return b;
        }
        case ArtKind::Bitmap: {
            if (!bitmapFactory) {
                throw MissingArt(name, "bitmap art \"" + name + "\" needs the drawing layer");
            }
            auto obj = bitmapFactory(name, std::get<art::BitmapSymbol>(e.source.body).file);
            if (!obj) {
                throw MissingArt(name, "bitmap art \"" + name + "\" could not be made");
            }
            obj->setSymbolName(name);
            return obj;
        }
    }
    throw MissingArt(name, "no art named \"" + name + "\"");
}

// Bitmaps work from the start through the default maker, until setBitmapFactory replaces it.
ArtLibrary::ArtLibrary() : state_(std::make_shared<State>()) {
    state_->bitmapFactory = makeLibraryBitmap;
}
// Clips can outlive the library, but once the state is released their symbol placements throw
// MissingArt when next asked to create a child.
ArtLibrary::~ArtLibrary() = default;

void ArtLibrary::loadBuiltInArt(const std::filesystem::path& dataFolder) {
    loadDirectory(dataFolder / "art");
}

// Reads the .json files directly in the folder, not in subfolders, and adds them as one batch, so
// symbols may refer to each other across files in either direction.
void ArtLibrary::loadDirectory(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        throw ArtLoadError(folder.string() + ": art folder not found");
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting makes the load order, and with it which of two
    // duplicates is reported, the same on every machine.
    std::sort(files.begin(), files.end());
    std::vector<art::Symbol> batch;
    for (const auto& f : files) {
        auto syms = art::parseArtFile(readArtFile(f), f.string(), f.parent_path());
        std::move(syms.begin(), syms.end(), std::back_inserter(batch));
    }
    addBatch(std::move(batch));
}

// A batch of its own: its symbols may use each other and those already loaded, but not ones that a
// later load would bring.
void ArtLibrary::loadFile(const std::filesystem::path& file) {
    addBatch(art::parseArtFile(readArtFile(file), file.string(), file.parent_path()));
}

void ArtLibrary::loadText(const std::string& text, const std::string& label,
                          const std::filesystem::path& folder) {
    addBatch(art::parseArtFile(text, label, folder));
}

// Takes the symbols by value because compiling moves them into the entries. The steps depend on
// each other: unique names, then existing references, then the nesting walk, which looks up
// references without testing for absence.
void ArtLibrary::addBatch(std::vector<art::Symbol> symbols) {
    auto& entries = state_->entries;
    // Names: unique across every file.
    std::map<std::string, const art::Symbol*, std::less<>> fresh;
    for (const auto& s : symbols) {
        if (auto it = entries.find(s.name); it != entries.end()) {
            throw ArtLoadError(s.file + ": symbol \"" + s.name + "\" is already defined in " +
                               it->second->source.file);
        }
        // On a duplicate, emplace keeps the earlier symbol and returns it, which is how the
        // message can name the file that defined it first.
        if (auto [it, ok] = fresh.emplace(s.name, &s); !ok) {
            throw ArtLoadError(s.file + ": symbol \"" + s.name + "\" is already defined in " +
                               it->second->file);
        }
    }
    // The batch comes first, then the library. The pointers lead into the symbols parameter, so
    // this may be used only until the compile step moves those symbols away.
    auto lookup = [&](const std::string& n) -> const art::Symbol* {
        if (auto it = fresh.find(n); it != fresh.end()) {
            return it->second;
        }
        if (auto it = entries.find(n); it != entries.end()) {
            return &it->second->source;
        }
        return nullptr;
    };
    // Every symbol used exists.
    for (const auto& s : symbols) {
        const std::string where = s.file + ": symbol \"" + s.name + "\": ";
        if (const auto* clip = std::get_if<art::ClipSymbol>(&s.body)) {
            for (std::size_t i = 0; i < clip->children.size(); ++i) {
                const auto& p = clip->children[i];
                if (p.kind == art::Placement::Kind::Symbol && !lookup(p.symbol)) {
                    throw ArtLoadError(where + "children[" + std::to_string(i) + "]" +
                                       (p.name.empty() ? "" : " \"" + p.name + "\"") +
                                       ": symbol \"" + p.symbol + "\" does not exist");
                }
            }
        } else if (const auto* b = std::get_if<art::ButtonSymbol>(&s.body)) {
            const std::pair<const char*, const art::ButtonState*> states[] = {
                {"up", &b->up}, {"over", &b->over}, {"down", &b->down}, {"hit", &b->hit}};
            for (const auto& [stateName, st] : states) {
                // An empty symbol name means the state has its own drawing, so there is nothing to
                // look up.
                if (!st->symbol.empty() && !lookup(st->symbol)) {
                    throw ArtLoadError(where + stateName + ": symbol \"" + st->symbol +
                                       "\" does not exist");
                }
            }
        }
    }
    // No symbol may contain itself (creating it would never end), and nesting is bounded so
    // creating art never runs deep. Walked with a stack of its own: the depth is the file's.
    std::map<std::string, int, std::less<>> height;  // symbols of the batch done: nesting below
    {
        // One level of the depth-first walk: the symbol, its references, the next one to visit and
        // the greatest height found so far.
        struct Step {
            const art::Symbol* symbol;
            std::vector<std::string> refs;
            std::size_t next = 0;
            int height = 1;
        };
        std::set<std::string, std::less<>> onPath;
        std::vector<Step> stack;
        auto enter = [&](const art::Symbol& s) {
            onPath.insert(s.name);
            stack.push_back(Step{&s, art::referencedSymbols(s)});
        };
        for (const auto& root : symbols) {
            // Already measured as part of an earlier root. Skipping it keeps the walk to one visit
            // per symbol, however many others use it.
            if (height.count(root.name)) {
                continue;
            }
            enter(root);
            while (!stack.empty()) {
                Step& top = stack.back();
                // All references are done, so the height is final and can be passed up. A leaf
                // finishes with 1, its holder gets 2, and the next one up 3. A height of exactly
                // 100 passes and 101 throws.
                if (top.next == top.refs.size()) {
                    const std::string name = top.symbol->name;
                    const int h = top.height;
                    if (h > art::kMaxSymbolNesting) {
                        throw ArtLoadError(top.symbol->file + ": symbol \"" + name +
                                           "\" holds symbols nested more than " +
                                           std::to_string(art::kMaxSymbolNesting) + " deep");
                    }
                    height.emplace(name, h);
                    onPath.erase(name);
                    stack.pop_back();
                    if (!stack.empty()) {
                        stack.back().height = std::max(stack.back().height, h + 1);
                    }
                    continue;
                }
                const std::string ref = top.refs[top.next++];
                // A reference outside the batch is already loaded, and its nesting was measured
                // then. It cannot lead back into this batch, because its own references had to
                // exist when it was loaded.
                if (!fresh.count(ref)) {
                    const int below = entries.find(ref)->second->nesting;
                    top.height = std::max(top.height, below + 1);
                } else if (auto done = height.find(ref); done != height.end()) {
                    // Finished earlier in this batch, so its stored height is used without
                    // entering it again.
                    top.height = std::max(top.height, done->second + 1);
                } else if (onPath.count(ref)) {
                    std::string chain;
                    // The chain starts at the repeated symbol, not at the root. If C leads to A, A
                    // to B and B back to A, the message shows A > B > A and leaves C out.
                    auto start = std::find_if(stack.begin(), stack.end(), [&](const Step& st) {
                        return st.symbol->name == ref;
                    });
                    for (auto it = start; it != stack.end(); ++it) {
                        chain += it->symbol->name + " > ";
                    }
                    throw ArtLoadError(lookup(ref)->file + ": symbol \"" + ref +
                                       "\" contains itself: " + chain + ref);
                } else {
                    // Pushing may move the stack's storage, so `top` must not be used after this;
                    // the loop fetches it again.
                    enter(*lookup(ref));
                }
            }
        }
    }

    // Checked: compile. Entries first, so placements can point at symbols of the same batch.
    std::vector<std::shared_ptr<Entry>> added;
    std::map<std::string, std::shared_ptr<Entry>, std::less<>> batchEntries;
    for (auto& s : symbols) {
        auto e = std::make_shared<Entry>();
        e->source = std::move(s);
        e->library = state_;
        // Every symbol of the batch has a height by now, as each was either a root of the walk or
        // reached from one.
        e->nesting = height.at(e->source.name);
        if (auto it = state_->bindings.find(e->source.name); it != state_->bindings.end()) {
            e->boundClass = it->second;
        }
        batchEntries.emplace(e->source.name, e);
        added.push_back(e);
    }
    auto entryOf = [&](const std::string& n) {
        if (auto it = batchEntries.find(n); it != batchEntries.end()) {
            return it->second;
        }
        return entries.find(n)->second;
    };
    auto symbolFactory = [&](const std::string& n) -> Factory {
        // Only the pointer is taken here, so the target may still be uncompiled, as when a clip
        // refers to a symbol later in the batch. Its contents are read when the factory runs.
        std::weak_ptr<const Entry> weak = entryOf(n);
        return [weak, n]() -> std::shared_ptr<DisplayObject> {
            auto e = weak.lock();
            // Both locks are held for the whole call, so neither the entry nor the library can go
            // away while the object is being made.
            auto lib = e ? e->library.lock() : nullptr;
            if (!e || !lib) {
                throw MissingArt(n, "art \"" + n + "\" is gone with its library");
            }
            return lib->instantiate(*e);
        };
    };
    for (auto& e : added) {
        if (auto* clip = std::get_if<art::ClipSymbol>(&e->source.body)) {
            e->kind = ArtKind::Clip;
            auto def = std::make_shared<TimelineDef>();
            def->frameCount = clip->frames;
            for (const auto& [label, frame] : clip->labels) {
                def->labels.push_back({label, frame});
            }
            def->stopFrames = clip->stops;
            for (const auto& p : clip->children) {
                Placement pl;
                pl.instanceName = p.name;
                pl.firstFrame = p.first;
                pl.lastFrame = p.last;
                double dx = 0;
                double dy = 0;
                switch (p.kind) {
                    case art::Placement::Kind::Symbol: {
                        Factory make = symbolFactory(p.symbol);
                        if (!p.mouseEnabled) {
                            // Wraps the factory instead of changing the symbol, so only this
                            // placement ignores the mouse and other uses of the symbol are
                            // unaffected.
                            make = [make]() {
                                auto obj = make();
                                if (auto* io = obj->asInteractive()) {
                                    io->setMouseEnabled(false);
                                }
                                return obj;
                            };
                        }
                        pl.factory = std::move(make);
                        break;
                    }
                    case art::Placement::Kind::Text:
                        // The box's corner rides on the placement's position.
                        dx = p.text.x;
                        dy = p.text.y;
                        pl.factory = textFactory(p.text, p.mouseEnabled);
                        break;
                    case art::Placement::Kind::Shape:
                        pl.graphics = compileDrawing(p.draw);
                        // A plain shape needs only its graphics. Looks have to be applied to an
                        // object, so in that case a factory that makes a Shape is added.
                        if (p.looks.any()) {
                            pl.factory = [g = pl.graphics]() -> std::shared_ptr<DisplayObject> {
                                auto shape = std::make_shared<Shape>();
                                shape->graphics() = *g;
                                return shape;
                            };
                        }
                        break;
                }
                if (p.looks.any()) {
                    // Runs after the symbol's own looks were applied in instantiate, so where both
                    // set a blend mode the placement's is set last.
                    pl.factory = [make = std::move(pl.factory), looks = p.looks]() {
                        auto obj = make();
                        if (obj) {
                            applyLooks(*obj, looks);
                        }
                        return obj;
                    };
                }
                for (const auto& k : p.keys) {
                    pl.keyframes.push_back(toKeyframe(k, dx, dy));
                }
                // One placement is pushed per child, in the same order; the mask and hit area
                // indexes below rely on the two lists matching.
                def->placements.push_back(std::move(pl));
            }
            // Masks and the hit area name children; the first child of that name is meant.
            auto indexOf = [&](const std::string& n) {
                for (std::size_t i = 0; i < clip->children.size(); ++i) {
                    if (clip->children[i].name == n) {
                        return static_cast<int>(i);
                    }
                }
                return -1;
            };
            for (std::size_t i = 0; i < clip->children.size(); ++i) {
                if (!clip->children[i].mask.empty()) {
                    def->placements[i].maskPlacement = indexOf(clip->children[i].mask);
                }
            }
            if (!clip->hitArea.empty()) {
                def->hitAreaPlacement = indexOf(clip->hitArea);
            }
            e->timeline = std::move(def);
            if (!clip->draw.empty()) {
                e->ownDrawing = compileDrawing(clip->draw);
            }
        } else if (auto* b = std::get_if<art::ButtonSymbol>(&e->source.body)) {
            e->kind = ArtKind::Button;
            // A state without a symbol gets a Shape with its own drawing. The drawing is compiled
            // once here and copied into each new shape.
            auto stateFactory = [&](const art::ButtonState& st) -> Factory {
                if (!st.symbol.empty()) {
                    return symbolFactory(st.symbol);
                }
                auto g = compileDrawing(st.draw);
                return [g]() -> std::shared_ptr<DisplayObject> {
                    auto shape = std::make_shared<Shape>();
                    shape->graphics() = *g;
                    return shape;
                };
            };
            e->up = stateFactory(b->up);
            e->over = stateFactory(b->over);
            e->down = stateFactory(b->down);
            e->hit = stateFactory(b->hit);
        } else {
            e->kind = ArtKind::Bitmap;
        }
    }
    // Last, after everything that can reject the batch. The index's key views the name inside the
    // heap-allocated entry, not the loop's pointer, so it stays valid after `added` is gone.
    for (auto& e : added) {
        state_->byName.emplace(e->source.name, e.get());
        entries.emplace(e->source.name, e);
    }
}

// Null when there is no such symbol. The pointer is borrowed from the library and must not outlive
// it.
const ArtLibrary::Entry* ArtLibrary::find(std::string_view name) const {
    const auto it = state_->byName.find(name);
    return it == state_->byName.end() ? nullptr : it->second;
}

bool ArtLibrary::has(std::string_view name) const {
    return find(name) != nullptr;
}

std::optional<ArtKind> ArtLibrary::kindOf(std::string_view name) const {
    auto e = find(name);
    if (!e) {
        return std::nullopt;
    }
    return e->kind;
}

// In sorted order, as the map keeps them.
std::vector<std::string> ArtLibrary::names() const {
    std::vector<std::string> out;
    out.reserve(state_->entries.size());
    for (const auto& [n, e] : state_->entries) {
        out.push_back(n);
    }
    return out;
}

// Collects the distinct formats of the text children of all loaded clips. Of several texts with
// the same key, only the first one's format is returned.
std::vector<TextFormat> ArtLibrary::textFormats() const {
    std::vector<TextFormat> out;
    std::set<std::string> seen;
    for (const auto& [n, e] : state_->entries) {
        const auto* clip = std::get_if<art::ClipSymbol>(&e->source.body);
        if (clip == nullptr) {
            continue;
        }
        for (const auto& p : clip->children) {
            if (p.kind != art::Placement::Kind::Text) {
                continue;
            }
            const TextFormat f = formatOf(p.text);
            // Letter spacing and kerning are added to the font description so that formats
            // differing only in those stay separate.
            const std::string key = PangoMeasurer::fontDescription(f) + "|" +
                                    std::to_string(f.letterSpacing) + (f.kerning ? "k" : "-");
            if (seen.insert(key).second) {
                out.push_back(f);
            }
        }
    }
    return out;
}

const art::Symbol* ArtLibrary::symbol(std::string_view name) const {
    auto e = find(name);
    return e ? &e->source : nullptr;
}

// The shared path of the create functions. Without a kind any art will do; with one, a mismatch
// throws a message such as: art "x" is a button, not a clip.
std::shared_ptr<DisplayObject> ArtLibrary::make(std::string_view name,
                                                std::optional<ArtKind> kind) const {
    auto e = find(name);
    if (!e) {
        throw MissingArt(std::string(name), "no art named \"" + std::string(name) + "\"");
    }
    if (kind && e->kind != *kind) {
        throw MissingArt(std::string(name), "art \"" + std::string(name) + "\" is " +
                                                kindName(e->kind) + ", not " + kindName(*kind));
    }
    return state_->instantiate(*e);
}

std::shared_ptr<DisplayObject> ArtLibrary::create(std::string_view name) const {
    return make(name, std::nullopt);
}

std::shared_ptr<MovieClip> ArtLibrary::createClip(std::string_view name) const {
    // The static cast relies on make having checked the kind, and on instantiate returning a
    // MovieClip for every clip, bound or not.
    return std::static_pointer_cast<MovieClip>(make(name, ArtKind::Clip));
}

std::shared_ptr<SimpleButton> ArtLibrary::createButton(std::string_view name) const {
    return std::static_pointer_cast<SimpleButton>(make(name, ArtKind::Button));
}

std::shared_ptr<DisplayObject> ArtLibrary::tryCreate(std::string_view name) const {
    // Null means only that the name is unknown. Art that exists but cannot be made still throws
    // MissingArt.
    return has(name) ? make(name, std::nullopt) : nullptr;
}

std::shared_ptr<MovieClip> ArtLibrary::tryCreateClip(std::string_view name) const {
    // An unknown name has no kind and so compares unequal to Clip; unknown names and other kinds
    // both give null.
    return kindOf(name) == ArtKind::Clip ? createClip(name) : nullptr;
}

// Works before or after the symbol is loaded. Nested placements read the entry when they create,
// so a new binding also reaches timelines already compiled; existing objects keep their class.
// Binding again replaces the earlier factory.
void ArtLibrary::bindClass(std::string symbol, ClassFactory factory) {
    if (auto it = state_->entries.find(symbol); it != state_->entries.end()) {
        // Copied here because the factory is still needed for the bindings, where it is moved.
        it->second->boundClass = factory;
    }
    state_->bindings[std::move(symbol)] = std::move(factory);
}

// Tells whether a class was bound to the name, even if no such symbol is loaded.
bool ArtLibrary::isBound(std::string_view symbol) const {
    return state_->bindings.find(symbol) != state_->bindings.end();
}

// An empty factory is allowed: creating a bitmap then throws MissingArt, and warmBitmaps does
// nothing.
void ArtLibrary::setBitmapFactory(BitmapFactory factory) {
    state_->bitmapFactory = std::move(factory);
}

// Runs the factory once for each bitmap symbol and drops the result, so it helps only as far as
// the factory itself keeps what it loaded.
void ArtLibrary::warmBitmaps() const {
    if (!state_->bitmapFactory) {
        return;
    }
    for (const auto& [name, e] : state_->entries) {
        if (e->kind != ArtKind::Bitmap) {
            continue;
        }
        // Caught per bitmap, so one that fails does not stop the rest from being tried.
        try {
            state_->bitmapFactory(name, std::get<art::BitmapSymbol>(e->source.body).file);
        } catch (const std::exception&) {
            // Said with its reason where the art is used.
        }
    }
}

}  // namespace host
