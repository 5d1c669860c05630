/*
 * Plays one round as a series of steps, each of which charges time and then taps at most one
 * picture. play() repeats playStep until the find total is reached, a loss is recorded or the step
 * cap runs out. playStep chooses by a random roll, spend and moveTo charge the time, and tap hands
 * the choice to the round model and applies bonuses and penalties. lostBy is the shared stop flag:
 * once a helper fills it, the loop ends after the current step.
 */
#include "PacedPlayer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "RoundBot.h"
#include "data/GuanKa.h"
#include "data/Item.h"
#include "data/T_String.h"
#include "round/NormalFind.h"

namespace {

// The round's time rules, as the round screen applies them.
constexpr double kFindSeconds = 5;
constexpr double kWrongSeconds = 8;
constexpr double kClockPictureSeconds = 15;

// How long a person takes.
constexpr double kSlowestFind = 4.0;      // one wanted picture on the screen
constexpr double kFastestFind = 1.5;      // five or more
// Four further pictures take off 4 x 0.625 = 2.5 s, which brings 4.0 s down to the 1.5 s floor at
// exactly five; change the three numbers together.
constexpr double kPerMoreTarget = 0.625;  // each further wanted picture on the screen
constexpr double kScrollStart = 0.8;      // deciding to look elsewhere
constexpr double kScanPerScreen = 2.0;    // dragging the board one screen along and looking it over
constexpr double kSumThinking = 1.5;      // number rounds: working the sum out
constexpr double kNewTargetHint = 0.7;    // the hint panel covering the board after a refill
constexpr double kTapSeconds = 1.0;       // a wrong tap or a special picture, noticed and tapped

// One running condition of the round.
struct RunningCondition {
    // Stays as loaded, because onFind restores the running count and seconds from it.
    FindCondition rule;
    int count = 0;
    double seconds = 0;
};

// Serves for a single call of play(): the clock, the conditions and the outcome run on and are not
// reset.
class PacedRound {
public:
    PacedRound(GuanKa* level, PacedOptions const& options)
        : level_(level), options_(options), round_(std::make_unique<NormalFind>(level, options.windowWidth)) {
        clock_ = level->seconds;
        for (FindCondition const& rule : level->conditions) {
            RunningCondition c{rule, rule.num, static_cast<double>(rule.num2)};
            // This rule keeps its seconds in num, while the one that asks for several finds keeps
            // the finds in num and the seconds in num2.
            if (rule.name == GuanKa::CONDITION_RIGHT_IN_SECONDS) c.seconds = rule.num;
            conditions_.push_back(c);
        }
    }

    PacedOutcome play() {
        if (round_->isSecurityMode()) {
            out_.lostBy = "not paced";
            return out_;
        }
        // Only a condition still waiting for an item use makes playStep reach for the eye at once;
        // otherwise the eye is left to itemChance.
        needsItemUse_ = std::any_of(conditions_.begin(), conditions_.end(), [](RunningCondition const& c) {
            return c.rule.name == GuanKa::CONDITION_USE_DAOJU && c.count > 0;
        });
        // The win is tested before each step, but a loss recorded during a step ends the loop
        // first, so a round that does both in one step is lost.
        for (int step = 0; step < 2000 && out_.lostBy.empty(); ++step) {
            if (won()) return finish();
            playStep();
        }
        if (out_.lostBy.empty()) out_.lostBy = "stuck";
        out_.timeLeft = std::max(0.0, clock_);
        return out_;
    }

private:
    bool won() const { return round_->foundCount >= level_->targettotal; }

    PacedOutcome finish() {
        // Reaching the find total is not enough: a level that asks for item uses is still lost
        // while some are owed, and the outcome then keeps its zero stars and zero time left.
        for (RunningCondition const& c : conditions_)
            if (c.rule.name == GuanKa::CONDITION_USE_DAOJU && c.count > 0) {
                out_.lostBy = "condition " + c.rule.name;
                return out_;
            }
        out_.won = true;
        out_.timeLeft = clock_;
        out_.stars = level_->starsFor(static_cast<int>(clock_));
        return out_;
    }

    bool onScreen(FindNode const& node) const {
        return node.x >= offset_ && node.x <= offset_ + options_.windowWidth;
    }

    // Time passes: the clock and the timed conditions run.
    bool spend(double seconds) {
        // Returns false once the round is lost, and callers must not tap after that. The limits
        // differ: a clock at exactly 0 loses, while a timed condition at exactly 0 still holds.
        clock_ -= seconds;
        out_.secondsPlayed += seconds;
        if (clock_ <= 0) {
            out_.lostBy = "clock";
            return false;
        }
        for (RunningCondition& c : conditions_) {
            if (c.rule.name == GuanKa::CONDITION_RIGHT_IN_SECONDS ||
                c.rule.name == GuanKa::CONDITION_RIGHT_TIMES_IN_SECONDS) {
                c.seconds -= seconds;
                if (c.seconds < 0) {
                    out_.lostBy = "condition " + c.rule.name;
                    return false;
                }
            }
        }
        return true;
    }

    void onFind(int credited) {
        ++out_.finds;
        clock_ += kFindSeconds;
        for (RunningCondition& c : conditions_) {
            if (c.rule.name == GuanKa::CONDITION_RIGHT_IN_SECONDS) {
                c.seconds = c.rule.num;
            } else if (c.rule.name == GuanKa::CONDITION_RIGHT_TIMES_IN_SECONDS) {
                // Finds beyond the quota are not carried over. With num 3 and one find still owed,
                // a tap credited with 2 brings the count to -1, and the next window again asks for
                // 3.
                c.count -= credited;
                if (c.count < 1) {
                    c.count = c.rule.num;
                    c.seconds = c.rule.num2;
                }
            }
        }
    }

    void onWrong() {
        ++out_.wrongTaps;
        // The penalty comes off the clock alone: it is not time the player spent, so secondsPlayed
        // and the timed conditions do not see it. If the clock and an error condition both run out
        // here, the condition is the reason reported.
        clock_ -= kWrongSeconds;
        if (clock_ <= 0) out_.lostBy = "clock";
        for (RunningCondition& c : conditions_)
            if (c.rule.name == GuanKa::CONDITION_ERROR_LESS && --c.count <= 0) out_.lostBy = "condition " + c.rule.name;
    }

    void onItemUse() {
        for (RunningCondition& c : conditions_)
            if (c.rule.name == GuanKa::CONDITION_USE_DAOJU && c.count > 0) --c.count;
        needsItemUse_ = false;
    }

    // Taps one picture and applies what the screen would.
    void tap(FindNode* node) {
        Item* item = node->item;
        // Read before the tap, since the difference afterwards tells how many finds it was worth.
        const int before = round_->foundCount;
        const int result = round_->checkYourFind(node->layer, node->id, static_cast<int>(offset_));
        if (result == NormalFind::RESULT_WRONG) {
            onWrong();
            return;
        }
        if (item && item->isClock()) clock_ += kClockPictureSeconds;
        // At least one find is credited whenever the target changed, even if foundCount did not
        // rise. The bonus comes before the hint's delay below, so a find can save a nearly empty
        // clock.
        if (round_->targetChanged) onFind(std::max(1, round_->foundCount - before));
        // Skipped once the total is reached, so the hint cannot lose a round that is already won.
        if (!round_->get_newfind().empty() && !won()) spend(kNewTargetHint);
    }

    void playStep() {
        std::vector<FindNode*> wanted, wantedHere, specialsHere, othersHere;
        for (auto& [id, node] : round_->nodes[0]) {
            if (!node.alive) continue;
            const bool here = onScreen(node);
            if (round_->is_Target(node.item)) {
                wanted.push_back(&node);
                if (here) wantedHere.push_back(&node);
            } else if (here) {
                (node.item->isSpecial() ? specialsHere : othersHere).push_back(&node);
            }
        }
        // Ordinary pictures alone cannot move the round on. Wanted ones count from anywhere on the
        // board, specials only from the visible part.
        if (wanted.empty() && specialsHere.empty()) {
            out_.lostBy = "stuck";
            return;
        }

        // One roll is cut into slices: with the default options below 0.04 is a wrong tap, from
        // 0.04 to 0.10 a special, and the rest a search. A roll of 0.02 with no ordinary picture
        // in sight falls through to the special.
        const double roll = botChance();
        if (roll < options_.wrongChance && !othersHere.empty()) {
            if (spend(kTapSeconds)) tap(othersHere[T_String::irand(static_cast<int>(othersHere.size()))]);
            return;
        }
        if ((roll < options_.wrongChance + options_.specialChance || wanted.empty()) && !specialsHere.empty()) {
            if (spend(kTapSeconds)) tap(specialsHere[T_String::irand(static_cast<int>(specialsHere.size()))]);
            return;
        }
        if (wanted.empty()) {
            out_.lostBy = "stuck";
            return;
        }
        // The eye: when a condition asks for an item, or now and then when
        // nothing wanted is in sight.
        if (needsItemUse_ || (wantedHere.empty() && botChance() < options_.itemChance)) {
            // When the eye has nothing to show, the step goes on as a normal search and the item
            // use stays owed.
            if (FindNode* shown = round_->getOneTarget()) {
                onItemUse();
                moveTo(*shown, 0.5);
                // No check is needed after moveTo: if it used up the clock or a condition, this
                // further second leaves that below its limit and spend refuses again.
                if (spend(kTapSeconds)) tap(shown);
                return;
            }
        }
        if (wantedHere.empty()) {
            // Look along the board for the nearest wanted picture.
            FindNode* nearest = *std::min_element(wanted.begin(), wanted.end(), [&](FindNode* a, FindNode* b) {
                return std::fabs(a->x - centre()) < std::fabs(b->x - centre());
            });
            // The player does not know where it is: screen by screen, and
            // half the time the wrong way first.
            double screens = std::ceil(std::fabs(nearest->x - centre()) / options_.windowWidth);
            if (botChance() < 0.5) screens += 1;
            moveTo(*nearest, kScrollStart + kScanPerScreen * screens);
            if (!out_.lostBy.empty()) return;
            // The scroll changed what is visible, so the list is rebuilt; several wanted pictures
            // in the new view shorten the find time.
            wantedHere.clear();
            for (FindNode* node : wanted)
                if (onScreen(*node)) wantedHere.push_back(node);
            // Keeps the list from being empty, as the random pick below needs at least one entry.
            if (wantedHere.empty()) wantedHere.push_back(nearest);
        }
        const double seconds = findSeconds(static_cast<int>(wantedHere.size()));
        if (!spend(seconds)) return;
        tap(wantedHere[T_String::irand(static_cast<int>(wantedHere.size()))]);
    }

    double centre() const { return offset_ + options_.windowWidth / 2; }

    // Scrolls the board so the picture sits in the middle, as far as the ends allow.
    void moveTo(FindNode const& node, double seconds) {
        // A board narrower than the window would give a negative limit, and std::clamp needs its
        // upper bound to be no less than the lower one.
        const double maxOffset = std::max(0.0, static_cast<double>(round_->width - options_.windowWidth));
        offset_ = std::clamp(node.x - options_.windowWidth / 2.0, 0.0, maxOffset);
        spend(seconds);
    }

    double findSeconds(int shown) const {
        // Three pictures in view give 4.0 - 2 x 0.625 = 2.75 s. The factor at the end then spreads
        // that by a fifth either way, about 2.2 to 3.3 s, and in number rounds it spreads the
        // thinking time too.
        double seconds = std::max(kFastestFind, kSlowestFind - kPerMoreTarget * (std::max(shown, 1) - 1));
        if (round_->isNumberMode()) seconds += kSumThinking;
        return seconds * (0.8 + 0.4 * botChance());
    }

    GuanKa* level_;
    PacedOptions options_;
    std::unique_ptr<NormalFind> round_;
    std::vector<RunningCondition> conditions_;
    double clock_ = 0;
    double offset_ = 0;
    bool needsItemUse_ = false;
    PacedOutcome out_;
};

}  // namespace

PacedOutcome playPacedRound(GuanKa* level, PacedOptions const& options) {
    return PacedRound(level, options).play();
}
