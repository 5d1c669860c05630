/*
 * Turns the game's end-of-battle report into a BattleResult, and a BattleResult into the lines of
 * the result box. One ReportReader walks the text from front to back with a single position, so
 * the second call of side() picks up where the first one stopped and lands on the opponent's
 * entry.
 */
#include "desktop/BattleResult.h"

#include <cstdio>
#include <cstdlib>

#include "desktop/HostTexts.h"

namespace {

// Reads the game's report by hand: its quotes are single, which no JSON
// reader takes. `at` moves past what was read.
class ReportReader {
public:
    explicit ReportReader(const std::string& text) : text_(text) {}

    // The four keys must come in this order; text between them is skipped. If the first entry
    // lacks one, the search runs on into the second entry, and the next side() call then finds no
    // 'rk_uid' and fails.
    bool side(BattleResult::Side& out) {
        return key("rk_uid") && quoted(out.name) && key("find_num") && number(out.finds) && key("time") &&
               number(out.secondsLeft) && key("result") && flag(out.won);
    }

private:
    bool key(const char* name) {
        const std::string wanted = std::string("'") + name + "':";
        const std::size_t found = text_.find(wanted, at_);
        if (found == std::string::npos) return false;
        at_ = found + wanted.size();
        return true;
    }
    // A quoted id as the game writes it: \' \\ \n \r \t \b \f and \uXXXX.
    bool quoted(std::string& out) {
        if (at_ >= text_.size() || text_[at_] != '\'') return false;
        for (++at_; at_ < text_.size(); ++at_) {
            const char c = text_[at_];
            if (c == '\'') {
                ++at_;
                return true;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (++at_ >= text_.size()) return false;
            switch (text_[at_]) {
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'u':
                    // at_ stands on the 'u', so the last of the four digits is at at_ + 4 and must
                    // exist. Afterwards at_ rests on that digit and the loop's ++at_ steps past
                    // it.
                    if (at_ + 4 >= text_.size()) return false;
                    out += static_cast<char>(std::strtol(text_.substr(at_ + 1, 4).c_str(), nullptr, 16));
                    at_ += 4;
                    break;
                default: out += text_[at_];
            }
        }
        return false;
    }
    bool number(int& out) {
        const char* start = text_.c_str() + at_;
        char* end = nullptr;
        const long value = std::strtol(start, &end, 10);
        // Text without digits leaves end at start. The upper limit keeps the value within int.
        if (end == start || value < 0 || value > 1000000) return false;
        out = static_cast<int>(value);
        at_ += static_cast<std::size_t>(end - start);
        return true;
    }
    bool flag(bool& out) {
        if (text_.compare(at_, 4, "true") == 0) {
            out = true;
            at_ += 4;
            return true;
        }
        if (text_.compare(at_, 5, "false") == 0) {
            out = false;
            at_ += 5;
            return true;
        }
        return false;
    }

    // A reference, so the text must outlive the reader.
    const std::string& text_;
    std::size_t at_ = 0;
};

}  // namespace

std::optional<BattleResult> readBattleReport(const std::string& report) {
    BattleResult result;
    ReportReader reader(report);
    if (report.rfind("{'data':[", 0) != 0 || !reader.side(result.me) || !reader.side(result.opponent))
        return std::nullopt;
    return result;
}

std::string battleResultText(const BattleResult& result) {
    using namespace battleresult;
    // When neither side is marked as won the battle is a draw; if both were, the player's own win
    // would count.
    const std::string headline = hostText(result.me.won ? WON : result.opponent.won ? LOST : DRAW);
    const int left = result.me.secondsLeft;
    char clock[16];
    // 75 seconds give "01:15". The largest time the reader accepts, 1000000, gives "16666:40",
    // which still fits the buffer.
    std::snprintf(clock, sizeof clock, "%02d:%02d", left / 60, left % 60);
    return headline + "\n" + hostText(YOU) + " " + std::to_string(result.me.finds) + " : " +
           std::to_string(result.opponent.finds) + " " + result.opponent.name + "\n" + hostText(TIME_LEFT) + " " + clock;
}
