// A study written out: the Italian report for a terminal (one heading per
// step, aligned, numbers to 6 significant digits) and the JSON object of
// one line (numbers in their shortest round-trip form). Nothing here fails.
#pragma once

#include <string>

#include "study/study.h"

std::string studyReport(const StudyResult& study);
std::string studyJson(const StudyResult& study);
// {"function": text, "error": message}, for a line that cannot be studied.
std::string studyErrorJson(const std::string& function, const std::string& message);
