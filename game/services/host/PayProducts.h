#pragma once
// The products the game sells through the host's payment: kind, product code
// and price as the host receives them, and what the purchase stands for.

#include <string>
#include <vector>

struct PayProduct {
    std::string kind;
    std::string code;
    std::string price;  // in yuan
    int gold = 0;       // gold granted by the shop; 0 for the other products
    std::string what;   // what the purchase buys, for the host's confirmation
};

class PayProducts {
public:
    static const std::vector<PayProduct>& all();
    // The product with that code, or nullptr.
    static const PayProduct* byCode(const std::string& code);
};
