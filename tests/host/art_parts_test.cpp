// Required parts of created art: found by path and kind, or one MissingArt naming the symbol
// and the part.
#include <gtest/gtest.h>

#include <string>

#include "host/ArtLibrary.h"
#include "host/ArtParts.h"
#include "host/MovieClip.h"
#include "host/TextField.h"

namespace host {
namespace {

// Builds a panel holding a nested clip and checks that requirePart returns the very objects the
// ordinary lookups find, or throws MissingArt with the symbol's name and a message giving the
// path.
const char* testArt = R"({
  "symbols": {
    "dot": {"draw": [{"circle": [0, 0, 5], "fill": "#ff0000"}]},
    "alertMC": {"children": [{"text": "0", "name": "num_txt", "box": [0, 0, 20, 20]}]},
    "panelMC": {"children": [{"symbol": "alertMC", "name": "alert"},
                             {"symbol": "dot", "name": "spot"}]}
  }
})";

TEST(ArtParts, FindsARequiredPartByPathAndKindOrNamesWhatIsMissing) {
    ArtLibrary lib;
    lib.loadText(testArt, "parts.json");
    auto panel = lib.createClip("panelMC");
    TextField& num = requirePart<TextField>(*panel, "alert/num_txt");
    EXPECT_EQ(&num, panel->find("alert/num_txt"));
    // With no type argument the kind is not narrowed, so a clip is accepted.
    EXPECT_EQ(&requirePart(*panel, "spot"), panel->getChildByName("spot"));

    struct Case {
        const char* path;
        const char* message;
    };
    // The first path leads to nothing; the second finds a child, but it is a clip and not a
    // TextField.
    for (const Case& c : {Case{"alert/count_txt", "panelMC: no part \"alert/count_txt\""},
                          Case{"alert", "panelMC: part \"alert\" is of another kind"}}) {
        try {
            requirePart<TextField>(*panel, c.path);
            ADD_FAILURE() << c.path << " did not throw";
        } catch (const MissingArt& e) {
            EXPECT_EQ(e.name(), "panelMC");
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // Below a child, the message names the child's symbol.
    auto* alert = panel->child<MovieClip>("alert");
    ASSERT_NE(alert, nullptr);
    // The inner handler checks the name and rethrows; without EXPECT_THROW around it, a call that
    // threw nothing would pass unnoticed.
    EXPECT_THROW(
        {
            try {
                requirePart(*alert, "nothing");
            } catch (const MissingArt& e) {
                EXPECT_EQ(e.name(), "alertMC");
                throw;
            }
        },
        MissingArt);
}

}  // namespace
}  // namespace host
