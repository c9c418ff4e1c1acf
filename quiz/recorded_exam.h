#pragma once
// A handed-in exam kept in the study record, and the last exams kept as the result window
// lists them.

#include <cstddef>
#include <vector>

#include "quiz/exam.h"
#include "record/record_file.h"
#include "windows/exam_windows.h"

namespace quorvex {

// The exam's result as the record keeps it: when it was handed in, its seed, its figures.
KeptExam KeptExamOf(const ExamResult& result);
// The last `count` exams of a record, oldest first, their times in the local time zone.
std::vector<KeptExamFigures> LastExamsOf(const StudyRecord& record, std::size_t count = kListedExams);
// Adds the exam to the record and saves it (a save that fails is said under the top bar);
// returns the last exams with this one, for the result window, saved or not.
std::vector<KeptExamFigures> KeepExamInRecord(Program& program, RecordFile& file,
                                              const ExamResult& result);

}  // namespace quorvex
