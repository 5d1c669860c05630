#pragma once
// The small pieces the map's dialogs share: posting a map notification with
// a text, and the host payment a dialog waits for.

#include <string>

// Posts `name` through the notification centre with `text` as its object.
void postDialogNotice(const std::string& name, const std::string& text);

// One payment a dialog asked the host for. The host's answer (events 54 and
// 55) goes to every dialog that listens, so a dialog acts on an answer only
// while it waits for one of its own, and only once: an answer meant for
// another dialog, a doubled answer or one that comes after the dialog gave up
// grants nothing.
class PendingPurchase {
public:
    PendingPurchase() = default;
    // A dialog that goes away while it waits gives the payment up.
    ~PendingPurchase();
    PendingPurchase(const PendingPurchase&) = delete;
    PendingPurchase& operator=(const PendingPurchase&) = delete;

    // Asks the host to take the payment and starts waiting.
    void ask(const std::string& kind, const std::string& code, const std::string& price);
    // True when this dialog was waiting; the wait ends either way.
    bool takeAnswer();
    bool waiting() const { return waiting_; }

private:
    bool waiting_ = false;
};
