/*
 * Feeds hand-built records to TQuestion::LoadFromStream and compares both the fields it fills and
 * the stream position it leaves behind. LoadRecord does the loading for the position checks, and
 * two parameterised suites run it over record kinds and picture formats. The cut-picture test uses
 * a stream of its own, and the last two tests call TopicName and AnsiToUtf8 without a question.
 */
#include "question.h"

#include <gtest/gtest.h>

#include "QuestionFixtures.h"

namespace {

// Loads the record at the start of bytes; a sentinel byte after it shows where reading stopped.
int64_t LoadRecord(TQuestion& q, const Bytes& record) {
    TMemoryStream s(record);
    // With this spare byte, reading one too many gives a position one past the record's size
    // instead of an ECockup for a short file.
    s.Data.push_back(0xEE);
    q.LoadFromStream(s);
    return s.Position();
}

TEST(Question, NewQuestionHasNoAnswerNorPicture) {
    TQuestion q;
    EXPECT_EQ(q.FCorrectAnswer, -1);
    EXPECT_EQ(q.AnswerCount(), 0);
    EXPECT_EQ(q.GetAnswer(0), "");
    EXPECT_EQ(q.GetAnswerFlag(0), 0);
    EXPECT_EQ(q.GetPicture(), nullptr);
    EXPECT_TRUE(q.FTopics.Empty());
}

TEST(Question, SmallestMultipleChoiceRecordIs46Bytes) {
    // The lengths add up as 19 bytes of common fields, 4 + 2 for the text "ab", 4 for the answer
    // count, 4 + 1 + 1 for "x" and its flag, 4 + 2 + 1 for "yz" and its flag, and 4 for the
    // correct index: 46.
    const Bytes record = {0x00, 0x00, 0x01, 0, 0,    0,    0,    0,    0,    0, 0, 0, 0, 0,    0,    0,
                          0,    0,    0,    2, 0,    0,    0,    0x61, 0x62, 2, 0, 0, 0, 1,    0,    0,
                          0,    0x78, 0x01, 2, 0,    0,    0,    0x79, 0x7A, 0, 1, 0, 0, 0};
    ASSERT_EQ(record.size(), 46u);
    TQuestion q;
    EXPECT_EQ(LoadRecord(q, record), 46);
    EXPECT_EQ(q.FKind, qkMultipleChoice);
    EXPECT_EQ(q.FGraphicFormat, gfNone);
    EXPECT_EQ(q.FTopics, TopicSetOf({tpExtrude}));
    EXPECT_EQ(q.FText, "ab");
    ASSERT_EQ(q.AnswerCount(), 2);
    EXPECT_EQ(q.GetAnswer(0), "x");
    EXPECT_EQ(q.GetAnswer(1), "yz");
    EXPECT_EQ(q.GetAnswerFlag(0), 1);
    EXPECT_EQ(q.GetAnswerFlag(1), 0);
    EXPECT_EQ(q.FCorrectAnswer, 1);
    EXPECT_EQ(q.GetPicture(), nullptr);
    // Past the last answer.
    EXPECT_EQ(q.GetAnswer(2), "");
    EXPECT_EQ(q.GetAnswerFlag(2), 0);
    // The index is checked from below before it becomes a size_t, so -1 gives 0 as well.
    EXPECT_EQ(q.GetAnswerFlag(-1), 0);
}

struct LayoutCase {
    const char* Name;
    Bytes Record;
    bool HasPictureBlock;
};

class QuestionLayout : public ::testing::TestWithParam<LayoutCase> {};

// Where each kind's record ends, and which ones carry a picture block that nothing decodes.
TEST_P(QuestionLayout, RecordEndsWhereItsKindSays) {
    const LayoutCase& c = GetParam();
    TQuestion q;
    EXPECT_EQ(LoadRecord(q, c.Record), int64_t(c.Record.size()));
    // ReadPicture creates the TPicture before it asks for a decoder, so a skipped block leaves an
    // empty picture, not a null one.
    if (c.HasPictureBlock) {
        ASSERT_NE(q.GetPicture(), nullptr);
        EXPECT_TRUE(q.GetPicture()->Empty());
    } else {
        EXPECT_EQ(q.GetPicture(), nullptr);
    }
}

// Kinds 1 and 2 read a picture block even for format 0, kind 3 only for a non-zero format, and
// kinds 7 and 200 stop after the common fields.
INSTANTIATE_TEST_SUITE_P(
    Question, QuestionLayout,
    ::testing::Values(
        LayoutCase{"UnknownKindIsItsCommonFieldsOnly", QstBytes().Head(7, 0, 1).B, false},
        LayoutCase{"UnknownKindIgnoresItsFormat", QstBytes().Head(200, gfJPEG, 1).B, false},
        LayoutCase{"TextWithoutPictureEndsAfterItsValue", QstBytes().Head(3, 0, 1).Str("t").I32(9).B, false},
        LayoutCase{"WhichProcessWithoutFormatSkipsItsPicture",
                   QstBytes().Head(1, 0, 1).Answers({{"a", 1}}, 0).Picture(Bytes(5, 0x11)).B, true},
        LayoutCase{"WhichMaterialWithUnknownFormatSkipsItsPicture",
                   QstBytes().Head(2, 9, 1).Answers({{"a", 1}}, 0).Picture(Bytes(5, 0x11)).B, true},
        LayoutCase{"TextWithUnknownFormatSkipsItsPicture",
                   QstBytes().Head(3, 5, 1).Str("t").I32(0).Picture(Bytes(5, 0x11)).B, true}),
    [](const auto& info) { return std::string(info.param.Name); });

struct PictureCase {
    int Kind;
    TGraphicFormat Format;
    int W, H;
};

class QuestionPicture : public ::testing::TestWithParam<PictureCase> {};

// Each format decodes from exactly its own bytes: reading stops at the record's end.
TEST_P(QuestionPicture, DecodesItsPictureAndStopsAtTheRecordEnd) {
    const PictureCase& c = GetParam();
    QstBytes r;
    r.Head(c.Kind, c.Format, 1);
    if (c.Kind == 3)
        r.Str("Look at the picture").I32(0);
    else
        r.Answers({{"one", 1}, {"two", 0}, {"three", 1}}, 2);
    r.Picture(PictureFile(c.Format, c.W, c.H));
    TQuestion q;
    EXPECT_EQ(LoadRecord(q, r.B), int64_t(r.B.size()));
    ASSERT_NE(q.GetPicture(), nullptr);
    EXPECT_EQ(q.GetPicture()->Width(), c.W);
    EXPECT_EQ(q.GetPicture()->Height(), c.H);
    EXPECT_EQ(q.FGraphicFormat, c.Format);
    // The right size alone would not show that the metafile had been turned into another kind of
    // graphic.
    if (c.Format == gfMetafile) {
        EXPECT_NE(dynamic_cast<TMetafile*>(q.GetPicture()->Graphic()), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Question, QuestionPicture,
                         ::testing::Values(PictureCase{1, gfBitmap, 40, 30}, PictureCase{2, gfJPEG, 30, 40},
                                           PictureCase{3, gfJPEG, 40, 30}, PictureCase{1, gfGIF, 30, 40},
                                           PictureCase{2, gfMetafile, 40, 30}, PictureCase{3, gfGIF, 20, 20}),
                         [](const auto& info) {
                             const PictureCase& c = info.param;
                             return "Kind" + std::to_string(c.Kind) + "Format" + std::to_string(c.Format);
                         });

TEST(Question, DecoderSeesOnlyThePictureBytes) {
    // The size leaves off the JPEG's last byte, which still follows in the stream.
    Bytes jpeg = PictureFile(gfJPEG, 16, 16);
    QstBytes r;
    // For a JPEG of n bytes the size field says n - 1. ReadPicture copies just that many into a
    // separate memory stream, so the decoder cannot reach the last byte although the outer stream
    // still has it.
    r.Head(1, gfJPEG, 1).Answers({{"a", 1}}, 0).I32(int64_t(jpeg.size()) - 1).Raw(jpeg);
    TQuestion q;
    TMemoryStream s(r.B);
    try {
        q.LoadFromStream(s);
        FAIL() << "a cut picture was decoded";
    } catch (const ECockup& e) {
        EXPECT_EQ(e.Message, "Error loading picture");
    }
}

TEST(Question, TopicNameNamesTheEightTopicsOnly) {
    const char* names[] = {"extrusion",      "injection moulding",   "blow moulding",       "vacuum forming",
                           "compression moulding", "calendering", "rotational moulding", "line bending"};
    for (int t = 0; t < 8; ++t) {
        std::string name = "x";
        TopicName(t, name);
        EXPECT_EQ(name, names[t]);
    }
    // These are the nearest numbers on either side of the valid range 0..7.
    for (int t : {8, -1}) {
        std::string name = "unchanged";
        TopicName(t, name);
        EXPECT_EQ(name, "unchanged") << t;
    }
}

TEST(Question, AnsiTextBecomesUtf8) {
    // 0xB0 becomes 0xC0 | 2 = 0xC2 and 0x80 | 0x30 = 0xB0. The literal is split before the C
    // because the hex escape would take that letter as another digit.
    EXPECT_EQ(AnsiToUtf8("melts at 130 \xB0" "C"), "melts at 130 \xC2\xB0" "C");
    // 0x80 maps to U+20AC and 0x96, entry 22 of the table, to U+2013, three bytes each; 0x81 keeps
    // its value and takes two.
    EXPECT_EQ(AnsiToUtf8("\x80 \x96 \x81"), "\xE2\x82\xAC \xE2\x80\x93 \xC2\x81");
}

}  // namespace
