// Prints n! in decimal (n from the command line, 1000 by default).
#include <cstdlib>
#include <iostream>

#include <oxken.hpp>

int main(int argc, char **argv) {
  unsigned n = argc > 1 ? static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10)) : 1000;
  oxk::Integer f = 1;
  for (unsigned k = 2; k <= n; ++k) f *= k;
  std::cout << f << '\n';
  return f == oxk::factorial(n) ? 0 : 1;
}
