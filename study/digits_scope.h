// GiNaC's working precision (GiNaC::Digits, a global) set for the life of a
// scope and restored after it, however the scope is left.
#pragma once

#include <ginac/ginac.h>

struct DigitsScope {
  long saved = GiNaC::Digits;
  explicit DigitsScope(long digits) { GiNaC::Digits = digits; }
  ~DigitsScope() { GiNaC::Digits = saved; }
  DigitsScope(const DigitsScope&) = delete;
  DigitsScope& operator=(const DigitsScope&) = delete;
};
