/*
 * Plays a round with random taps and item uses to exercise the round model, without any clock.
 * Every picture goes through tap, which checks the model's answer against its find count, then
 * reads the reports as a screen would and runs the audit. playBoard chooses among wanted, special
 * and ordinary pictures until the round is won, stuck or shows a problem; playSecurity goes
 * through the bags one by one. Findings gather in outcome_, and a problem ends play soon after it
 * is recorded.
 */
#include "RoundBot.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "RoundAudit.h"
#include "data/GuanKa.h"
#include "data/Item.h"
#include "data/T_String.h"
#include "round/NormalFind.h"

namespace {

constexpr int kResolution = 1 << 20;

template <typename T>
T* pickOne(std::vector<T*> const& list) {
    // An empty list gives null, which tap would dereference, so callers make sure of an entry
    // first.
    if (list.empty()) return nullptr;
    return list[static_cast<std::size_t>(T_String::irand(static_cast<int>(list.size())))];
}

// One object plays one round: the outcome, the atom bomb's use and the last equation carry over
// from tap to tap and are not reset.
class Bot {
public:
    Bot(GuanKa* level, BotOptions const& options)
        : level_(level), options_(options), round_(std::make_unique<NormalFind>(level, options.windowWidth)) {}

    RoundOutcome play() {
        if (round_->isSecurityMode())
            playSecurity();
        else
            playBoard();
        outcome_.picturesPlaced = round_->nextNodeId;
        return outcome_;
    }

private:
    // Like the screen: the board scrolled so the picture is in the middle,
    // as far as the board's ends allow.
    int offsetFor(FindNode const& node) const {
        // Stays at 0 when the board is narrower than the window, which keeps the clamp's bounds in
        // order. With an 800-point window on a board of 1600, a picture at x 1000 gives offset
        // 600, and one at 1500 is held at 800.
        const int maxOffset = std::max(0, static_cast<int>(round_->width - options_.windowWidth));
        return std::clamp(node.x - static_cast<int>(options_.windowWidth / 2), 0, maxOffset);
    }

    void audit(std::string const& after) {
        for (std::string const& problem : auditRound(*round_)) outcome_.problems.push_back(after + ": " + problem);
    }

    // What the screen reads after every tap, in its order.
    void readReports() {
        (void)round_->targetChanged;
        (void)round_->chestContent;
        (void)round_->get_Mr_Lei_Got();
        // Compares addresses, not contents: a reported picture must be the very object the round
        // finds under that layer and id, so a copy counts as a problem.
        for (FindNode* changed : round_->get_Affect_FindNodes())
            if (changed == nullptr || round_->findNode(changed->layer, changed->id) != changed)
                outcome_.problems.push_back("a changed picture is not one of the round's pictures");
        for (int id : round_->getYourTarget()) {
            FindNode* revealed = round_->findNode(0, id);
            // A revealed picture must still be alive; finding its id on layer 0 is not enough.
            if (revealed == nullptr || !revealed->alive)
                outcome_.problems.push_back("revealed picture " + std::to_string(id) + " is not on the board");
        }
        for (int slot : round_->get_newfind()) {
            if (slot < 0 || slot >= NormalFind::SLOT_COUNT)
                outcome_.problems.push_back("new target in slot " + std::to_string(slot));
            ++outcome_.targetsAsked;
        }
        if (round_->isNumberMode()) countEquation();
    }

    // Number rounds report no new slots: an equation is new unless the only
    // change is its first hidden number turning shown.
    void countEquation() {
        Equation now{round_->numberSum, round_->finding[0].num, round_->finding[1].num, round_->finding[0].caty,
                     round_->finding[1].caty};
        const std::string& hidden = NormalFind::FIND_NUMBER_VISIBILITY_HIDDEN;
        // From both hidden to only the first shown, with the same sum, is a hint on the old
        // equation and adds nothing to targetsAsked. A different sum, or the second number turning
        // shown, does count.
        const bool firstNumberShown = lastEquation_.shown0 == hidden && lastEquation_.shown1 == hidden &&
                                      now.shown0 != hidden && now.shown1 == hidden && now.sum == lastEquation_.sum;
        if (!(now == lastEquation_) && !firstNumberShown) ++outcome_.targetsAsked;
        // Updated on every call, also when nothing was counted, so that the next tap is compared
        // with the state just seen.
        lastEquation_ = now;
    }

    // Why a round cannot go on: what is left on the board and asked for.
    std::string boardSummary(std::vector<FindNode*> const& live) const {
        std::ostringstream out;
        out << live.size() << " live pictures, " << round_->catyNodes.size() << " categories on the board, "
            << round_->foundCount << " of " << level_->targettotal << " found, slots";
        for (FindingOne const& slot : round_->finding) out << " [" << slot.caty << " " << slot.num << "]";
        return out.str();
    }

    bool won() const { return round_->foundCount >= level_->targettotal; }

    int tap(FindNode* node, std::string const& what) {
        // Count, offset and id are taken before the call because the tap changes the round, and
        // the checks and the label need the state as it was.
        const int before = round_->foundCount;
        const int offset = offsetFor(*node);
        const int id = node->id;
        const int result = round_->checkYourFind(node->layer, id, offset);
        ++outcome_.taps;
        std::ostringstream label;
        label << "tap " << outcome_.taps << " (" << what << ", picture " << id << ", result " << result << ")";
        if (result == NormalFind::RESULT_GONE) outcome_.problems.push_back(label.str() + ": a live picture read as gone");
        // Checked both ways: a win reported too early and a total reached without a reported win
        // are both problems.
        if ((result == NormalFind::RESULT_WON) != won())
            outcome_.problems.push_back(label.str() + ": the result does not match the find count");
        // A changed target has to come with a higher find count, except in levels where is_Pk()
        // holds.
        if (round_->targetChanged && round_->foundCount <= before && !level_->is_Pk())
            outcome_.problems.push_back(label.str() + ": counted without a find");
        // A winning tap ends here, so the reports are not read and the board is not audited after
        // the last find.
        if (result == NormalFind::RESULT_WON) return result;
        readReports();
        audit(label.str());
        return result;
    }

    // Draws one of three items with a single roll: the eye, the atom bomb or Lei Feng. The eye
    // goes on to tap the picture it was given, so its checks and its place in the tap count come
    // from tap.
    void useItem() {
        const int before = round_->foundCount;
        const int which = T_String::irand(3);
        if (which == 0) {
            if (FindNode* target = round_->getOneTarget()) {
                if (!target->alive || !round_->is_Target(target->item))
                    outcome_.problems.push_back("the eye points at a picture that is not wanted");
                tap(target, "eye");
            }
            return;
        }
        std::string label;
        // A second draw of the bomb does nothing and adds no tap, but playBoard still counts the
        // turn as idle.
        if (which == 1 && atomUsed_) return;  // one atom bomb per round
        if (which == 1) {
            atomUsed_ = true;
            const int maxOffset = std::max(0, static_cast<int>(round_->width - options_.windowWidth));
            // The bomb goes off at a random scroll position, so over many rounds different parts
            // of the board are hit.
            round_->on_Atom(T_String::irand(0, maxOffset));
            label = "atom item";
        } else {
            round_->leiFengSlot = -1;
            const int result = round_->on_Mr_Lei();
            label = "Lei Feng item";
            if ((result == NormalFind::RESULT_WON) != won())
                outcome_.problems.push_back(label + ": the result does not match the find count");
            if (result == NormalFind::RESULT_WON) return;
        }
        ++outcome_.taps;
        if (round_->foundCount < before) outcome_.problems.push_back(label + " took finds back");
        readReports();
        audit(label);
    }

    void playBoard() {
        // Done once before the first tap, so the opening targets are counted and a badly built
        // board is reported under its own label.
        readReports();
        audit("board built");
        int idle = 0;
        // Some item turns add no tap, so maxTaps alone does not bound the loop; the idle limit
        // below ends it in that case.
        while (!won() && outcome_.taps < options_.maxTaps) {
            std::vector<FindNode*> targets, specials, ordinary;
            for (auto& [id, node] : round_->nodes[0]) {
                if (!node.alive) continue;
                if (round_->is_Target(node.item))
                    targets.push_back(&node);
                else if (node.item->isSpecial())
                    specials.push_back(&node);
                else
                    ordinary.push_back(&node);
            }
            // Past this point at least one of the two lists has an entry, and the picks in the
            // first branch below rely on that.
            if (targets.empty() && specials.empty()) {
                outcome_.stuck = true;
                outcome_.stuckReason = "no wanted picture and no special picture left (" + boardSummary(ordinary) + ")";
                return;
            }

            const int before = round_->foundCount;
            const double roll = botChance();
            // With no target left a special is tapped whatever the roll. A roll in the wrong-tap
            // slice with no ordinary picture falls through to an item use, as it also lies below
            // the next limit.
            if (targets.empty() || roll < options_.specialChance) {
                if (!specials.empty())
                    tap(pickOne(specials), "special");
                else
                    tap(pickOne(targets), "target");
            } else if (roll < options_.specialChance + options_.wrongChance && !ordinary.empty()) {
                tap(pickOne(ordinary), "wrong");
            } else if (roll < options_.specialChance + options_.wrongChance + options_.itemChance) {
                useItem();
            } else {
                tap(pickOne(targets), "target");
            }
            // Stops at the first turn that shows a problem, so the lines point to the tap that
            // caused it and not to its after-effects.
            if (!outcome_.problems.empty()) return;

            // A find sets the count back to 0. With maxIdleTaps 3, the fourth turn in a row
            // without a find ends the round as stuck.
            idle = round_->foundCount > before ? 0 : idle + 1;
            if (idle > options_.maxIdleTaps) {
                outcome_.stuck = true;
                outcome_.stuckReason = "no find in " + std::to_string(idle) + " taps";
                return;
            }
        }
        outcome_.won = won();
        if (!outcome_.won && !outcome_.stuck) {
            outcome_.stuck = true;
            outcome_.stuckReason = "not won in " + std::to_string(options_.maxTaps) + " taps";
        }
    }

    void playSecurity() {
        outcome_.targetsAsked = 1;  // the one kind of thing to stop
        for (int layer = 0; layer < options_.maxBoards && !won(); ++layer) {
            // Bags are asked for in order from layer 0, and each is audited before anything in it
            // is tapped.
            std::map<int, FindNode>& board = round_->getNodes(layer);
            outcome_.boards = layer + 1;
            audit("bag " + std::to_string(layer) + " built");
            std::vector<FindNode*> contraband, bags;
            for (auto& [id, node] : board) {
                if (!node.alive) continue;
                (node.item->is_contraband ? contraband : bags).push_back(&node);
            }
            // The wrong tap comes before the contraband is taken, while the round is still open,
            // and it must be answered with RESULT_WRONG.
            if (!bags.empty() && botChance() < options_.wrongChance) {
                if (tap(pickOne(bags), "wrong") != NormalFind::RESULT_WRONG)
                    outcome_.problems.push_back("a bag that holds nothing forbidden counted");
            }
            for (FindNode* node : contraband) {
                tap(node, "contraband");
                if (won()) break;
            }
            if (!outcome_.problems.empty()) return;
        }
        outcome_.won = won();
        if (!outcome_.won) {
            outcome_.stuck = true;
            outcome_.stuckReason = "not won after " + std::to_string(outcome_.boards) + " bags";
        }
    }

    struct Equation {
        int sum = 0, first = 0, second = 0;
        std::string shown0, shown1;
        // Compares all five fields, so a number that turns shown makes the equation differ even
        // when the sum stays the same.
        bool operator==(Equation const&) const = default;
    };

    GuanKa* level_;
    BotOptions options_;
    bool atomUsed_ = false;
    Equation lastEquation_;
    std::unique_ptr<NormalFind> round_;
    RoundOutcome outcome_;
};

}  // namespace

double botChance() {
    // The share moves in steps of 1/1048576. As irand(n) serves as an index below n in this code,
    // the result stays below 1, so an option set to 1.0 is met by every roll.
    return static_cast<double>(T_String::irand(kResolution)) / kResolution;
}

RoundOutcome playRound(GuanKa* level, BotOptions const& options) {
    return Bot(level, options).play();
}
