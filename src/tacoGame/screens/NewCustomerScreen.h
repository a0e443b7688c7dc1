#pragma once
// The announcement before a day: the card of a customer who comes for the first time, or, while
// the roster's last customer still waits for every regular's gold seal, the notice with the
// gold seal (it wins when both are due).
#include <memory>

#include "tacoGame/screens/PlayedOnceScreen.h"

namespace tacoGame {

class NewCustomerScreen : public PlayedOnceScreen {
  public:
    explicit NewCustomerScreen(GameModule& game);

    // The notice rather than a customer's card.
    bool isNotice() const { return notice_; }
    void destroy();

    // The card's customer figure, overjoyed; null for the notice.
    std::shared_ptr<host::MovieClip> customerClip;

  protected:
    void finished() override;

  private:
    void buildCustomer(int number);

    bool notice_;
};

}  // namespace tacoGame
