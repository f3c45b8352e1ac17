// Exact forms of textbook values. The decimals are 80 significant digits
// of each value worked out with mpmath (Python, 100 digits), the exact texts
// by hand; each text is read back by GiNaC's parser, with pi and e given
// their meaning, and must have the decimal's value.
#include "study/exact_form.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "study/pari_relations.h"

namespace {

using GiNaC::ex;
using GiNaC::numeric;

// The decimals below carry 80 digits, so trusting 78 leaves the last two out and their rounding
// cannot count against a form.
constexpr int kTrusted = 78;

// One value in three spellings: the decimal fed to the search, the ASCII text that GiNaC's parser
// must accept (log, atan, sqrt), and the reader's spelling with √, π, ln and arctan.
struct ExactCase {
  const char* decimal;
  const char* text;
  const char* report;
};

// The value of an exact text, read with GiNaC's parser.
double valueOf(const std::string& text) {
  // The texts use pi and e as plain names, and GiNaC writes e as exp(1), so both must be in the
  // table before anything is read.
  GiNaC::symtab names;
  names["pi"] = GiNaC::Pi;
  names["e"] = GiNaC::exp(ex(1));
  GiNaC::parser reader(names);
  // A strict reader throws on a name it does not know. Without it a stray name would become a new
  // symbol, and evalf would leave an expression instead of a number.
  reader.strict = true;
  const ex value = GiNaC::evalf(reader(text));
  // ex_to does not check the type, so the text has to evaluate to a plain number.
  return GiNaC::ex_to<numeric>(value).to_double();
}

// Evaluates e to the given number of digits. GiNaC::Digits is a global setting, so it is raised
// for this one evalf and put back, or later evaluations would run at another precision. The cast
// at the end needs a real value.
cln::cl_R clnOf(const ex& e, int digits) {
  const long saved = GiNaC::Digits;
  GiNaC::Digits = digits;
  const ex value = GiNaC::evalf(e);
  GiNaC::Digits = saved;
  return cln::the<cln::cl_R>(GiNaC::ex_to<numeric>(value).to_cl_N());
}

// The comparison fixes one spelling among equal ones: ln(3/2) is written log(3)-log(2), the root
// of 3/2 is sqrt(6)/2, and a negative value carries its sign before the bracket, as in
// -(1+sqrt(5))/2.
TEST(ExactForm, FindsTheTextbookForms) {
  const ExactCase cases[] = {
      {"0.26794919243112270647255365849412763305719474618961937194419302054806698309119996",
       "2-sqrt(3)", "2-√3"},
      {"0.53589838486224541294510731698825526611438949237923874388838604109613396618239993",
       "4-2*sqrt(3)", "4-2√3"},
      {"2.7182818284590452353602874713526624977572470936999595749669676277240766303535476", "e",
       "e"},
      {"0.36787944117144232159552377016146086744581113103176783450783680169746149574489980", "1/e",
       "1/e"},
      {"0.78539816339744830961566084581987572104929234984377645524373614807695410157155225", "pi/4",
       "π/4"},
      {"3.9269908169872415480783042290993786052464617492188822762186807403847705078577612",
       "5*pi/4", "5π/4"},
      {"1.4142135623730950488016887242096980785696718753769480731766797379907324784621070",
       "sqrt(2)", "√2"},
      {"-1.4142135623730950488016887242096980785696718753769480731766797379907324784621070",
       "-sqrt(2)", "-√2"},
      {"1.6180339887498948482045868343656381177203091798057628621354486227052604628189024",
       "(1+sqrt(5))/2", "(1+√5)/2"},
      {"-1.6180339887498948482045868343656381177203091798057628621354486227052604628189024",
       "-(1+sqrt(5))/2", "-(1+√5)/2"},
      {"4.4816890703380648226020554601192758190057498683696670567726500827859366744667138",
       "exp(3/2)", "e^(3/2)"},
      {"0.69314718055994530941723212145817656807550013436025525412068000949339362196969472",
       "log(2)", "ln(2)"},
      {"0.46364760900080611621425623146121440202853705428612026381093308872019786416574171",
       "atan(1/2)", "arctan(1/2)"},
      {"0.54134113294645076757599797988993761363052618363830352587263549061629349640595076",
       "4/exp(2)", "4/e^2"},
      {"3.1462643699419723423291350657155704455124771291873287012324867174426654953709071",
       "sqrt(2)+sqrt(3)", "√2+√3"},
      {"1.2599210498948731647672106072782283505702514647015079800819751121552996765139595",
       "2^(1/3)", "2^(1/3)"},
      {"2.3333333333333333333333333333333333333333333333333333333333333333333333333333333", "7/3",
       "7/3"},
      {"1.2247448713915890490986420373529456959829737403283350642163462836254801887286575",
       "sqrt(6)/2", "√6/2"},
      {"0.17157287525380990239662255158060384286065624924610385364664052401853504307578592",
       "3-2*sqrt(2)", "3-2√2"},
      {"0.57079632679489661923132169163975144209858469968755291048747229615390820314310450",
       "pi/2-1", "π/2-1"},
      {"1.6487212707001281468486507878141635716537761007101480115750793116406610211942156",
       "exp(1/2)", "e^(1/2)"},
      {"2.0943951023931954923084289221863352561314462662500705473166297282052109375241393",
       "2*pi/3", "2π/3"},
      {"-0.52359877559829887307710723054658381403286156656251763682915743205130273438103483",
       "-pi/6", "-π/6"},
      {"0.40546510810816438197801311546434913657199042346249419761401432414410067124891425",
       "log(3)-log(2)", "ln(3)-ln(2)"},
      {"0.73575888234288464319104754032292173489162226206353566901567360339492299148979961", "2/e",
       "2/e"},
      {"0.48121182505960344749775891342436842313518433438566051966101816884016386760822177",
       "log((1+sqrt(5))/2)", "ln((1+√5)/2)"},
      {"1.1071487177940905030170654601785370400700476454014326466765392074337103389773628",
       "atan(2)", "arctan(2)"},
      {"0.38196601125010515179541316563436188227969082019423713786455137729473953718109755",
       "(3-sqrt(5))/2", "(3-√5)/2"},
      {"3.7182818284590452353602874713526624977572470936999595749669676277240766303535476", "1+e",
       "1+e"},
      {"0.18393972058572116079776188508073043372290556551588391725391840084873074787244990",
       "1/(2*e)", "1/(2e)"},
      {"0.57735026918962576450914878050195745564760175127012687601860232648397767230293335",
       "sqrt(3)/3", "√3/3"},
      {"0.64791843300216453709286785538378855697123583673412417760204150045624143982791345",
       "3*log(3)/2-1", "3·ln(3)/2-1"},
  };
  for (const ExactCase& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<ExactForm> form = exactFormOfDecimal(c.decimal, kTrusted);
    // The lines below read through the optional, so a missing form has to end the test here; the
    // trace names the case.
    ASSERT_TRUE(form.has_value());
    EXPECT_EQ(form->text, c.text);
    EXPECT_EQ(form->reportText, c.report);
    EXPECT_EQ(form->text.find('.'), std::string::npos);
    // The value is checked against the decimal and not against the expected text, so a wrong entry
    // in the table shows up too. The tolerance is absolute up to 1 and relative above it: for 4.48
    // it is about 4.5e-12.
    const double expected = std::stod(c.decimal);
    EXPECT_NEAR(valueOf(form->text), expected, 1e-12 * std::fmax(1, std::fabs(expected)));
  }
}

// Here text is a label for the trace and is not compared with anything.
struct DecimalCase {
  const char* decimal;
  const char* text;
};

// These are numbers for which a search might offer a chance fit. The right answer is no form,
// since a wrong exact value is worse than a plain decimal.
TEST(ExactForm, LeavesOtherNumbersDecimal) {
  const DecimalCase cases[] = {
      {"0.73908513321516064165531208767387340401341175890075746496568063577328465488354759",
       "the root of x = cos x"},
      {"0.57721566490153286060651209008240243104215933593992359880576723488486772677766467",
       "Euler's constant"},
      {"0.56714329040978387299996866221035554975381578718651250813513107922304579308668457",
       "the root of x*e^x = 1"},
      {"3.6308245516559609314975232135071908402802893349967541582509896442085834848470220",
       "pi^2/e, outside the class"},
      {"1.2345678901234567890123456789012345678901234567890123456789012345678901234567", "digits"},
  };
  for (const DecimalCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_FALSE(exactFormOfDecimal(c.decimal, kTrusted).has_value());
  }
}

// 2-sqrt(3) changed in one digit: at the 59th, the check of 60 digits
// refuses it; at the 75th, within the value's 78 digits, too.
TEST(ExactForm, RefusesAValueThatDiffersWithinTheCheckedDigits) {
  // The changes below are factors 1+10^-digit, so digit counts significant digits and not decimal
  // places. Evaluating at 100 digits keeps a change at the 75th place alive in the number passed
  // on.
  const ex root = 2 - GiNaC::sqrt(ex(3));
  for (int digit : {59, 75}) {
    SCOPED_TRACE(digit);
    const ex changed = root * (1 + GiNaC::pow(ex(10), -digit));
    EXPECT_FALSE(exactForm(clnOf(changed, 100), kTrusted).has_value());
  }
  // A change of one part in 10^80 lies beyond the 78 trusted digits, so the same root must still
  // be recognised. This guards against a comparison stricter than the digits vouched for.
  const ex within = root * (1 + GiNaC::pow(ex(10), -(kTrusted + 2)));
  const std::optional<ExactForm> form = exactForm(clnOf(within, 100), kTrusted);
  ASSERT_TRUE(form.has_value());
  EXPECT_EQ(form->text, "2-sqrt(3)");
}

// Both calls get the same 100-digit number, so the count of trusted digits alone decides, and
// kCheckedDigits itself is the first count that is enough.
TEST(ExactForm, NeedsTheCheckedDigits) {
  const cln::cl_R root = clnOf(GiNaC::sqrt(ex(2)), 100);
  EXPECT_FALSE(exactForm(root, kCheckedDigits - 1).has_value());
  EXPECT_TRUE(exactForm(root, kCheckedDigits).has_value());
  // 1/7 fits these sixteen digits, but so few digits prove nothing, and the search must decline.
  EXPECT_FALSE(exactFormOfDecimal("0.1428571428571428", 16).has_value());
}

// Short decimals are taken at the caller's word: "2.5E-3" is accepted as good to 78 digits and
// becomes 25/10000 = 1/400. Zero has no leading digit to measure a relative error by, so it gets
// its own check. A text that is no number gives no form.
TEST(ExactForm, ZeroAndUnreadableTexts) {
  const std::optional<ExactForm> zero = exactFormOfDecimal("0", kTrusted);
  ASSERT_TRUE(zero.has_value());
  EXPECT_EQ(zero->text, "0");
  const std::optional<ExactForm> small = exactFormOfDecimal("2.5E-3", kTrusted);
  ASSERT_TRUE(small.has_value());
  EXPECT_EQ(small->text, "1/400");
  const std::optional<ExactForm> half = exactFormOfDecimal("-0.5", kTrusted);
  ASSERT_TRUE(half.has_value());
  EXPECT_EQ(half->text, "-1/2");
  EXPECT_FALSE(exactFormOfDecimal("abc", kTrusted).has_value());
  EXPECT_FALSE(exactFormOfDecimal("", kTrusted).has_value());
}

// A kind narrows the forms tried: π/4 is no algebraic number.
TEST(ExactForm, KindNarrowsTheForms) {
  // The same number with the same digits is refused as Algebraic and found as Angle, so the
  // refusal comes from the kind and not from the precision.
  const cln::cl_R quarter = clnOf(GiNaC::Pi / 4, 100);
  EXPECT_FALSE(exactForm(quarter, kTrusted, NumberKind::Algebraic).has_value());
  EXPECT_TRUE(exactForm(quarter, kTrusted, NumberKind::Angle).has_value());
  const cln::cl_R e = clnOf(GiNaC::exp(ex(1)), 100);
  EXPECT_FALSE(exactForm(e, kTrusted, NumberKind::Angle).has_value());
  const cln::cl_R root = clnOf(2 - GiNaC::sqrt(ex(3)), 100);
  EXPECT_TRUE(exactForm(root, kTrusted, NumberKind::Algebraic).has_value());
}

// The values are about 0.0094, 1414.2 and 0.00001. Leading zeros or digits before the point must
// not use up the digits that the check relies on.
TEST(ExactForm, SmallAndLargeValuesKeepTheirDigits) {
  const ex cases[] = {3 * GiNaC::Pi / 1000, 1000 * GiNaC::sqrt(ex(2)), numeric(1, 100000)};
  for (const ex& value : cases) {
    const std::optional<ExactForm> form = exactForm(clnOf(value, 100), kTrusted);
    ASSERT_TRUE(form.has_value());
    // This compares expressions, not decimals: it holds when the difference of the two simplifies
    // to zero in GiNaC.
    EXPECT_EQ(form->value, value);
  }
}

// An error inside PARI (a real beyond a double, where the search converts
// it) is caught and gives
// no form; the next search works as before.
TEST(IntegerRelations, AnErrorInsidePariGivesNoForm) {
  EXPECT_EQ(integerRelationForm("1E999999999999999", 62), "");
  EXPECT_EQ(integerRelationForm("-", 62), "");
  // The relation search returns its form in brackets, while exactFormOfDecimal writes such a
  // fraction bare, as in -1/2 above.
  EXPECT_EQ(integerRelationForm("0.5", 62), "(1/2)");
}

struct CasCase {
  ex number;
  std::string text;  // empty: no form
};

// Here the number arrives as an expression, so no digits are searched and what counts is the way
// it is written: 54 = 27*2 gives 3*2^(1/3), exp(-3/2) moves into a denominator, and the root of
// 3/2 gets a whole denominator. The root of -1 is not real and sin(1) is outside the class.
TEST(ExactForm, WritesTheNumbersTheCasFinds) {
  const ex sqrt5 = GiNaC::sqrt(ex(5));
  const CasCase cases[] = {
      {(3 + sqrt5) / 2, "(3+sqrt(5))/2"},
      {numeric(-3, 4), "-3/4"},
      {GiNaC::sqrt(ex(8)), "2*sqrt(2)"},
      {2 * GiNaC::Pi / 3, "2*pi/3"},
      {GiNaC::exp(ex(numeric(-3, 2))), "1/exp(3/2)"},
      {GiNaC::sqrt(ex(numeric(3, 2))), "sqrt(6)/2"},
      {GiNaC::pow(ex(54), numeric(1, 3)), "3*2^(1/3)"},
      {GiNaC::sqrt(ex(-1)), ""},
      {GiNaC::sin(ex(1)), ""},
  };
  for (const CasCase& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<ExactForm> form = exactFormOf(c.number);
    // A missing form goes through the same comparison, so a text given for sqrt(-1) or sin(1)
    // fails as well.
    EXPECT_EQ(form ? form->text : "", c.text);
  }
}

// The second argument counts significant digits. The exponent is left out when it is zero, as in
// 2.0, and zero is written 0 whatever the count.
TEST(DecimalText, WritesSignificantDigits) {
  EXPECT_EQ(decimalText(clnOf(numeric(1, 8), 40), 3), "1.25E-1");
  EXPECT_EQ(decimalText(clnOf(numeric(-12345), 40), 3), "-1.23E4");
  // 9.996 in three digits rounds up to 10.0, so the carry has to reach the exponent: 1.00E1 and
  // not 10.0E0.
  EXPECT_EQ(decimalText(clnOf(numeric(9996, 1000), 40), 3), "1.00E1");
  EXPECT_EQ(decimalText(clnOf(ex(2), 40), 2), "2.0");
  EXPECT_EQ(decimalText(0, 5), "0");
}

// 100 digits leave room above the 78 that the callers declare as trusted.
std::vector<cln::cl_R> pointsOf(const std::vector<ex>& points) {
  std::vector<cln::cl_R> values;
  for (const ex& p : points) values.push_back(clnOf(p, 100));
  return values;
}

// texts, reports and firstMembers run in parallel, one entry for each expected family in the order
// returned. A first member is an index into points.
struct FamilyCase {
  std::vector<ex> points;
  ex period;
  std::vector<std::string> texts;
  std::vector<std::string> reports;
  std::vector<std::size_t> firstMembers;
};

// With period pi the six extrema are one family; with 2*pi they split in two. Point 0, -11π/4,
// plus 4π is 5π/4, and point 1, -7π/4, plus 2π is π/4. Families thus come in the order of their
// first points, and the base written lies from 0 up to the period.
TEST(PointFamilies, FindsTheFamiliesOfAPeriod) {
  const ex pi = GiNaC::Pi;
  const ex dottie =
      numeric("0.73908513321516064165531208767387340401341175890075746496568063577328465488354759");
  const FamilyCase cases[] = {
      // the extrema of SIN(X)+COS(X) on [-10, 10]
      {{-11 * pi / 4, -7 * pi / 4, -3 * pi / 4, pi / 4, 5 * pi / 4, 9 * pi / 4},
       pi,
       {"pi/4+k*pi"},
       {"π/4 + kπ"},
       {0}},
      {{-11 * pi / 4, -7 * pi / 4, -3 * pi / 4, pi / 4, 5 * pi / 4, 9 * pi / 4},
       2 * pi,
       {"5*pi/4+2*k*pi", "pi/4+2*k*pi"},
       {"5π/4 + 2kπ", "π/4 + 2kπ"},
       {0, 1}},
      {{-pi, ex(0), pi, 2 * pi}, pi, {"k*pi"}, {"kπ"}, {0}},
      {{-pi / 3, pi / 6, 2 * pi / 3}, pi / 2, {"pi/6+k*pi/2"}, {"π/6 + kπ/2"}, {0}},
      {{numeric(-3, 2), numeric(1, 2), numeric(5, 2)}, 2, {"1/2+2*k"}, {"1/2 + 2k"}, {0}},
      // a point with no exact form is in no family
      {{pi / 4, dottie, 5 * pi / 4}, pi, {"pi/4+k*pi"}, {"π/4 + kπ"}, {0}},
  };
  for (const FamilyCase& c : cases) {
    SCOPED_TRACE(c.texts.front());
    const std::vector<PointFamily> families = pointFamilies(pointsOf(c.points), kTrusted, c.period);
    // The loop indexes the expected lists by family, so the sizes must agree first.
    ASSERT_EQ(families.size(), c.texts.size());
    for (std::size_t i = 0; i < families.size(); ++i) {
      EXPECT_EQ(families[i].text, c.texts[i]);
      EXPECT_EQ(families[i].reportText, c.reports[i]);
      EXPECT_EQ(families[i].members.front(), c.firstMembers[i]);
    }
  }
}

TEST(PointFamilies, EveryMemberIsChecked) {
  const ex pi = GiNaC::Pi;
  // 1E-50 off: the same place to 49 digits, not to 60.
  const std::vector<ex> points = {pi / 4, 5 * pi / 4 + GiNaC::pow(ex(10), -50)};
  // Members are summed over the families, so the test holds however they are grouped: π/4 is
  // placed and the shifted point is not.
  const std::vector<PointFamily> families = pointFamilies(pointsOf(points), kTrusted, pi);
  std::size_t members = 0;
  for (const PointFamily& f : families) members += f.members.size();
  EXPECT_EQ(members, 1u);
  // A period that is not real gives no families, even though π/4 has an exact form.
  EXPECT_TRUE(pointFamilies(pointsOf(points), kTrusted, GiNaC::sqrt(ex(-1))).empty());
}

}  // namespace
