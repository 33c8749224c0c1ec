#pragma once
#include "progression/ChestItem.h"

namespace swingshot {

/// A pile of coins from a chest. Crediting adds them to the profile (one store change); needs
/// PlayerProfile::Instance.
class ChestCoin : public ChestItem {
public:
    std::string Describe() const override;

protected:
    void AddCount() override;
};

}  // namespace swingshot
