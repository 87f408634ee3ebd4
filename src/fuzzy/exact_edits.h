#pragma once
// Typed changes to one system: a vertex, a singleton, a rule's consequent. Each is
// checked first and refused whole (with the reason) or applied through the same
// loaders and Set_Vertex calls the editor's drag and the knowledge base use.
#include <string>

#include "fuzzy/fuzzy_class.h"

namespace fnav {

// Reads a typed number (blanks around it allowed, a point for the decimals whatever
// the locale) that is finite as a Single. Returns the refusal, empty when it is read.
std::string ParseSingle(const std::string& text, Single& value);

// Why vertex (0 A .. 3 D) of the set may not take value: the corners the set uses
// must stay in order, A <= B for a shoulder and A <= B <= C <= D for a trapezoid.
// Empty when it may.
std::string CheckVertexOrder(const TrapzMemFcn& set, int vertex, Single value);

// The editor's drag path: Set_VertexA .. Set_VertexD by vertex index.
void SetVertexByIndex(FuzzyClass& system, Integer input, Integer set, int vertex, Single value);

// Apply a typed value or refuse it; the refusal leaves the system untouched.
std::string EnterVertex(FuzzyClass& system, Integer input, Integer set, int vertex, const std::string& text);
std::string EnterSingleton(FuzzyClass& system, Integer index, const std::string& text);
std::string ChooseRuleOutput(FuzzyClass& system, Integer rule, Integer output);

// "A", "B", "C" or "D".
const char* VertexName(int vertex);

}  // namespace fnav
