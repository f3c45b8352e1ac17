// Command line of grafelio. Placeholder until the command line lands.
#include <cstdio>

int main() {
  std::puts("grafelio");
  return 0;
}
