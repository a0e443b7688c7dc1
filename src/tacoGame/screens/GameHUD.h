#pragma once
// The working day's overlay: station tabs, pause/menu/mute buttons, alerts, the ticket holder,
// the training clip with its warnings and one-time tips, and the cover that fades between
// stations. Every station change goes through startTransition.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "host/ScopedListener.h"
#include "tacoGame/screens/Stations.h"

namespace host {
class DisplayObject;
class MovieClip;
class TextField;
}  // namespace host

namespace tacoGame {

class GameModule;

class GameHUD {
  public:
    // The card of the training day's steps, one frame a step.
    static constexpr const char* trainingSymbol = "trainingMC";
    static constexpr int redrawAheadEvery = 60;  // frames between stations drawn ahead again

    explicit GameHUD(GameModule& game);
    ~GameHUD();
    GameHUD(const GameHUD&) = delete;
    GameHUD& operator=(const GameHUD&) = delete;

    void startHUD();
    void startTransition(StationId target, bool instant = false);
    void updateHUD();
    void disableStationButtons();
    void enableStationButtons();
    void showCustomerAlert();
    // The counter is shown: its door-chime alert goes.
    void hideCustomerAlert() const;
    void showTimerAlert(int column);
    void hideTimerAlerts();
    void showContextTraining(std::string_view tip);
    void removeContextTraining();
    void showTrainingWarning(std::string_view label);
    bool canClickInTraining(const host::Event& e) const;
    void updateMuteButton();
    void destroy();
    // A change of station runs and goes to `station`.
    bool changeRunningTo(StationId station) const;

    void clickOrder(host::Event& e);
    void clickGrill(host::Event& e);
    void clickBuild(host::Event& e);
    void clickPause(host::Event& e);
    void clickMenu(host::Event& e);
    void clickMute(host::Event& e);
    void clickUnmute(host::Event& e);

    // Whole fade steps taken by the cover (0 clear, up to the steps of a full fade).
    int coverSteps() const { return coverSteps_; }
    // The frame-rate readout; null once the HUD is destroyed.
    host::TextField* fpsText() const;

    GameModule& gameObj;
    std::shared_ptr<host::MovieClip> clip;
    StationId currentStation = StationId::none;
    bool duringTransition = false;
    std::shared_ptr<host::MovieClip> trainingClip;
    std::string whichContextTraining = "none";
    int timersGoingOff = 0;

  private:
    void triggerTransition();
    void createTrainingClip();
    void setCover(int steps);
    void setChildVisible(std::string_view name, bool visible) const;
    // A named part of "hudMC" the HUD works with (its buttons, cover, alerts and the stations'
    // tabs and rings), looked up once when the HUD is made.
    host::DisplayObject& part(std::string_view name) const;
    void hideRings() const;
    void setTabsVisible(bool visible) const;
    void drawAheadOf(StationId target) const;
    // Between changes, the stations not shown are drawn ahead again in turn, one every
    // `redrawAheadEvery` frames: the drawing cache drops what has not shown for a while, and a
    // change's cover closes in too few frames to draw a whole station.
    void keepStationsDrawnAhead();
    void listen(std::string_view button, void (GameHUD::*handler)(host::Event&));
    // A tab's click: the sound, then the change when it is allowed.
    void clickTab(StationId station, const host::Event& e);
    // The tabs and the pause buttons wait for startHUD: the pre-day panel slides in over a HUD
    // that is already built, and a change or a pause asked for before the day starts would
    // drop the day's first switch to the counter or pause a day that is not running.
    bool acceptsStationClicks() const { return started_; }

    StationId transitionToScreen = StationId::none;
    double transitionSpeed = 0.2;
    bool switchedTransition = false;
    bool started_ = false;
    // The cover's opacity counted in whole steps of transitionSpeed, so rounding never adds a
    // frame to a change.
    int stepsToFull_;
    int coverSteps_ = 0;
    int framesToRedrawAhead_ = redrawAheadEvery;
    std::size_t nextRedrawnAhead_ = 0;  // the station table's row asked for next
    host::ListenerGroup listeners_;
    std::map<std::string_view, host::DisplayObject*> parts_;
    host::DisplayObject* transition_ = nullptr;
    host::TextField* doorchimeCount_ = nullptr;
    host::TextField* fpsText_ = nullptr;
};

}  // namespace tacoGame
