// The study's derivative texts, as symbolicTexts gives them for textbook
// functions: read back by the program's own reading and compared with the
// derivatives of another CAS (SymPy 1.14: diff, then evalf to 20 digits at
// each point, frozen here), the forms a teacher writes where worked out by
// hand, and the rules of readability; the same texts from the study's
// bounded process. Against the readable form the study
// wrote before: the same values wherever the function has one.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "expr/expression_tree.h"
#include "study/symbolic.h"
#include "tests/study/derivative_rules.h"

namespace {

// The expected f'(x) and f''(x) at one point, as plain numbers. For X^3-3*X at -2.7, f' = 3*7.29-3
// = 18.87 and f'' = 6*(-2.7) = -16.2. The point must lie where both derivatives have a value,
// since the test stops at one where either is missing: rows with LN(X) use only positive points,
// and SQRT(X^2-4) keeps outside [-2, 2].
struct CasPoint {
  double x, first, second;
};

// One function with up to two kinds of expectation for each derivative: the exact text, where a
// form is given, and the values at the points, which are needed in every row. The two texts are
// independent, so a row may fix the form of f'' alone, as X*SQRT(4-X^2) does.
struct TextbookDerivative {
  const char* function;
  const char* first;   // by hand, or nullptr: checked by value only
  const char* second;  // the same
  // At least three are required. A row that leaves the list out still compiles, with an empty
  // vector, and is caught by the size check in the loop.
  std::vector<CasPoint> points;
};

// Relative for expected values above 1 in size, absolute below: the test multiplies it by max(1,
// |expected|). The -100.68 of TAN(X) at -1.3 is thus allowed about 1e-8, while the 0.0037 of
// ESP(0-X^2) at -2.7 is allowed 1e-10.
constexpr double kTolerance = 1e-10;

// Each function goes the whole way a study's text goes: read into a tree, derived into two texts,
// then the texts read back and evaluated. Comparing values of the text read back, not of GiNaC's
// expression, means that a mistake in writing the text out shows up as well as one in the
// derivation.
TEST(StudyDerivatives, TextbookFunctionsAgainstAnotherCas) {
  // The values can be checked by hand when a row is added. For X+2/X-LN(X) at 0.4, f' =
  // 1-2/0.16-1/0.4 = 1-12.5-2.5 = -14 and f'' = 4/0.064+1/0.16 = 62.5+6.25 = 68.75. In the
  // ABS(X^2-4) row the points lie on both sides of the corner at -2, where the slope goes from 2*X
  // (-5.4 at -2.7) to -2*X (2.6 at -1.3), and never on the corner.
  const TextbookDerivative cases[] = {
      {"LN(X)/(X-1)",
       "(X-X*LN(X)-1)/(X*(X-1)^2)",
       "(2*X^2*LN(X)-3*X^2+4*X-1)/(X^2*(X-1)^3)",
       {{0.4, -1.6214146336829025, 5.0119512210569912},
        {1.3, -0.35105592998066981, 0.36798627876659556},
        {2.2, -0.16875195479841995, 0.10907694945742166}}},
      {"(X^2+1)/(X-1)",
       "(X^2-2*X-1)/(X-1)^2",
       nullptr,
       {{-2.7, 0.85390796201607011, -0.078968669180502632},
        {-1.3, 0.62192816635160686, -0.3287581162159941},
        {-0.6, 0.21875, -0.9765625}}},
      {"SQRT(X+1)",
       "1/(2*SQRT(X+1))",
       nullptr,
       {{-0.6, 0.79056941504209488, -0.98821176880261852},
        {0.4, 0.42257712736425829, -0.15092040263009224},
        {1.3, 0.32969023669789349, -0.071671790586498585}}},
      {"X+1/X",
       "(X^2-1)/X^2",
       nullptr,
       {{-2.7, 0.86282578875171467, -0.10161052685058172},
        {-1.3, 0.40828402366863903, -0.91033227127901684},
        {-0.6, -1.7777777777777777, -9.2592592592592595}}},
      {"X^2*ESP(X)",
       "X*(X+2)*ESP(X)",
       nullptr,
       {{-2.7, 0.12701841907812705, -0.10148032423702215},
        {-1.3, -0.24800393166095147, -0.411523007481359},
        {-0.6, -0.4610017743189822, -0.021952465443761057}}},
      {"X+2/X-LN(X)",
       "(X-2)*(X+1)/X^2",
       nullptr,
       {{0.4, -14, 68.75},
        {1.3, -0.9526627218934911, 2.4123805188893948},
        {2.2, 0.13223140495867769, 0.58226897069872274}}},
      {"X*SQRT(4-X^2)",
       nullptr,
       "2*X*(X^2-6)/(4-X^2)^(3/2)",
       {{-1.3, 0.40793005087505679, 3.1917777894888189},
        {-0.6, 1.719187132223946, 0.97455930974367344},
        {0.4, 1.8779421361337698, -0.62087760841379169}}},
      {"LN(X)/X",
       nullptr,
       nullptr,
       {{0.4, 11.97681707421347, -75.509085371067343},
        {1.3, 0.43647084942752007, -1.1266597501433855},
        {2.2, 0.043707156949530958, -0.13364812915772536}}},
      {"(X^2-1)/(X-2)",
       nullptr,
       nullptr,
       {{-2.7, 0.86419194205522865, -0.057790662955221866},
        {-1.3, 0.72451790633608815, -0.16695884464479505},
        {-0.6, 0.55621301775147924, -0.3413746017296313}}},
      {"X^3-3*X",
       nullptr,
       nullptr,
       {{-2.7, 18.870000000000001, -16.199999999999999},
        {-1.3, 2.0699999999999998, -7.7999999999999998},
        {-0.6, -1.9199999999999999, -3.6000000000000001}}},
      {"X^4-2*X^2",
       nullptr,
       nullptr,
       {{-2.7, -67.932000000000002, 83.480000000000004},
        {-1.3, -3.5880000000000001, 16.280000000000001},
        {-0.6, 1.536, 0.32000000000000001}}},
      {"SIN(X)+COS(X)",
       nullptr,
       nullptr,
       {{-2.7, -0.47669226178323121, 1.331452022250891},
        {-1.3, 1.2310570140417805, 0.69605935679260555},
        {-0.6, 1.3899780883047137, -0.26069314151464296}}},
      {"ARCTAN(X)",
       nullptr,
       nullptr,
       {{-2.7, 0.12062726176115803, 0.078575055911972655},
        {-1.3, 0.37174721189591076, 0.3593095728361963},
        {-0.6, 0.73529411764705888, 0.64878892733564009}}},
      {"X/(X^2+1)",
       nullptr,
       nullptr,
       {{-2.7, -0.09152538920116815, -0.040661880562408048},
        {-1.3, -0.095355232791144398, 0.17497975480127032},
        {-0.6, 0.34602076124567471, 1.2594138001221249}}},
      {"SIN(X)/X",
       nullptr,
       nullptr,
       {{-2.7, 0.39346703205485528, 0.13316821625032615},
        {-1.3, 0.36438444272498777, -0.18060715382093648},
        {-0.6, 0.19289195680341217, -0.29809759964701837}}},
      {"X*ESP(1/X)",
       nullptr,
       nullptr,
       {{-2.7, 0.94621134695011255, -0.035079944646502527},
        {-1.3, 0.81980734556284862, -0.21091004516667058},
        {-0.6, 0.50366827423349825, -0.87442408721093445}}},
      {"LN(X^2+1)",
       nullptr,
       nullptr,
       {{-2.7, -0.6513872135102533, -0.1830507784023363},
        {-1.3, -0.96654275092936803, -0.1907104655822888},
        {-0.6, -0.88235294117647056, 0.69204152249134943}}},
      {"1/(X^2-4)",
       nullptr,
       nullptr,
       {{-2.7, 0.49888674347058876, 1.4529100589422641},
        {-1.3, 0.48724724049399376, -1.4716391845755987},
        {-0.6, 0.090568771887453201, -0.21066362691770252}}},
      {"SQRT(X+1)-SQRT(X)",
       nullptr,
       nullptr,
       {{0.4, -0.36799228767783654, 0.83729136617252631},
        {1.3, -0.10883877295562111, 0.096993213126391642},
        {2.2, -0.057591434044147329, 0.032940418048916557}}},
      {"ESP(0-X^2)",
       nullptr,
       nullptr,
       {{-2.7, 0.0036845714848844336, 0.01853202991286319},
        {-1.3, 0.47975076238177211, 0.87831293420662893},
        {-0.6, 0.83721159128523726, -0.39069874259977738}}},
      {"TAN(X)",
       nullptr,
       nullptr,
       {{-2.7, 1.223471411317379, 1.1567374790948235},
        {-1.3, 13.9751420456569, -100.67978674672187},
        {-0.6, 1.4680431725279575, -2.0086847411221784}}},
      {"X^X",
       nullptr,
       nullptr,
       {{0.4, 0.05802264752572088, 1.7377191412469679},
        {1.3, 1.7754606438173386, 3.3231678183679803},
        {2.2, 10.134643774450719, 20.70114906160908}}},
      {"SIN(X)*LN(X)",
       nullptr,
       nullptr,
       {{0.4, 0.1295862034759859, 2.5282607484645734},
        {1.3, 0.81138073758507678, -0.41141934760237886},
        {2.2, -0.096509672110032738, -1.3395106676392503}}},
      {"X*ESP(0-X)",
       nullptr,
       nullptr,
       {{-2.7, 55.055007382029487, -69.934739106902327},
        {-1.3, 8.439382335524261, -12.108679003143505},
        {-0.6, 2.9153900806248143, -4.737508881015323}}},
      {"LN(X)^2",
       nullptr,
       nullptr,
       {{0.4, -4.5814536593707755, 23.953634148426939},
        {1.3, 0.40363732994998625, 0.87294169885504014},
        {2.2, 0.71677941851297289, 0.087414313899061916}}},
      {"1/(1+ESP(0-X))",
       nullptr,
       nullptr,
       {{-2.7, 0.059007712483915231, 0.051575885107198294},
        {-1.3, 0.16829836246906024, 0.096211119164868422},
        {-0.6, 0.2287842404566573, 0.066647734775181794}}},
      {"COS(X)^2",
       nullptr,
       nullptr,
       {{-2.7, -0.77276448755598737, -1.2693857518852687},
        {-1.3, 0.51550137182146427, 1.7137775067378944},
        {-0.6, 0.9320390859672264, -0.72471550895334713}}},
      {"SIN(2*X)",
       nullptr,
       nullptr,
       {{-2.7, 1.2693857518852687, -3.0910579502239495},
        {-1.3, -1.7137775067378944, 2.0620054872858571},
        {-0.6, 0.72471550895334713, 3.7281563438689056}}},
      {"SQRT(X^2-4)",
       nullptr,
       nullptr,
       {{-2.7, -1.4885581853339225, -0.67029525400604406},
        {2.2, 2.4003967925959162, -5.1956640532379135},
        {3.1, 1.308821025854322, -0.30103410404331482}}},
      {"(X+1)/(X^2+X+1)",
       nullptr,
       nullptr,
       {{-2.7, -0.060483677407586381, 0.013590808432065013},
        {-1.3, 0.47099011438331351, 1.394836721068774},
        {-0.6, 1.4542936288088644, -0.61962385187345093}}},
      {"X*LN(X)",
       nullptr,
       nullptr,
       {{0.4, 0.083709268125844935, 2.5},
        {1.3, 1.2623642644674911, 0.76923076923076927},
        {2.2, 1.7884573603642702, 0.45454545454545453}}},
      {"(X-1)*ESP(X)",
       nullptr,
       nullptr,
       {{-2.7, -0.18145488439732438, -0.11424937165757459},
        {-1.3, -0.35429133094421639, -0.081759537910203781},
        {-0.6, -0.32928698165641584, 0.21952465443761057}}},
      {"X^2*LN(X)",
       nullptr,
       nullptr,
       {{0.4, -0.33303258549932407, 1.1674185362516898},
        {1.3, 1.9821470876154768, 3.5247285289349821},
        {2.2, 5.6692123856027887, 4.5769147207285403}}},
      {"X^3/(X^2-1)",
       nullptr,
       nullptr,
       {{-2.7, 0.79046660988118012, -0.22328379155728728},
        {-1.3, -4.6500735139676541, -37.119226566091037},
        {-0.6, -2.3203125, 15.380859375}}},
      {"ESP(X)/X",
       nullptr,
       nullptr,
       {{-2.7, -0.034109793845963528, -0.050157444604324752},
        {-1.3, -0.37090125679185149, -0.78025715893670422},
        {-0.6, -2.4391628270845618, -9.0452288171052508}}},
      {"ABS(X^2-4)",
       nullptr,
       nullptr,
       {{-2.7, -5.4000000000000004, 2}, {-1.3, 2.6000000000000001, -2}, {-0.6, 1.2, -2}}},
      {"X^(2/3)*(X-5)",
       nullptr,
       nullptr,
       {{0.4, -3.6192234887932089, 5.2780342544900964},
        {1.3, -1.0689703815865421, 1.8011955147612064},
        {2.2, 0.25629365327620973, 1.242635894672532}}},
      {"ARCTAN(1/X)",
       nullptr,
       nullptr,
       {{-2.7, -0.12062726176115803, -0.078575055911972655},
        {-1.3, -0.37174721189591076, -0.3593095728361963},
        {-0.6, -0.73529411764705888, -0.64878892733564009}}},
      {"SQRT(X)*LN(X)",
       nullptr,
       nullptr,
       {{0.4, 0.85674740217794598, 0.90548928488280467},
        {1.3, 0.99211236037243089, -0.044251669640539094},
        {2.2, 0.93998878442110301, -0.060406573172241122}}},
      {"COTAN(X)",
       nullptr,
       nullptr,
       {{-2.7, -5.4748453240838852, 23.162789678580715},
        {-1.3, -1.077070447204447, -0.59802321714200279},
        {-0.6, -3.13655504170455, -9.169379584493857}}},
      {"1/X+0.5*X",
       nullptr,
       nullptr,
       {{-2.7, 0.36282578875171467, -0.10161052685058172},
        {-1.3, -0.091715976331360943, -0.91033227127901684},
        {-0.6, -2.2777777777777777, -9.2592592592592595}}},
      {"X^1.5",
       nullptr,
       nullptr,
       {{0.4, 0.94868329805051377, 1.1858541225631423},
        {1.3, 1.710263137648707, 0.6577935144802719},
        {2.2, 2.2248595461286991, 0.50564989684743156}}},
  };
  for (const TextbookDerivative& c : cases) {
    // Adds the function to every failure below, including those of assertions that print no
    // function themselves.
    SCOPED_TRACE(c.function);
    const TreeReading f = readExpressionTree(c.function);
    // A failed ASSERT leaves the whole test, not just this row, so the rows after it go unchecked
    // in that run.
    ASSERT_FALSE(f.syntaxError);
    const SymbolicTexts texts = symbolicTexts(f.tree);
    // Both texts are dereferenced below, so they must exist first. This also gives the comparison
    // with the bounded process its force: two empty results would otherwise count as equal.
    ASSERT_TRUE(texts.first && texts.second);
    // The study's own process gives the same texts: GiNaC's order of terms
    // and factors, which changes from process to process, decides nothing.
    const SymbolicTexts bounded = boundedSymbolicTexts(f.tree);
    // Compares optionals, so a bounded process that returns nothing fails here instead of being
    // dereferenced.
    EXPECT_EQ(bounded.first, texts.first);
    EXPECT_EQ(bounded.second, texts.second);
    // The null check has to come before the comparison: a std::string can't be compared with a
    // null pointer. The match is character by character, so an equivalent form with its factors in
    // another order fails.
    if (c.first) {
      EXPECT_EQ(*texts.first, c.first);
    }
    if (c.second) {
      EXPECT_EQ(*texts.second, c.second);
    }
    // True only when the function itself is written with a decimal point, as 1/X+0.5*X and X^1.5
    // are among these rows.
    const bool decimals = std::string(c.function).find('.') != std::string::npos;
    const ExpressionTree first = readableDerivative(*texts.first, decimals);
    const ExpressionTree second = readableDerivative(*texts.second, decimals);
    // Without this a row with no points would pass with its values never compared.
    ASSERT_GE(c.points.size(), 3u);
    for (const CasPoint& p : c.points) {
      // An empty result means the text has no value at that point. It is checked before either
      // value is dereferenced, and the message shows both texts, as either may be the one without
      // a value.
      const std::optional<double> d1 = valueAt(first, p.x), d2 = valueAt(second, p.x);
      ASSERT_TRUE(d1 && d2) << *texts.first << ", " << *texts.second << " at " << p.x;
      EXPECT_NEAR(*d1, p.first, kTolerance * std::fmax(1, std::fabs(p.first)))
          << *texts.first << " at " << p.x;
      EXPECT_NEAR(*d2, p.second, kTolerance * std::fmax(1, std::fabs(p.second)))
          << *texts.second << " at " << p.x;
    }
  }
}

// The texts the study wrote before, from the readable form.
std::optional<std::string> readableText(const ExpressionTree& tree, int order) {
  // Derives order times from the tree's GiNaC form, then writes the result as text. An empty
  // result at any stage is passed on: the loop tests d before each dereference, and programText
  // may itself give none.
  std::optional<GiNaC::ex> d = ginacExpression(tree);
  for (int i = 0; i < order && d; ++i) d = derivativeOf(*d);
  return d ? programText(*d) : std::nullopt;
}

// Wherever the function has a value, the teacher's texts have a value when
// the readable ones have one, and the same: the study finds the same zeros,
// extrema and inflections in them. Functions with removable points, ABS,
// odd roots of negative numbers, powers with X in the exponent, decimals.
TEST(StudyDerivatives, TheValuesOfTheReadableFormWhereverTheFunctionHasOne) {
  // Functions defined on only part of [-10, 10] fit here as long as enough of the grid remains:
  // SQRT(X)*LN(X) keeps the roughly 1000 points right of 0, well over the 500 asked for below.
  const char* const functions[] = {
      "(X^2-4)/(X-2)",
      "ABS(X^2-4)",
      "ABS(X-1)-ABS(X+1)",
      "X^(1/3)",
      "X^(2/3)*(X-5)",
      "X^X",
      "SQRT(X)*LN(X)",
      "X*ABS(X)",
      "(X^3-X)/(X^2-1)",
      "ABS(X)/X",
      "1/X+0.5*X",
      "0.1*X^3-X",
      "SQRT(X^2-4)",
      "LN(ABS(X))",
      "X/(X^2+1)",
      "SIN(X)/X",
      "TAN(X)*COS(X)",
      "ESP(1/X)",
      "X^(1/3)*(X+1)",
      "(X+1)^(2/3)",
      "((X^2-1)^3/(X^3-X)^2)^(2/3)*SIN(1/X)",
      "SIN(X^3)*COS(X^2)/(X^2-1)+LN(ABS(X))*X",
  };
  for (const char* function : functions) {
    SCOPED_TRACE(function);
    const TreeReading f = readExpressionTree(function);
    ASSERT_FALSE(f.syntaxError);
    const SymbolicTexts texts = symbolicTexts(f.tree);
    for (int order = 1; order <= 2; ++order) {
      const std::optional<std::string> before = readableText(f.tree, order);
      // Both branches are members of texts, so this binds to the stored text without a copy.
      const std::optional<std::string>& now = order == 1 ? texts.first : texts.second;
      ASSERT_TRUE(before && now);
      const ExpressionTree a = readExpressionTree(*before).tree, b = readExpressionTree(*now).tree;
      int compared = 0;
      for (int k = 0; k <= 2000; ++k) {
        // Runs from -9.997 to 10.003 in steps of 0.01. The extra 0.003 keeps the samples off round
        // numbers, where these functions have their holes and corners: k = 1200 gives 2.003, not
        // the 2 at which (X^2-4)/(X-2) has no value.
        const double x = -10 + k * 0.01 + 0.003;
        // A derivative's text can have a value where the function has none, as 1/X does for LN(X)
        // at negative X, so the two texts are held to agree only inside the function's domain.
        if (!valueAt(f.tree, x)) continue;
        const std::optional<double> va = valueAt(a, x), vb = valueAt(b, x);
        // The two texts must also lack a value at the same points. As an EXPECT it lets the walk
        // go on, so the next line still has to skip points where either value is missing.
        EXPECT_EQ(va.has_value(), vb.has_value()) << *before << " and " << *now << " at " << x;
        if (!va || !vb) continue;
        // Scaled like the comparison with the CAS, but ten times wider and relative to the earlier
        // text's value, which is itself computed in doubles.
        EXPECT_NEAR(*vb, *va, 1e-9 * std::fmax(1, std::fabs(*va)))
            << *before << " and " << *now << " at " << x;
        ++compared;
      }
      // Counts only points where both values were compared. Two texts without a value anywhere
      // would agree at every point above, and this is what makes them fail.
      EXPECT_GE(compared, 500) << *now;
    }
  }
}

}  // namespace
