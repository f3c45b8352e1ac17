// A bounded work of the study's worker that answers the exact form of one
// decimal (study/exact_form.h), so that the page's test can see PARI and
// CLN answer inside the worker: the input is a decimal text of which all
// but the last two significant digits are right, the answer the form's text
// and its report text on two lines. No exact form, or an unreadable input,
// answers nothing.
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

#include "platform/bounded_work.h"
#include "study/exact_form.h"

namespace {

constexpr std::string_view kExactFormWork = "exact-form-of-decimal";
// The last digits of a decimal text may be rounded.
constexpr int kUntrustedDigits = 2;

int significantDigits(std::string_view decimal) {
  int count = 0;
  bool leading = true;
  for (const char c : decimal) {
    if (c == 'e' || c == 'E') break;
    if (!std::isdigit(static_cast<unsigned char>(c))) continue;
    if (leading && c == '0') continue;
    leading = false;
    ++count;
  }
  return count;
}

void exactFormWork(std::string_view input, const BoundedEmit& emit) {
  const int trusted = significantDigits(input) - kUntrustedDigits;
  const std::optional<ExactForm> form = exactFormOfDecimal(input, trusted);
  if (form) emit(form->text + "\n" + form->reportText + "\n");
}

[[maybe_unused]] const bool kRegistered = registerBoundedWork(kExactFormWork, exactFormWork);

}  // namespace
