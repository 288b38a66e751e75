#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

// The seeded choices that generated benchmark texts are built from: the same seed gives the same
// text on every run. A benchmark adds its own word list (Word) on top.
class TTextGen {
public:
    explicit TTextGen(uint32_t Seed) : FRng(Seed) {}
    // 0 to N - 1.
    size_t Pick(size_t N) { return std::uniform_int_distribution<size_t>(0, N - 1)(FRng); }
    template <size_t N>
    const char* Of(const char* const (&List)[N])
    {
        return List[Pick(N)];
    }
    std::string Number() { return std::to_string(Pick(10000)); }

private:
    std::mt19937 FRng;
};

// Texts made of a small set of lower-case words.
class TWordGen : public TTextGen {
public:
    using TTextGen::TTextGen;
    std::string Word()
    {
        static const char* const words[] = {"value", "index", "title", "item", "count", "name", "total",
                                            "data",  "result", "offset", "width", "colour", "page", "link"};
        return Of(words);
    }
};
