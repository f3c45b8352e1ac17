// Built into every program on the study library, in sanitized builds only:
// CLN, under GiNaC, keeps an allocation of its start-up that it never frees,
// which the leak checker would otherwise report at every exit; and GiNaC
// leaks the object it was building when its evaluation throws (a pole
// such as log(0) in a derivative, 0^-1), which the study catches; the
// study itself only holds GiNaC objects through counted references. The
// checker
// is also told not to list the suppression it used on standard error, which
// the command tests read.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libcln.so\nleak:libginac.so\nleak:GiNaC::\n";
}
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
