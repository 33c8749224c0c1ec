#pragma once
#include <cstdint>

namespace swingshot {

/// A club's shot attributes (a data asset).
struct GolfClubAttributes {
    enum class Type : int32_t { Driver = 0, Iron = 1, Putter = 2 };

    Type type = Type::Driver;
    /// Largest shot speed the club allows, m/s.
    float power = 0;
    /// Launch angle of the swipe shot, degrees above the horizontal.
    float pitch = 0;
};

}  // namespace swingshot
