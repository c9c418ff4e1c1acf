#include "quiz/recorded_exam.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "quiz/main_screen.h"

namespace quorvex {
namespace {

// The years a record's times lie in: 1970 to 9999.
constexpr std::int64_t kLatestTime = 253402300799;  // 9999-12-31T23:59:59Z

// "2026-05-01 14:05" in the local time zone; the same width when the time cannot be told.
std::string LocalTimeText(std::int64_t seconds) {
  const time_t time = static_cast<time_t>(seconds);
  tm local{};
  char text[32];
  if (localtime_r(&time, &local) == nullptr ||
      strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local) != 16) {
    return "(date unknown)  ";
  }
  return text;
}

}  // namespace

KeptExam KeptExamOf(const ExamResult& result) {
  using namespace std::chrono;
  const std::int64_t handedIn = duration_cast<seconds>(result.handedInAt.time_since_epoch()).count();
  const std::int64_t secondsTaken = std::max<std::int64_t>(result.timeTakenMs, 0) / 1000;
  return KeptExam{std::clamp<std::int64_t>(handedIn, 0, kLatestTime),
                  result.seed,
                  static_cast<std::uint16_t>(result.answers.size()),
                  result.rightCount,
                  result.passMark,
                  static_cast<std::uint32_t>(std::min<std::int64_t>(secondsTaken, UINT32_MAX))};
}

std::vector<KeptExamFigures> LastExamsOf(const StudyRecord& record, std::size_t count) {
  const std::size_t first = record.exams.size() > count ? record.exams.size() - count : 0;
  std::vector<KeptExamFigures> lastExams;
  for (std::size_t i = first; i < record.exams.size(); ++i) {
    const KeptExam& exam = record.exams[i];
    lastExams.push_back(KeptExamFigures{LocalTimeText(exam.handedIn), exam.right, exam.questions,
                                        exam.Passed(), std::int64_t{exam.secondsTaken} * 1000});
  }
  return lastExams;
}

std::vector<KeptExamFigures> KeepExamInRecord(Program& program, RecordFile& file,
                                              const ExamResult& result) {
  StudyRecord record = file.kept();
  KeepExam(record, KeptExamOf(result));
  const std::string error = file.Save(record);
  if (!error.empty()) ShowNotice(program.screen, program.settings, error);
  return LastExamsOf(record);
}

}  // namespace quorvex
