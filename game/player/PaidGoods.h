#pragma once
// What the player pays the host for, and handing it over. The grant is
// written the moment the host confirms the payment, in one step with what it
// counts (the shop's purchase counter), before any dialog hears of it: a game
// that dies while a dialog still animates the purchase keeps what was paid
// for, and the backup taken right after the confirmation holds it.

#include <string>

class UserData;

class PaidGoods {
public:
    // The player is paying for the product with this code (PayProducts).
    void await(const std::string& productCode);
    // The dialog that asked gave up, or the payment failed: a late answer
    // hands nothing over.
    void forget() { awaited_.clear(); }
    bool awaiting() const { return !awaited_.empty(); }

    // The host confirmed the payment: hands the awaited product over to
    // `user` in one store step. False when nothing was awaited (an answer
    // nobody asked for, or a second answer to the same payment).
    bool grantConfirmed(UserData& user);

private:
    static void grantGold(UserData& user, int gold);
    static void refillLives(UserData& user);
    static void rideThroughStops(UserData& user);

    std::string awaited_;
};
