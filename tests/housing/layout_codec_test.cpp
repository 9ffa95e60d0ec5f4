/*
 * Checks how furniture items are made from metres and degrees, how a layout becomes text and a
 * hash, and how scales are packed into a list of their own, by comparing the results with fixed
 * values.
 */
#include "housing/layout_codec.h"

#include <gmock/gmock.h>

#include "engine/base/base64.h"

namespace pimlet {
namespace {

using namespace testing;

TEST(FurnitureItem, RoundsClampsAndWrapsWhatItIsMadeFrom) {
    // Metres become whole centimetres with halves going to the even number: 12.5 gives 12 and 37.5
    // gives 38. -40000 is clamped to 16 bits, 359.5 degrees rounds to 360 and wraps to 0, and full
    // size is stored as 0.
    EXPECT_EQ(FurnitureItem::Create(5, {0.125f, 0.375f, -400}, -90, 359.5f, 1),
              (FurnitureItem{5, 12, 38, -32768, 270, 0, 0}));
    EXPECT_EQ(FurnitureItem::Create(5, {400, 0, 0}, 720, 2.5f, 5), (FurnitureItem{5, 32767, 0, 0, 0, 2, 300}));
    EXPECT_EQ(FurnitureItem::ToScalePercent(0.1f), 30);

    // 30 to 300 percent is allowed, except 100, which has to be written as 0.
    for (const int16_t scale : {-50, 29, 100, 301}) EXPECT_FALSE(FurnitureItem::IsValidScale(scale, true)) << scale;
    EXPECT_FALSE(FurnitureItem::IsValidScale(150, false));
    EXPECT_TRUE(FurnitureItem::IsValidScale(0, false));
}

// House files and older clients depend on these.
TEST(LayoutCodec, TextsAndHashesNeverChange) {
    const struct {
        FurnitureLayout items;
        std::string text;
        uint32_t hash;
    } cases[] = {
        {{}, "", 0x4B95F515},
        {{{5, 100, 0, -250, 90, 0, 0}}, "BQBkAAAABv9aAAAA", 0xBDA7E552},
        {{{5, 100, 0, -250, 90, 0, 150}}, "s:BQBkAAAABv9aAAAAlgA=", 0xA7617E04},
    };
    for (const auto& [items, text, hash] : cases) {
        EXPECT_EQ(LayoutCodec::EncodeLayout(items), text);
        EXPECT_EQ(LayoutCodec::TryDecodeLayout(text), items);
        EXPECT_EQ(LayoutCodec::ComputeLayoutHash(items), hash);
    }
}

TEST(LayoutCodec, RefusesMalformedTexts) {
    const auto zeros = [](size_t bytes) { return EncodeBase64(std::vector<uint8_t>(bytes)); };
    // 1000 items of 12 bytes are the limit. An item with a scale takes 14 bytes, so 12 after "s:"
    // are not a whole one.
    EXPECT_TRUE(LayoutCodec::TryDecodeLayout(zeros(12 * 1000)));
    for (const std::string& text : {zeros(12 * 1001), zeros(13), "s:" + zeros(12), std::string("BQBkAAAABv9aAAA"),
                                    std::string("BQBkAA!ABv9aAAAA"), std::string("====")})
        EXPECT_FALSE(LayoutCodec::TryDecodeLayout(text)) << text.substr(0, 20);
}

TEST(LayoutCodec, ScalesTravelBesideTheItemsAllOrNone) {
    // An entry is index * 512 + scale, here 3 * 512 + 150 = 1686. That leaves 7 bits for the
    // index, so item 128 cannot be sent.
    FurnitureLayout sent(129);
    sent[128].Scale = 50;
    EXPECT_EQ(LayoutCodec::GetScales(sent), std::nullopt);
    sent[3].Scale = 150;
    EXPECT_THAT(LayoutCodec::GetScales(sent), Optional(ElementsAre(1686)));

    FurnitureLayout received(4);
    // The second entry means item 4 of a layout that ends at 3, so the first one is not applied
    // either.
    EXPECT_FALSE(LayoutCodec::ApplyScales(received, std::vector<uint16_t>{1686, 4 * 512 + 50}));
    EXPECT_FALSE(LayoutCodec::HasScales(received));
    EXPECT_TRUE(LayoutCodec::ApplyScales(received, LayoutCodec::GetScales(sent)));
    EXPECT_EQ(received[3].Scale, 150);
}

} // namespace

} // namespace pimlet
