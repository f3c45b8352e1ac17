// The base parameters: their box, the question after the function entry,
// the field editor and the bounds of each value.
#include "entry/parameter_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/state.h"
#include "platform/keyboard.h"
#include "tests/common/scenario.h"

namespace {

// clang-format off
const std::vector<std::string> kBox = {
    "╔════════════════════════════════════╗",
    "║ Scala:                             ║",
    "║ Campo Min X:                       ║",
    "║ Campo Max X:                       ║",
    "║ Precisione:                        ║",
    "║ Passo X:                           ║",
    "║ Passo Y:                           ║",
    "╚════════════════════════════════════╝",
};
// clang-format on

// A box line (UTF-8, box-drawing characters three bytes each) with value
// written from the box's 17th column, as it shows at column 3.
std::string boxLine(int line, const std::string& value = "") {
  std::string text = kBox[line];
  if (!value.empty()) {
    // The 17th column is byte 3 + 15: one three-byte border, then ASCII.
    text.replace(3 + 15, value.size(), value);
  }
  return "  " + text;
}

std::string field;

int fieldOnly() {
  field = editField(10, 19, 11);
  return 0;
}

int settingsOnly() {
  showBaseSettings(3, 10);
  enterParameters(3, 10);
  return 0;
}

// The box for a range from just below zero to negative zero, left on the
// screen while a key is awaited.
int nearZeroBox() {
  baseSettings.minX = -0.0004;
  baseSettings.maxX = -0.0;
  showBaseSettings(3, 10);
  readKey();
  return 0;
}

// Typing of one value and Enter.
std::string value(const std::string& text) {
  return "type " + text + "\nkey Enter\n";
}

}  // namespace

TEST(ParameterEntry, QuestionAndBoxWithTheBaseValuesAfterTheFunction) {
  const ScenarioResult result =
      runScenario("type q\ntype x\nkey Enter\nshot question\ntype n\nkey F1\n");
  EXPECT_EQ(result.exitCode, 0) << result.message;
  const Shot& shot = shotNamed(result, "question");
  EXPECT_EQ(shotRow(shot, 9), "vuoi cambiare parametri (S):");
  const std::vector<std::string> values = {"20.000", "-10.000", "10.000",
                                           "0.010",  "1.000",   "1.000"};
  EXPECT_EQ(shotRow(shot, 10), boxLine(0));
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(shotRow(shot, 10 + k), boxLine(k, values[k - 1])) << k;
  EXPECT_EQ(shotRow(shot, 17), boxLine(7));
  // Any other answer than S keeps the values.
  const BaseSettings start;
  EXPECT_EQ(baseSettings.scale, start.scale);
  EXPECT_EQ(baseSettings.minX, start.minX);
  EXPECT_EQ(baseSettings.maxX, start.maxX);
  EXPECT_EQ(baseSettings.precision, start.precision);
  EXPECT_EQ(baseSettings.stepX, start.stepX);
  EXPECT_EQ(baseSettings.stepY, start.stepY);
}

TEST(ParameterEntry, RefusedThenAcceptedValuesForEachField) {
  // Each field first gets values that are refused (out of bounds or not a
  // number), then one that is taken; the bounds of the range and the steps
  // use the new scale.
  const std::string script =
      "type s\n" + value("2") + value("abc") + "shot refused\n" + value("20") + value("-15.5") +
      value("0,5") + value("-15") + value("15.5") + value("15 ") + value("15") + value("1") +
      value("0.000005") + value("0.5") + value("0.1") + value("-1") + value("0.2") + value("-0.2") +
      value("0.15") + value("0.25") + "shot done\nkey F1\n";
  const ScenarioResult result = runScenario("type q\ntype x\nkey Enter\n" + script);
  EXPECT_EQ(result.exitCode, 0) << result.message;
  EXPECT_EQ(baseSettings.scale, 20);
  EXPECT_EQ(baseSettings.minX, -15);
  EXPECT_EQ(baseSettings.maxX, 15);
  EXPECT_EQ(baseSettings.precision, 0.5);
  EXPECT_EQ(baseSettings.stepX, 0.2);
  EXPECT_EQ(baseSettings.stepY, 0.25);
  // The next plot is in the new base view.
  EXPECT_EQ(plotState.minX, -15);
  EXPECT_EQ(plotState.scaleX, 20);
  EXPECT_EQ(plotState.scaleY, 20);
  EXPECT_EQ(plotState.stepY, 0.25);
  EXPECT_EQ(plotState.precision, 0.5);

  // A refused value leaves a blank field (with the border put back) and the
  // other values as they were.
  const Shot& refused = shotNamed(result, "refused");
  EXPECT_EQ(shotRow(refused, 11), boxLine(1));
  EXPECT_EQ(shotRow(refused, 12), boxLine(2, "-10.000"));
}

TEST(ParameterEntry, NegativeValueRoundingToZeroKeepsItsSign) {
  const ScenarioResult result = runScenario("shot box\nkey Enter\n", nearZeroBox);
  EXPECT_EQ(result.exitCode, 0) << result.message;
  const Shot& shot = shotNamed(result, "box");
  EXPECT_EQ(shotRow(shot, 12), boxLine(2, "-0.000"));
  EXPECT_EQ(shotRow(shot, 13), boxLine(3, "0.000"));
}

TEST(ParameterEntry, AcceptedValuesAreShownAsTyped) {
  const ScenarioResult result =
      runScenario(value("2.5") + value("5") + value("-5") + value("0.00002") + value("2") +
                      "shot typed\n" + value("1.5"),
                  settingsOnly);
  EXPECT_EQ(result.exitCode, 0) << result.message;
  // The entry does not compare the two ends of the range.
  EXPECT_EQ(baseSettings.scale, 2.5);
  EXPECT_EQ(baseSettings.minX, 5);
  EXPECT_EQ(baseSettings.maxX, -5);
  EXPECT_EQ(baseSettings.precision, 0.00002);
  EXPECT_EQ(baseSettings.stepX, 2);
  EXPECT_EQ(baseSettings.stepY, 1.5);
  const Shot& typed = shotNamed(result, "typed");
  EXPECT_EQ(shotRow(typed, 11), boxLine(1, "2.5"));
  EXPECT_EQ(shotRow(typed, 14), boxLine(4, "0.00002"));
  EXPECT_EQ(shotRow(typed, 15), boxLine(5, "2"));
  // The field about to be typed is blank.
  EXPECT_EQ(shotRow(typed, 16), boxLine(6));
}

TEST(ParameterEntry, FieldTakesTenCharactersOfAnyKind) {
  const ScenarioResult result = runScenario(
      "key Enter\nkey Backspace\ntype 1a, 4567890X\nshot full\nkey Backspace\nkey Enter\n",
      fieldOnly);
  EXPECT_EQ(result.exitCode, 0) << result.message;
  EXPECT_EQ(field, "1a, 45678");
  const std::string row = shotRow(shotNamed(result, "full"), 11);
  EXPECT_EQ(row, std::string(18, ' ') + "1a, 456789");
}

TEST(ParameterEntry, Bounds) {
  struct Case {
    BaseField field;
    double value;
    double scale;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {BaseField::Scale, 2, 0, false},
      {BaseField::Scale, 2.5, 0, true},
      {BaseField::Scale, -30, 0, false},
      {BaseField::MinX, -15.5, 20, false},
      {BaseField::MinX, -15, 20, true},
      {BaseField::MinX, 15.5, 20, false},
      {BaseField::MaxX, 15.5, 20, false},
      {BaseField::MaxX, -15, 20, true},
      {BaseField::MaxX, 123, 2.5, true},
      {BaseField::MaxX, 124, 2.5, false},
      {BaseField::Precision, 1, 20, false},
      {BaseField::Precision, 0.000005, 20, false},
      {BaseField::Precision, 0.00001, 20, false},
      {BaseField::Precision, 0.00002, 20, true},
      {BaseField::Precision, 0.5, 20, true},
      {BaseField::Precision, -0.5, 20, false},
      {BaseField::StepX, 0.1, 20, false},
      {BaseField::StepX, 0.2, 20, true},
      {BaseField::StepX, -1, 20, false},
      {BaseField::StepY, 0.1, 20, false},
      {BaseField::StepY, 0.2, 20, true},
      {BaseField::StepY, -0.2, 20, false},
      {BaseField::StepY, 1.2, 2.5, false},
      {BaseField::StepY, 1.3, 2.5, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(withinBound(c.field, c.value, c.scale), c.accepted)
        << "field " << static_cast<int>(c.field) << " value " << c.value << " scale " << c.scale;
  }
}
