// The base parameters box on the text screen and their entry, field by field,
// each value asked again until it is a number within its bound. Nothing here
// can fail and nothing is reported: a refused value is simply asked again.
#pragma once

#include <string>

// The six base parameters in the order they are asked.
enum class BaseField { Scale, MinX, MaxX, Precision, StepX, StepY };

void showBaseSettings(int column, int row);
void enterParameters(int column, int row);
std::string editField(int maxLength, int column, int row);
void clearField(int column, int row);

// Whether value passes the bound of field; scale is the scale the bounds of
// the range and the steps are measured with (the one just accepted).
bool withinBound(BaseField field, double value, double scale);
