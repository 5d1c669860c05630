/*
 * Queues the game's purchase requests and hands back their results from update(). A request goes
 * from request() into `requests_`, through decide() into `answers_`, and out through `deliver_`.
 * `waitingFor_` spans that whole path and bars a second purchase until the first is answered.
 */
#include "desktop/PaymentDesk.h"

#include "services/host/PayProducts.h"
#include "desktop/HostTexts.h"
#include "engine/base/Log.h"

// The match is exact and case matters, so "Ask" gives nothing.
std::optional<PayPolicy> parsePayPolicy(const std::string& text) {
    if (text == "approve") return PayPolicy::Approve;
    if (text == "decline") return PayPolicy::Decline;
    if (text == "never") return PayPolicy::Never;
    if (text == "ask") return PayPolicy::Ask;
    return std::nullopt;
}

PaymentDesk::PaymentDesk(PayPolicy policy, Confirm confirm, Deliver deliver)
    : policy_(policy), confirm_(std::move(confirm)), deliver_(std::move(deliver)) {}

// A code without a known product is shown as it is. Otherwise a gold amount above 0 is looked at
// first, then lives, and whatever remains is called a ticket; the price is filled in for all of
// them.
std::string PaymentDesk::question(const std::string& code, const std::string& price) {
    const PayProduct* product = PayProducts::byCode(code);
    std::string text;
    if (!product) {
        text = LangFactory::convertKeyWord(hostText("host_pay_item"), "#code#", code);
    } else if (product->gold > 0) {
        text = LangFactory::convertKeyWord(hostText("host_pay_gold"), "#num#", std::to_string(product->gold));
    } else if (product->what == "lives") {
        text = hostText("host_pay_lives");
    } else {
        text = hostText("host_pay_ticket");
    }
    return LangFactory::convertKeyWord(text, "#price#", price);
}

bool PaymentDesk::request(const std::string& kind, const std::string& code, const std::string& price) {
    if (waiting()) {
        eng::log("host pay: request kind %s, product %s, price %s refused: product %s is still waiting for its answer",
                 kind.c_str(), code.c_str(), price.c_str(), waitingFor_.c_str());
        return false;
    }
    eng::log("host pay: request kind %s, product %s, price %s", kind.c_str(), code.c_str(),
             price.c_str());
    // waiting() takes an empty text to mean free, so a request without a code needs a mark of its
    // own.
    waitingFor_ = code.empty() ? "?" : code;
    requests_.push_back({kind, code, price});
    return true;
}

void PaymentDesk::decide(const Request& request) {
    switch (policy_) {
        case PayPolicy::Approve:
            answers_.push_back({request.code, true});
            break;
        case PayPolicy::Decline:
            answers_.push_back({request.code, false});
            break;
        case PayPolicy::Never:
            // No answer is queued, so `waitingFor_` stays set and later requests are refused,
            // though idle() turns true.
            eng::log("host pay: product %s left unanswered", request.code.c_str());
            break;
        case PayPolicy::Ask:
            // Counted before the call, so that a `confirm_` that answers at once still brings the
            // count back to 0.
            ++asking_;
            // The callback may run many frames later: it copies the code, as the request will be
            // gone, and holds `this`, so the desk must outlive the question.
            confirm_(question(request.code, request.price), [this, code = request.code](bool yes) {
                --asking_;
                answers_.push_back({code, yes});
            });
            break;
    }
}

void PaymentDesk::update() {
    // Both queues are taken out first: a game handler of the answer may ask
    // to pay again, and that request waits for the next frame.
    std::deque<Request> pending;
    pending.swap(requests_);
    for (const Request& request : pending) decide(request);
    // Taken after the decisions, so an approval or refusal made just above is delivered in this
    // same call; a player's later answer goes out with the next update().
    std::deque<Answer> ready;
    ready.swap(answers_);
    for (const Answer& answer : ready) {
        eng::log("host pay: product %s %s", answer.code.c_str(),
                 answer.success ? "paid" : "declined");
        // Free before the game hears it: its handler may ask to pay again.
        waitingFor_.clear();
        deliver_(answer.success);
    }
}
