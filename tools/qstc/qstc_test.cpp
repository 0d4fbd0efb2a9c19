// The question compiler against the reader: what it writes loads back as written, and a bad source
// is refused with its line.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "QuestionFixtures.h"
#include "TopicTest.h"

namespace {

namespace fs = std::filesystem;

struct CompilerRun {
    int Status;
    std::string Output;
};

// Compiles source (one file) with a picture folder holding tiny.gif, and the same GIF misnamed
// gif.jpg; the output goes to out.
CompilerRun Compile(const std::string& source, const fs::path& out) {
    const fs::path dir = fs::path(::testing::TempDir()) / "qstc";
    fs::create_directories(dir / "pics");
    const Bytes gif = PictureFile(gfGIF, 12, 9);
    std::ofstream(dir / "pics" / "tiny.gif", std::ios::binary) << std::string(gif.begin(), gif.end());
    std::ofstream(dir / "pics" / "gif.jpg", std::ios::binary) << std::string(gif.begin(), gif.end());
    std::ofstream(dir / "source.txt") << source;
    fs::remove(out);
    std::string cmd = "'" QSTC_PATH "' -o '" + out.string() + "' -p '" + (dir / "pics").string() + "' '" +
                      (dir / "source.txt").string() + "' 2>&1";
    CompilerRun r{-1, ""};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.Output.append(buf, n);
    r.Status = pclose(p);
    return r;
}

TEST(QuestionCompiler, WritesWhatTheReaderLoads) {
    const std::string source =
        "# every kind once\n"
        "kind: choice\n"
        "topics: extrusion, blow moulding\n"
        "text: Which is hot?\n"
        "  Take care at 200 \xC2\xB0" "C.\n"
        "answer: ice\n"
        "correct: melt\n"
        "\n"
        "kind: process\n"
        "topics: line bending\n"
        "picture: tiny.gif\n"
        "hidden: Extrusion\n"
        "answer: Blow moulding\n"
        "correct: Line bending\n"
        "kind: material\n"
        "topics: calendering\n"
        "picture: tiny.gif\n"
        "correct: PVC\n"
        "answer: UF\n"
        "kind: text\n"
        "topics: none\n"
        "text: A card.\n"
        "kind: text\n"
        "topics: rotational moulding\n"
        "text: A card with a picture.\n"
        "picture: tiny.gif\n";
    const fs::path out = fs::path(::testing::TempDir()) / "compiled.qst";
    CompilerRun r = Compile(source, out);
    ASSERT_EQ(r.Status, 0) << r.Output;

    InitTopicTest();
    TStringList list;
    TFileStream file(out.string(), fmOpenRead);
    ReadQuestions(list, file, {});
    EXPECT_EQ(file.Position(), file.Size());
    ASSERT_EQ(list.Count(), 5);
    auto q = [&](int i) { return static_cast<TQuestion*>(list.Objects(i)); };

    EXPECT_EQ(q(0)->FKind, qkMultipleChoice);
    EXPECT_EQ(q(0)->FTopics, TopicSetOf({tpExtrude, tpBlow}));
    EXPECT_EQ(q(0)->FText, "Which is hot? Take care at 200 \xB0" "C.");  // continued, in the file's code page
    EXPECT_EQ(q(0)->GetAnswer(1), "melt");
    EXPECT_EQ(q(0)->FCorrectAnswer, 1);
    EXPECT_EQ(q(0)->GetAnswerFlag(0), 1);

    EXPECT_EQ(q(1)->FKind, qkWhichProcess);
    EXPECT_EQ(q(1)->FGraphicFormat, gfGIF);
    EXPECT_EQ(q(1)->FText, "");
    EXPECT_EQ(q(1)->FAnswerFlags, (std::vector<uint8_t>{0, 1, 1}));
    EXPECT_EQ(q(1)->FCorrectAnswer, 2);  // counting the hidden answer
    ASSERT_NE(q(1)->GetPicture(), nullptr);
    EXPECT_EQ(q(1)->GetPicture()->Width(), 12);

    EXPECT_EQ(q(2)->FKind, qkWhichMaterial);
    EXPECT_EQ(q(2)->FCorrectAnswer, 0);

    EXPECT_EQ(q(3)->FKind, qkTextPicture);
    EXPECT_TRUE(q(3)->FTopics.Empty());
    EXPECT_EQ(q(3)->FGraphicFormat, gfNone);
    EXPECT_EQ(q(3)->GetPicture(), nullptr);
    EXPECT_EQ(q(3)->AnswerCount(), 0);

    EXPECT_EQ(q(4)->FGraphicFormat, gfGIF);
    ASSERT_NE(q(4)->GetPicture(), nullptr);
    EXPECT_EQ(q(4)->GetPicture()->Height(), 9);
    for (int i = 0; i < list.Count(); ++i) delete list.Objects(i);
}

struct BadSource {
    const char* Name;
    const char* Source;
    const char* Error;  // expected after "source.txt:"
};

class QuestionCompilerRefuses : public ::testing::TestWithParam<BadSource> {};

TEST_P(QuestionCompilerRefuses, WithItsLineAndWritesNothing) {
    const fs::path out = fs::path(::testing::TempDir()) / "refused.qst";
    CompilerRun r = Compile(GetParam().Source, out);
    EXPECT_NE(r.Status, 0);
    EXPECT_NE(r.Output.find(std::string("source.txt:") + GetParam().Error), std::string::npos) << r.Output;
    EXPECT_FALSE(fs::exists(out));
}

const char* const kGood = "kind: choice\ntopics: extrusion\ntext: Q?\ncorrect: a\nanswer: b\n";

INSTANTIATE_TEST_SUITE_P(
    QuestionCompiler, QuestionCompilerRefuses,
    ::testing::Values(
        BadSource{"KeyBeforeKind", "topics: extrusion\n", "1: \"topics:\" before the first \"kind:\" line"},
        BadSource{"UnknownKind", "kind: quiz\n", "1: unknown kind \"quiz\""},
        BadSource{"UnknownTopic", "kind: choice\ntopics: extrution\ntext: Q?\ncorrect: a\nanswer: b\n",
                  "2: unknown topic \"extrution\""},
        BadSource{"UnknownKey", "kind: choice\ntopics: extrusion\ntxt: Q?\n", "3: unknown key \"txt\""},
        BadSource{"NoTopics", "kind: choice\ntext: Q?\ncorrect: a\nanswer: b\n", "1: the question has no \"topics:\""},
        BadSource{"TwoCorrect", "kind: choice\ntopics: extrusion\ntext: Q?\ncorrect: a\ncorrect: b\n",
                  "1: the question needs exactly one \"correct:\" answer, not 2"},
        BadSource{"OneAnswerOffered",
                  "kind: process\ntopics: extrusion\npicture: tiny.gif\ncorrect: a\nhidden: b\n",
                  "1: the question needs at least two offered answers"},
        BadSource{"HiddenInMultipleChoice", "kind: choice\ntopics: extrusion\ntext: Q?\ncorrect: a\nhidden: b\nanswer: c\n",
                  "5: every answer of a multiple-choice question is offered"},
        BadSource{"PictureInMultipleChoice",
                  "kind: choice\ntopics: extrusion\ntext: Q?\npicture: tiny.gif\ncorrect: a\nanswer: b\n",
                  "4: a multiple-choice question cannot have a picture"},
        BadSource{"TextInPictureQuestion",
                  "kind: material\ntopics: extrusion\ntext: Q?\npicture: tiny.gif\ncorrect: a\nanswer: b\n",
                  "3: a picture question has no text of its own"},
        BadSource{"MissingPicture", "kind: process\ntopics: extrusion\npicture: pipe.gif\ncorrect: a\nanswer: b\n",
                  "3: picture \"pipe.gif\" is in no picture folder"},
        BadSource{"PicturePath", "kind: process\ntopics: extrusion\npicture: ../pics/tiny.gif\ncorrect: a\nanswer: b\n",
                  "3: \"picture:\" takes a file name"},
        BadSource{"WrongPictureType",
                  "kind: process\ntopics: extrusion\npicture: gif.jpg\ncorrect: a\nanswer: b\n",
                  "3: picture \"gif.jpg\" is not a JPEG file"},
        BadSource{"CharacterOutsideTheCodePage",
                  "kind: choice\ntopics: extrusion\ntext: Snow \xE2\x98\x83\ncorrect: a\nanswer: b\n",
                  "3: the character U+2603 has no place in the file's code page"},
        BadSource{"StrayContinuation", "  continued\n", "1: an indented line continues nothing"},
        BadSource{"SecondFileErrorAfterGoodQuestion",
                  "kind: choice\ntopics: extrusion\ntext: Q?\ncorrect: a\nanswer: b\nkind: text\ntopics: none\n",
                  "6: the question has no \"text:\""}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
