// Text from outside the game: a field keeps a bounded number of characters however much is
// pasted, and a scanned payload no printed code could be is refused where it enters.
#include <gtest/gtest.h>

#include "platform/services/entered_text.h"
#include "platform/ui/controls.h"
#include "platform/ui/touch_input.h"
#include "tests/support/world.h"

namespace zt {
namespace {

size_t characters(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

TEST(EnteredText, AFieldKeepsAtMostItsCharactersWithoutControlCharacters) {
    std::string pasted;
    for (int i = 0; i < 2'000'000; ++i) pasted += "가";
    const std::string kept = entered::fieldText(pasted);
    EXPECT_EQ(characters(kept), entered::kFieldChars);
    EXPECT_EQ(kept.size(), 3 * entered::kFieldChars) << "never cut inside a syllable";
    EXPECT_EQ(entered::fieldText(std::string("토끼\0사랑\n\x7f!", 16)), "토끼사랑!");
    EXPECT_EQ(entered::fieldText("코끼리"), "코끼리");
}

TEST(EnteredText, ACodeWithAControlCharacterOrLongerThanAnyQrCodeIsRefused) {
    EXPECT_TRUE(entered::codeAccepted("rabbit1"));
    EXPECT_TRUE(entered::codeAccepted(std::string(entered::kCodeBytes, 'x')));
    EXPECT_FALSE(entered::codeAccepted(std::string(entered::kCodeBytes + 1, 'x')));
    EXPECT_FALSE(entered::codeAccepted(std::string("rabbit1\0junk", 12)));
    EXPECT_FALSE(entered::codeAccepted("rabbit1\t"));
    EXPECT_FALSE(entered::codeAccepted("rabbit1\x7f"));
    SimQr qr;
    qr.start();
    qr.decode(std::string("rabbit1\0junk", 12));
    qr.decode(std::string(3'000'000, 'r'));
    EXPECT_FALSE(qr.take());
    qr.decode("rabbit1");
    EXPECT_EQ(qr.take().value_or(""), "rabbit1");
}

// A pasted text of two million characters: the field keeps its share, its end-of-edit actions run
// and the game plays on.
TEST(EnteredText, ATwoMillionCharacterPasteLeavesTheGamePlaying) {
    test::World w;
    w.open({{"t", R"({"objects": [{"name": "Canvas", "position": [360, 640], "size": [720, 1280], "children": [
        {"name": "Answer", "size": [400, 80], "components": [{"type": "Text", "text": ""},
          {"type": "InputField", "onEndEdit": [{"show": "Canvas/Done"}]}]},
        {"name": "Done", "active": false, "size": [100, 100], "components": [{"type": "Text", "text": "!"}]}]}]})"}});
    w.frames(1);
    std::string pasted;
    for (int i = 0; i < 2'000'000; ++i) pasted += "가";
    ASSERT_TRUE(TouchInput::commitText(*w.engine, *w.find("Canvas/Answer"), pasted));
    w.frames(3);
    EXPECT_EQ(characters(w.find("Canvas/Answer")->get<InputField>()->text), entered::kFieldChars);
    EXPECT_TRUE(w.find("Canvas/Done")->activeSelf());
    EXPECT_TRUE(w.journal(Event::Error).empty());
}

}  // namespace
}  // namespace zt
