/*
 * Keeps the state of one battle and turns it into messages through post_ and events through emit_.
 * The caller supplies the time: hear() takes in what arrives, upkeep() acts on whatever has fallen
 * due, and nextWakeMs() tells when to call it again. Filing a report begins the end: once it is
 * stored or given up on, the link waits for its outbox to drain, within a limit, and says goodbye.
 * After that it sends nothing of its own, though hear() still acknowledges the opponent's
 * messages.
 */
#include "desktop/battle/BattleLink.h"

#include <algorithm>

#include "desktop/battle/BattleClient.h"

namespace battle {

// The inbox and outbox read match_, so match_ must stay declared before them. Silence is measured
// from the start, as if the opponent had just been heard.
BattleLink::BattleLink(MatchInfo match, Timing timing, std::int64_t nowMs, Post post, Emit emit)
    : match_(std::move(match)),
      timing_(timing),
      post_(std::move(post)),
      emit_(std::move(emit)),
      inbox_(match_.battleId, match_.opponent),
      outbox_(match_.battleId, match_.me),
      startMs_(nowMs),
      lastHeardMs_(nowMs) {}

WireMessage BattleLink::stamped(WireKind kind) const {
    WireMessage m;
    m.kind = kind;
    m.battle = match_.battleId;
    m.sender = match_.me;
    return m;
}

void BattleLink::send(const std::string& gameMessage, std::int64_t nowMs) {
    if (saidGoodbye_) return;
    // The message carries its time within the battle: started at 5000 and sent at 17000, it says
    // 12000.
    post_(outbox_.add(gameMessage, nowMs - startMs_, wallClockMs(), nowMs));
}

void BattleLink::fileReport(const std::string& report, std::int64_t nowMs) {
    if (report_) return;  // one report a battle
    report_ = report;
    reportSinceMs_ = nowMs;
    // Due at once, so the next upkeep() makes the first offer.
    reportNextMs_ = nowMs;
}

BattleLink::Heard BattleLink::hear(const WireMessage& m, const std::string& subjectSender, std::int64_t receivedWallMs,
                                   std::int64_t nowMs) {
    Heard heard;
    if (m.battle != match_.battleId) return heard;
    const bool fromOpponent = m.sender == match_.opponent && subjectSender == match_.opponent;
    const bool fromReferee = m.sender == RELAY_SENDER && subjectSender == RELAY_SENDER;
    switch (m.kind) {
    case WireKind::Game: {
        heard.handled = true;
        if (fromOpponent) {
            // Every copy is acknowledged, so that its sender stops resending
            // even when the copy is a duplicate.
            WireMessage ack = stamped(WireKind::Ack);
            ack.seq = m.seq;
            post_(ack);
            lastHeardMs_ = nowMs;
        }
        heard.verdict = inbox_.accept(m, subjectSender);
        if (*heard.verdict == Verdict::Deliver) {
            BattleEvent event = makeEvent(BattleEvent::Kind::Received, m.text);
            event.sentWallMs = m.wallMs;
            event.receivedWallMs = receivedWallMs;
            emit_(std::move(event));
        }
        break;
    }
    case WireKind::Ack:
        // From the opponent, or from the referee for a message it will not
        // pass on (a flood, a closed battle).
        if (fromOpponent || fromReferee) {
            outbox_.acknowledge(m.seq);
            // The referee's answer says nothing about the opponent, so it does not put off the
            // silence check.
            if (fromOpponent) lastHeardMs_ = nowMs;
            heard.handled = true;
        }
        break;
    case WireKind::Heartbeat:
        if (fromOpponent) {
            lastHeardMs_ = nowMs;
            heard.handled = true;
        }
        break;
    case WireKind::Bye:
        // The opponent's battle is over (its clock or nine finds): its
        // silence from now on is not leaving.
        if (fromOpponent) {
            opponentDone_ = true;
            heard.handled = true;
        }
        break;
    case WireKind::ReportAck:
        // Settled only once, so repeated answers, or one that comes after giving up, raise no
        // second event.
        if (fromReferee && report_ && !reportSettled_) {
            reportSettled_ = true;
            reportSettledMs_ = nowMs;
            emit_(makeEvent(BattleEvent::Kind::ReportStored));
        }
        heard.handled = fromReferee;
        break;
    default: break;
    }
    return heard;
}

void BattleLink::resendAll(std::int64_t nowMs) {
    if (saidGoodbye_) return;
    auto again = outbox_.due(nowMs, true);
    for (const WireMessage& m : again) post_(m);
    resent_ += again.size();
}

void BattleLink::upkeep(std::int64_t nowMs) {
    if (saidGoodbye_) return;
    auto again = outbox_.due(nowMs);
    for (const WireMessage& m : again) post_(m);
    resent_ += again.size();

    if (report_ && !reportSettled_) {
        // With the default timing a report filed at 20000 is offered about every 500 ms and given
        // up on after 35000.
        if (nowMs - reportSinceMs_ > timing_.reportRetryMs) {
            reportSettled_ = true;
            reportSettledMs_ = nowMs;
            emit_(makeEvent(BattleEvent::Kind::ReportFailed, "the referee did not answer"));
        } else if (nowMs >= reportNextMs_) {
            WireMessage m = stamped(WireKind::Report);
            m.text = *report_;
            post_(m);
            reportNextMs_ = nowMs + timing_.reportRepeatMs;
        }
    }
    if (reportSettled_ && (outbox_.drained() || nowMs - reportSettledMs_ > timing_.windDownMs)) {
        sayGoodbye();
        // The goodbye is the last word, so no heartbeat follows it.
        return;
    }
    if (nowMs - lastHeartbeatMs_ >= timing_.heartbeatMs) {
        post_(stamped(WireKind::Heartbeat));
        lastHeartbeatMs_ = nowMs;
    }
    if (!opponentLeft_ && !opponentDone_ && !report_ && nowMs - lastHeardMs_ > timing_.opponentSilentMs) {
        opponentLeft_ = true;
        emit_(makeEvent(BattleEvent::Kind::OpponentLeft));
    }
}

// Mirrors the conditions in upkeep(); a timer added there needs its time here too, or it fires
// late.
std::int64_t BattleLink::nextWakeMs(std::int64_t nowMs) const {
    if (saidGoodbye_) return nowMs + 60000;
    std::int64_t next = lastHeartbeatMs_ + timing_.heartbeatMs;
    if (!outbox_.drained()) next = std::min(next, outbox_.nextDueMs());
    // upkeep() compares with >, hence the extra millisecond: last heard at 10000 with a limit of
    // 6000, the check first holds at 16001.
    if (!opponentLeft_ && !opponentDone_ && !report_) next = std::min(next, lastHeardMs_ + timing_.opponentSilentMs + 1);
    if (report_ && !reportSettled_) next = std::min(next, std::min(reportNextMs_, reportSinceMs_ + timing_.reportRetryMs + 1));
    // Looks again every 100 ms at most, to notice soon that the outbox has drained.
    if (reportSettled_) next = std::min(next, nowMs + 100);
    return std::max(next, nowMs);
}

void BattleLink::leave() { sayGoodbye(); }

// Both leave() and upkeep() end here, and the flag keeps it to one goodbye.
void BattleLink::sayGoodbye() {
    if (saidGoodbye_) return;
    post_(stamped(WireKind::Bye));
    saidGoodbye_ = true;
}

}  // namespace battle
