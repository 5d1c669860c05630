#pragma once
// The desktop host's payment service. A request is never answered inside
// pay(): it waits for the next frame, where the policy decides or the player
// is asked. The answer goes back to the game through the pay entries.
//
// One purchase at a time: the answer carries no product, so a second request
// while one waits for its answer is refused (and logged) rather than charged
// as well. A request left unanswered ("never") keeps the desk waiting.

#include <deque>
#include <functional>
#include <optional>
#include <string>

enum class PayPolicy {
    Ask,      // show a confirmation and wait for the player
    Approve,  // answer success on the next frame
    Decline,  // answer failure on the next frame
    Never,    // leave the request unanswered
};

// "approve", "decline", "never", "ask"; nothing for any other text.
std::optional<PayPolicy> parsePayPolicy(const std::string& text);

class PaymentDesk {
public:
    // Shows `question` and calls `answer(yes)` once when the player decides.
    using Confirm = std::function<void(const std::string& question, std::function<void(bool)> answer)>;
    // Hands the answer to the game (paySucess / payFailed).
    using Deliver = std::function<void(bool success)>;

    PaymentDesk(PayPolicy policy, Confirm confirm, Deliver deliver);

    // The host method: records the request for the next frame; false when
    // it is refused because another one waits for its answer.
    bool request(const std::string& kind, const std::string& code, const std::string& price);
    // Called once per frame: decides queued requests and delivers answers.
    void update();

    bool idle() const { return requests_.empty() && answers_.empty() && asking_ == 0; }
    // A request is waiting for its answer.
    bool waiting() const { return !waitingFor_.empty(); }

    // The confirmation text, in the game's language ("2700 gold for 6 yuan").
    static std::string question(const std::string& code, const std::string& price);

private:
    struct Request {
        std::string kind, code, price;
    };
    struct Answer {
        std::string code;
        bool success;
    };
    void decide(const Request& request);

    PayPolicy policy_;
    Confirm confirm_;
    Deliver deliver_;
    std::deque<Request> requests_;
    std::deque<Answer> answers_;
    int asking_ = 0;          // confirmations on screen
    std::string waitingFor_;  // product code of the request not yet answered
};
