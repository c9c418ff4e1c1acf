#pragma once
// The plain front end (plain/) as the program's flow runs it: the whole program as lines.

#include <cstdint>
#include <string>

#include "app/front_end.h"
#include "plain/run_plain.h"
#include "screen/line_device.h"

namespace quorvex {

class PlainFrontEnd final : public FrontEnd {
 public:
  explicit PlainFrontEnd(LineDevice& lines) : program_(lines) {}

  // The parameters read only to refuse what the full screen refuses (their colours and
  // switches mean nothing here), the question file found and opened; a refusal is
  // written as lines.
  void StartUp(const ParsedCommandLine& commandLine, const QuestionLookupInputs& places) override;
  QuestionBank& bank() override { return program_.bank; }
  Session& session() override { return program_.session; }
  const SessionNotes& notes() override { return program_.notes; }
  const std::string& questionFilePath() override { return questionFilePath_; }
  std::int64_t NowMs() override { return program_.lines.NowMs(); }
  void CheckSignals() override { CheckPlainSignals(program_); }
  // About's lines, then the session, with the exam an earlier session left offered back.
  void Run(SessionCore& core) override;
  void ReviewExam(const ExamResult& result, const KeptExamRecord* kept) override;
  // A last line, that the session is over.
  void Close() override;
  void ShutDown() override { program_.bank.CloseQuestionFile(); }
  void ReportRuntimeError(const RuntimeError& error) override;

 private:
  PlainProgram program_;
  std::string questionFilePath_;
};

}  // namespace quorvex
