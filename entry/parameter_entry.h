// The base parameters box on the text screen and their entry, field by field,
// each value asked again until it is a number within its bound.
#pragma once

#include <string>

void showBaseSettings(int column, int row);
void enterParameters(int column, int row);
std::string editField(int maxLength, int column, int row);
void clearField(int column, int row);
