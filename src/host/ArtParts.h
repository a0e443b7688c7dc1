#pragma once
// The named parts of created art, looked up by path ("a/b/c") once, when the code that uses
// them is built. A part the code needs goes through requirePart: missing, or of another kind
// than asked for, it throws MissingArt with one line naming the symbol and the part, so broken
// art stops at creation instead of being skipped later. A part that may be absent is looked up
// with the container's own find / findAs, which answer null.
#include <string>
#include <string_view>

#include "host/ArtLibrary.h"
#include "host/DisplayObjectContainer.h"

namespace host {

// The symbol a message names: the art the root was made from, else its instance name.
inline std::string artSymbolOf(const DisplayObject& root) {
    if (!root.symbolName().empty()) {
        return root.symbolName();
    }
    return root.name().empty() ? std::string("(unnamed art)") : root.name();
}

template <class T = DisplayObject>
T& requirePart(const DisplayObjectContainer& root, std::string_view path) {
    DisplayObject* found = root.find(path);
    if (auto* part = dynamic_cast<T*>(found)) {
        return *part;
    }
    std::string symbol = artSymbolOf(root);
    std::string message =
        symbol + ": " +
        (found == nullptr ? "no part \"" + std::string(path) + "\""
                          : "part \"" + std::string(path) + "\" is of another kind");
    throw MissingArt(std::move(symbol), message);
}

}  // namespace host
