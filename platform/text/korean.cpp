#include "platform/text/korean.h"

#include <array>

namespace zt::korean {
namespace {

// One code point of UTF-8 at `s[i]`, and its length; 0xFFFD for a broken sequence.
char32_t decodeAt(std::string_view s, size_t i, size_t& len) {
    auto b = static_cast<unsigned char>(s[i]);
    int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + static_cast<size_t>(n) > s.size()) {
        len = 1;
        return 0xFFFD;
    }
    char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
    len = static_cast<size_t>(n);
    return c;
}

bool isSyllable(char32_t c) { return c >= 0xAC00 && c <= 0xD7A3; }

// How each digit is read (영, 일, 이, 삼, 사, 오, 육, 칠, 팔, 구).
constexpr std::array<FinalSound, 10> kDigit = {{{true, false},
                                                {true, true},
                                                {false, false},
                                                {true, false},
                                                {false, false},
                                                {false, false},
                                                {true, false},
                                                {true, true},
                                                {true, true},
                                                {false, false}}};

struct Pair {
    std::string_view afterVowel, afterConsonant;
};
// Longest forms first, so that "으로" is found before "이" could be.
constexpr std::array<Pair, 6> kPairs = {
    {{"예요", "이에요"}, {"로", "으로"}, {"를", "을"}, {"가", "이"}, {"는", "은"}, {"와", "과"}}};

}  // namespace

std::optional<FinalSound> finalSound(std::string_view word) {
    while (!word.empty() && (word.back() == ' ' || word.back() == '\t' || word.back() == '\n')) word.remove_suffix(1);
    if (word.empty()) return std::nullopt;
    char last = word.back();
    if (last >= '0' && last <= '9') return kDigit[static_cast<size_t>(last - '0')];
    // The last code point: step back over continuation bytes.
    size_t i = word.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(word[i]) & 0xC0) == 0x80) --i;
    size_t len = 0;
    char32_t c = decodeAt(word, i, len);
    if (!isSyllable(c)) return std::nullopt;
    unsigned jong = static_cast<unsigned>(c - 0xAC00) % 28;
    return FinalSound{jong != 0, jong == 8};
}

std::optional<ParticleFix> particleAfter(std::string_view word, std::string_view rest) {
    for (const Pair& p : kPairs)
        for (std::string_view form : {p.afterConsonant, p.afterVowel}) {
            if (rest.substr(0, form.size()) != form) continue;
            // "이에요" starts with "이": a longer match was tried first; here the particle must end
            // where a word ends.
            if (form.size() < rest.size()) {
                size_t len = 0;
                if (isSyllable(decodeAt(rest, form.size(), len)) && p.afterVowel != "예요") continue;
            }
            auto sound = finalSound(word);
            if (!sound) return std::nullopt;
            bool consonant = sound->consonant && !(p.afterVowel == "로" && sound->rieul);
            return ParticleFix{form.size(), std::string(consonant ? p.afterConsonant : p.afterVowel)};
        }
    return std::nullopt;
}

}  // namespace zt::korean
