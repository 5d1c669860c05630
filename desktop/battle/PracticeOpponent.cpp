#include "desktop/battle/PracticeOpponent.h"

#include <algorithm>

namespace battle {

namespace {
// No person taps twice faster than this.
constexpr std::int64_t FASTEST_GAP_MS = 600;
constexpr std::int64_t STOOL_SLOWDOWN_MS = 5000;
constexpr double STOOL_SLOWDOWN_FACTOR = 3.0;
constexpr std::int64_t QUICK_RUN_MS = 5000;
}  // namespace

std::optional<Difficulty> parseDifficulty(const std::string& text) {
    if (text == "easy") return Difficulty::Easy;
    if (text == "normal") return Difficulty::Normal;
    if (text == "hard") return Difficulty::Hard;
    return std::nullopt;
}

const char* difficultyName(Difficulty difficulty) {
    switch (difficulty) {
    case Difficulty::Easy: return "easy";
    case Difficulty::Normal: return "normal";
    case Difficulty::Hard: return "hard";
    }
    return "";
}

PracticeOpponent::Pace PracticeOpponent::paceOf(Difficulty difficulty) {
    switch (difficulty) {
    case Difficulty::Easy: return {6500, 0.25, 0.2};
    case Difficulty::Normal: return {4500, 0.15, 0.5};
    case Difficulty::Hard: return {2600, 0.08, 0.9};
    }
    return {4500, 0.15, 0.5};
}

PracticeOpponent::PracticeOpponent(Difficulty difficulty, std::uint32_t seed)
    : pace_(paceOf(difficulty)), random_(seed) {
    nextActionMs_ = OPENING_MS + nextGap();
    if (std::bernoulli_distribution(pace_.glueChance)(random_)) {
        glueAtMs_ = std::uniform_int_distribution<std::int64_t>(10000, 50000)(random_);
    }
}

std::int64_t PracticeOpponent::nextGap() {
    // A person looks for a while around their usual time, seldom very much
    // longer and never faster than a tap allows.
    std::normal_distribution<double> gap(pace_.meanGapMs, pace_.meanGapMs * 0.4);
    return static_cast<std::int64_t>(std::clamp(gap(random_), static_cast<double>(FASTEST_GAP_MS), 2.2 * pace_.meanGapMs));
}

std::vector<std::string> PracticeOpponent::advance(std::int64_t nowMs) {
    std::vector<std::string> out;
    while (!finished() && nextActionMs_ <= nowMs) {
        const std::int64_t at = nextActionMs_;
        if (glueAtMs_ && *glueAtMs_ <= at) {
            out.push_back(STOOL);
            glueAtMs_.reset();
        }
        if (std::bernoulli_distribution(pace_.wrongChance)(random_)) {
            // Like the battle screen: a wrong tap is only told while there is
            // a find to take back, and it breaks the run of quick finds.
            if (score_ > 0) {
                --score_;
                out.push_back(WRONG);
            }
            quickFinds_.clear();
        } else {
            ++score_;
            out.push_back(FIND);
            if (!quickFinds_.empty() && at - quickFinds_.front() > QUICK_RUN_MS) quickFinds_.clear();
            quickFinds_.push_back(at);
            if (quickFinds_.size() == 3) {
                out.push_back(STOOL);
                quickFinds_.clear();
            }
        }
        std::int64_t gap = nextGap();
        if (at < slowedUntilMs_) gap = static_cast<std::int64_t>(gap * STOOL_SLOWDOWN_FACTOR);
        nextActionMs_ = at + gap;
    }
    return out;
}

void PracticeOpponent::receive(const std::string& message, std::int64_t nowMs) {
    if (message.rfind("55", 0) != 0) return;
    slowedUntilMs_ = std::max(slowedUntilMs_, nowMs + STOOL_SLOWDOWN_MS);
    // The action already planned is held up too.
    if (nextActionMs_ < slowedUntilMs_) nextActionMs_ += static_cast<std::int64_t>(STOOL_SLOWDOWN_MS / 2);
}

}  // namespace battle
