#pragma once
// The grill station: the burners, the day's pans of meat, the spatula and the knife, the three
// shell slots that take the poured meat, and the sizzle. Its update runs on every frame of the
// day, shown or not, so meat keeps cooking while the player is elsewhere.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tacoGame/screens/StationScreen.h"

namespace host {
class DisplayObject;
class MovieClip;
class SoundChannel;
class Sprite;
}  // namespace host

namespace tacoGame {

class Knife;
class MeatData;
class Pan;
class Spatula;
class Taco;

class GrillScreen : public StationScreen {
  public:
    explicit GrillScreen(GameModule& game);
    ~GrillScreen() override;

    void updateScreen() override;

    void addPan(const std::string& meat);
    // Takes the pan out of the list (when it is there) and destroys it.
    void removePan(Pan& pan);
    // Burner (c, r) holds no grilling pan other than `pan`, and exists.
    bool isBurnerFree(int column, int row, const Pan* pan = nullptr) const;
    std::shared_ptr<Taco> createTaco(const std::string& shell, std::shared_ptr<MeatData> meat,
                                     double x, double y);
    bool canSwitchAfterTaco();
    void resetShells();
    // Silences the sizzle at once when the pause menu opens.
    void quietSoundWhenPaused();
    // The slot "taco_" + shell of the grill clip.
    host::MovieClip* shellSlot(std::string_view shell) const;

    // A chicken cut came due while the grill was hidden.
    bool readyToTrainCutting = false;

    std::unique_ptr<Spatula> spatula;
    std::unique_ptr<Knife> knife;

    static constexpr int grillAmountWide = 3;
    static constexpr int grillAmountHigh = 2;
    static constexpr double grillStartX = 130;
    static constexpr double grillStartY = 192;
    static constexpr double grillSizingX = 117;
    static constexpr double grillSizingY = 90;
    static constexpr double trashSpotX = 500;
    static constexpr double trashSpotY = 320;
    static constexpr double shellNudgeX = 172;
    static constexpr double shellNudgeY = 100;
    static constexpr int flameCount = 6;
    static constexpr double volumeStep = 0.01;
    static constexpr double hiddenVolume = 0.04;
    static constexpr double fullVolumePans = 6;

    bool hasTopBurner = false;
    bool hasBottomBurner = false;

    // Bottom to top inside the clip's `panholder`.
    std::shared_ptr<host::Sprite> backpansMC;
    std::shared_ptr<host::Sprite> backburnersMC;
    std::shared_ptr<host::Sprite> frontburnersMC;
    std::shared_ptr<host::Sprite> tacoholderMC;
    std::shared_ptr<host::Sprite> movingMC;

    bool switchAfterTaco = true;
    std::shared_ptr<host::SoundChannel> grillSound;
    double grillVolume = 0;
    std::vector<std::shared_ptr<Pan>> pans;

  protected:
    void onActivate() override;
    void onDestroy() override;

  private:
    void checkBurners();

    // Parts of the clip, looked up once.
    std::array<host::MovieClip*, 3> shellSlots_{};
    host::DisplayObject* fastCover_ = nullptr;
    host::DisplayObject* slowCover_ = nullptr;
};

}  // namespace tacoGame
