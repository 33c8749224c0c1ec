/*
 * Turns a float seed into a player name by arithmetic alone. The seed is multiplied by fixed
 * constants, and the truncated products, reduced by a modulus, pick first a name family, then a
 * list entry, then in some families a decoration and the letter case. The lists are built on first
 * use and do not change afterwards. List order, list sizes, constants and rounding all feed the
 * result, so altering one of them can change the name an existing seed gives.
 */
#include "kit/NameGenerator.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/core/Random.h"

namespace swingshot {

namespace {

const std::string kPlayer = "选手";

void Repeat(std::vector<std::string>& list, int count, const std::string& entry) {
    for (int i = 0; i < count; ++i) list.push_back(entry);
}

// Yields 124 entries. The extra entries inside the loop shift what follows: 选手32 sits at index 32,
// not 31, because the second 选手6 comes before it.
std::vector<std::string> MakeListA() {
    std::vector<std::string> a;
    for (int i = 1; i <= 88; ++i) {
        a.push_back(kPlayer + std::to_string(i));
        // The table repeats a few numbered entries; their positions change which seed picks what.
        if (i == 31) a.push_back(kPlayer + "6");
        if (i == 35) a.push_back(kPlayer + "9");
        if (i == 44) a.push_back(kPlayer + "39");
        if (i == 72) a.push_back(kPlayer + "42");
    }
    Repeat(a, 22, kPlayer);
    a.push_back(kPlayer + "52");
    Repeat(a, 9, kPlayer);
    return a;
}

std::vector<std::string> MakeListD() {
    std::vector<std::string> d;
    Repeat(d, 7, kPlayer);
    d.push_back("USA");
    Repeat(d, 6, kPlayer);
    d.push_back("Name");
    Repeat(d, 56, kPlayer);
    d.push_back("BTC");
    Repeat(d, 11, kPlayer);
    d.push_back(kPlayer + "80");
    return d;
}

std::vector<std::string> MakeListF() {
    std::vector<std::string> f;
    Repeat(f, 14, kPlayer);
    f.push_back(kPlayer + "21");
    Repeat(f, 2, kPlayer);
    f.push_back(kPlayer + "63");
    Repeat(f, 2, kPlayer);
    f.push_back("USA");
    Repeat(f, 24, kPlayer);
    return f;
}

std::vector<std::string> MakeListG() {
    std::vector<std::string> g;
    Repeat(g, 8, kPlayer);
    g.push_back("x");
    Repeat(g, 2, kPlayer);
    g.push_back("Ready");
    g.push_back(kPlayer);
    g.push_back("M");
    Repeat(g, 27, kPlayer);
    g.push_back("lv");
    g.push_back(kPlayer);
    return g;
}

std::vector<std::string> MakeListH() {
    std::vector<std::string> h;
    Repeat(h, 3, kPlayer);
    h.push_back("X");
    h.push_back("0");
    Repeat(h, 20, kPlayer);
    return h;
}

std::vector<std::string> Uniform(int count) {
    return std::vector<std::string>(static_cast<size_t>(count), kPlayer);
}

const std::vector<std::string>& ListA() {
    static const auto list = MakeListA();
    return list;
}
const std::vector<std::string>& ListB() {
    static const auto list = Uniform(114);
    return list;
}
const std::vector<std::string>& ListC() {
    static const auto list = Uniform(16);
    return list;
}
const std::vector<std::string>& ListD() {
    static const auto list = MakeListD();
    return list;
}
const std::vector<std::string>& ListE() {
    static const auto list = Uniform(37);
    return list;
}
const std::vector<std::string>& ListF() {
    static const auto list = MakeListF();
    return list;
}
const std::vector<std::string>& ListG() {
    static const auto list = MakeListG();
    return list;
}
const std::vector<std::string>& ListH() {
    static const auto list = MakeListH();
    return list;
}

// Truncation toward zero to a 32-bit int; out-of-range values would be undefined behaviour.
int Trunc(float value) {
    // The upper test is >= because 2147483648 is one past the largest int, while the lower test is
    // < because -2147483648 itself fits.
    if (!std::isfinite(value) || value >= 2147483648.0f || value < -2147483648.0f) {
        throw std::invalid_argument("NameGenerator: value " + std::to_string(value) +
                                    " does not fit a 32-bit integer");
    }
    return static_cast<int>(value);
}

// Every product is rounded to single precision, left to right, before the next one: the names
// depend on exactly these roundings. `volatile` keeps the compiler from fusing or widening them.
int Scaled(float s, float k, float m) {
    volatile float sk = s * k;
    volatile float skm = sk * m;
    return Trunc(skm);
}

struct Seed {
    float s;

    // A percentage roll: s = 1 with k = 7.31 gives 731, hence 31. A negative seed gives zero or a
    // negative roll.
    int P(float k) const { return Scaled(s, k, 100.0f) % 100; }
    // The list size is both multiplier and modulus, so adding one entry also moves the picks of
    // other seeds. With s = 1, k = 9.19 and 114 entries, 1047.66 truncates to 1047 and the index
    // is 1047 % 114 = 21. The seed must not be negative here; GetRandomName keeps to that because
    // negative seeds take its default-name return first.
    const std::string& I(const std::vector<std::string>& list, float k) const {
        const float size = static_cast<float>(list.size());
        return list[static_cast<size_t>(Scaled(s, k, size) % static_cast<int>(list.size()))];
    }
    std::string N(float k, float m) const { return std::to_string(Scaled(s, k, m)); }
};

void ToLowerAscii(std::string& text) {
    for (char& ch : text) {
        // Bytes of multi-byte UTF-8 characters lie outside the ASCII range, so Chinese text passes
        // through intact.
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    }
}

void ToUpperAscii(std::string& text) {
    for (char& ch : text) {
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    }
}

// Decoration table shared by lists A and B; only the two numeric rows differ between them.
void DecorateSingle(const Seed& seed, int t, bool listA, std::string& name) {
    const float s = seed.s;
    // Rolls 10 and 11 are taken here, so the t <= 29 branch below really covers 12 to 29. Rolls
    // above 40 leave the name undecorated.
    if (t <= 4 || (t >= 10 && t <= 11)) {
        name = kPlayer + name;
    } else if (t <= 7) {
        name += "!";
    } else if (t <= 9) {
        name += kPlayer;
    } else if (t <= 29) {
        if (listA) {
            volatile float s10 = s * 10.0f;
            name += std::to_string(Trunc(s10));
        } else {
            name += seed.N(3.17f, 10.0f);
        }
    } else if (t <= 34) {
        if (listA) {
            volatile float s100 = s * 100.0f;
            name += std::to_string(Trunc(s100));
        } else {
            name += seed.N(7.79f, 100.0f);
        }
    } else if (t <= 40) {
        name = " " + kPlayer + name;
    }
}

void DecorateTwoPart(const Seed& seed, std::string& name) {
    const int d = seed.P(5.19f);
    // Rolls 15 to 19 share the prefix with 0 to 4, which leaves 20 to 39 for the short number.
    // Rolls from 55 up change nothing.
    if (d <= 4 || (d >= 15 && d <= 19)) {
        name = kPlayer + name;
    } else if (d <= 9) {
        name += "!";
    } else if (d <= 14) {
        name += kPlayer;
    } else if (d <= 39) {
        name += seed.N(1.79f, 10.0f);
    } else if (d <= 49) {
        name += seed.N(1.11f, 100.0f);
    } else if (d <= 54) {
        name = "xx_" + name + "_xx";
    }
}

void ApplyCase(const Seed& seed, float factor, std::string& name) {
    // An odd truncated product selects lower case. For s = 1 and factor 1.13, 2.26 becomes 2,
    // which is even, so the name keeps its case.
    if (Scaled(seed.s, factor, 2.0f) % 2 != 0) ToLowerAscii(name);
}

}  // namespace

std::string NameGenerator::GetRandomName() {
    return GetRandomName(engine::Random::RangeF(1.0f, 100000.0f));
}

std::string NameGenerator::GetRandomNameUpper() {
    std::string name = GetRandomName();
    // Runs on the finished name, so it overrides whatever ApplyCase chose.
    ToUpperAscii(name);
    return name;
}

std::string NameGenerator::GetRandomNameLower() {
    std::string name = GetRandomName();
    ToLowerAscii(name);
    return name;
}

std::string NameGenerator::GetDefaultName() {
    // Integers of this size are exact in a float, so the cast loses nothing.
    return GetDefaultName(static_cast<float>(engine::Random::RangeI(10000, 99999)));
}

std::string NameGenerator::GetDefaultName(float seed) {
    // The remainder is not zero-padded: a seed of 100000 gives 你0.
    return "你" + std::to_string(Trunc(seed) % 100000);
}

std::string NameGenerator::GetRandomName(float s) {
    const Seed seed{s};
    // Seed 1 rolls 31 and lands in the ListB branch, where the decoration roll of 13 appends
    // trunc(31.7), giving 选手31.
    const int e = seed.P(7.31f);
    std::string name;
    if (e <= 14) return GetDefaultName(s);
    if (e <= 24) {
        name = seed.I(ListA(), 3.79f);
        DecorateSingle(seed, seed.P(9.15f), true, name);
        ApplyCase(seed, 1.93f, name);
    } else if (e <= 49) {
        name = seed.I(ListB(), 9.19f);
        DecorateSingle(seed, seed.P(3.13f), false, name);
        ApplyCase(seed, 1.13f, name);
    } else if (e <= 54) {
        return seed.I(ListC(), 9.13f);
    } else if (e <= 69) {
        name = seed.I(ListD(), 5.19f);
        ApplyCase(seed, 3.59f, name);
    } else if (e <= 74) {
        name = seed.I(ListE(), 5.53f);
        if (seed.P(1.55f) <= 19) name += seed.N(3.51f, 10.0f);
        ApplyCase(seed, 1.99f, name);
    } else if (e <= 79) {
        name = seed.I(ListF(), 3.99f);
        if (seed.P(9.19f) <= 19) name += "!";
        ApplyCase(seed, 1.19f, name);
    } else if (e <= 84) {
        return seed.N(3.39f, 10.0f);
    } else {
        const std::string& g = seed.I(ListG(), 3.59f);
        const std::string& h = seed.I(ListH(), 5.79f);
        const int v = seed.P(3.51f);
        // Of the 100 possible rolls, 40 join the parts directly, 40 use a space and 20 put kPlayer
        // between them.
        if (v <= 39)
            name = g + h;
        else if (v <= 79)
            name = g + " " + h;
        else
            name = g + kPlayer + h;
        DecorateTwoPart(seed, name);
        ApplyCase(seed, 5.55f, name);
    }
    return name;
}

}  // namespace swingshot
