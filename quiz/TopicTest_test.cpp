#include "TopicTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <unistd.h>

#include "Dialogs.h"
#include "QuestionFixtures.h"
#include "QuestionFuzz.h"

namespace {

std::string WriteFile(const std::string& name, const Bytes& bytes) {
    std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

struct Loaded {
    std::vector<std::string> Texts;  // of the questions kept, in list order
    std::vector<TMessageRequest> Messages;
};

// Runs the reader on a file holding bytes; the questions are freed afterwards.
Loaded Load(const Bytes& bytes, TTopicSet topics = {}) {
    InitTopicTest();
    std::string path = WriteFile("questions.qst", bytes);
    TScriptedResponder dialogs;
    TStringList list;
    Loaded out;
    try {
        LoadQuestions(list, path, topics);
    } catch (...) {
        EXPECT_EQ(list.Count(), 0);
        throw;
    }
    for (int i = 0; i < list.Count(); ++i) {
        EXPECT_EQ(list.Strings(i), "");
        auto* q = dynamic_cast<TQuestion*>(list.Objects(i));
        EXPECT_NE(q, nullptr);
        out.Texts.push_back(q ? q->FText : "");
        delete q;
    }
    out.Messages = dialogs.Messages;
    return out;
}

Bytes File(int count, std::initializer_list<Bytes> records) {
    QstBytes f = QstFile(count);
    for (const Bytes& r : records) f.Raw(r);
    return f.B;
}

using Texts = std::vector<std::string>;

TEST(LoadQuestions, MagicIsSetAtStartUp) {
    InitTopicTest();
    EXPECT_EQ(QuestionFileMagic, 81701);
}

TEST(LoadQuestions, NoQuestionsAndNoMessage) {
    const Bytes smallest = {0x25, 0x3F, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00};
    for (const Bytes& file : {smallest, File(-1, {McRecord(0, 1)}), File(INT32_MIN, {})}) {
        Loaded l = Load(file);
        EXPECT_TRUE(l.Texts.empty());
        EXPECT_TRUE(l.Messages.empty());
    }
}

TEST(LoadQuestions, NotAQuestionFileIsRaisedNotShown) {
    const Bytes threeBytes = {0x25, 0x3F, 0x01};
    Bytes wrongMagic = File(1, {McRecord(0, 1)});
    wrongMagic[2] = 0x02;
    const Bytes cutHeader = {0x25, 0x3F, 0x01, 0x00, 0x01, 0x00};
    for (const Bytes& file : {Bytes{}, threeBytes, wrongMagic, cutHeader}) {
        try {
            Load(file);
            ADD_FAILURE() << "no EBadFile for a file of " << file.size() << " bytes";
        } catch (const EBadFile& e) {
            EXPECT_EQ(e.Message, "Invalid question file");
        }
    }
}

TEST(LoadQuestions, MissingFilePassesTheOpenError) {
    InitTopicTest();
    TScriptedResponder dialogs;
    TStringList list;
    EXPECT_THROW(LoadQuestions(list, ::testing::TempDir() + "no such file.qst", {}), EInOutError);
    EXPECT_TRUE(dialogs.Messages.empty());
}

TEST(LoadQuestions, KeepsQuestionsHavingEveryTopicAsked) {
    // Topic byte 0 of q0..q4: extrusion; extrusion and blow moulding ($05); none; blow moulding; injection.
    const Bytes file = File(5, {McRecord(0, 0x01), McRecord(1, 0x05), McRecord(2, 0x00), McRecord(3, 0x04),
                                McRecord(4, 0x02)});
    struct Case {
        TTopicSet Topics;
        Texts Kept;
    };
    for (const Case& c : {Case{{}, {"q0", "q1", "q2", "q3", "q4"}}, Case{TopicSetOf({tpExtrude}), {"q0", "q1"}},
                          Case{TopicSetOf({tpBlow}), {"q1", "q3"}}, Case{TopicSetOf({tpExtrude, tpBlow}), {"q1"}},
                          Case{TopicSetOf({tpInject}), {"q4"}}, Case{TopicSetOf({tpVac}), {}},
                          Case{TopicSetOf({100}), {}}}) {
        Loaded l = Load(file, c.Topics);
        EXPECT_EQ(l.Texts, c.Kept);
        EXPECT_TRUE(l.Messages.empty());
    }
}

TEST(LoadQuestions, TopicsBeyondTheFirstByteCount) {
    Bytes far = McRecord(0, 0x01);
    far[2 + 12] = 0x10;  // topic 100
    EXPECT_EQ(Load(File(1, {far}), TopicSetOf({100, tpExtrude})).Texts, Texts{"q0"});
    EXPECT_EQ(Load(File(1, {McRecord(0, 0x01)}), TopicSetOf({100})).Texts, Texts{});
}

TEST(LoadQuestions, RecordAfterAnUnknownKindIsReadFromTheNextByte) {
    Loaded l = Load(File(2, {QstBytes().Head(7, 0, 1).B, McRecord(1, 1)}));
    EXPECT_EQ(l.Texts, (Texts{"", "q1"}));
}

TEST(LoadQuestions, ThirdOfFiveWithAGraphicStopsTheReading) {
    const Bytes bad = QstBytes().Head(0, gfBitmap, 1).Str("q2").Answers({{"a", 1}}, 0).B;
    const Bytes file = File(5, {McRecord(0, 0x01), McRecord(1, 0x00), bad, McRecord(3, 0x01), McRecord(4, 0x01)});
    Loaded l = Load(file, TopicSetOf({tpExtrude}));
    EXPECT_EQ(l.Texts, Texts{"q0"});
    ASSERT_EQ(l.Messages.size(), 1u);
    EXPECT_EQ(l.Messages[0].Text, "MC question with graphic");
    EXPECT_EQ(l.Messages[0].Type, mtError);
    EXPECT_EQ(l.Messages[0].Buttons, Buttons({mbOK}));
}

// A one-pixel GIF on a logical screen of w x h: a few bytes that decode to the whole screen.
Bytes TinyGifOnScreen(int w, int h) {
    TBitmap dot(1, 1);
    Bytes gif = EncodeGif(dot);
    gif[6] = uint8_t(w), gif[7] = uint8_t(w >> 8), gif[8] = uint8_t(h), gif[9] = uint8_t(h >> 8);
    return gif;
}

Bytes TextPictureRecord(int n, const Bytes& gif) {
    return QstBytes().Head(3, gfGIF, 0x01).Str("q" + std::to_string(n)).I32(0).Picture(gif).B;
}

TEST(LoadQuestions, PicturesAreBoundedInSizeAndInAll) {
    // Past a bound a picture fails as one that cannot be decoded: its record goes, the reading
    // stops, and the questions read before it stay.
    struct Case {
        const char* Name;
        int Side;  // of every picture's logical screen
        Texts Kept;
    } cases[] = {
        {"pictures of the largest size, two of them fill the file's share", 4096, {"q0", "q1"}},
        {"a picture larger than any question picture", 4097, {}},
        {"a logical screen of 8192 x 8192", 8192, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Bytes gif = TinyGifOnScreen(c.Side, c.Side);
        Loaded l = Load(File(8, {TextPictureRecord(0, gif), TextPictureRecord(1, gif), TextPictureRecord(2, gif),
                                 TextPictureRecord(3, gif), TextPictureRecord(4, gif), TextPictureRecord(5, gif),
                                 TextPictureRecord(6, gif), TextPictureRecord(7, gif)}));
        EXPECT_EQ(l.Texts, c.Kept);
        ASSERT_EQ(l.Messages.size(), 1u);
        EXPECT_EQ(l.Messages[0].Text, "Error loading picture");
    }
}

struct MalformedCase {
    const char* Name;
    Bytes Record;       // the second of three records
    bool EndsTheFile;   // no record follows it
    const char* Message;
};

class MalformedRecord : public ::testing::TestWithParam<MalformedCase> {};

// A malformed record is shown, the question before it kept, and nothing after it read.
TEST_P(MalformedRecord, IsShownAndEndsTheReading) {
    const MalformedCase& c = GetParam();
    QstBytes f = QstFile(3);
    f.Raw(McRecord(0, 1)).Raw(c.Record);
    if (!c.EndsTheFile) f.Raw(McRecord(2, 1));
    Loaded l = Load(f.B);
    EXPECT_EQ(l.Texts, Texts{"q0"});
    ASSERT_EQ(l.Messages.size(), 1u);
    EXPECT_EQ(l.Messages[0].Text, c.Message);
    EXPECT_EQ(l.Messages[0].Type, mtError);
}

const char* const kCut = "The question file ends inside a question record";
const char* const kPicture = "Error loading picture";

INSTANTIATE_TEST_SUITE_P(
    LoadQuestions, MalformedRecord,
    ::testing::Values(
        MalformedCase{"MultipleChoiceWithGraphic", QstBytes().Head(0, gfGIF, 1).Str("t").Answers({{"a", 1}}, 0).B,
                      false, "MC question with graphic"},
        MalformedCase{"PictureSizePastTheEnd",
                      QstBytes().Head(1, gfJPEG, 1).Answers({{"a", 1}}, 0).I32(1000).Raw(Bytes(10, 0xFF)).B, false,
                      kPicture},
        MalformedCase{"NegativePictureSize", QstBytes().Head(2, gfGIF, 1).Answers({{"a", 1}}, 0).I32(-5).B, false,
                      kPicture},
        MalformedCase{"EmptyPicture", QstBytes().Head(1, gfGIF, 1).Answers({{"a", 1}}, 0).I32(0).B, false, kPicture},
        MalformedCase{"UndecodablePicture",
                      QstBytes().Head(3, gfJPEG, 1).Str("t").I32(0).Picture(Bytes(40, 0x5A)).B, false, kPicture},
        MalformedCase{"CutInsidePictureSize", QstBytes().Head(1, gfJPEG, 1).Answers({{"a", 1}}, 0).U8(9).B, true,
                      kPicture},
        MalformedCase{"CutInsideCommonFields", QstBytes().U8(0).U8(0).U8(1).I32(0).B, true, kCut},
        MalformedCase{"CutInsideText", QstBytes().Head(0, 0, 1).I32(20).Raw(Bytes(5, 'x')).B, true,
                      "A question record holds a text longer than the rest of the file"},
        MalformedCase{"CutInsideAnAnswer", QstBytes().Head(0, 0, 1).Str("t").I32(1).Str("answer").B, true, kCut},
        MalformedCase{"CutInsideCorrectAnswer", QstBytes().Head(0, 0, 1).Str("t").I32(1).Str("a").U8(1).Raw({0, 0, 0}).B,
                      true, kCut},
        MalformedCase{"CutInsideKind3Value", QstBytes().Head(3, 0, 1).Str("t").U8(0).B, true, kCut},
        MalformedCase{"FewerRecordsThanCounted", Bytes{}, true, "The question file holds fewer questions than it says"},
        MalformedCase{"NegativeAnswerCount", QstBytes().Head(0, 0, 1).Str("t").I32(-1).B, false,
                      "A question record has a negative number of answers"},
        MalformedCase{"HugeAnswerCount", QstBytes().Head(1, gfJPEG, 1).I32(INT32_MAX).B, false,
                      "A question record has more answers than the file holds"},
        MalformedCase{"AnswerCountBeyondTheBytesLeft",
                      QstBytes().Head(0, 0, 1).Str("t").I32(20).Str("a").U8(1).Str("b").U8(1).I32(0).B, true,
                      "A question record has more answers than the file holds"},
        MalformedCase{"NegativeTextLength", QstBytes().Head(3, 0, 1).I32(-2).B, false,
                      "A question record holds a text of negative length"},
        MalformedCase{"HugeAnswerLength", QstBytes().Head(2, 0, 1).I32(1).I32(INT32_MAX).B, false,
                      "A question record holds a text longer than the rest of the file"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The question file the build compiled from data/questions, in the data folder beside us.
std::string CompiledQuestionFile() {
    char exe[4096] = {};
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    return ExtractFilePath(std::string(exe, size_t(std::max<ssize_t>(n, 0)))) + "data/testdata.qst";
}

TEST(CompiledQuestionFile, HoldsEnoughSoundQuestionsOnEveryTopic) {
    InitTopicTest();
    TScriptedResponder dialogs;
    for (int t = tpExtrude; t <= tpStripBend; ++t) {
        TStringList list;
        LoadQuestions(list, CompiledQuestionFile(), TopicSetOf({t}));
        EXPECT_GE(list.Count(), t == tpExtrude ? 25 : 12) << "topic " << t;
        for (int i = 0; i < list.Count(); ++i) delete list.Objects(i);
    }

    TStringList all;
    LoadQuestions(all, CompiledQuestionFile(), {});
    EXPECT_TRUE(dialogs.Messages.empty());
    std::set<int> kinds;
    std::set<std::pair<int, bool>> shapes;  // format, portrait
    bool hidesAnswers = false, twoTopics = false;
    for (int i = 0; i < all.Count(); ++i) {
        auto* q = static_cast<TQuestion*>(all.Objects(i));
        SCOPED_TRACE("question " + std::to_string(i) + ": " + q->FText);
        kinds.insert(q->FKind);
        int topics = 0;
        for (int t = 0; t < 104; ++t) topics += q->FTopics.Contains(t);
        twoTopics |= topics == 2;
        if (q->FKind != qkTextPicture) {
            // The right answer exists and is offered; there is something to choose between.
            ASSERT_GE(q->FCorrectAnswer, 0);
            ASSERT_LT(q->FCorrectAnswer, q->AnswerCount());
            int offered = 0;
            for (int a = 0; a < q->AnswerCount(); ++a) offered += q->FKind == qkMultipleChoice || q->GetAnswerFlag(a);
            EXPECT_GE(offered, 2);
            hidesAnswers |= offered < q->AnswerCount() && q->FKind != qkMultipleChoice;
            if (q->FKind != qkMultipleChoice) {
                EXPECT_NE(q->GetAnswerFlag(q->FCorrectAnswer), 0);
            }
        }
        EXPECT_EQ(q->FText.empty(), q->FKind == qkWhichProcess || q->FKind == qkWhichMaterial);
        if (q->FGraphicFormat != gfNone) {
            ASSERT_NE(q->GetPicture(), nullptr);
            EXPECT_FALSE(q->GetPicture()->Empty());
            shapes.insert({q->FGraphicFormat, q->GetPicture()->Height() > q->GetPicture()->Width()});
        }
        delete q;
    }
    EXPECT_EQ(kinds, (std::set<int>{qkMultipleChoice, qkWhichProcess, qkWhichMaterial, qkTextPicture}));
    for (int f : {gfBitmap, gfJPEG, gfMetafile, gfGIF})
        for (bool portrait : {false, true}) EXPECT_TRUE(shapes.count({f, portrait})) << f << " " << portrait;
    EXPECT_TRUE(hidesAnswers);
    EXPECT_TRUE(twoTopics);
}

// Where a bank's right answers stand, which a test-wise student reads instead of the questions: how
// often a multiple-choice question's right answer is the longest (no offered answer longer), and how
// often it stands in each place among the offered answers, counted separately for text and picture
// questions and for each number of answers offered.
struct TAnswerShape {
    int Choices = 0;
    int Longest = 0;
    std::map<std::pair<bool, int>, std::vector<int>> Places;  // (picture, answers offered) -> count per place
};

TAnswerShape ShapeOf(const TStringList& questions) {
    TAnswerShape shape;
    for (int i = 0; i < questions.Count(); ++i) {
        const auto* q = static_cast<const TQuestion*>(questions.Objects(i));
        if (q->FKind == qkTextPicture) continue;
        const bool picture = q->FKind != qkMultipleChoice;
        std::vector<int> offered;
        for (int a = 0; a < q->AnswerCount(); ++a)
            if (!picture || q->GetAnswerFlag(a)) offered.push_back(a);
        const auto right = std::find(offered.begin(), offered.end(), q->FCorrectAnswer);
        if (right == offered.end()) continue;  // unsound; the test above fails on it
        std::vector<int>& places = shape.Places[{picture, int(offered.size())}];
        places.resize(offered.size());
        ++places[size_t(right - offered.begin())];
        if (picture) continue;
        ++shape.Choices;
        const size_t length = q->GetAnswer(q->FCorrectAnswer).size();
        shape.Longest += std::none_of(offered.begin(), offered.end(),
                                      [&](int a) { return q->GetAnswer(a).size() > length; });
    }
    return shape;
}

// The bounds a bank must keep, one line for each it breaks: the right answer is the longest in at
// most 40 % of the multiple-choice questions, and each place holds the right answer within 10
// percentage points of an even share of the questions offering that many answers.
std::vector<std::string> GiveAways(const TAnswerShape& shape) {
    std::vector<std::string> broken;
    if (shape.Longest * 10 > shape.Choices * 4)
        broken.push_back("the right answer is the longest in " + std::to_string(shape.Longest) + " of " +
                         std::to_string(shape.Choices) + " multiple-choice questions");
    for (const auto& [group, places] : shape.Places) {
        const int k = group.second;
        int n = 0;
        for (int c : places) n += c;
        for (int p = 0; p < k; ++p)
            if (std::abs(10 * k * places[size_t(p)] - 10 * n) > k * n)  // |c/n - 1/k| > 1/10
                broken.push_back(std::string(group.first ? "picture" : "multiple-choice") + " questions with " +
                                 std::to_string(k) + " answers: " + std::to_string(places[size_t(p)]) + " of " +
                                 std::to_string(n) + " right in place " + std::to_string(p + 1));
    }
    return broken;
}

std::string Describe(const TAnswerShape& shape) {
    std::ostringstream s;
    s << "right answer longest in " << shape.Longest << " of " << shape.Choices << " multiple-choice questions";
    for (const auto& [group, places] : shape.Places) {
        s << "; " << (group.first ? "picture" : "multiple-choice") << " questions with " << group.second
          << " answers, right by place:";
        for (int c : places) s << " " << c;
    }
    return s.str();
}

TEST(CompiledQuestionFile, GivesNoAnswerAwayByItsLengthOrPlace) {
    InitTopicTest();
    TScriptedResponder dialogs;
    TStringList all;
    LoadQuestions(all, CompiledQuestionFile(), {});
    const TAnswerShape shape = ShapeOf(all);
    for (int i = 0; i < all.Count(); ++i) delete all.Objects(i);
    ::testing::Test::RecordProperty("answer_shape", Describe(shape));
    std::printf("%s\n", Describe(shape).c_str());
    EXPECT_GE(shape.Choices, 100);
    for (const std::string& b : GiveAways(shape)) ADD_FAILURE() << b;
}

// Banks that give their answers away, and the edges of the bounds.
struct ShapeCase {
    const char* Name;
    std::vector<Bytes> Records;
    std::vector<std::string> Broken;
};

// A multiple-choice record with four answers, the right one in place right; longest makes it as long
// as the longest wrong one, and a tie counts as the longest, for the length still gives it away.
Bytes Choice(int right, bool longest) {
    std::vector<std::string> texts = {"bbbb", "cccc", "dddd", "eeee"};
    texts[size_t(right)] = longest ? "aaaa" : "aaa";
    QstBytes r = QstBytes().Head(0, 0, 1).Str("q").I32(4);
    for (const std::string& t : texts) r.Str(t).U8(0);
    return r.I32(right).B;
}

// A picture record whose right answer is the place'th offered answer, after a hidden one.
Bytes Picture(int place) {
    QstBytes r = QstBytes().Head(1, 0, 1).I32(5).Str("hidden").U8(0);
    for (int a = 0; a < 4; ++a) r.Str("p").U8(1);
    return r.I32(1 + place).Picture(Bytes{}).B;
}

// A multiple-choice record whose right answer is not the longest.
Bytes Plain(int right) { return Choice(right, false); }

// count records made by make(arg), for each {count, arg}.
std::vector<Bytes> Records(std::initializer_list<std::pair<int, int>> counts, Bytes (*make)(int)) {
    std::vector<Bytes> out;
    for (auto [n, arg] : counts)
        for (int i = 0; i < n; ++i) out.push_back(make(arg));
    return out;
}

// Twenty questions, the right answer in each place in turn and, in the first longest of them, tied longest.
std::vector<Bytes> EvenChoices(int longest) {
    std::vector<Bytes> out;
    for (int i = 0; i < 20; ++i) out.push_back(Choice(i % 4, i < longest));
    return out;
}

std::vector<Bytes> Join(std::vector<Bytes> a, const std::vector<Bytes>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class AnswerShapeBounds : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(AnswerShapeBounds, BreakOnlyWhereTheBankGivesItsAnswersAway) {
    InitTopicTest();
    QstBytes file = QstFile(int64_t(GetParam().Records.size()));
    for (const Bytes& r : GetParam().Records) file.Raw(r);
    TMemoryStream stream(file.B);
    TStringList list;
    ReadQuestions(list, stream, {});
    const TAnswerShape shape = ShapeOf(list);
    for (int i = 0; i < list.Count(); ++i) delete list.Objects(i);
    EXPECT_EQ(GiveAways(shape), GetParam().Broken) << Describe(shape);
}

INSTANTIATE_TEST_SUITE_P(
    QuestionBank, AnswerShapeBounds,
    ::testing::Values(
        ShapeCase{"EvenAndLongestInTwoFifths", EvenChoices(8), {}},
        ShapeCase{"LongestInOneMoreThanTwoFifths", EvenChoices(9),
                  {"the right answer is the longest in 9 of 20 multiple-choice questions"}},
        // 20 questions: an even share is 5, and 10 points either side are 3 and 7.
        ShapeCase{"PlacesAtTheEdgesOfTheirShare", Records({{7, 0}, {3, 1}, {5, 2}, {5, 3}}, Plain), {}},
        ShapeCase{"OnePlaceOverItsShare", Records({{8, 0}, {4, 1}, {4, 2}, {4, 3}}, Plain),
                  {"multiple-choice questions with 4 answers: 8 of 20 right in place 1"}},
        ShapeCase{"OnePlaceUnderItsShare", Records({{6, 0}, {6, 1}, {6, 2}, {2, 3}}, Plain),
                  {"multiple-choice questions with 4 answers: 2 of 20 right in place 4"}},
        // Picture questions are counted apart, by offered place: the hidden answer takes none.
        ShapeCase{"PicturePlacesAmongTheOfferedAnswers",
                  Join(EvenChoices(0), Records({{3, 0}, {3, 1}, {3, 2}, {1, 3}}, Picture)),
                  {"picture questions with 4 answers: 1 of 10 right in place 4"}},
        ShapeCase{"PicturesSpreadEvenly",
                  Join(EvenChoices(0), Records({{3, 0}, {2, 1}, {2, 2}, {3, 3}}, Picture)), {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// A valid file with every kind and every picture format, for the mutations below.
Bytes FuzzSeed() {
    return File(10, {McRecord(0, 0x01),
                     QstBytes().Head(1, gfBitmap, 0x02).Answers({{"a", 1}, {"b", 0}, {"c", 1}}, 2)
                         .Picture(PictureFile(gfBitmap, 12, 9)).B,
                     QstBytes().Head(2, gfJPEG, 0x04).Answers({{"a", 1}, {"b", 1}}, 0).Picture(PictureFile(gfJPEG, 9, 12)).B,
                     QstBytes().Head(3, gfGIF, 0x08).Str("text").I32(0).Picture(PictureFile(gfGIF, 10, 10)).B,
                     QstBytes().Head(1, gfMetafile, 0x10).Answers({{"a", 1}, {"b", 1}}, 1)
                         .Picture(PictureFile(gfMetafile, 12, 9)).B,
                     QstBytes().Head(3, 0, 0x20).Str("card").I32(0).B, QstBytes().Head(7, 0, 0x40).B,
                     QstBytes().Head(2, 0, 0x80).Answers({{"a", 1}, {"b", 1}}, 1).Picture(Bytes(6, 1)).B,
                     McRecord(8, 0x05), McRecord(9, 0x00)});
}

// Thousands of damaged copies of a valid file: each loads or raises one of our exceptions; the
// sanitizer build checks that no read or allocation goes astray.
TEST(LoadQuestions, DamagedFilesLoadOrRaise) {
    InitTopicTest();
    const Bytes seed = FuzzSeed();
    {
        TMemoryStream s(seed);
        TStringList list;
        ReadQuestions(list, s, {});
        ASSERT_EQ(list.Count(), 10);
        for (int i = 0; i < list.Count(); ++i) delete list.Objects(i);
    }
    std::mt19937 rng(20240607);
    auto pick = [&](size_t n) { return n ? size_t(rng() % n) : 0; };
    const uint32_t wild[] = {0, 1, 0xFFFFFFFF, 0x7FFFFFFF, 0x80000000, 0x7FFFFFF0, uint32_t(seed.size()), 5};
    for (int run = 0; run < 20000; ++run) {
        Bytes b = seed;
        for (int m = 0, n = 1 + int(rng() % 3); m < n && !b.empty(); ++m) {
            size_t at = pick(b.size());
            switch (rng() % 6) {
                case 0: b[at] ^= uint8_t(1u << (rng() % 8)); break;
                case 1: b[at] = uint8_t(rng()); break;
                case 2: {  // a count or length field made wild
                    uint32_t v = wild[rng() % std::size(wild)];
                    for (size_t k = 0; k < 4 && at + k < b.size(); ++k) b[at + k] = uint8_t(v >> (8 * k));
                    break;
                }
                case 3: b.resize(at); break;
                case 4: b.insert(b.begin() + std::ptrdiff_t(at), 1 + pick(8), uint8_t(rng())); break;
                default: b.erase(b.begin() + std::ptrdiff_t(at), b.begin() + std::ptrdiff_t(std::min(b.size(), at + 1 + pick(16))));
            }
        }
        try {
            ReadDamagedQuestionFile(b.data(), b.size());
        } catch (const std::exception& e) {
            ADD_FAILURE() << "run " << run << ": " << typeid(e).name() << ": " << e.what();
        }
    }
}

}  // namespace
