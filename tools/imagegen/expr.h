// Arithmetic in script values: `w/2+7`, `(h-14)/2`, `min(a,b)`, `frame==2?4:0`. Written without
// spaces (a space ends a value). Numbers, names (looked up by the caller), + - * / % and unary
// minus, comparisons (== != < <= > >=, giving 1 or 0), && || !, the choice c?a:b, parentheses,
// and the functions min max abs floor ceil round sqrt pow sin cos atan2 clamp (angles in
// degrees). Faults throw std::runtime_error saying what is wrong and where in the text.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace imagegen {

// The value of a name, or nothing when the name is unknown.
using NameLookup = std::function<std::optional<double>(const std::string& name)>;

double evalExpr(const std::string& text, const NameLookup& names);

// Whether text is a name (a letter or '_', then letters, digits and '_').
bool isName(const std::string& text);

}  // namespace imagegen
