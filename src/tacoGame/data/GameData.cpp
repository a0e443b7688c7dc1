/*
 * Holds the shop catalogue and looks items up by number or by tag, and finds hats by name. Item
 * numbers start at 1 and come from the row order of catalogue(), so number n sits at shopItems[n -
 * 1]. Tag lookups go through getUpgradeIndexFromTag, which turns a tag into such a number. The
 * static hat table is worked out from the same catalogue, so hats and shop items agree without
 * numbers written by hand.
 */
#include "tacoGame/data/GameData.h"

namespace tacoGame {

// Row order is the item number: the doorbell is 1 and the crown 36. Save slots keep a list by shop
// item number, so inserting or moving a row would hand existing entries to other items. Tags must
// stay unique, because lookups stop at the first match.
std::vector<Upgrade> GameData::catalogue() {
    // clang-format off
    return {
        {"doorbell", "Doorbell", 3000, "Alert When Customers Enter", "You'll hear when new customers enter, no matter where you are.", 0, false},
        {"cactus", "Cactus", 1000, "Improves Waiting Score", "From south of the border.", 2, true},
        {"guacposter", "Guac Poster", 500, "Improves Waiting Score", "Avocadelicious!", 2, true},
        {"beansposter", "Beans Poster", 800, "Improves Waiting Score", "The musical fruit.", 2, true},
        {"hardsign", "Hard Taco Sign", 2500, "Improves Building Score", "Get a better score on orders for Hard Tacos!", 0, true},
        {"softsign", "Soft Taco Sign", 2500, "Improves Building Score", "Get a better score on orders for Soft Tacos!", 0, true},
        {"pitasign", "Pita Sign", 2500, "Improves Building Score", "Get a better score on orders for Pita Tacos!", 0, true},
        {"pepperlights", "Pepper Lights", 6000, "Improves Waiting Score", "Spicy and flashy!", 4, true},
        {"goldspatula", "Gold Spatula", 10000, "+ Grill Score, Flips Faster", "Flips meat twice as fast!", 0, false},
        {"goldknife", "Gold Knife", 10000, "+ Grill Score, Cuts Faster", "Cuts meats twice as fast!", 0, false},
        {"mysteryposter", "Mystery Poster", 2000, "Improves Waiting Score", "What's in the secret sauce?", 2, true},
        {"sandorioposter", "Sandorio Poster", 2000, "Improves Waiting Score", "You know you like burgers too!", 3, true},
        {"vantucciposter", "Vantucci Poster", 5000, "+ Waiting Score, + Vantucci Tips", "Promote the Vantucci Family Quartet! The Vantuccis will also tip higher when they visit!", 2, true},
        {"onionposter", "Onion Ring Poster", 5000, "Improves Waiting Score", "The Infamous Onion Ring returns!", 2, true},
        {"ceilingfan", "Ceiling Fan", 15000, "Improves Waiting Score", "Cool your customers off with this.", 4, true},
        {"bigplant", "Desert Plant", 2500, "Improves Waiting Score", "A spiky plant from the desert.", 3, true},
        {"smallplant", "Small Plant", 1300, "Improves Waiting Score", "A small desert plant.", 2, true},
        {"leafyplant", "Leafy Plant", 4000, "Improves Waiting Score", "A large, leafy desert plant.", 3, true},
        {"tv", "TV", 15000, "Improves Waiting Score", "Keep your customers entertained while they wait.", 6, true},
        {"newspaper", "Newspaper Stand", 8000, "Improves Waiting Score", "Customers can catch up on the news while they wait.", 4, true},
        {"arcade", "Arcade Cabinet", 40000, "Improves Waiting Score", "Keep 'em busy with Rusty Sarvell's arcade game!", 8, true},
        {"gumball", "Gumball Machine", 12000, "Improves Waiting Score", "Delicious gumballs while you wait.", 3, true},
        {"jukebox", "Jukebox", 50000, "Improves Waiting Score", "Jazz up the place with some tunes.", 8, true},
        {"coffee", "Coffee Stand", 6500, "Improves Waiting Score", "A pick-me-up for waiting customers.", 3, true},
        {"beefalarm", "Beef Alarm", 9000, "Alerts When Cooking Beef", "Sets an alarm for flipping beef and when it's done cooking.", 0, false},
        {"chickenalarm", "Chicken Alarm", 9000, "Alerts When Cooking Chicken", "Sets an alarm for flipping chicken, cutting, and when it's done cooking.", 0, false},
        {"porkalarm", "Pork Alarm", 9000, "Alerts When Cooking Pork", "Sets an alarm for flipping pork, cutting, and when it's done cooking.", 0, false},
        {"steakalarm", "Steak Alarm", 9000, "Alerts When Cooking Steak", "Sets an alarm for cutting steak and when it's done cooking.", 0, false},
        {"topburner", "Extra Burner", 15000, "Cooks Meat", "An extra stove burner for cooking.", 0, false},
        {"bottomburner", "Extra Burner", 20000, "Cooks Meat", "Another extra stove burner for cooking.", 0, false},
        {"hypnoclock", "Hypno-Clock", 8000, "Improves Waiting Score", "Looks like time is flying backwards!", 4, true},
        {"tacohat", "Taco Hat", 6000, "Wearable", "So proud, you even wear the tacos!", 0, false},
        {"sombrero", "Sombrero", 12000, "Wearable", "Borrowed from a Mariachi band", 0, false},
        {"chefhat", "Chef Hat", 18000, "Wearable", "Just like Zanbo!", 0, false},
        {"viking", "Viking Helmet", 30000, "Wearable", "Show that you're loco!", 0, false},
        {"crown", "Royal Crown", 100000, "Wearable", "Proof that you're Taco Royalty!", 0, false},
    };
    // clang-format on
}

// Builds its own catalogue because shopItems belongs to an object and none need exist yet. The
// hats come out as 0, 32, 33, 34, 35 and 36; the visor matches no tag and keeps the 0 from the
// empty initialiser. It is filled during static initialisation, so static initialisers in other
// source files must not rely on it.
const std::array<int, 6> GameData::hatShopIDs = [] {
    const std::vector<Upgrade> items = catalogue();
    std::array<int, 6> out{};
    for (std::size_t i = 0; i < hats.size(); ++i) {
        for (std::size_t n = 0; n < items.size(); ++n) {
            if (items[n].tag == hats[i].name) {
                out[i] = static_cast<int>(n) + 1;
            }
        }
    }
    return out;
}();

// shopItems is const, so it has to be filled here in the initialiser list; each GameData carries
// its own copy.
GameData::GameData(GameModule& game) : shopItems(catalogue()), gameObj(game) {
    (void)gameObj;
}

std::optional<Upgrade> GameData::getUpgradeFromBonusIndex(int n) const {
    // Testing n < 1 first keeps a negative number from being cast to a huge unsigned one. So 1
    // gives the doorbell, 36 the crown, and 0 or 37 nothing.
    if (n < 1 || static_cast<std::size_t>(n) > shopItems.size()) {
        return std::nullopt;
    }
    return shopItems[static_cast<std::size_t>(n) - 1];
}

// The tag is the key, not the shown name: two rows are both called "Extra Burner" and only
// "topburner" (29) and "bottomburner" (30) tell them apart. The visor has no row, so it gives -1.
int GameData::getUpgradeIndexFromTag(std::string_view tag) const {
    for (std::size_t i = 0; i < shopItems.size(); ++i) {
        if (shopItems[i].tag == tag) {
            return static_cast<int>(i) + 1;
        }
    }
    return -1;
}

std::optional<Upgrade> GameData::getUpgradeFromTag(std::string_view tag) const {
    const int number = getUpgradeIndexFromTag(tag);
    if (number < 0) {
        return std::nullopt;
    }
    // Works on a copy, as the catalogue itself is const. For "tv" the number is 19, the row is
    // shopItems[18], and index becomes 19. getUpgradeFromBonusIndex returns its row without this
    // step.
    Upgrade item = shopItems[static_cast<std::size_t>(number) - 1];
    item.index = number;
    return item;
}

// Positions count from 0, unlike item numbers: the visor is 0 and the crown 5. As 0 is a real
// position, a miss has to be an empty optional.
std::optional<std::size_t> GameData::hatPosition(std::string_view hat) {
    for (std::size_t i = 0; i < hatNames.size(); ++i) {
        if (hatNames[i] == hat) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace tacoGame
