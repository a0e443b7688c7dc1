#pragma once
// The intro film of a new career, played on the game stage with the chosen worker in its
// scenes, music cues at fixed frames and a skip button; its end sets up day 1.
#include <memory>

#include "host/ScopedListener.h"

class introMC;

namespace tacoGame {

class GameModule;

class IntroScreen {
  public:
    static constexpr const char* artSymbol = "introMC";
    static constexpr int firstSceneFrame = 2;  // the film's first scene, the worker in it
    static constexpr int otherMusicFrame = 542;
    static constexpr int grillMusicFrame = 770;
    static constexpr int orderMusicFrame = 1060;
    static constexpr int silenceFrame = 1303;

    // The film's first scene, with the chosen worker, drawn ahead; nothing of it plays.
    static void drawFirstSceneAhead(GameModule& game);

    explicit IntroScreen(GameModule& game);
    ~IntroScreen();
    IntroScreen(const IntroScreen&) = delete;
    IntroScreen& operator=(const IntroScreen&) = delete;

    void destroy();

    std::shared_ptr<introMC> clip;
    bool didSkip() const { return didSkip_; }

  private:
    // The film's art, made by its class.
    static std::shared_ptr<introMC> makeFilm(GameModule& game);
    void setupScreen();
    void checkFrame();
    void clickSkip();
    void endIntro();

    GameModule& gameObj;
    bool didSkip_ = false;
    host::ScopedListener frameListener_;
    host::ScopedListener skipListener_;
};

}  // namespace tacoGame
