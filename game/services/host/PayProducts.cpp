/*
 * Holds a fixed product list, built on first use and searched by code.
 */
#include "services/host/PayProducts.h"

const std::vector<PayProduct>& PayProducts::all() {
    static const std::vector<PayProduct> products = {
        {"1", "0", "6", 2700, "gold"},
        {"1", "1", "18", 8888, "gold"},
        {"1", "2", "29", 15888, "gold"},
        {"2", "3", "68", 38888, "gold"},
        {"2", "4", "128", 78888, "gold"},
        {"1", "5", "6", 0, "lives"},
        {"1", "7", "6", 0, "bus_ticket"},
    };
    return products;
}

// Only the code is compared: "6" gives nullptr, since it occurs only as a price.
const PayProduct* PayProducts::byCode(const std::string& code) {
    for (const PayProduct& product : all()) {
        if (product.code == code) return &product;
    }
    return nullptr;
}
