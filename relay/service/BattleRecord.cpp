/*
 * Rules on the messages of one battle and turns its state into a result or into stored text. The
 * judging step changes the scores and the set of passed numbers; the end test and the result read
 * these together with the reports and cut-offs. Whatever a ruling depends on must be both written
 * and read back by the text form, or it is lost between two messages. Callers look up the side
 * first, and -1 must not reach the methods that index by side.
 */
#include "relay/service/BattleRecord.h"

namespace relay {

BattleRecord::BattleRecord(std::string id, std::string first, std::string second, std::int64_t startMs)
    : id_(std::move(id)), startMs_(startMs) {
    sides_[0].name = std::move(first);
    sides_[1].name = std::move(second);
}

int BattleRecord::sideOf(const std::string& player) const {
    if (player == sides_[0].name) return 0;
    if (player == sides_[1].name) return 1;
    return -1;
}

Ruling BattleRecord::judge(int sender, const battle::WireMessage& game, std::int64_t arrivalMs) {
    Side& s = sides_[sender];
    // Tested before any refusal, so a copy of a passed message is still Again after the battle is
    // won or its sender cut off.
    if (s.passed.count(game.seq)) return Ruling::Again;
    // Refusals are not remembered: a refused message is refused again.
    if (s.cutOff || winnerByFinds_ >= 0 || s.passed.size() >= MAX_MESSAGES || game.seq > MAX_SEQ) return Ruling::Refuse;
    const std::string code = battle::leadingCode(game.text);
    if (code != "11" && code != "22" && code != "55") return Ruling::Refuse;
    // Hold returns before anything is stored, so the same number can pass later. After a find at
    // 1000 ms, one arriving at 1200 is held and one at 1250 passes.
    if (code == "11") {
        // The sender's own stamps say nothing here: only when it arrived.
        if (s.found && arrivalMs - s.lastFindMs < MIN_FIND_GAP_MS) return Ruling::Hold;
        s.found = true;
        s.lastFindMs = arrivalMs;
        ++s.finds;
        ++s.score;
        foundLast_ = sender;
        // The score decides, not the count of finds: eight finds, one "22" and another find leave
        // the score at 8, and the battle goes on.
        if (s.score >= FINDS_TO_WIN) winnerByFinds_ = sender;
    } else if (code == "22") {
        if (s.score > 0) --s.score;
    }
    // Done for all three codes: "55" moves no score, yet its number is remembered and uses up one
    // of MAX_MESSAGES.
    s.passed.insert(game.seq);
    return Ruling::Pass;
}

bool BattleRecord::keepReport(int index, const std::string& report) {
    // The first report kept stands; a later one never replaces it.
    if (sides_[index].report || report.size() > MAX_REPORT) return false;
    sides_[index].report = report;
    return true;
}

bool BattleRecord::over(std::int64_t nowMs) const {
    // The time limit is inclusive: the battle is over at exactly LENGTH_MS after the start.
    if (winnerByFinds_ >= 0 || nowMs - startMs_ >= LENGTH_MS) return true;
    // The player cut off reports nothing that counts: the other's report ends it.
    for (int i = 0; i < 2; ++i) {
        if (sides_[i].report && (sides_[1 - i].report || sides_[1 - i].cutOff)) return true;
    }
    return false;
}

std::string BattleRecord::resultText(std::int64_t nowMs) const {
    // As the game decides: nine finds win; otherwise the higher score, and
    // on a tie the one who found last (nobody on 0 to 0). A player cut off
    // for flooding loses whatever its count.
    int winner = winnerByFinds_;
    std::string end = "nine finds";
    if (winner < 0) {
        end = nowMs - startMs_ >= LENGTH_MS ? "clock" : "both reported";
        if (sides_[0].score != sides_[1].score) {
            winner = sides_[0].score > sides_[1].score ? 0 : 1;
        } else if (sides_[0].score > 0) {
            winner = foundLast_;
        }
    }
    for (int i = 0; i < 2; ++i) {
        // Overrides the winner found above, even one by nine finds. With both sides cut off
        // neither test holds, and the result by score stands.
        if (sides_[i].cutOff && !sides_[1 - i].cutOff) {
            winner = 1 - i;
            end = "opponent cut off";
        }
    }
    nlohmann::json players = nlohmann::json::array();
    for (const Side& s : sides_) {
        players.push_back({{"name", s.name},
                           {"score", s.score},
                           {"finds", s.finds},
                           {"cut_off", s.cutOff},
                           {"report", s.report ? nlohmann::json(*s.report) : nlohmann::json(nullptr)}});
    }
    return nlohmann::json({{"battle", id_},
                           {"end", end},
                           {"winner", winner >= 0 ? sides_[winner].name : ""},
                           {"players", players}})
        .dump();
}

std::string BattleRecord::toText() const {
    nlohmann::json sides = nlohmann::json::array();
    for (const Side& s : sides_) {
        // Runs of numbers: a game numbers its messages 1, 2, 3, …
        nlohmann::json runs = nlohmann::json::array();
        // The set is sorted, so neighbours form runs: 1, 2, 3, 7 become [1,3] and 7. The inner
        // loop stops at the start of the next run, which is why the outer one has no step of its
        // own.
        for (auto it = s.passed.begin(); it != s.passed.end();) {
            std::uint64_t first = *it, last = *it;
            while (++it != s.passed.end() && *it == last + 1) last = *it;
            if (first == last) {
                runs.push_back(first);
            } else {
                runs.push_back({first, last});
            }
        }
        sides.push_back({{"n", s.name},
                         {"sc", s.score},
                         {"f", s.finds},
                         {"lf", s.lastFindMs},
                         {"fd", s.found},
                         {"r", runs},
                         {"cut", s.cutOff},
                         {"rep", s.report ? nlohmann::json(*s.report) : nlohmann::json(nullptr)}});
    }
    return nlohmann::json({{"id", id_}, {"t0", startMs_}, {"fl", foundLast_}, {"w", winnerByFinds_}, {"filed", filed_},
                           {"s", sides}})
        .dump();
}

std::optional<BattleRecord> BattleRecord::fromText(const std::string& text) {
    // Written by a referee copy; still read with care, as anything stored.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    // at() and get() throw on a missing field or a wrong type, and the catch below turns that into
    // nullopt, so no half-read record gets out.
    try {
        const auto& sides = j.at("s");
        if (!sides.is_array() || sides.size() != 2) return std::nullopt;
        BattleRecord r(j.at("id").get<std::string>(), sides[0].at("n").get<std::string>(),
                       sides[1].at("n").get<std::string>(), j.at("t0").get<std::int64_t>());
        r.foundLast_ = j.at("fl").get<int>();
        r.winnerByFinds_ = j.at("w").get<int>();
        r.filed_ = j.at("filed").get<bool>();
        for (int i = 0; i < 2; ++i) {
            Side& s = r.sides_[i];
            const auto& js = sides[static_cast<std::size_t>(i)];
            s.score = js.at("sc").get<int>();
            s.finds = js.at("f").get<int>();
            s.lastFindMs = js.at("lf").get<std::int64_t>();
            s.found = js.at("fd").get<bool>();
            s.cutOff = js.at("cut").get<bool>();
            for (const auto& run : js.at("r")) {
                // A bare number is a run of one; anything else must be an array with a first and a
                // last number.
                const bool single = run.is_number_unsigned();
                const std::uint64_t first = single ? run.get<std::uint64_t>() : run.at(0).get<std::uint64_t>();
                const std::uint64_t last = single ? first : run.at(1).get<std::uint64_t>();
                // Checked before the loop, so one run inserts at most MAX_MESSAGES numbers.
                // Testing last < first beforehand keeps the unsigned subtraction from wrapping.
                if (last < first || last > MAX_SEQ || last - first >= MAX_MESSAGES) return std::nullopt;
                for (std::uint64_t seq = first; seq <= last; ++seq) s.passed.insert(seq);
            }
            if (js.at("rep").is_string()) s.report = js.at("rep").get<std::string>();
        }
        // resultText uses either value as an index into sides_, so only 0, 1 and -1 for nobody are
        // accepted.
        if (r.foundLast_ < -1 || r.foundLast_ > 1 || r.winnerByFinds_ < -1 || r.winnerByFinds_ > 1) return std::nullopt;
        return r;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

}  // namespace relay
