#include <cstdio>

int main() {
    std::puts("Drivlo");
    return 0;
}
