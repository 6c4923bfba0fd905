// Reads two integers of any size from the standard input (decimal, or
// hexadecimal and octal with the prefixes 0x and 0) and prints their
// truncated and floored quotients and remainders.
#include <iostream>
#include <stdexcept>

#include <oxken.hpp>

int main() {
  oxk::Integer a, b;
  std::cin.unsetf(std::ios_base::basefield);  // take the base from each number's prefix
  if (!(std::cin >> a >> b)) {
    std::cerr << "divide: expected two integers\n";
    return 2;
  }
  try {
    auto [q, r] = divmod(a, b);
    auto [fq, fr] = divmod_floor(a, b);
    std::cout << "a / b = " << q << ", a % b = " << r << '\n'
              << "floor: " << fq << ", remainder " << fr << '\n';
  } catch (const std::domain_error &e) {
    std::cerr << "divide: " << e.what() << '\n';
    return 1;
  }
}
