// The program's entry point.
#include <cstdio>

int main() {
  std::puts("linden: not built yet");
  return 0;
}
