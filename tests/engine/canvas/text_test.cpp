/*
 * Checks the text code from markup to pixels: tags are parsed, lines broken, right-to-left runs
 * reordered, glyphs looked up and drawn into an atlas, and typed text edited. Many layout tests
 * name no pixel widths; they measure a sample with the same layout code and use that as the box or
 * the expected value. Offsets into laid out or edited text count UTF-8 bytes. Expected glyphs come
 * from the shared FontLibrary and are compared by id.
 */
#include <gmock/gmock.h>

#include <random>

#include "engine/base/text.h"
#include "engine/canvas/text/bidi.h"
#include "engine/canvas/text/caret_geometry.h"
#include "engine/canvas/text/glyph_atlas.h"
#include "engine/canvas/text/line_breaks.h"
#include "engine/canvas/text/text_editor.h"
#include "engine/canvas/text/text_layout.h"

namespace pimlet {
namespace {

using namespace testing;

// Cuts the source from each line's first stop to its last. Every line needs at least one stop for
// this, an empty one too, where both ends meet and give "". A newline lies past the last stop.
std::vector<std::string> Lines(const std::string& text, const TextStyle& style, Vec2 box) {
    std::vector<std::string> lines;
    for (const auto& line : TextLayout(text, style).Arrange(box).lines) {
        lines.push_back(text.substr(line.stops.front().offset, line.stops.back().offset - line.stops.front().offset));
    }
    return lines;
}

float WidthOf(std::string_view text, const TextStyle& style = {}) {
    return TextLayout(text, style).Measure().x;
}

TEST(RichText, KnownTagsVanishAndEverythingElsePrints) {
    // A tag with a known name but a useless value, such as color=mauve, prints whole like an
    // unknown tag, while a closing tag with nothing open vanishes. In the last source the doubled
    // backslash prints one, and the single backslash before n stays.
    const std::pair<const char*, const char*> cases[] = {
        {"<b>a</b><I>b</I><color=#F00>c</color><alpha=#80><size=80%>d</size>", "abcd"},
        {"<link=\"announcement\"></link><mspace=0.7em><voffset=0.2em><indent=1em><pos=50%><align=center>x", "x"},
        {"<uppercase>été</uppercase> ok", "ÉTÉ ok"},
        {"<noparse><b>x</b></noparse><b>y", "<b>x</b>y"},
        {"<sprite name=E>Enter <sprite name=\"mouse_left\">", "[e]Enter [mouse_left]"},
        {"<blink>1 < 2 <3 <color=mauve><size=nan><sprite name=nope>",
         "<blink>1 < 2 <3 <color=mauve><size=nan><sprite name=nope>"},
        {"</b></color>a", "a"},
        {"a\\\\b \\n", "a\\b \\n"},
    };
    for (const auto& [source, shown] : cases) EXPECT_EQ(RichText::Parse(source, {}).Plain(), shown);
    EXPECT_EQ(RichText::Parse("<b>a\\\\", {.rich = false}).Plain(), "<b>a\\\\");
}

TEST(RichText, ClosingATagRestoresTheEnclosingLook) {
    const auto marks = TextLayout("<color=#FF0000>a<color=#00FF00><size=50%>b</size></color>c</color>d", {.size = 20})
                           .Arrange({500, 50})
                           .marks;
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_EQ(marks[1].color, Color::FromRgb(0x00FF00));
    EXPECT_EQ(marks[1].size.x, 10);
    // Closing the green goes back to the red around it and not to the default, so the looks have
    // to nest.
    EXPECT_EQ(marks[2].color, Color::FromRgb(0xFF0000));
    EXPECT_EQ(marks[2].size.x, 20);
    EXPECT_EQ(marks[3].color, std::nullopt);
}

TEST(RichText, NoChatLineEscapesItsColumnOrTowers) {
    // Sizes and offsets far out of range, tags left open, half of a four-byte character. Each pick
    // is an index into this list, so a change here changes every line drawn.
    const std::vector<std::string> pieces = {"<size=9999>",
                                             "<size=1e38%>",
                                             "<size=-inf>",
                                             "<voffset=900em>",
                                             "<voffset=-1e30>",
                                             "<indent=99%>",
                                             "<pos=100%>",
                                             "<pos=1e9>",
                                             "<mspace=99em>",
                                             "<sprite name=space>",
                                             "<noparse>",
                                             "</size>",
                                             "<",
                                             "\xF0\x9F",
                                             "W",
                                             "語",
                                             " ",
                                             "<align=right>",
                                             "ש",
                                             "لا",
                                             "ب",
                                             "(",
                                             "7",
                                             "👍🏽",
                                             "\u200D"};
    // A fixed seed and a plain remainder give the same lines on every platform, so a failure can
    // be run again.
    std::mt19937 random(1);
    for (int round = 0; round < 1000; ++round) {
        std::string line;
        while (line.size() < 250) line += pieces[random() % pieces.size()];
        const TextLayout layout(line, {.size = 22});
        const Vec2 size = layout.Measure(600);
        ASSERT_LT(size.y, 640) << line;
        for (const TextMark& mark : layout.Arrange({600, size.y}).marks) {
            // A mark may start less than one text size, 22, left of the column, but not at its
            // right edge.
            ASSERT_THAT(mark.position.x, AllOf(Gt(-22), Lt(600))) << line;
            ASSERT_THAT(mark.position.y, AllOf(Gt(-1), Lt(size.y))) << line;
        }
    }
}

TEST(TextLayout, BreaksLines) {
    const auto lines = [](const std::string& text, const char* asWideAs) {
        // The box is exactly as wide as the sample, so the sample itself must still fit; the
        // height of 999 leaves room for all the lines tested here.
        return Lines(text, {}, {WidthOf(asWideAs), 999});
    };
    // The space after "two" stays on its line without counting towards the width.
    EXPECT_THAT(lines("one two three\n\nfour", "one two"), ElementsAre("one two ", "three", "", "four"));
    EXPECT_THAT(lines("mmmmm", "mm"), ElementsAre("mm", "mm", "m"));
    // "oui et non" would fit, but then the next line would start with the exclamation mark, so
    // "non" goes down with it.
    EXPECT_THAT(lines("oui et non !", "oui et non"), ElementsAre("oui et ", "non !"));
    // Five characters fit, yet 。 may not start a line, so は goes down too.
    EXPECT_THAT(lines("こんにちは。元気", "こんにちは"), ElementsAre("こんにち", "は。元気"));
    // A Japanese paragraph's last line keeps a few characters, and still starts with none of the marks that never do.
    EXPECT_THAT(lines("不在 · 次の接続時に届きます", "不在 · 次の接続時に届き"),
                ElementsAre("不在 · 次の接続時に", "届きます"));
    EXPECT_THAT(lines("あいうえおかきくけこしゃます", "あいうえおかきくけこしゃ"),
                ElementsAre("あいうえおかきくけこ", "しゃます"));
    EXPECT_THAT(lines("あいうえお\nかきくけこさしすせそたちつ", "かきくけこさしすせそた"),
                ElementsAre("あいうえお", "かきくけこさしすせ", "そたちつ"));
    EXPECT_THAT(lines("one two three four", "one two three"), ElementsAre("one two three ", "four"));
    // Nor does a line start with a small kana or a prolonged sound mark.
    EXPECT_THAT(lines("所でニャーニャー泣いていた", "所でニャー"), ElementsAre("所でニャー", "ニャー泣", "いていた"));
    EXPECT_THAT(lines("ちょっとニャーニャー泣いていたっけ", "ちょっとニ"),
                Each(Not(AnyOf(StartsWith("ー"), StartsWith("ょ"), StartsWith("っ"), StartsWith("ャ")))));
}

TEST(TextLayout, HebrewAndArabicRunRightToLeft) {
    const auto visual = [](std::u32string_view text) {
        const std::vector<uint8_t> levels = ResolveLevels(std::vector<char32_t>(text.begin(), text.end()));
        std::u32string shown;
        // A bracket in a right-to-left run is swapped for its partner, since it comes out on the
        // other side: in (חבר) the closing bracket ends up leftmost and has to show as an opening
        // one.
        for (size_t i : VisualOrder(levels)) shown += IsRightToLeft(levels[i]) ? Mirrored(text[i]) : text[i];
        return shown;
    };
    EXPECT_EQ(visual(U"ab אב 12"), U"ab 12 בא") << "numbers run left to right inside a right-to-left run";
    EXPECT_EQ(visual(U"ב-10:30, 3.5 או 50%"), U"50% וא 3.5 ,10:30-ב") << "a number keeps its separators and signs";
    EXPECT_EQ(visual(U"שלום, Ann!"), U"!Ann ,םולש") << "a paragraph takes the direction of its first letter";
    EXPECT_EQ(visual(U"one\nשתיים"), U"one\nםייתש");
    EXPECT_EQ(visual(U"Ann: שלום (חבר)"), U"Ann: (רבח) םולש") << "a pair of brackets goes the way of what it holds";

    // A right-to-left paragraph starts at the right of a label that starts its lines at the left.
    const ArrangedText hebrew = TextLayout("שלום", {}).Arrange({400, 40});
    EXPECT_NEAR(hebrew.bounds.max.x, 400, 0.5f);
    // Marks come in order from left to right and not in reading order, so the last mark is the
    // first letter.
    EXPECT_EQ(hebrew.marks.back().glyph->id, FontLibrary::Get().Find({}, U'ש').id)
        << "its first letter is the rightmost";
    EXPECT_NEAR(TextLayout("Ann: שלום", {}).Arrange({400, 40}).bounds.min.x, 0, 0.5f);
}

// A name that runs right to left, set in a sentence of the interface, neither turns the sentence round nor takes
// its full stop, while it runs its own way inside.
TEST(TextLayout, ANameThatRunsRightToLeftLeavesItsSentenceAsItWas) {
    const auto visual = [](const std::string& text) {
        const std::u32string codes = DecodeUtf8(text);
        const std::vector<uint8_t> levels = ResolveLevels(codes);
        std::u32string shown;
        for (size_t i : VisualOrder(levels)) {
            // Characters without width take part in the levels, so they are dropped only here; the
            // expected strings hold just what shows.
            if (!IsZeroWidth(codes[i])) shown += IsRightToLeft(levels[i]) ? Mirrored(codes[i]) : codes[i];
        }
        return EncodeUtf8(shown);
    };
    EXPECT_EQ(IsolateDirection("Bob"), "Bob") << "a name that runs left to right stays as it is";
    const std::string sarah = IsolateDirection("سارة");
    EXPECT_EQ(visual(sarah + " has no house."), "ةراس has no house.");
    EXPECT_EQ(visual(sarah + "さんから手紙が届きました。"), "ةراسさんから手紙が届きました。");
    // The exclamation mark belongs to the second isolated part and lands at its left end, while
    // the colon stays with the sentence.
    EXPECT_EQ(visual(sarah + ": " + IsolateDirection("שלום!")), "ةراس: !םולש") << "a line keeps its own way too";
    EXPECT_EQ(visual("שלום " + IsolateDirection("Ann 2") + "!"), "!Ann 2 םולש");

    // An administrator's list: the id stays after the name, and the name starts at the column's left edge.
    const std::string listed = IsolateDirection("دانا השנייה 42") + "(1)";
    EXPECT_EQ(visual(listed), "42 היינשה اناد(1)");
    const ArrangedText row = TextLayout(listed, {}).Arrange({400, 40});
    EXPECT_NEAR(row.bounds.min.x, 0, 0.5f);
    EXPECT_EQ(row.marks.back().glyph->id, FontLibrary::Get().Find({}, U')').id);

    const ArrangedText sentence = TextLayout(sarah + " has no house.", {}).Arrange({400, 40});
    EXPECT_NEAR(sentence.bounds.min.x, 0, 0.5f) << "it starts at the left";
    EXPECT_EQ(sentence.marks.back().glyph->id, FontLibrary::Get().Find({}, U'.').id) << "and ends with its full stop";
}

// A selection covers what it holds where the text runs right to left, and a caret at the end stands where reading
// ends, past a word that runs left to right at the end of a right-to-left paragraph.
TEST(TextLayout, SelectionsAndCaretsFollowTextThatRunsRightToLeft) {
    const auto widths = [](const ArrangedText& arranged, size_t begin, size_t end) {
        std::vector<int> found;
        // Each unbroken stretch on screen gives one rectangle; widths are rounded to compare as
        // whole numbers.
        for (const Rect& rect : RectsOfRange(arranged, begin, end)) found.push_back(RoundToInt(rect.Width()));
        return found;
    };
    const std::string hebrew = "שלום";
    const ArrangedText alone = TextLayout(hebrew, {}).Arrange({400, 40});
    EXPECT_THAT(widths(alone, 0, hebrew.size()), ElementsAre(RoundToInt(alone.bounds.Width())));
    EXPECT_THAT(widths(alone, 0, 2), ElementsAre(RoundToInt(WidthOf("ש"))));

    const std::string mixed = hebrew + " abc";
    const ArrangedText both = TextLayout(mixed, {}).Arrange({400, 40});
    // On screen "abc" stands left of the Hebrew. Reading ends after c, so the caret is one width
    // of "abc" in from the left edge, not at either edge of the line.
    EXPECT_NEAR(CaretAt(both, mixed.size()).min.x, both.bounds.min.x + WidthOf("abc"), 0.5f);
    EXPECT_THAT(widths(both, hebrew.size() + 1, mixed.size()), ElementsAre(RoundToInt(WidthOf("abc"))));
    // Bytes 6 to 10 hold ם, the space and a. On screen b and c lie between a and the space, which
    // splits the selection in two.
    EXPECT_THAT(widths(both, hebrew.size() - 2, hebrew.size() + 2), SizeIs(2)) << "ם and a lie at the two ends";

    const ArrangedText lines = TextLayout(hebrew + "\n" + hebrew, {}).Arrange({400, 80});
    // The first line is 8 bytes and a newline, so 2 to 11 takes three letters of the first line
    // and one of the second.
    EXPECT_THAT(widths(lines, 2, hebrew.size() + 3), SizeIs(2)) << "a selection over two lines shows on both";
}

TEST(TextLayout, ShrinksThenCutsToFit) {
    const std::string text = "Paramètres graphiques";
    // Three quarters of the width is too narrow for one line, and a height of 34 is too low for
    // two at full size.
    const Vec2 box{WidthOf(text) * 0.75f, 34};
    EXPECT_TRUE(TextLayout(text, {}).Arrange(box).overflows);

    const ArrangedText shrunk = TextLayout(text, {.minSize = 12}).Arrange(box);
    EXPECT_FALSE(shrunk.overflows);
    // 26 is the size of a style that sets none. The text fits on one line at 26 * 0.75 = 19.5,
    // which is above the minimum of 12.
    EXPECT_NEAR(shrunk.size, 26 * 0.75f, 0.5f);

    // The cut is reached in different ways: too low a box, a limit of one line, and no wrapping.
    // The second style sets no overflow, yet ends in an ellipsis as well.
    for (const TextStyle& style : {TextStyle{.overflow = TextOverflow::Ellipsis}, TextStyle{.maxLines = 1},
                                   TextStyle{.wrap = false, .overflow = TextOverflow::Ellipsis}}) {
        const ArrangedText cut = TextLayout(text, style).Arrange(box);
        EXPECT_EQ(cut.lines.size(), 1u);
        EXPECT_LE(cut.bounds.max.x, box.x);
        EXPECT_EQ(cut.marks.back().glyph->id, FontLibrary::Get().Find({}, U'…').id);
    }
}

TEST(TextLayout, ColumnsLineUp) {
    // mspace gives every character the same advance, so two strings of four characters match
    // exactly, whatever their digits.
    EXPECT_EQ(WidthOf("<mspace=0.7em>1:11"), WidthOf("<mspace=0.7em>8:00"));
    EXPECT_FLOAT_EQ(TextLayout("a<pos=50%>b", {}).Arrange({400, 40}).marks[1].position.x, 200);
}

TEST(Fonts, EveryCharacterThatTheGameUsesHasAGlyph) {
    for (Font font : {Font::Body, Font::Heading}) {
        for (char32_t code : std::u32string_view(U"éçãñ¿œあア語─…·—●•→★×")) {
            // Index 0 is the glyph a font shows for a character it lacks.
            EXPECT_NE(FontLibrary::Get().Find({font, true}, code).index, 0u) << static_cast<int>(code);
        }
    }
    // What players type: emoji, with skin tones, joined into families, and flags of two letters.
    for (char32_t code :
         std::u32string_view(U"👍😀❤✨🤣👨👩👧👦👪🇫🇷🇯🇵🏳🌈🐱🍕🎉")) {
        EXPECT_NE(FontLibrary::Get().Find({}, code).index, 0u) << std::hex << static_cast<uint32_t>(code);
    }
}

// The colour face composes what players type into one picture each: a family, a profession, a skin tone, a flag of
// two letters or of tags, a keycap; and it has the emoji newer than the outline face.
TEST(Fonts, EmojiSequencesDrawAsOnePictureInColour) {
    const auto pictures = [](std::string_view text) {
        std::vector<Glyph> glyphs;
        for (const TextMark& mark : TextLayout(text, {}).Arrange({999, 99}).marks) glyphs.push_back(*mark.glyph);
        return glyphs;
    };
    for (const char* one : {"👨‍👩‍👧", "👩🏽‍🚒", "👍🏽", "🇫🇷", "🇯🇵", "🏳️‍🌈",
                            "🏴󠁧󠁢󠁳󠁣󠁴󠁿", "1️⃣", "🥰", "🫠", "❤️"}) {
        const std::vector<Glyph> glyphs = pictures(one);
        ASSERT_THAT(glyphs, SizeIs(1)) << one;
        EXPECT_TRUE(glyphs[0].colour) << one;
        EXPECT_NE(glyphs[0].index, 0u) << one;
    }
    EXPECT_NE(pictures("👍🏽")[0].id, pictures("👍")[0].id) << "the skin tone shows";
    EXPECT_EQ(WidthOf("👨‍👩‍👧"), WidthOf("👨")) << "a family takes the room of one";
    EXPECT_THAT(pictures("👨👩👧"), SizeIs(3));
    EXPECT_NEAR(WidthOf("1️⃣ a"), WidthOf("1️⃣") + WidthOf(" a"), 0.01f) << "a keycap keeps the space after it";
    EXPECT_FALSE(pictures("1")[0].colour) << "a digit alone stays a letter";

    // Drawn from the font's own picture, in colour, into the atlas.
    GlyphAtlas atlas;
    // Find puts the glyph into the atlas, so it has to come before the look at the texture.
    const GlyphAtlas::Entry entry = atlas.Find(pictures("🥰")[0]);
    EXPECT_GT(entry.box.Width(), 0.9f);
    const auto& texture = *atlas.GetColourTexture();
    // uv is a share of the texture from 0 to 1, so its centre times the size in pixels gives the
    // pixel in the middle of the face.
    const Vec2 middle = entry.uv.Center() * Vec2(texture.Width(), texture.Height());
    const glm::u8vec4 pixel = texture.Pixel(int(middle.x), int(middle.y));
    EXPECT_EQ(pixel.a, 255);
    EXPECT_GT(pixel.r, pixel.b) << "a warm face, not a grey one";
}

// Shaping comes from the font: Arabic letters join, with Persian and Urdu ones alike, and marks sit on their letters.
TEST(Fonts, LettersTakeTheFormsThatJoinThem) {
    const auto glyphIds = [](std::string_view text) {
        std::vector<uint32_t> ids;
        for (const TextMark& mark : TextLayout(text, {}).Arrange({999, 99}).marks) ids.push_back(mark.glyph->index);
        return ids;
    };
    for (const char* letter : {"ب", "پ", "گ", "چ", "ٹ", "ی", "ہ"}) {
        const std::string joined = std::string(letter) + letter + letter;
        const std::vector<uint32_t> ids = glyphIds(joined);
        ASSERT_THAT(ids, SizeIs(3)) << letter;
        EXPECT_THAT(ids, Each(Ne(glyphIds(letter)[0]))) << letter << " takes its joining forms";
        EXPECT_NE(ids[0], ids[1]) << letter;
    }
    EXPECT_THAT(glyphIds("لا"), SizeIs(1)) << "lam and alef are one";
    EXPECT_THAT(glyphIds("ے"), Each(Ne(0u))) << "Urdu's yeh barree";
    EXPECT_EQ(WidthOf("é"), WidthOf("e\u0301")) << "a combining accent takes no room of its own";
}

TEST(Fonts, AFullAtlasStartsAfreshInTheNextFrame) {
    GlyphAtlas atlas;
    Glyph glyph;
    // The assignment sits in the condition so that glyph ends up as the first one that found no
    // room.
    for (char32_t code = U'一'; !atlas.Find(glyph = FontLibrary::Get().Find({}, code)).box.IsEmpty(); ++code) {
        ASSERT_LT(code, U'龠');
    }
    // A full atlas answers with an empty box until this call; afterwards the same glyph must get
    // in.
    atlas.BeginFrame();
    EXPECT_FALSE(atlas.Find(glyph).box.IsEmpty());
}

// Chat full of different emoji fills the colour picture: the emoji come back smaller within a frame or two, and the
// letters never lose their fields, which would be drawn again in every frame. Once the crowd has gone, emoji come back
// at their full size.
TEST(Fonts, MoreEmojiThanTheColourPictureHoldsComeBackSmallerAndLeaveTheLetters) {
    GlyphAtlas atlas;
    const Glyph letter = FontLibrary::Get().Find({}, U'A');
    const GlyphAtlas::Entry letterEntry = atlas.Find(letter);
    const TexturePtr fields = atlas.GetTexture();
    std::vector<Glyph> emoji;
    for (char32_t code = 0x1F300; code < 0x1F650; ++code) {
        if (const Glyph glyph = FontLibrary::Get().Find({}, code); glyph.colour) emoji.push_back(glyph);
    }
    ASSERT_GT(emoji.size(), 600u);
    const float fullSize = atlas.Find(emoji[0]).uv.Width();
    // Counting also asks the atlas for each emoji, so one call does what a whole frame of crowded
    // chat would do.
    const auto blanks = [&] {
        return std::ranges::count_if(emoji, [&](const Glyph& glyph) { return atlas.Find(glyph).box.IsEmpty(); });
    };
    ASSERT_GT(blanks(), 0) << "more than the picture holds at full size";
    int frames = 0;
    // The condition asks for all the emoji again after each BeginFrame; at most three such calls
    // may pass.
    for (; blanks() > 0; ++frames) {
        ASSERT_LT(frames, 3);
        atlas.BeginFrame();
    }
    EXPECT_EQ(atlas.GetTexture(), fields) << "the letters' fields stay";
    EXPECT_EQ(atlas.Find(letter).box, letterEntry.box);
    EXPECT_LT(atlas.Find(emoji[0]).uv.Width(), fullSize);

    // Only the first emoji is asked for in each frame now, which lets the size grow back.
    for (frames = 0; atlas.Find(emoji[0]).uv.Width() < fullSize; ++frames) {
        ASSERT_LT(frames, 3) << "one emoji in a frame";
        atlas.BeginFrame();
    }
    EXPECT_FLOAT_EQ(atlas.Find(emoji[0]).uv.Width(), fullSize);
    EXPECT_EQ(atlas.GetTexture(), fields);
}

TEST(TextEditor, KeepsCharactersWholeAndObeysItsRules) {
    TextEditor editor;
    editor.limit = 6;
    editor.validator = [](std::string_view, size_t, char32_t character) { return character != U'!'; };
    // The "!" is refused and "\r\n" becomes one space. é, the space and 語 count one each towards
    // the limit of 6 and 😀 counts two, as in UTF-16, which makes 5. A second 😀 would make 7, and
    // insertion stops there, so x is lost too although it would have fitted.
    editor.Insert("é!\r\n語😀😀x");
    EXPECT_EQ(editor.Text(), "é 語😀");

    editor.Erase(-1);
    editor.MoveTo(editor.Neighbour(-1, true), true);
    EXPECT_EQ(editor.Selection(), "語");
    editor.Insert("ab");
    // Offset 1 lies inside é, which takes two bytes. The caret goes back to its start, so the next
    // Erase takes é and not the space.
    editor.MoveTo(1);
    editor.Erase(1);
    EXPECT_EQ(editor.Text(), " ab");
}

// A family, a flag, a skin tone or a letter with its accent is one step of the caret and one deletion.
TEST(TextEditor, StepsAndErasesAClusterAtATime) {
    for (const std::string cluster : {"👨‍👩‍👧", "🇫🇷", "👍🏽", "1️⃣", "e\u0301", "🏳️‍🌈"}) {
        TextEditor editor;
        editor.Insert("a" + cluster + "b");
        editor.MoveTo(1);
        EXPECT_EQ(editor.Neighbour(1, false), 1 + cluster.size()) << cluster;
        editor.MoveTo(1 + cluster.size());
        EXPECT_EQ(editor.Neighbour(-1, false), 1u) << cluster;
        editor.Erase(-1);
        EXPECT_EQ(editor.Text(), "ab") << cluster;
        // The text is filled in again because the backward erase took the cluster; now it goes
        // forwards.
        editor.SetText("a" + cluster + "b");
        editor.MoveTo(1);
        editor.Erase(1);
        EXPECT_EQ(editor.Text(), "ab") << cluster;
    }
}

} // namespace
} // namespace pimlet
