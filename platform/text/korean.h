#pragma once
// Korean particles after a word: 을/를, 이/가, 은/는, 와/과, (으)로 and the copula 이에요/예요
// take their form from the last sound of the word before them, as it is read (a digit as its
// Korean reading: 3 is 삼, so "미션 3을"; 2 is 이, so "미션 2를").
#include <optional>
#include <string>
#include <string_view>

namespace zt::korean {

struct FinalSound {
    bool consonant = false;  // the last syllable ends in a consonant (받침)
    bool rieul = false;      // ... and that consonant is ㄹ
};

// The last sound of `word` (trailing white space ignored); empty when it ends in neither a Hangul
// syllable nor a digit (a Latin word, a mark), where no form can be chosen.
std::optional<FinalSound> finalSound(std::string_view word);

// The particle at the start of `rest`, if it is one of the pairs above: its length in bytes and
// the form that follows `word`. "를 만나 보세요" after "기린" gives {3, "을"}. A particle counts only
// when what follows it is no Hangul syllable ("이름" after a name is no particle). Empty when
// `rest` starts with no particle, or `word` ends in a sound no form follows.
struct ParticleFix {
    size_t length = 0;
    std::string form;
};
std::optional<ParticleFix> particleAfter(std::string_view word, std::string_view rest);

}  // namespace zt::korean
