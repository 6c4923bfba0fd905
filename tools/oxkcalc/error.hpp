// The one error type of the calculator: a message and, for errors that
// belong to a place in the expression, its 1-based column (0: none).
#pragma once

#include <stdexcept>
#include <string>

namespace oxkcalc {

class CalcError : public std::runtime_error {
 public:
  CalcError(int column, const std::string& message)
      : std::runtime_error(message), column_(column) {}
  int column() const { return column_; }

 private:
  int column_;
};

}  // namespace oxkcalc
