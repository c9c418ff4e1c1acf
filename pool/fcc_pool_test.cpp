#include "pool/fcc_pool.h"

#include <gtest/gtest.h>


#include "bank/answer_key.h"
#include "pool/question_text.h"
#include "pool/test_printing.h"
#include "tests/support/temporary_folder.h"

namespace quorvex::pool {
namespace {

// The made-up pool in testdata: UTF-8 with a byte-order mark, CR LF line ends, curly
// quotes, dashes, an ellipsis, a no-break space, headings between subelements, a question
// and a choice continued on a second line, and a key entry without its colon.
std::string SamplePool() {
  return testing::ReadFileBytes(std::string(QUORVEX_POOL_TESTDATA) + "/sample_pool.txt");
}

TEST(ParseFccPool, ReadsTheSamplePoolInItsOrderAndInAscii) {
  const ParsedPool pool = ParseFccPool(SamplePool());
  ASSERT_EQ(pool.problems, std::vector<Problem>{});
  ASSERT_EQ(pool.questions.size(), 5u);
  std::string ids, answers;
  for (const PoolQuestion& question : pool.questions) {
    ids += question.id + " ";
    answers += question.answer;
  }
  EXPECT_EQ(ids, "1-1A1 1-1A2 1-1A3 1-2B1 1-2B2 ");
  EXPECT_EQ(answers, "BACBA");  // 1-1A3's entry has no colon
  const PoolQuestion& second = pool.questions[1];
  EXPECT_EQ(second.line, 11u);
  EXPECT_EQ(second.question,
            "What does an operator write in the log when the watch ends... and the receiver is "
            "switched off?");
  EXPECT_EQ(second.choices[0], "\"Watch closed\" and the time");
  EXPECT_EQ(second.choices[3],
            "A list of every ship in sight, written out in full with their call signs");
  EXPECT_EQ(pool.questions[0].choices[3], "Nowhere at all");
  EXPECT_EQ(pool.questions[4].choices[3], "Nothing--the carrier just stops");
}

TEST(ImportQuestionFile, MovesEachOfficialAnswerToTheKeyLetterKeepingTheOthersInOrder) {
  const ParsedPool pool = ParseFccPool(SamplePool());
  const LaidOutFile file = ImportQuestionFile(pool);
  ASSERT_EQ(file.problems, std::vector<Problem>{});
  std::size_t start = 0;
  for (std::uint16_t k = 1; k <= pool.questions.size(); ++k) {
    SCOPED_TRACE("question " + std::to_string(k));
    const PoolQuestion& official = pool.questions[k - 1];
    const std::size_t next = file.bytes.find("\r\n1A-", start);
    const std::size_t end = next == std::string::npos ? file.bytes.size() : next + 2;
    const std::string_view bytes = std::string_view(file.bytes).substr(start, end - start);
    EXPECT_EQ(CheckQuestionText(k, bytes, 1), std::vector<Problem>{});
    // The official id on the marker line, so that a student can find the question.
    EXPECT_TRUE(bytes.starts_with("1A-" + std::to_string(k) + "  " + official.id + "  ")) << bytes;
    const auto shown = ReadBackQuestion(bytes);
    ASSERT_TRUE(shown.has_value());
    std::vector<std::string> wanted(official.choices.begin(), official.choices.end());
    const std::string answer = wanted[static_cast<std::size_t>(official.answer - 'A')];
    wanted.erase(wanted.begin() + (official.answer - 'A'));
    wanted.insert(wanted.begin() + (AnswerKey[k] - 'A'), answer);
    EXPECT_EQ(std::vector<std::string>(shown->choices.begin(), shown->choices.end()), wanted);
    start = end;
  }
}

TEST(ImportQuestionFile, ChoicesThatNameOthersNameTheSameOnesInTheNewOrder) {
  // The key's letters for questions 1 to 4 are A, C, A and B.
  const ParsedPool pool = ParseFccPool(
      "1-1A1 Which?\n\tA. one\n\tB. two\n\tC. Both a) and B)\n\tD. None of the above.\n"
      "1-1A2 Which?\n\tA. x1\n\tB. x2\n\tC. x3\n\tD. All of the above\n"
      "1-1A3 Which?\n\tA. y1\n\tB. y2\n\tC. Both of the above\n\tD. None of the above\n"
      "1-1A4 Which?\n\tA. Horizontal\n\tB. Long wire\n\tC. Both of the above\n\tD. None "
      "of the above\n"
      "Answer Key: 1-1A1: C 1-1A2: D 1-1A3: A 1-1A4: D\n");
  ASSERT_EQ(pool.problems, std::vector<Problem>{});
  const LaidOutFile file = ImportQuestionFile(pool);
  ASSERT_EQ(file.problems, std::vector<Problem>{});
  std::vector<std::array<std::string, 4>> shown;
  std::size_t start = 0;
  while (start < file.bytes.size()) {
    const std::size_t next = file.bytes.find("\r\n1A-", start);
    const std::size_t end = next == std::string::npos ? file.bytes.size() : next + 2;
    const auto question = ReadBackQuestion(std::string_view(file.bytes).substr(start, end - start));
    ASSERT_TRUE(question.has_value());
    shown.push_back(question->choices);
    start = end;
  }
  using Choices = std::array<std::string, 4>;
  EXPECT_EQ(shown, (std::vector<Choices>{
                       // "a)" and "b)" are now at B and C; "above" still means the other three.
                       {"Both b) and C)", "one", "two", "None of the above."},
                       // Above it is only A and B now.
                       {"x1", "x2", "All of these", "x3"},
                       // Nothing moved.
                       {"y1", "y2", "Both of the above", "None of the above"},
                       // What stood above each now stands elsewhere.
                       {"Horizontal", "None of these", "Long wire", "Both a) and c)"},
                   }));
}

// `count` questions 9-1A1, 9-1A2, ..., with an answer key giving each a D.
std::string MadeUpPool(int count, bool withKey = true) {
  std::string questions, key = "Answer Key:\n";
  for (int k = 1; k <= count; ++k) {
    const std::string id = "9-1A" + std::to_string(k);
    questions += id + " Question?\n\tA. one\n\tB. two\n\tC. three\n\tD. four\n\n";
    key += id + ": D\n";
  }
  return withKey ? questions + key : questions;
}

// The problems' messages, one a line, for a failure message.
std::string Messages(const std::vector<Problem>& problems) {
  std::string text;
  for (const Problem& problem : problems) text += FormatProblem("pool", problem) + "\n";
  return text;
}

// A faulty pool and the line and message it must be refused with.
struct RefusedCase {
  const char* name;
  std::string text;
  std::size_t line;
  std::string_view message;
};

TEST(ParseFccPool, RefusesAFaultyPoolNamingTheQuestion) {
  const std::string one = "1-1A1 Why?\n\tA. a\n\tB. b\n\tC. c\n\tD. d\n";  // lines 1 to 5
  const RefusedCase cases[] = {
      {"an answer missing", one + "Answer Key:\n", 1, "1-1A1: no answer in the answer key"},
      {"a choice missing", "1-1A1 Why?\n\tA. a\n\tB. b\n\tC. c\nAnswer Key: 1-1A1: A\n", 1,
       "1-1A1: has 3 choices, where A, B, C and D are wanted"},
      {"choices out of order",
       "1-1A1 Why?\n\tA. a\n\tC. c\n\tB. b\n\tD. d\nAnswer Key:\n1-1A1: A\n", 3,
       "1-1A1: choice C out of order"},
      {"the key naming no question", one + "Answer Key:\n1-1A1: A\n1-1A2: B\n", 8,
       "the answer key names 1-1A2, which is no question of the pool"},
      {"two answers for one question", one + "Answer Key:\n1-1A1: A\n1-1A1: B\n", 8,
       "1-1A1: the answer key gives it A and B"},
      {"one id twice", one + one + "Answer Key:\n1-1A1: A\n", 6,
       "1-1A1: given twice (also on line 1)"},
      {"a character without ASCII form", one + "Heading \xC2\xBD\nAnswer Key:\n1-1A1: A\n", 6,
       "column 9: character U+00BD has no ASCII form"},
      {"171 questions", MadeUpPool(171), 170 * 6 + 1,
       "the pool holds 171 questions; a question file holds at most 170"},
      {"no question", "Answer Key:\n", 0, "no question in the pool"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ParsedPool pool = ParseFccPool(c.text);
    ASSERT_EQ(pool.problems.size(), 1u) << Messages(pool.problems);
    EXPECT_EQ(pool.problems[0].line, c.line);
    EXPECT_EQ(pool.problems[0].message, c.message);
  }
}

TEST(ParseFccPool, TakesSeveralKeyEntriesToALineInAnyLetterCase) {
  const ParsedPool pool =
      ParseFccPool(MadeUpPool(3, false) + "ANSWER KEY: 9-1A1 a, 9-1A2: D; 9-1A3:D\n");
  EXPECT_EQ(pool.problems, std::vector<Problem>{});
}

TEST(ParseFccPool, ImportsThe170QuestionsAQuestionFileHolds) {
  const LaidOutFile file = ImportQuestionFile(ParseFccPool(MadeUpPool(170)));
  EXPECT_EQ(file.problems, std::vector<Problem>{});
  EXPECT_EQ(file.questionCount, 170u);
}

}  // namespace
}  // namespace quorvex::pool
