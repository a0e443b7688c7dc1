/*
 * Runs one serve, from grading to the change of station that follows it. Activation brings the
 * build station's current taco and its waiting customer into the close-up, then startPresentation
 * sets up the stars, seal and name and has determineAccuracy work out the results before the first
 * step is over. From then on updateScreen counts updates, and at each timeout endStep shows a
 * stored result and picks the next step through setStep: look, bubbles, react, tip, tipTotal, then
 * returning or ending. Scores and tip are booked at grading, stars and seals only when the bubbles
 * end. Deactivation has the build station restore itself and deletes the served customer.
 */
#include "tacoGame/screens/GiveOrderScreen.h"

#include <algorithm>
#include <cmath>

#include "host/ArtLibrary.h"
#include "host/ArtParts.h"
#include "host/MovieClip.h"
#include "host/Sound.h"
#include "host/TextField.h"
#include "quendral/api/utils/Tracer.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/ItemTable.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/events/GameControls.h"
#include "tacoGame/managers/ChallengeManager.h"
#include "tacoGame/managers/CustomerManager.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/screens/BuildScreen.h"
#include "tacoGame/screens/GameHUD.h"
#include "tacoGame/screens/ServiceLinks.h"
#include "tacoGame/screens/TakeOrderScreen.h"
#include "top/giveorder_scorebubbles_183.h"

namespace tacoGame {

namespace {

// The score bubbles run their frame scripts wherever they are placed, so their class is bound
// before the station's clip is made.
GameModule& withServingClasses(GameModule& game) {
    giveorder_scorebubbles_183::bindTo(game.runtime().art());
    return game;
}

// Builds the bonus name of a shell's sign, its id followed by "sign". A shell outside kShells
// gives an empty text, which determineAccuracy takes as no sign owned without asking the user
// data.
std::string shellSignFor(std::string_view shell) {
    const bool known = std::find(kShells.begin(), kShells.end(), shell) != kShells.end();
    return known ? std::string(shell) + "sign" : "";
}

}  // namespace

// The switch has no default, so a compiler that warns about unhandled enumerators can point at a
// step added later.
std::string_view serveStepText(ServeStep step) {
    switch (step) {
        case ServeStep::look:
            return "look";
        case ServeStep::bubbles:
            return "bubbles";
        case ServeStep::react:
            return "react";
        case ServeStep::tip:
            return "tip";
        case ServeStep::tipTotal:
            return "tipTotal";
        case ServeStep::returning:
            return "returning";
        case ServeStep::ending:
            return "ending";
        case ServeStep::closeending:
            return "closeending";
    }
    // Reached only by a value outside the enum.
    return "look";
}

// withServingClasses runs while the base constructor's arguments are worked out, so the bubbles'
// class is bound by the time StationScreen builds the clip.
GiveOrderScreen::GiveOrderScreen(GameModule& game)
    : StationScreen(withServingClasses(game), StationId::giveOrder) {
    // The parts found here are not kept: the serve looks them up again by the same paths, so a
    // path renamed in the art has to change in both places.
    for (const char* path : {"tipjar/clip/coins", "tips", "starburst", "bubbles", "bg",
                             "stars/award/seal", "stars/ribbon", "stars/fireworks"}) {
        host::requirePart<host::MovieClip>(*clip, path);
    }
    host::requirePart<host::TextField>(*clip, "starburst/burst/money");
    host::requirePart(*clip, "burger_holder");
    host::requirePart(*clip, "customer_holder");
}

// Looks the part up on each call, by a path of child names separated by slashes and starting at
// the station's clip.
host::MovieClip& GiveOrderScreen::part(const std::string& path) const {
    return host::requirePart<host::MovieClip>(*clip, path);
}

// Only the first four steps get shorter with the seal; tipTotal and ending last equally long for
// everyone. With seal 1 the look is floor(70 * 0.8) = 56 updates long, with seal 3 it is 28. The
// clamp keeps the seal a valid index into sealWaitPercent.
int GiveOrderScreen::stepLengthFor(ServeStep step, int seal) {
    const double p = sealWaitPercent[static_cast<std::size_t>(std::clamp(seal, 0, 3))];
    switch (step) {
        case ServeStep::look:
            return static_cast<int>(std::floor(waitLookMax * p));
        case ServeStep::bubbles:
            return static_cast<int>(std::floor(waitBubblesMax * p));
        case ServeStep::react:
            return static_cast<int>(std::floor(waitReactMax * p));
        case ServeStep::tip:
            return static_cast<int>(std::floor(waitTipMax * p));
        case ServeStep::tipTotal:
            return waitTipTotalMax;
        case ServeStep::ending:
            return waitEndingMax;
        case ServeStep::returning:
        // These two steps wait for the station change, not for the timer, so they get a length
        // that waitTimer does not reach.
        case ServeStep::closeending:
            break;
    }
    return std::numeric_limits<int>::max();
}

// Frame 1 is kept for a day without tips. Otherwise the frame is the tenth of 3000 cents reached,
// rounded up: 1500 gives 5 and 2000 gives 7. A tip of 1 cent would round up to 1, so the lower
// clamp lifts it to 2, and from 3000 on the frame stays at 10.
int GiveOrderScreen::jarFrameFor(std::int64_t tips) {
    if (tips <= 0) {
        return 1;
    }
    const double full = std::min(1.0, static_cast<double>(tips) / 3000);
    const int frame = static_cast<int>(std::ceil(full * 10));
    return std::clamp(frame, 2, 10);
}

void GiveOrderScreen::adjustJarCoins() {
    part("tipjar/clip/coins").gotoAndStop(jarFrameFor(gameObj.userData->getTipsToday()));
}

// The hat is driven apart from the workers and knows two poses here: each label but "turnaround"
// shows it from the back. The string_view makes the comparison one of text and not of pointers.
void GiveOrderScreen::playWorkers(const char* label) const {
    // The qualified name is needed because this member hides the free function of the same name.
    tacoGame::playWorkers(*clip, label);
    playHat(hat, label == std::string_view("turnaround") ? "turnaround" : "back");
}

void GiveOrderScreen::onActivate() {
    servedNobody = false;
    // Stays 0 when there is no taco, which leaves currentCustomer null. A customer therefore
    // implies a current taco, and determineAccuracy and endBubbles rely on that when they
    // dereference it.
    customerType_ = 0;
    auto& taco = gameObj.buildScreen->currentTaco;
    if (taco) {
        moveTacoToGiveOrder(*taco);
        customerType_ = attachedCustomerType(*taco);
    }
    currentCustomer = customerType_ > 0 ? waitingCustomer(gameObj, customerType_) : nullptr;
    if (currentCustomer) {
        sendToReceiveOrder(*currentCustomer);
    }
    for (const char* name : {"tipjar", "tips", "starburst"}) {
        part(name).gotoAndStop(1);
    }
    // Done before startPresentation books the new tip, so the jar shows the day's tips without it
    // until the tip step ends.
    adjustJarCoins();
    showWorker(gameObj, *clip);
    startPresentation();
    gameObj.soundManager->switchMusic(Music::None);
    drumrollSound = gameObj.soundManager->playSound("giveorder_drumroll.wav");
}

// Resets the presentation and, when a customer was found, fills in the picture and grades the
// serve. onActivate must have set currentCustomer and customerType_ first.
void GiveOrderScreen::startPresentation() {
    isPresentingOrder = true;
    waitTimer = 0;
    earnStarNumber = 0;
    loseStarNumber = 0;
    setStep(ServeStep::look);
    if (!currentCustomer) {
        // Nobody waits for this ticket: nothing is graded or recorded, and the next update
        // ends the serve as the end of the tip count does.
        quendral::Tracer::error("No waiting customer found for ticket of customer " +
                                std::to_string(customerType_) + ".");
        servedNobody = true;
        return;
    }
    playWorkers("giveorder");
    playFigure(*currentCustomer, "look");
    const CustomerFacts who = factsOf(*currentCustomer);
    host::requirePart<host::TextField>(*clip, "customername_txt").setText(who.customerName);
    UserData& user = *gameObj.userData;
    // The values from before the serve are kept because grading, step lengths and the star display
    // all refer to them, while endBubbles changes the stored ones. Stars stop at 4, since a fifth
    // is turned into a seal and the count starts again at 0.
    starsBefore_ = std::clamp(user.getCustomerStars(who.customerType), 0, 4);
    sealBefore_ = std::clamp(user.getCustomerSeal(who.customerType), 0, 3);
    for (int i = 1; i <= 5; ++i) {
        // Frame 2 shows a star already held and frame 1 one still missing; endBubbles uses 3 for a
        // star just earned and 4 for one lost.
        part("stars/star" + std::to_string(i)).gotoAndStop(starsBefore_ >= i ? 2 : 1);
    }
    auto& seal = part("stars/currentseal");
    seal.setVisible(sealBefore_ > 0);
    if (sealBefore_ > 0) {
        seal.gotoAndStop(sealBefore_);
    }
    part("stars/award").gotoAndStop(1);
    part("stars/ribbon").gotoAndStop(1);
    setNameGlow(*clip, who.isCloser ? TakeOrderScreen::closerGlow : TakeOrderScreen::normalGlow);
    const int timer = gameObj.controls ? gameObj.controls->gameplayTimer : 0;
    part("bg").gotoAndStop(TakeOrderScreen::backgroundFrameFor(timer));
    useWaitPercent = sealWaitPercent[static_cast<std::size_t>(sealBefore_)];
    // setStep above still used the seal of the serve before, so the length of the look is worked
    // out again with this customer's.
    currentWaitMax = stepLengthFor(ServeStep::look, sealBefore_);
    determineAccuracy();
    user.recordCustomerVisit(who.customerType);
}

// Needs a current customer and a current taco, and starsBefore_ and sealBefore_ already set by
// startPresentation. It fills the result fields that the later steps only display or record, so it
// must run once per serve: the daily score is added to here.
void GiveOrderScreen::determineAccuracy() {
    const CustomerFacts who = factsOf(*currentCustomer);
    UserData& user = *gameObj.userData;
    const Taco& taco = *gameObj.buildScreen->currentTaco;
    const int now = gameObj.controls ? gameObj.controls->gameplayTimer : 0;

    grading::WaitInput wait;
    wait.timeEntered = who.timeEntered;
    wait.timeOrderTaken = who.timeOrderTaken;
    wait.now = now;
    wait.longestCookingTime = who.longestCookingTime;
    wait.bonusWaitSeconds = user.getBonusWaitOffset();
    waitScore = grading::gradeWaiting(wait);
    grading::GrillInput grill = grillInputOf(gameObj, taco, who.order);
    grill.goldSpatula = user.hasBonus("goldspatula");
    grill.goldKnife = user.hasBonus("goldknife");
    grillScore = grading::gradeGrilling(grill);
    grading::BuildInput build = buildInputOf(gameObj, taco, who.order);
    const std::string sign = shellSignFor(build.shellType);
    // The empty name is ruled out first, so no bonus is looked up for an unknown shell.
    build.ownsShellSign = !sign.empty() && user.hasBonus(sign);
    const grading::BuildGrade built = grading::gradeBuilding(build);
    buildScore = built.score;

    // The overall grade g drives the reaction, stars, tip and coins. It stays local; the member
    // totalScore holds the points derived from it, which is why the bubble prints "POINTS" and not
    // a percentage.
    const int g = grading::totalScore(buildScore, grillScore, waitScore, who.isCloser);
    customerReaction = grading::reactionFor(g);
    const grading::StarChange stars = grading::starsFor(g, starsBefore_);
    earnStarNumber = stars.earn;
    loseStarNumber = stars.lose;
    // The fifth star is settled before points and tip because both take it into account.
    const bool fifth = earnStarNumber == 5;
    totalScore = grading::pointsFor(g, sealBefore_, fifth);
    const bool poster = user.hasBonus("vantucciposter") && grading::isVantucci(who.customerName);
    const int maximum = grading::tipMaximum(sealBefore_, user.hasRibbon(), poster);
    tipCents = grading::tipFor(g, maximum, fifth);
    coinFrame = grading::coinFrameFor(g);

    user.addToDailyScore(waitScore, grillScore, buildScore, totalScore, tipCents);
    auto& bubbles = part("bubbles");
    auto setScore = [&](const char* name, const std::string& text) {
        host::requirePart<host::TextField>(bubbles, std::string(name) + "/score_txt").setText(text);
    };
    setScore("order_score", std::to_string(waitScore) + "%");
    setScore("grill_score", std::to_string(grillScore) + "%");
    setScore("build_score", std::to_string(buildScore) + "%");
    setScore("total_score", std::to_string(totalScore) + " POINTS");
    bubbles.gotoAndStop(1);
    // Asks for three full grades and does not look at the overall grade.
    const bool perfect = waitScore == 100 && grillScore == 100 && buildScore == 100;
    host::requirePart(bubbles, "perfect").setVisible(perfect);
    host::requirePart<host::TextField>(*clip, "starburst/burst/money")
        .setText(grading::tipText(tipCents));

    quendral::Tracer::log(
        "Serve of " + who.customerName + ": waiting " + std::to_string(waitScore) + ", grilling " +
        std::to_string(grillScore) + ", building " + std::to_string(buildScore) + " (right " +
        std::to_string(built.right) + ", order " + std::to_string(built.orderScore) + ", amount " +
        std::to_string(built.meanAmount) + ", spread " + std::to_string(built.meanSpread) +
        ", out of shell " + std::to_string(built.outOfShell) + "), grade " + std::to_string(g));
    quendral::Tracer::log("Stars before " + std::to_string(starsBefore_) + ", seal " +
                          std::to_string(sealBefore_) + ", points " + std::to_string(totalScore) +
                          ", tip " + std::to_string(tipCents));
}

// Restarts the timer and sets the new length together; a step entered without this would inherit
// the time already counted.
void GiveOrderScreen::setStep(ServeStep step) {
    currentStep = step;
    waitTimer = 0;
    currentWaitMax = stepLengthFor(step, sealBefore_);
}

void GiveOrderScreen::updateScreen() {
    if (!isPresentingOrder || gameObj.isPaused) {
        return;
    }
    if (servedNobody) {
        // Cleared first so that this branch runs once. On the last customer the presentation stays
        // on for the ending step, which then has to be timed by the code below.
        servedNobody = false;
        endTipTotal();
        return;
    }
    ++waitTimer;
    // The comparison is strict, so a step of length 70 ends on the 71st update.
    if (waitTimer > currentWaitMax) {
        endStep();
    }
}

// Shows what belongs to the end of the current step, then enters the next one. The pictures come
// from results already stored, so no step grades anything again.
void GiveOrderScreen::endStep() {
    switch (currentStep) {
        case ServeStep::look:
            part("bubbles").gotoAndPlay("reveal");
            setStep(ServeStep::bubbles);
            break;
        case ServeStep::bubbles:
            endBubbles();
            setStep(ServeStep::react);
            break;
        case ServeStep::react: {
            part("tips").gotoAndStop(coinFrame);
            // Frames 2 and 3 sound like one coin, 4 and above like several, and frame 1 is silent.
            if (coinFrame == 2 || coinFrame == 3) {
                gameObj.soundManager->playSound("singlecoin.wav");
            } else if (coinFrame >= 4) {
                gameObj.soundManager->playSound("multicoin.wav");
            }
            setStep(ServeStep::tip);
            break;
        }
        case ServeStep::tip:
            adjustJarCoins();
            part("tipjar").gotoAndPlay(2);
            part("starburst").gotoAndPlay(2);
            gameObj.soundManager->playSound("boing.wav");
            setStep(ServeStep::tipTotal);
            break;
        case ServeStep::tipTotal:
            endTipTotal();
            break;
        case ServeStep::ending:
            gameObj.dayIsOver = true;
            // Stops updateScreen from counting while the cover closes, so the change of station is
            // asked for once.
            isPresentingOrder = false;
            currentStep = ServeStep::closeending;
            gameObj.hud->startTransition(StationId::ending);
            break;
        case ServeStep::returning:
        case ServeStep::closeending:
            break;
    }
}

// Shows the reaction and commits the stars, seal, ribbon and challenge results. Anything that
// leaves the serve before this step leaves those unrecorded.
void GiveOrderScreen::endBubbles() {
    const CustomerFacts who = factsOf(*currentCustomer);
    UserData& user = *gameObj.userData;
    playFigure(*currentCustomer, grading::reactionText(customerReaction));
    if (earnStarNumber > 0) {
        part("stars/star" + std::to_string(earnStarNumber)).gotoAndStop(3);
        gameObj.soundManager->playSound("getstar.wav");
        user.earnCustomerStar(who.customerType, earnStarNumber);
        if (earnStarNumber == 5) {
            // The fifth star raises the seal by one up to 3: a customer with seal 2 gets seal 3
            // and the award shows frame 3. At seal 3 there is no award, but the stars still start
            // over and the fireworks play.
            if (sealBefore_ < 3) {
                user.earnCustomerSeal(who.customerType, sealBefore_ + 1);
                part("stars/award/seal").gotoAndStop(sealBefore_ + 1);
                part("stars/award").gotoAndPlay(2);
            }
            user.earnCustomerStar(who.customerType, 0);
            part("stars/fireworks").gotoAndPlay(2);
        }
    } else if (loseStarNumber > 0) {
        // There are five star clips, so the count is capped. However many are shown as lost, the
        // stored count goes to 0.
        for (int i = 1; i <= std::min(loseStarNumber, 5); ++i) {
            part("stars/star" + std::to_string(i)).gotoAndStop(4);
        }
        gameObj.soundManager->playSound("grabtopping.wav");
        user.earnCustomerStar(who.customerType, 0);
    }
    if (who.customerType == 1 && earnStarNumber > 0) {
        user.earnBlueRibbon();
        part("stars/fireworks").gotoAndPlay(2);
        part("stars/ribbon").gotoAndPlay(2);
    }
    // Reads the taco again, so the build station's currentTaco must last until this step;
    // restoreAfterServing is called only on deactivation.
    const ValidItems valid = validItemsOf(*gameObj.buildScreen->currentTaco, who.order);
    gameObj.challengeManager->recordServeTaco(who.customerName, waitScore, grillScore, buildScore,
                                              totalScore, valid.toppings, valid.shell, valid.meat,
                                              user.wearingHat);
    gameObj.soundManager->playSound("customer_" +
                                    std::string(grading::reactionText(customerReaction)) + ".wav");
    if (drumrollSound) {
        drumrollSound->stop();
        drumrollSound.reset();
    }
}

// Chooses how the serve ends. With customers left it goes back at once; otherwise the ending step
// runs its 60 updates before endStep closes the day. A serve without a customer comes here too, so
// it can also end the day.
void GiveOrderScreen::endTipTotal() {
    if (gameObj.customerManager->outOfCustomers()) {
        setStep(ServeStep::ending);
        gameObj.soundManager->playSound("endofday.wav");
        playWorkers("turnaround");
    } else {
        setStep(ServeStep::returning);
        finishGivingOrder();
    }
}

void GiveOrderScreen::finishGivingOrder() {
    // Cleared before the change starts, so updates during the fade do nothing.
    isPresentingOrder = false;
    gameObj.hud->startTransition(StationId::build);
}

// Runs once the station is left, so taco and customer stay in the picture until then.
// currentCustomer is null after a serve without a customer, and nothing is deleted.
void GiveOrderScreen::onDeactivate() {
    if (gameObj.buildScreen) {
        gameObj.buildScreen->restoreAfterServing();
    }
    if (currentCustomer) {
        deleteServed(gameObj, *currentCustomer);
        currentCustomer.reset();
    }
}

void GiveOrderScreen::onDestroy() {
    // The channel is still held if the screen goes before the bubbles have ended.
    if (drumrollSound) {
        drumrollSound->stop();
        drumrollSound.reset();
    }
}

}  // namespace tacoGame
