// The exact values of textbook studies. The expected forms were worked out
// with SymPy (solveset of f, f' and f'' on the interval, f at those points,
// limits at infinity), frozen here in SymPy's spelling; each is read with
// GiNaC's parser (pi, e given their meaning) and compared in 60 digits with
// the form the study gives, which must also read back to the study's own
// decimal to 1e-12 and hold no decimal point. Forms outside the class
// (e^(√2-2), e^(π/2), Cardano's radicals) must give no exact text.
#include "study/exact_values.h"

#include <ginac/ginac.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "expr/expression_tree.h"
#include "study/exact_study.h"
#include "study/report.h"
#include "study/study.h"

namespace {

using GiNaC::ex;
using GiNaC::numeric;

// Names one kind of number in a study, so that a table row can ask for it. everyNumber walks the
// values from 0 to InterceptRight, so they must stay contiguous and InterceptRight must stay last.
enum class Number {
  Zero,
  YIntercept,
  ExtremumX,
  ExtremumY,
  InflectionX,
  InflectionY,
  HorizontalLeft,
  HorizontalRight,
  SlopeLeft,
  SlopeRight,
  InterceptLeft,
  InterceptRight
};

// One number of one study. The interval belongs to the row because it decides which zeros and
// extrema the study can find.
struct Expected {
  const char* function;
  double from, to;
  Number number;
  const char* exact;  // SymPy's form
  bool inClass;       // whether the study must give an exact text for it
};

// The order of rows does not matter, as each is looked up by its value. A worked row:
// (X^2-1)/(X-2) has the derivative (X^2-4X+1)/(X-2)^2, which is zero at 2±√3. There the function
// equals 2X, hence 4-2√3 and 4+2√3. Dividing gives X+2 with remainder 3, hence slope 1 and
// intercept 2 on both sides. ESP is the exponential in these texts.
const Expected kTable[] = {
    {"(X^2-1)/(X-2)", -10, 10, Number::Zero, "-1", true},
    {"(X^2-1)/(X-2)", -10, 10, Number::Zero, "1", true},
    {"(X^2-1)/(X-2)", -10, 10, Number::YIntercept, "1/2", true},
    {"(X^2-1)/(X-2)", -10, 10, Number::ExtremumX, "2 - sqrt(3)", true},
    {"(X^2-1)/(X-2)", -10, 10, Number::ExtremumY, "4 - 2*sqrt(3)", true},
    {"(X^2-1)/(X-2)", -10, 10, Number::ExtremumX, "sqrt(3) + 2", true},
    {"(X^2-1)/(X-2)", -10, 10, Number::ExtremumY, "2*sqrt(3) + 4", true},
    {"(X^2-1)/(X-2)", -10, 10, Number::SlopeLeft, "1", true},
    {"(X^2-1)/(X-2)", -10, 10, Number::InterceptLeft, "2", true},
    {"(X^2-1)/(X-2)", -10, 10, Number::SlopeRight, "1", true},
    {"(X^2-1)/(X-2)", -10, 10, Number::InterceptRight, "2", true},
    {"LN(X)/X", -10, 10, Number::Zero, "1", true},
    {"LN(X)/X", -10, 10, Number::ExtremumX, "e", true},
    {"LN(X)/X", -10, 10, Number::ExtremumY, "exp(-1)", true},
    {"LN(X)/X", -10, 10, Number::InflectionX, "exp(3/2)", true},
    {"LN(X)/X", -10, 10, Number::InflectionY, "3*exp(-3/2)/2", true},
    {"LN(X)/X", -10, 10, Number::HorizontalRight, "0", true},
    {"X*ESP(-X)", -10, 10, Number::Zero, "0", true},
    {"X*ESP(-X)", -10, 10, Number::YIntercept, "0", true},
    {"X*ESP(-X)", -10, 10, Number::ExtremumX, "1", true},
    {"X*ESP(-X)", -10, 10, Number::ExtremumY, "exp(-1)", true},
    {"X*ESP(-X)", -10, 10, Number::InflectionX, "2", true},
    {"X*ESP(-X)", -10, 10, Number::InflectionY, "2*exp(-2)", true},
    {"X*ESP(-X)", -10, 10, Number::HorizontalRight, "0", true},
    {"SIN(X)+COS(X)", -4, 4, Number::Zero, "-5*pi/4", true},
    {"SIN(X)+COS(X)", -4, 4, Number::Zero, "-pi/4", true},
    {"SIN(X)+COS(X)", -4, 4, Number::Zero, "3*pi/4", true},
    {"SIN(X)+COS(X)", -4, 4, Number::YIntercept, "1", true},
    {"SIN(X)+COS(X)", -4, 4, Number::ExtremumX, "-3*pi/4", true},
    {"SIN(X)+COS(X)", -4, 4, Number::ExtremumY, "-sqrt(2)", true},
    {"SIN(X)+COS(X)", -4, 4, Number::ExtremumX, "pi/4", true},
    {"SIN(X)+COS(X)", -4, 4, Number::ExtremumY, "sqrt(2)", true},
    {"SIN(X)+COS(X)", -4, 4, Number::ExtremumX, "5*pi/4", true},
    {"SIN(X)+COS(X)", -4, 4, Number::ExtremumY, "-sqrt(2)", true},
    {"SIN(X)+COS(X)", -4, 4, Number::InflectionX, "-5*pi/4", true},
    {"SIN(X)+COS(X)", -4, 4, Number::InflectionY, "0", true},
    {"SIN(X)+COS(X)", -4, 4, Number::InflectionX, "-pi/4", true},
    {"SIN(X)+COS(X)", -4, 4, Number::InflectionY, "0", true},
    {"SIN(X)+COS(X)", -4, 4, Number::InflectionX, "3*pi/4", true},
    {"SIN(X)+COS(X)", -4, 4, Number::InflectionY, "0", true},
    {"X^3-3*X", -3, 3, Number::Zero, "-sqrt(3)", true},
    {"X^3-3*X", -3, 3, Number::Zero, "0", true},
    {"X^3-3*X", -3, 3, Number::Zero, "sqrt(3)", true},
    {"X^3-3*X", -3, 3, Number::YIntercept, "0", true},
    {"X^3-3*X", -3, 3, Number::ExtremumX, "-1", true},
    {"X^3-3*X", -3, 3, Number::ExtremumY, "2", true},
    {"X^3-3*X", -3, 3, Number::ExtremumX, "1", true},
    {"X^3-3*X", -3, 3, Number::ExtremumY, "-2", true},
    {"X^3-3*X", -3, 3, Number::InflectionX, "0", true},
    {"X^3-3*X", -3, 3, Number::InflectionY, "0", true},
    {"X^2-X-1", -10, 10, Number::Zero, "1/2 - sqrt(5)/2", true},
    {"X^2-X-1", -10, 10, Number::Zero, "1/2 + sqrt(5)/2", true},
    {"X^2-X-1", -10, 10, Number::YIntercept, "-1", true},
    {"X^2-X-1", -10, 10, Number::ExtremumX, "1/2", true},
    {"X^2-X-1", -10, 10, Number::ExtremumY, "-5/4", true},
    {"ARCTAN(X)-X/2", -10, 10, Number::YIntercept, "0", true},
    {"ARCTAN(X)-X/2", -10, 10, Number::ExtremumX, "-1", true},
    {"ARCTAN(X)-X/2", -10, 10, Number::ExtremumY, "1/2 - pi/4", true},
    {"ARCTAN(X)-X/2", -10, 10, Number::ExtremumX, "1", true},
    {"ARCTAN(X)-X/2", -10, 10, Number::ExtremumY, "-1/2 + pi/4", true},
    {"ARCTAN(X)-X/2", -10, 10, Number::InflectionX, "0", true},
    {"ARCTAN(X)-X/2", -10, 10, Number::InflectionY, "0", true},
    {"ARCTAN(X)-X/2", -10, 10, Number::SlopeLeft, "-1/2", true},
    {"ARCTAN(X)-X/2", -10, 10, Number::InterceptLeft, "-pi/2", true},
    {"ARCTAN(X)-X/2", -10, 10, Number::SlopeRight, "-1/2", true},
    {"ARCTAN(X)-X/2", -10, 10, Number::InterceptRight, "pi/2", true},
    {"X+4/X", -10, 10, Number::ExtremumX, "-2", true},
    {"X+4/X", -10, 10, Number::ExtremumY, "-4", true},
    {"X+4/X", -10, 10, Number::ExtremumX, "2", true},
    {"X+4/X", -10, 10, Number::ExtremumY, "4", true},
    {"X+4/X", -10, 10, Number::SlopeLeft, "1", true},
    {"X+4/X", -10, 10, Number::InterceptLeft, "0", true},
    {"X+4/X", -10, 10, Number::SlopeRight, "1", true},
    {"X+4/X", -10, 10, Number::InterceptRight, "0", true},
    {"1/(X^2-2)", -10, 10, Number::YIntercept, "-1/2", true},
    {"1/(X^2-2)", -10, 10, Number::ExtremumX, "0", true},
    {"1/(X^2-2)", -10, 10, Number::ExtremumY, "-1/2", true},
    {"1/(X^2-2)", -10, 10, Number::HorizontalLeft, "0", true},
    {"1/(X^2-2)", -10, 10, Number::HorizontalRight, "0", true},
    {"LN(X^2-3)", -10, 10, Number::Zero, "-2", true},
    {"LN(X^2-3)", -10, 10, Number::Zero, "2", true},
    {"X^2*ESP(X)", -10, 10, Number::Zero, "0", true},
    {"X^2*ESP(X)", -10, 10, Number::YIntercept, "0", true},
    {"X^2*ESP(X)", -10, 10, Number::ExtremumX, "-2", true},
    {"X^2*ESP(X)", -10, 10, Number::ExtremumY, "4*exp(-2)", true},
    {"X^2*ESP(X)", -10, 10, Number::ExtremumX, "0", true},
    {"X^2*ESP(X)", -10, 10, Number::ExtremumY, "0", true},
    {"X^2*ESP(X)", -10, 10, Number::InflectionX, "-2 - sqrt(2)", true},
    {"X^2*ESP(X)", -10, 10, Number::InflectionY, "(sqrt(2) + 2)^2*exp(-2 - sqrt(2))", false},
    {"X^2*ESP(X)", -10, 10, Number::InflectionX, "-2 + sqrt(2)", true},
    {"X^2*ESP(X)", -10, 10, Number::InflectionY, "(2 - sqrt(2))^2*exp(-2 + sqrt(2))", false},
    {"X^2*ESP(X)", -10, 10, Number::HorizontalLeft, "0", true},
    {"X*LN(X)", -10, 10, Number::Zero, "1", true},
    {"X*LN(X)", -10, 10, Number::ExtremumX, "exp(-1)", true},
    {"X*LN(X)", -10, 10, Number::ExtremumY, "-exp(-1)", true},
    {"ESP(0-X^2)", -10, 10, Number::YIntercept, "1", true},
    {"ESP(0-X^2)", -10, 10, Number::ExtremumX, "0", true},
    {"ESP(0-X^2)", -10, 10, Number::ExtremumY, "1", true},
    {"ESP(0-X^2)", -10, 10, Number::InflectionX, "-sqrt(2)/2", true},
    {"ESP(0-X^2)", -10, 10, Number::InflectionY, "exp(-1/2)", true},
    {"ESP(0-X^2)", -10, 10, Number::InflectionX, "sqrt(2)/2", true},
    {"ESP(0-X^2)", -10, 10, Number::InflectionY, "exp(-1/2)", true},
    {"ESP(0-X^2)", -10, 10, Number::HorizontalLeft, "0", true},
    {"ESP(0-X^2)", -10, 10, Number::HorizontalRight, "0", true},
    {"X/(X^2+1)", -10, 10, Number::Zero, "0", true},
    {"X/(X^2+1)", -10, 10, Number::YIntercept, "0", true},
    {"X/(X^2+1)", -10, 10, Number::ExtremumX, "-1", true},
    {"X/(X^2+1)", -10, 10, Number::ExtremumY, "-1/2", true},
    {"X/(X^2+1)", -10, 10, Number::ExtremumX, "1", true},
    {"X/(X^2+1)", -10, 10, Number::ExtremumY, "1/2", true},
    {"X/(X^2+1)", -10, 10, Number::InflectionX, "-sqrt(3)", true},
    {"X/(X^2+1)", -10, 10, Number::InflectionY, "-sqrt(3)/4", true},
    {"X/(X^2+1)", -10, 10, Number::InflectionX, "0", true},
    {"X/(X^2+1)", -10, 10, Number::InflectionY, "0", true},
    {"X/(X^2+1)", -10, 10, Number::InflectionX, "sqrt(3)", true},
    {"X/(X^2+1)", -10, 10, Number::InflectionY, "sqrt(3)/4", true},
    {"X/(X^2+1)", -10, 10, Number::HorizontalLeft, "0", true},
    {"X/(X^2+1)", -10, 10, Number::HorizontalRight, "0", true},
    {"SQRT(4-X^2)", -10, 10, Number::Zero, "-2", true},
    {"SQRT(4-X^2)", -10, 10, Number::Zero, "2", true},
    {"SQRT(4-X^2)", -10, 10, Number::YIntercept, "2", true},
    {"SQRT(4-X^2)", -10, 10, Number::ExtremumX, "0", true},
    {"SQRT(4-X^2)", -10, 10, Number::ExtremumY, "2", true},
    {"X*SQRT(4-X^2)", -10, 10, Number::Zero, "-2", true},
    {"X*SQRT(4-X^2)", -10, 10, Number::Zero, "0", true},
    {"X*SQRT(4-X^2)", -10, 10, Number::Zero, "2", true},
    {"X*SQRT(4-X^2)", -10, 10, Number::YIntercept, "0", true},
    {"X*SQRT(4-X^2)", -10, 10, Number::ExtremumX, "-sqrt(2)", true},
    {"X*SQRT(4-X^2)", -10, 10, Number::ExtremumY, "-2", true},
    {"X*SQRT(4-X^2)", -10, 10, Number::ExtremumX, "sqrt(2)", true},
    {"X*SQRT(4-X^2)", -10, 10, Number::ExtremumY, "2", true},
    {"X*SQRT(4-X^2)", -10, 10, Number::InflectionX, "0", true},
    {"X*SQRT(4-X^2)", -10, 10, Number::InflectionY, "0", true},
    {"(X^2-3)*ESP(X)", -10, 10, Number::Zero, "-sqrt(3)", true},
    {"(X^2-3)*ESP(X)", -10, 10, Number::Zero, "sqrt(3)", true},
    {"(X^2-3)*ESP(X)", -10, 10, Number::YIntercept, "-3", true},
    {"(X^2-3)*ESP(X)", -10, 10, Number::ExtremumX, "-3", true},
    {"(X^2-3)*ESP(X)", -10, 10, Number::ExtremumY, "6*exp(-3)", true},
    {"(X^2-3)*ESP(X)", -10, 10, Number::ExtremumX, "1", true},
    {"(X^2-3)*ESP(X)", -10, 10, Number::ExtremumY, "-2*e", true},
    {"(X^2-3)*ESP(X)", -10, 10, Number::InflectionX, "-sqrt(5) - 2", true},
    {"(X^2-3)*ESP(X)", -10, 10, Number::InflectionY, "(-3 + (2 + sqrt(5))^2)*exp(-sqrt(5) - 2)",
     false},
    {"(X^2-3)*ESP(X)", -10, 10, Number::InflectionX, "-2 + sqrt(5)", true},
    {"(X^2-3)*ESP(X)", -10, 10, Number::InflectionY, "(-3 + (2 - sqrt(5))^2)*exp(-2 + sqrt(5))",
     false},
    {"(X^2-3)*ESP(X)", -10, 10, Number::HorizontalLeft, "0", true},
    {"LN(X)^2", -10, 10, Number::Zero, "1", true},
    {"LN(X)^2", -10, 10, Number::ExtremumX, "1", true},
    {"LN(X)^2", -10, 10, Number::ExtremumY, "0", true},
    {"LN(X)^2", -10, 10, Number::InflectionX, "e", true},
    {"LN(X)^2", -10, 10, Number::InflectionY, "1", true},
    {"X^4-2*X^2", -3, 3, Number::Zero, "-sqrt(2)", true},
    {"X^4-2*X^2", -3, 3, Number::Zero, "0", true},
    {"X^4-2*X^2", -3, 3, Number::Zero, "sqrt(2)", true},
    {"X^4-2*X^2", -3, 3, Number::YIntercept, "0", true},
    {"X^4-2*X^2", -3, 3, Number::ExtremumX, "-1", true},
    {"X^4-2*X^2", -3, 3, Number::ExtremumY, "-1", true},
    {"X^4-2*X^2", -3, 3, Number::ExtremumX, "0", true},
    {"X^4-2*X^2", -3, 3, Number::ExtremumY, "0", true},
    {"X^4-2*X^2", -3, 3, Number::ExtremumX, "1", true},
    {"X^4-2*X^2", -3, 3, Number::ExtremumY, "-1", true},
    {"X^4-2*X^2", -3, 3, Number::InflectionX, "-sqrt(3)/3", true},
    {"X^4-2*X^2", -3, 3, Number::InflectionY, "-5/9", true},
    {"X^4-2*X^2", -3, 3, Number::InflectionX, "sqrt(3)/3", true},
    {"X^4-2*X^2", -3, 3, Number::InflectionY, "-5/9", true},
    {"(X-1)/(X+1)", -10, 10, Number::Zero, "1", true},
    {"(X-1)/(X+1)", -10, 10, Number::YIntercept, "-1", true},
    {"(X-1)/(X+1)", -10, 10, Number::HorizontalLeft, "1", true},
    {"(X-1)/(X+1)", -10, 10, Number::HorizontalRight, "1", true},
    {"X^3/(X^2-1)", -10, 10, Number::Zero, "0", true},
    {"X^3/(X^2-1)", -10, 10, Number::YIntercept, "0", true},
    {"X^3/(X^2-1)", -10, 10, Number::ExtremumX, "-sqrt(3)", true},
    {"X^3/(X^2-1)", -10, 10, Number::ExtremumY, "-3*sqrt(3)/2", true},
    {"X^3/(X^2-1)", -10, 10, Number::ExtremumX, "sqrt(3)", true},
    {"X^3/(X^2-1)", -10, 10, Number::ExtremumY, "3*sqrt(3)/2", true},
    {"X^3/(X^2-1)", -10, 10, Number::InflectionX, "0", true},
    {"X^3/(X^2-1)", -10, 10, Number::InflectionY, "0", true},
    {"X^3/(X^2-1)", -10, 10, Number::SlopeLeft, "1", true},
    {"X^3/(X^2-1)", -10, 10, Number::InterceptLeft, "0", true},
    {"X^3/(X^2-1)", -10, 10, Number::SlopeRight, "1", true},
    {"X^3/(X^2-1)", -10, 10, Number::InterceptRight, "0", true},
    {"ESP(X)/X", -10, 10, Number::ExtremumX, "1", true},
    {"ESP(X)/X", -10, 10, Number::ExtremumY, "e", true},
    {"ESP(X)/X", -10, 10, Number::HorizontalLeft, "0", true},
    {"X-2*ARCTAN(X)", -10, 10, Number::YIntercept, "0", true},
    {"X-2*ARCTAN(X)", -10, 10, Number::ExtremumX, "-1", true},
    {"X-2*ARCTAN(X)", -10, 10, Number::ExtremumY, "-1 + pi/2", true},
    {"X-2*ARCTAN(X)", -10, 10, Number::ExtremumX, "1", true},
    {"X-2*ARCTAN(X)", -10, 10, Number::ExtremumY, "1 - pi/2", true},
    {"X-2*ARCTAN(X)", -10, 10, Number::InflectionX, "0", true},
    {"X-2*ARCTAN(X)", -10, 10, Number::InflectionY, "0", true},
    {"X-2*ARCTAN(X)", -10, 10, Number::SlopeLeft, "1", true},
    {"X-2*ARCTAN(X)", -10, 10, Number::InterceptLeft, "pi", true},
    {"X-2*ARCTAN(X)", -10, 10, Number::SlopeRight, "1", true},
    {"X-2*ARCTAN(X)", -10, 10, Number::InterceptRight, "-pi", true},
    {"SIN(X)^2", -4, 4, Number::Zero, "-pi", true},
    {"SIN(X)^2", -4, 4, Number::Zero, "0", true},
    {"SIN(X)^2", -4, 4, Number::Zero, "pi", true},
    {"SIN(X)^2", -4, 4, Number::YIntercept, "0", true},
    {"SIN(X)^2", -4, 4, Number::ExtremumX, "-pi", true},
    {"SIN(X)^2", -4, 4, Number::ExtremumY, "0", true},
    {"SIN(X)^2", -4, 4, Number::ExtremumX, "-pi/2", true},
    {"SIN(X)^2", -4, 4, Number::ExtremumY, "1", true},
    {"SIN(X)^2", -4, 4, Number::ExtremumX, "0", true},
    {"SIN(X)^2", -4, 4, Number::ExtremumY, "0", true},
    {"SIN(X)^2", -4, 4, Number::ExtremumX, "pi/2", true},
    {"SIN(X)^2", -4, 4, Number::ExtremumY, "1", true},
    {"SIN(X)^2", -4, 4, Number::ExtremumX, "pi", true},
    {"SIN(X)^2", -4, 4, Number::ExtremumY, "0", true},
    {"SIN(X)^2", -4, 4, Number::InflectionX, "-5*pi/4", true},
    {"SIN(X)^2", -4, 4, Number::InflectionY, "1/2", true},
    {"SIN(X)^2", -4, 4, Number::InflectionX, "-3*pi/4", true},
    {"SIN(X)^2", -4, 4, Number::InflectionY, "1/2", true},
    {"SIN(X)^2", -4, 4, Number::InflectionX, "-pi/4", true},
    {"SIN(X)^2", -4, 4, Number::InflectionY, "1/2", true},
    {"SIN(X)^2", -4, 4, Number::InflectionX, "pi/4", true},
    {"SIN(X)^2", -4, 4, Number::InflectionY, "1/2", true},
    {"SIN(X)^2", -4, 4, Number::InflectionX, "3*pi/4", true},
    {"SIN(X)^2", -4, 4, Number::InflectionY, "1/2", true},
    {"SIN(X)^2", -4, 4, Number::InflectionX, "5*pi/4", true},
    {"SIN(X)^2", -4, 4, Number::InflectionY, "1/2", true},
    {"COS(2*X)", -2, 2, Number::Zero, "-pi/4", true},
    {"COS(2*X)", -2, 2, Number::Zero, "pi/4", true},
    {"COS(2*X)", -2, 2, Number::YIntercept, "1", true},
    {"COS(2*X)", -2, 2, Number::ExtremumX, "-pi/2", true},
    {"COS(2*X)", -2, 2, Number::ExtremumY, "-1", true},
    {"COS(2*X)", -2, 2, Number::ExtremumX, "0", true},
    {"COS(2*X)", -2, 2, Number::ExtremumY, "1", true},
    {"COS(2*X)", -2, 2, Number::ExtremumX, "pi/2", true},
    {"COS(2*X)", -2, 2, Number::ExtremumY, "-1", true},
    {"COS(2*X)", -2, 2, Number::InflectionX, "-pi/4", true},
    {"COS(2*X)", -2, 2, Number::InflectionY, "0", true},
    {"COS(2*X)", -2, 2, Number::InflectionX, "pi/4", true},
    {"COS(2*X)", -2, 2, Number::InflectionY, "0", true},
    {"LN(X)-X", -10, 10, Number::ExtremumX, "1", true},
    {"LN(X)-X", -10, 10, Number::ExtremumY, "-1", true},
    {"X^2*LN(X)", -10, 10, Number::Zero, "1", true},
    {"X^2*LN(X)", -10, 10, Number::ExtremumX, "exp(-1/2)", true},
    {"X^2*LN(X)", -10, 10, Number::ExtremumY, "-exp(-1)/2", true},
    {"X^2*LN(X)", -10, 10, Number::InflectionX, "exp(-3/2)", true},
    {"X^2*LN(X)", -10, 10, Number::InflectionY, "-3*exp(-3)/2", true},
    {"ESP(X)-2", -10, 10, Number::Zero, "log(2)", true},
    {"ESP(X)-2", -10, 10, Number::YIntercept, "-1", true},
    {"ESP(X)-2", -10, 10, Number::HorizontalLeft, "-2", true},
    {"LN(X+1)-1", -10, 10, Number::Zero, "-1 + e", true},
    {"LN(X+1)-1", -10, 10, Number::YIntercept, "-1", true},
    {"SQRT(X)-X", -10, 10, Number::Zero, "0", true},
    {"SQRT(X)-X", -10, 10, Number::Zero, "1", true},
    {"SQRT(X)-X", -10, 10, Number::YIntercept, "0", true},
    {"SQRT(X)-X", -10, 10, Number::ExtremumX, "1/4", true},
    {"SQRT(X)-X", -10, 10, Number::ExtremumY, "1/4", true},
    {"X^3-6*X^2+9*X+1", -10, 10, Number::Zero,
     "-2^(2/3)*(sqrt(5) + 3)^(1/3)/2 - 2^(1/3)/(sqrt(5) + 3)^(1/3) + 2", false},
    {"X^3-6*X^2+9*X+1", -10, 10, Number::YIntercept, "1", true},
    {"X^3-6*X^2+9*X+1", -10, 10, Number::ExtremumX, "1", true},
    {"X^3-6*X^2+9*X+1", -10, 10, Number::ExtremumY, "5", true},
    {"X^3-6*X^2+9*X+1", -10, 10, Number::ExtremumX, "3", true},
    {"X^3-6*X^2+9*X+1", -10, 10, Number::ExtremumY, "1", true},
    {"X^3-6*X^2+9*X+1", -10, 10, Number::InflectionX, "2", true},
    {"X^3-6*X^2+9*X+1", -10, 10, Number::InflectionY, "3", true},
    {"1/(1+ESP(0-X))", -10, 10, Number::YIntercept, "1/2", true},
    {"1/(1+ESP(0-X))", -10, 10, Number::InflectionX, "0", true},
    {"1/(1+ESP(0-X))", -10, 10, Number::InflectionY, "1/2", true},
    {"1/(1+ESP(0-X))", -10, 10, Number::HorizontalLeft, "0", true},
    {"1/(1+ESP(0-X))", -10, 10, Number::HorizontalRight, "1", true},
    {"ESP(X)*SIN(X)", -4, 4, Number::Zero, "-pi", true},
    {"ESP(X)*SIN(X)", -4, 4, Number::Zero, "0", true},
    {"ESP(X)*SIN(X)", -4, 4, Number::Zero, "pi", true},
    {"ESP(X)*SIN(X)", -4, 4, Number::YIntercept, "0", true},
    {"ESP(X)*SIN(X)", -4, 4, Number::ExtremumX, "-5*pi/4", true},
    {"ESP(X)*SIN(X)", -4, 4, Number::ExtremumY, "sqrt(2)*exp(-5*pi/4)/2", false},
    {"ESP(X)*SIN(X)", -4, 4, Number::ExtremumX, "-pi/4", true},
    {"ESP(X)*SIN(X)", -4, 4, Number::ExtremumY, "-sqrt(2)*exp(-pi/4)/2", false},
    {"ESP(X)*SIN(X)", -4, 4, Number::ExtremumX, "3*pi/4", true},
    {"ESP(X)*SIN(X)", -4, 4, Number::ExtremumY, "sqrt(2)*exp(3*pi/4)/2", false},
    {"ESP(X)*SIN(X)", -4, 4, Number::InflectionX, "-pi/2", true},
    {"ESP(X)*SIN(X)", -4, 4, Number::InflectionY, "-exp(-pi/2)", false},
    {"ESP(X)*SIN(X)", -4, 4, Number::InflectionX, "pi/2", true},
    {"ESP(X)*SIN(X)", -4, 4, Number::InflectionY, "exp(pi/2)", false},
    {"ESP(X)*SIN(X)", -4, 4, Number::HorizontalLeft, "0", true},
    {"SIN(X)*LN(X)", 0, 10, Number::Zero, "1", true},
    {"SIN(X)*LN(X)", 0, 10, Number::Zero, "pi", true},
    {"SIN(X)*LN(X)", 0, 10, Number::Zero, "2*pi", true},
    {"SIN(X)*LN(X)", 0, 10, Number::Zero, "3*pi", true},
    {"(X^2+X+1)/(X-1)", -10, 10, Number::YIntercept, "-1", true},
    {"(X^2+X+1)/(X-1)", -10, 10, Number::ExtremumX, "1 - sqrt(3)", true},
    {"(X^2+X+1)/(X-1)", -10, 10, Number::ExtremumY, "3 - 2*sqrt(3)", true},
    {"(X^2+X+1)/(X-1)", -10, 10, Number::ExtremumX, "1 + sqrt(3)", true},
    {"(X^2+X+1)/(X-1)", -10, 10, Number::ExtremumY, "3 + 2*sqrt(3)", true},
    {"(X^2+X+1)/(X-1)", -10, 10, Number::SlopeLeft, "1", true},
    {"(X^2+X+1)/(X-1)", -10, 10, Number::InterceptLeft, "2", true},
    {"(X^2+X+1)/(X-1)", -10, 10, Number::SlopeRight, "1", true},
    {"(X^2+X+1)/(X-1)", -10, 10, Number::InterceptRight, "2", true},
    {"X*ESP(1/X)", -10, 10, Number::SlopeLeft, "1", true},
    {"X*ESP(1/X)", -10, 10, Number::InterceptLeft, "1", true},
    {"X*ESP(1/X)", -10, 10, Number::SlopeRight, "1", true},
    {"X*ESP(1/X)", -10, 10, Number::InterceptRight, "1", true},
};

// The value of an exact text in 60 digits; no value for a text the parser
// refuses.
std::optional<numeric> valueOf(const std::string& text) {
  // The parser reports a text it cannot read by throwing, and the catch below turns that into no
  // value, so callers can assert on it and show the text.
  try {
    GiNaC::symtab names;
    names["pi"] = GiNaC::Pi;
    names["e"] = GiNaC::exp(ex(1));
    GiNaC::parser reader(names);
    // Unknown names must throw here too; otherwise a misspelt function or constant would pass as a
    // symbol.
    reader.strict = true;
    // The precision is global to GiNaC, so it is set for this evaluation and then put back for the
    // studies that run afterwards.
    const long saved = GiNaC::Digits;
    GiNaC::Digits = 60;
    const ex value = GiNaC::evalf(reader(text));
    GiNaC::Digits = saved;
    // A text can be read without error and still not be a real number, for example the root of a
    // negative one. The type test comes first because ex_to does not check.
    if (!GiNaC::is_a<numeric>(value) || !GiNaC::ex_to<numeric>(value).is_real())
      return std::nullopt;
    return GiNaC::ex_to<numeric>(value);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// A number of the study with its exact form, where it has one.
struct Reported {
  // Pairs the double that the study reports with the exact text meant to stand for it, so both can
  // be checked together.
  double decimal;
  std::optional<ExactText> exact;
};

// Collects the numbers of one kind with their exact forms. The study keeps decimals and exact
// forms in separate lists matched by index, so entry i of one must belong to entry i of the other.
// An empty result means that the study has no such number, which is different from a number
// without an exact form.
std::vector<Reported> reported(const StudyResult& s, Number n) {
  std::vector<Reported> out;
  // The decimal decides whether there is anything to report: without it nothing is added, and with
  // it the entry is added even when the exact form is missing.
  auto opt = [&](const std::optional<double>& v, const std::optional<ExactText>& e) {
    if (v) out.push_back({*v, e});
  };
  switch (n) {
    case Number::Zero:
      for (std::size_t i = 0; i < s.zeros.size(); ++i) out.push_back({s.zeros[i], s.zerosExact[i]});
      break;
    case Number::YIntercept:
      opt(s.yIntercept, s.yInterceptExact);
      break;
    case Number::ExtremumX:
    case Number::ExtremumY:
      // Both coordinates come from the same pass over the extrema, and n picks which one goes out,
      // so x and y entries keep the same order.
      for (std::size_t i = 0; i < s.extrema.size(); ++i)
        out.push_back(n == Number::ExtremumX ? Reported{s.extrema[i].x, s.extremaExact[i].x}
                                             : Reported{s.extrema[i].y, s.extremaExact[i].y});
      break;
    case Number::InflectionX:
    case Number::InflectionY:
      for (std::size_t i = 0; i < s.inflections.size(); ++i)
        out.push_back(n == Number::InflectionX
                          ? Reported{s.inflections[i].x, s.inflectionsExact[i].x}
                          : Reported{s.inflections[i].y, s.inflectionsExact[i].y});
      break;
    case Number::HorizontalLeft:
      opt(s.horizontalLeft, s.horizontalLeftExact);
      break;
    case Number::HorizontalRight:
      opt(s.horizontalRight, s.horizontalRightExact);
      break;
    case Number::SlopeLeft:
    case Number::InterceptLeft:
    case Number::SlopeRight:
    case Number::InterceptRight: {
      // Two flags split the four cases: InterceptLeft, for instance, is left = true and slope =
      // false, so it reads the intercept of the left line.
      const bool left = n == Number::SlopeLeft || n == Number::InterceptLeft;
      const bool slope = n == Number::SlopeLeft || n == Number::SlopeRight;
      const std::optional<Asymptote>& line = left ? s.obliqueLeft : s.obliqueRight;
      const std::optional<ExactLine>& exact = left ? s.obliqueLeftExact : s.obliqueRightExact;
      // The exact line may be missing as a whole, or one of its two numbers may be. Either way the
      // decimal is still reported, with no exact form beside it.
      if (line)
        out.push_back({slope ? line->slope : line->intercept,
                       exact ? (slope ? exact->slope : exact->intercept) : std::nullopt});
      break;
    }
  }
  return out;
}

// Every number of the study beside its exact form.
std::vector<Reported> everyNumber(const StudyResult& s) {
  // Starts with the kinds that Number names, then adds the numbers which have no value in that
  // enum: vertical asymptotes, discontinuities, limits and ends of the domain.
  std::vector<Reported> all;
  for (int n = 0; n <= static_cast<int>(Number::InterceptRight); ++n)
    for (const Reported& r : reported(s, static_cast<Number>(n))) all.push_back(r);
  for (std::size_t i = 0; i < s.verticalAsymptotes.size(); ++i)
    all.push_back({s.verticalAsymptotes[i], s.verticalExact[i]});
  for (std::size_t i = 0; i < s.discontinuities.size(); ++i)
    all.push_back({s.discontinuities[i].x, s.discontinuitiesExact[i]});
  for (std::size_t i = 0; i < s.limits.size(); ++i) {
    // A limit can hold two numbers, the place and the result, and they are independent. A limit at
    // infinity has no finite place, and an infinite limit has no finite result, so each is added
    // under its own condition.
    if (s.limits[i].place == LimitPlace::Point)
      all.push_back({s.limits[i].at, s.limitsExact[i].at});
    if (s.limits[i].kind == LimitKind::Number)
      all.push_back({s.limits[i].value, s.limitsExact[i].value});
  }
  for (std::size_t i = 0; i < s.naturalDomain.intervals.size(); ++i) {
    const DomainInterval& d = s.naturalDomain.intervals[i];
    // An unbounded interval has an infinite end, which has no decimal to compare a text with.
    if (std::isfinite(d.from)) all.push_back({d.from, s.naturalDomainExact[i].from});
    if (std::isfinite(d.to)) all.push_back({d.to, s.naturalDomainExact[i].to});
  }
  return all;
}

// Runs a study once per function and interval and keeps it for the whole test program, since the
// table asks for the same one in many rows. The reference stays valid as more studies are added,
// because a std::map does not move its elements.
const StudyResult& studied(const std::string& function, double from, double to) {
  static std::map<std::string, StudyResult> done;
  // std::to_string keeps six decimals, so intervals that differ only beyond those would share an
  // entry. The ones used here are whole numbers.
  const std::string key = function + " " + std::to_string(from) + " " + std::to_string(to);
  auto found = done.find(key);
  if (found == done.end()) {
    StudyResult s;
    std::string error;
    // A fatal assertion cannot be used in a function that returns a value. The result is stored
    // even when the study fails, so the failure is reported once for each key and not in every
    // row.
    EXPECT_TRUE(studyText(function, from, to, s, error)) << error;
    found = done.emplace(key, std::move(s)).first;
  }
  return found->second;
}

// The text reads back as its decimal (to 1e-12), in plain ASCII without a
// decimal point.
void expectReadable(const Reported& r) {
  ASSERT_TRUE(r.exact.has_value());
  const std::string& text = r.exact->text;
  EXPECT_EQ(text.find('.'), std::string::npos) << text;
  // The loop variable is unsigned because plain char may be signed: the bytes of √ or π would then
  // be negative and pass as less than 0x80. Those signs belong in the report spelling.
  for (unsigned char c : text) EXPECT_LT(c, 0x80) << text;
  const std::optional<numeric> v = valueOf(text);
  ASSERT_TRUE(v.has_value()) << text;
  // The tolerance is absolute for numbers up to 1 and relative above, as a double near 1000 cannot
  // be held to 1e-12.
  EXPECT_NEAR(v->to_double(), r.decimal, 1e-12 * std::fmax(1, std::fabs(r.decimal))) << text;
}

// Each row goes through three checks. The study must have the number in decimals, its exact text
// must read back as that decimal, and the text must agree with SymPy's form in far more digits
// than a double has. Spellings may differ: 1/2 - sqrt(5)/2 and (1-sqrt(5))/2 are the same value.
// Numbers outside the class stop after the first check and must have no text.
TEST(ExactValues, TextbookStudiesHaveTheFormsWorkedOutApart) {
  std::map<std::string, int> functions;
  for (const Expected& e : kTable) {
    SCOPED_TRACE(std::string(e.function) + " " + e.exact);
    ++functions[e.function];
    // SymPy's form goes through the same reader as the study's text, so a mistake in the table is
    // reported before the study is blamed.
    const std::optional<numeric> expected = valueOf(e.exact);
    ASSERT_TRUE(expected.has_value());
    const std::vector<Reported> found = reported(studied(e.function, e.from, e.to), e.number);
    const double target = expected->to_double();
    // The row is found by value, so several numbers of one kind do not get mixed up. The 1e-9
    // allows for the study's rounding and is still far below the spacing of the roots in the
    // table. Where two extrema share a height, as with -√2 in SIN(X)+COS(X), the first one is
    // taken.
    const auto at = std::find_if(found.begin(), found.end(), [&](const Reported& r) {
      return std::fabs(r.decimal - target) <= 1e-9 * std::fmax(1, std::fabs(target));
    });
    ASSERT_NE(at, found.end()) << "the study has no such number";
    // The number itself was found above; what is refused here is an exact text for it. The message
    // reads the text only when the check fails, which is when there is one.
    if (!e.inClass) {
      EXPECT_FALSE(at->exact.has_value()) << at->exact->text;
      continue;
    }
    expectReadable(*at);
    const std::optional<numeric> given = valueOf(at->exact->text);
    ASSERT_TRUE(given.has_value());
    // The bound is 10^-50, relative for values above 1, which leaves ten of the 60 digits for
    // rounding. A form that merely happens to agree with a double to 1e-12 would fail here.
    EXPECT_TRUE(GiNaC::abs(*given - *expected) <=
                numeric(1, 10).power(numeric(50)) * std::max(numeric(1), GiNaC::abs(*expected)))
        << at->exact->text;
  }
  // Counts distinct functions and not rows, so the table cannot shrink to a few functions with
  // many rows unnoticed.
  EXPECT_GE(functions.size(), 30u);
}

// Every exact text of those studies, not only the ones in the table, reads
// back as its number.
TEST(ExactValues, EveryExactTextReadsBackAsItsDecimal) {
  // Goes over rows, so a function is visited again for each of its rows. The study behind it is
  // cached, and only the reading back is repeated. Numbers without an exact text are passed over,
  // since this test is about texts that exist.
  for (const Expected& e : kTable)
    for (const Reported& r : everyNumber(studied(e.function, e.from, e.to)))
      if (r.exact) {
        SCOPED_TRACE(e.function);
        expectReadable(r);
      }
}

// A function whose extrema and inflections have no form in the class keeps
// their decimals alone; its zeros 1 and kπ are exact.
TEST(ExactValues, NoExactFormLeavesTheDecimal) {
  const StudyResult& s = studied("SIN(X)*LN(X)", 0, 10);
  // The loops below would pass on empty lists, so the study must first be shown to have extrema
  // and inflections.
  ASSERT_FALSE(s.extrema.empty());
  ASSERT_FALSE(s.inflections.empty());
  for (const ExactPoint& p : s.extremaExact) EXPECT_FALSE(p.x || p.y);
  for (const ExactPoint& p : s.inflectionsExact) EXPECT_FALSE(p.x || p.y);
  // On 0 to 10 the zeros are 1, π, 2π and 3π; 4π is about 12.57 and lies outside. This shows that
  // the search goes on for zeros although the extrema of the same study have no form.
  ASSERT_EQ(s.zeros.size(), 4u);
  for (const std::optional<ExactText>& z : s.zerosExact) EXPECT_TRUE(z.has_value());
}

// Asks for the exact form of one point given as a double. The PointOf value says what the point is
// a zero of, and the kind is left at the request's default.
ExactRequest pointRequest(PointOf of, double x) {
  ExactRequest r;
  r.of = of;
  r.x = x;
  return r;
}

// Takes the tree without looking at the syntax error, so the texts passed in must be readable
// ones.
ExpressionTree treeOf(const char* text) {
  return readExpressionTree(text).tree;
}

// Gives the answer to request i, as answers stand in the order of the requests. A missing entry
// and an entry without a form both come back as no text.
std::optional<std::string> textOf(const ExactAnswers& a, std::size_t i) {
  if (i >= a.values.size() || !a.values[i]) return std::nullopt;
  return a.values[i]->text;
}

// A point is refined to the zero beside its double, never to another one
// farther off (Newton from 0.5 on X^2-2 reaches √2).
TEST(ExactValues, APointIsTheZeroBesideItsDouble) {
  const ExactAnswers a =
      exactValues(treeOf("X^2-2"), {pointRequest(PointOf::Function, 0.5),
                                    pointRequest(PointOf::Function, 1.4142135623730951),
                                    pointRequest(PointOf::Function, -1.4142135623730951)});
  // At 0.5 the function is -1.75, so there is no zero beside the double. Returning √2 would give
  // the study an exact form for a point that it does not have.
  EXPECT_EQ(textOf(a, 0), std::nullopt);
  EXPECT_EQ(textOf(a, 1), "sqrt(2)");
  EXPECT_EQ(textOf(a, 2), "-sqrt(2)");
  // Coefficients too large for an integer relation within the digits: the
  // root comes from the quadratic formula alone.
  const ExactAnswers large =
      exactValues(treeOf("X^2-X-10^30"), {pointRequest(PointOf::Function, 1.0000000000000005e15),
                                          pointRequest(PointOf::Function, -999999999999999.5)});
  // The discriminant of X^2-X-10^30 is 1+4*10^30, the number under the root. The two zeros lie
  // near 10^15+0.5 and -10^15+0.5, which are the doubles asked for.
  EXPECT_EQ(textOf(large, 0), "(1+sqrt(4000000000000000000000000000001))/2");
  EXPECT_EQ(textOf(large, 1), "(1-sqrt(4000000000000000000000000000001))/2");
  // Not a polynomial, and a double zero (Newton slows down there): π, as
  // a zero of the derivative where SIN(X)^2 is 0 too.
  const ExactAnswers twice = exactValues(
      treeOf("SIN(X)^2"),
      {pointRequest(PointOf::Function, 3.141592653589793), pointRequest(PointOf::Function, 3.0)});
  EXPECT_EQ(textOf(twice, 0), "pi");
  // 3.0 is about 0.14 away from π, too far to count as the same zero, even though Newton would
  // drift there.
  EXPECT_EQ(textOf(twice, 1), std::nullopt);
}

// A value is f at an earlier point: at a given number, at a root of a
// part (the domain's end of LN(X)/(X-1) at 0 is no zero of X-1).
TEST(ExactValues, ValuesAndEndsOfTheDomain) {
  ExactRequest value;
  value.kind = ExactKind::Value;
  // A value request names its point by its index in the same list, so that point must stand before
  // it. Here request 0 is the given number 0, and the value is (0-1)/(0-2) = 1/2.
  value.point = 0;
  const ExactAnswers a =
      exactValues(treeOf("(X^2-1)/(X-2)"), {pointRequest(PointOf::Given, 0), value});
  EXPECT_EQ(textOf(a, 0), "0");
  EXPECT_EQ(textOf(a, 1), "1/2");
  // Both points are ends of the domain and not zeros of the whole function: 0 comes from the
  // argument of LN, 1 from the divisor X-1. The search must therefore try the parts of the
  // expression one by one.
  const ExactAnswers ends = exactValues(
      treeOf("LN(X)/(X-1)"), {pointRequest(PointOf::Part, 0), pointRequest(PointOf::Part, 1)});
  EXPECT_EQ(textOf(ends, 0), "0");
  EXPECT_EQ(textOf(ends, 1), "1");
  // TAN(X) has no divisor written out, yet its domain ends at π/2, and that point must be
  // recognised as well.
  const ExactAnswers tangent =
      exactValues(treeOf("TAN(X)"), {pointRequest(PointOf::Part, 1.5707963267948966)});
  EXPECT_EQ(textOf(tangent, 0), "pi/2");
}

// Limits by GiNaC's series, with ARCTAN at infinity rewritten; a limit the
// series does not give stays without a text.
TEST(ExactValues, LimitsFromTheSeries) {
  // Builds a limit request. The last argument is the limit that the study found in decimals; an
  // exact limit is given only when it agrees with that number.
  auto limit = [](LimitPlace place, double at, int side, double value) {
    ExactRequest r;
    r.kind = ExactKind::Limit;
    r.limit = {place, at, side, true};
    r.x = value;
    return r;
  };
  const ExactAnswers a =
      exactValues(treeOf("ARCTAN(X)"), {limit(LimitPlace::PlusInfinity, 0, 0, M_PI / 2),
                                        limit(LimitPlace::MinusInfinity, 0, 0, -M_PI / 2),
                                        limit(LimitPlace::PlusInfinity, 0, 0, 1.5)});
  EXPECT_EQ(textOf(a, 0), "pi/2");
  EXPECT_EQ(textOf(a, 1), "-pi/2");
  EXPECT_EQ(textOf(a, 2), std::nullopt);  // the study's own limit disagrees
  // At infinity the leading coefficients give 3/2. At 0.5 the denominator 2*0.25-0.5 is zero while
  // the numerator is 1.75, so no finite text can be right there, and the huge decimal must not get
  // one.
  const ExactAnswers b = exactValues(
      treeOf("(3*X^2+1)/(2*X^2-X)"),
      {limit(LimitPlace::PlusInfinity, 0, 0, 1.5), limit(LimitPlace::Point, 0.5, 1, 1e300)});
  EXPECT_EQ(textOf(b, 0), "3/2");
  EXPECT_EQ(textOf(b, 1), std::nullopt);  // infinite there
}

// Families with the period given: the smallest spacing that holds every
// point and leaves none out between them.
TEST(ExactValues, FamiliesOfAPeriodicFunction) {
  // Gives zeros as doubles and the families expected, with the texts in sorted order.
  struct Case {
    const char* function;
    std::vector<double> zeros;
    std::vector<std::string> families;
  };
  const double pi = M_PI;
  // The period passed in is 2*pi, but the zeros of SIN(X)+COS(X) repeat after π, so one family
  // with the smaller spacing is expected. Its base 3π/4 is the member from 0 up to π.
  const Case cases[] = {
      {"SIN(X)+COS(X)", {-pi / 4, 3 * pi / 4, 7 * pi / 4}, {"3*pi/4+k*pi"}},
      {"SIN(X)", {-pi, 0, pi, 2 * pi}, {"k*pi"}},
      // π/6 and 5π/6 are 2π/3 apart, but 3π/2 is no zero: two families.
      {"SIN(X)-1/2", {pi / 6, 5 * pi / 6, 13 * pi / 6}, {"5*pi/6+2*k*pi", "pi/6+2*k*pi"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function);
    std::vector<ExactRequest> asked;
    // The points have to be recognised first, and the families are then made from their exact
    // forms, so the zeros go in as ordinary point requests.
    for (double z : c.zeros) asked.push_back(pointRequest(PointOf::Function, z));
    const ExactAnswers a = exactValues(treeOf(c.function), asked, "2*pi");
    std::vector<std::string> found;
    for (const ExactFamily& f : a.families) {
      // Families are kept apart by what their points are zeros of; here the requests concern the
      // function alone.
      EXPECT_EQ(f.of, PointOf::Function);
      found.push_back(f.family.text);
    }
    // Sorting makes the comparison independent of the order in which the families are returned.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, c.families);
  }
  // Without a period no family is claimed, even for a function that is in fact periodic.
  const ExactAnswers none = exactValues(treeOf("SIN(X)+COS(X)"),
                                        {pointRequest(PointOf::Function, -pi / 4)}, std::nullopt);
  EXPECT_TRUE(none.families.empty());
  const ExactAnswers report = exactValues(
      treeOf("SIN(X)+COS(X)"),
      {pointRequest(PointOf::Function, -pi / 4), pointRequest(PointOf::Function, 3 * pi / 4),
       pointRequest(PointOf::Function, 7 * pi / 4)},
      "2*pi");
  ASSERT_EQ(report.families.size(), 1u);
  EXPECT_EQ(report.families[0].family.report, "3π/4 + kπ");
  // Members are indexes into the requests, so the caller can tell which of its points the family
  // covers.
  EXPECT_EQ(report.families[0].members, (std::vector<std::size_t>{0, 1, 2}));
}

// The lines between the study and its work read back as they were written.
TEST(ExactValues, TheProtocolReadsBackWhatItWrites) {
  // Builds one request of each kind, with numbers that have no short decimal (π, 1/3, -0.1). They
  // travel as text, so the comparisons below ask for the very same double and not for a close one.
  ExactRequest value;
  value.kind = ExactKind::Value;
  value.point = 0;
  ExactRequest limit;
  limit.kind = ExactKind::Limit;
  limit.limit = {LimitPlace::Point, -0.1, -1, false};
  limit.part = LimitPart::Intercept;
  limit.x = 1.0 / 3;
  limit.slope = -2.5;
  const std::vector<ExactRequest> asked{pointRequest(PointOf::Second, M_PI), value, limit};
  const std::string input = exactWorkInput(treeOf("X^2"), asked, "pi/2");
  // The period travels in the same input as the tree and the requests. Leaving it out must read
  // back as no period, and not as some default.
  EXPECT_EQ(exactWorkPeriod(input), "pi/2");
  EXPECT_EQ(exactWorkPeriod(exactWorkInput(treeOf("X^2"), asked, std::nullopt)), std::nullopt);
  const std::vector<ExactRequest> read = exactWorkRequests(input);
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[0].of, PointOf::Second);
  EXPECT_EQ(read[0].x, M_PI);
  EXPECT_EQ(read[1].kind, ExactKind::Value);
  EXPECT_EQ(read[2].limit.at, -0.1);
  EXPECT_EQ(read[2].limit.side, -1);
  EXPECT_EQ(read[2].part, LimitPart::Intercept);
  EXPECT_EQ(read[2].x, 1.0 / 3);
  EXPECT_EQ(read[2].slope, -2.5);
  ExactAnswers answers;
  // The caller sets the number of answers before reading, and the lines fill the slots in order.
  // That is why a number without a form still gets a line of its own: otherwise later answers
  // would move up to the wrong request.
  answers.values.resize(3);
  // Imitates a worker that was stopped while writing: the marker, two whole answers, a family, and
  // then "1pi" with no end of line. The family line stands between answers and must not take up a
  // slot.
  const std::string output = std::string(kExactBegun) +
                             exactAnswerLine(ExactText{"2-sqrt(3)", "2-√3"}) +
                             exactAnswerLine(std::nullopt) +
                             exactFamilyLine({PointOf::First, {"k*pi", "kπ"}, {0, 2}}) + "1pi";
  // A cut output still counts as read, and the answers that arrived whole are kept. The third slot
  // stays without a text, because half a line could pass for a different number.
  EXPECT_TRUE(readExactAnswers(output, answers));
  ASSERT_TRUE(answers.values[0].has_value());
  EXPECT_EQ(answers.values[0]->report, "2-√3");
  EXPECT_FALSE(answers.values[1].has_value());
  EXPECT_FALSE(answers.values[2].has_value());  // its line did not come whole
  ASSERT_EQ(answers.families.size(), 1u);
  // The member indexes 0 and 2 come back with their gap, so they are carried as a list and not as
  // a range.
  EXPECT_EQ(answers.families[0].members, (std::vector<std::size_t>{0, 2}));
  EXPECT_EQ(answers.families[0].family.report, "kπ");
  // A build whose worker lacks the work answers nothing, not even the
  // first line.
  ExactAnswers silent;
  // One slot is open and the line itself is well formed, so only the absence of the marker can
  // keep it out.
  silent.values.resize(1);
  EXPECT_FALSE(readExactAnswers(exactAnswerLine(ExactText{"1", "1"}), silent));
  EXPECT_FALSE(silent.values[0].has_value());
}

// With the period given, the report lists the points as families too.
TEST(ExactValues, TheReportWritesTheFamilies) {
  // A copy, because the exact values are worked out again with a period and the cached study is
  // shared with the other tests.
  StudyResult s = studied("SIN(X)+COS(X)", -4, 4);
  addExactValues(treeOf("SIN(X)+COS(X)"), s, std::chrono::steady_clock::now(), "2*pi");
  ASSERT_EQ(s.zerosExact.size(), s.zeros.size());
  // The three zeros on -4 to 4, -5π/4, -π/4 and 3π/4, are π apart, so the period 2*pi still gives
  // a single family.
  ASSERT_EQ(s.families.zeros.size(), 1u);
  EXPECT_EQ(s.families.zeros[0].text, "3*pi/4+k*pi");
  const std::string report = studyReport(s);
  // The lines sought are the report's own wording and must match to the character. Maxima and
  // minima alternate π apart, so together they form one family of stationary points, π/4 + kπ. The
  // family lines stand beside the list of single points and do not replace it, and the decimals
  // follow with six significant digits.
  for (const char* line :
       {"zeri con k intero: X = 3π/4 + kπ\n", "punti stazionari con k intero: X = π/4 + kπ\n",
        "flessi con k intero: X = 3π/4 + kπ\n",
        "zeri: X = -5π/4 ≈ -3.92699, X = -π/4 ≈ -0.785398, X = 3π/4 ≈ 2.35619\n",
        "massimo relativo (π/4 ≈ 0.785398, √2 ≈ 1.41421), assoluto\n"})
    EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
}

// exactTextOf finds a number already recognised, for the steps that report
// numbers made of them (the range's ends).
TEST(ExactValues, ANumberAlreadyRecognisedHasItsText) {
  const StudyResult& s = studied("(X^2-1)/(X-2)", -10, 10);
  // The number is worked out here in doubles, apart from the study, and must be matched by value
  // to the height of the extremum at 2-√3.
  const std::optional<ExactText> low = exactTextOf(s, 4 - 2 * std::sqrt(3.0));
  ASSERT_TRUE(low.has_value());
  EXPECT_EQ(low->report, "4-2√3");
  // 0.123 is not a number of this study. The lookup does not start a search, so the answer is no
  // text.
  EXPECT_FALSE(exactTextOf(s, 0.123).has_value());
}

}  // namespace

// A kind of number stops being searched after kMostMisses misses in a row
// from its first; one form found keeps it searched.
TEST(ExactValues, AKindWithoutFormsStopsBeingSearched) {
  // The state is asked before each miss is recorded, so the search must still be wanted after
  // kMostMisses-1 misses and is given up exactly at kMostMisses. The second object has one success
  // first, after which three times as many misses do not stop it. The limit thus saves time on
  // kinds that look hopeless without dropping a kind that has given a form.
  FormSearches searches;
  for (int k = 0; k < kMostMisses; ++k) {
    EXPECT_TRUE(searches.wanted()) << k << " misses";
    searches.found(false);
  }
  EXPECT_FALSE(searches.wanted());
  FormSearches lucky;
  lucky.found(true);
  for (int k = 0; k < 3 * kMostMisses; ++k) lucky.found(false);
  EXPECT_TRUE(lucky.wanted());
}
