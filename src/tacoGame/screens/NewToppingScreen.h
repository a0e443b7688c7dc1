#pragma once
// The announcement of a newly unlocked item, one item per day: its shown name and picture. The
// item-unlock badges are recounted here, and the item is marked announced.
#include <string>

#include "tacoGame/screens/PlayedOnceScreen.h"

namespace tacoGame {

class NewToppingScreen : public PlayedOnceScreen {
  public:
    explicit NewToppingScreen(GameModule& game);

    std::string item;

  protected:
    void finished() override;
};

}  // namespace tacoGame
