/*
 * Shows a message banner on the game, reusing the one already there if it can be found by name.
 * The banner is hidden when its time runs out or it is clicked, but it stays a child of the game,
 * which is how the next call finds it again.
 */
#include "tacoGame/utils/SaveNotice.h"

#include <memory>

#include "host/Event.h"
#include "host/Sprite.h"
#include "host/Stage.h"
#include "host/TextField.h"
#include "tacoGame/core/GameModule.h"

namespace tacoGame {

namespace {

class Banner : public host::Sprite {
  public:
    Banner() {
        setName("saveNotice");
        graphics().beginFill(0x7a1010, 0.92);
        graphics().drawRoundRect(0, 0, width_, height_, 12, 12);
        graphics().endFill();
        auto text = std::make_shared<host::TextField>();
        text->setName("message_txt");
        host::TextFormat format;
        format.font = "Arial";
        format.size = 15;
        format.bold = true;
        format.color = 0xffffff;
        format.align = host::TextAlign::Center;
        text->setDefaultTextFormat(format);
        text->setMultiline(true);
        text->setWordWrap(true);
        text->setWidth(width_ - 20);
        text->setHeight(height_ - 12);
        text->setPosition(10, 8);
        text->setMouseEnabled(false);
        // Taken before the move below, which empties the shared pointer.
        text_ = text.get();
        addChild(std::move(text));
        setButtonMode(true);
        addEventListener(host::ev::click, [this](host::Event&) { setVisible(false); });
        // Hidden, not removed: the listener must not outlive the banner it runs in.
        addEventListener(host::ev::enterFrame, [this](host::Event&) {
            // Counts down only while visible. From 300, the banner hides on the 300th enterFrame
            // event after the message was set.
            if (visible() && --framesLeft_ <= 0) {
                setVisible(false);
            }
        });
    }

    void say(const std::string& message, double stageWidth) {
        text_->setText(message);
        // Centres the banner: on a stage 640 wide it sits at x = (640 - 460) / 2 = 90.
        setPosition((stageWidth - width_) / 2, 12);
        // Restarts the full count, so a message that replaces another gets its whole time.
        framesLeft_ = SaveNotice::shownFrames;
        setVisible(true);
    }

  private:
    static constexpr double width_ = 460;
    static constexpr double height_ = 64;
    host::TextField* text_ = nullptr;
    int framesLeft_ = 0;
};

}  // namespace

void SaveNotice::show(GameModule& game, const std::string& message) {
    std::shared_ptr<Banner> banner;
    if (auto* shown = game.getChildByName("saveNotice")) {
        // The name lookup gives a plain pointer, so the owning one is fetched by index. A child of
        // another class under this name casts to null and a new banner is made.
        banner = std::dynamic_pointer_cast<Banner>(game.childPtrAt(game.getChildIndex(*shown)));
    }
    if (!banner) {
        banner = std::make_shared<Banner>();
    }
    game.addChild(banner);  // on top of every layer, the border art included
    const host::Stage* stage = game.stage();
    banner->say(message, stage ? stage->stageWidth() : 640);
}

}  // namespace tacoGame
